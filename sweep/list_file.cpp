#include "sweep/list_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "check/utf8.h"
#include "sweep/streams.h"

struct ByteOrderMark {
    const char* octets;
    size_t length;
    int unitOctets;    // 1: UTF-8, 2: UTF-16
    bool bigEndian;
    const char* nul;   // what a NUL in such a file is said to be
};

namespace {

const ByteOrderMark byteOrderMarks[] = {
    {"\xEF\xBB\xBF", 3, 1, false, "holds a NUL octet"},
    {"\xFF\xFE", 2, 2, false, "holds a NUL character"},
    {"\xFE\xFF", 2, 2, true, "holds a NUL character"},
};

// Without a mark, NUL octets are what UTF-16 makes of every ASCII character.
const char nulWithoutMark[] = "holds a NUL octet: is it UTF-16 without a byte-order mark?";

enum { END_OF_FILE = -1, NOT_UTF16 = -2, NOTHING_PUSHED_BACK = -3 };
enum { ENCODING_UNDECIDED, ENCODING_UTF8, ENCODING_CP1252 };

bool isUtf16(const ListFile& list) { return list.mark != nullptr && list.mark->unitOctets == 2; }

int nextOctet(ListFile& list) {
    if (list.taken == list.filled) {
        if (list.stream == nullptr) return END_OF_FILE;
        list.filled = std::fread(list.chunk, 1, sizeof list.chunk, list.stream);
        list.taken = 0;
        if (list.filled == 0) return END_OF_FILE;
    }
    return list.octets[list.taken++];
}

int32_t nextUnit(ListFile& list) {
    const int first = nextOctet(list);
    if (first == END_OF_FILE) return END_OF_FILE;
    const int second = nextOctet(list);
    if (second == END_OF_FILE) return NOT_UTF16;  // half a unit at the end
    return list.mark->bigEndian ? first << 8 | second : second << 8 | first;
}

// The next octet of a UTF-8 or code page 1252 text, or the next code point of a
// UTF-16 one.
int32_t nextCharacter(ListFile& list) {
    if (list.pushedBack != NOTHING_PUSHED_BACK) {
        const int32_t c = list.pushedBack;
        list.pushedBack = NOTHING_PUSHED_BACK;
        return c;
    }
    if (!isUtf16(list)) return nextOctet(list);
    const int32_t unit = nextUnit(list);
    if (unit < 0xD800 || unit >= 0xE000) return unit;
    if (unit >= 0xDC00) return NOT_UTF16;
    const int32_t low = nextUnit(list);
    if (low < 0xDC00 || low >= 0xE000) return NOT_UTF16;
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

bool isBlank(int32_t c) { return c == ' ' || c == '\r'; }
bool isSeparator(int32_t c) { return c == ';' || c == ',' || c == '\t'; }

// A column as it is read: the octets of a UTF-8 or code page 1252 text as they
// stand, a UTF-16 text's code points in UTF-8. Blanks after the text are kept
// only until the column ends.
constexpr size_t ADDRESS_OCTETS = ADDRESS_TEXT_CAPACITY;
constexpr size_t LABEL_OCTETS = LABEL_CAPACITY;
constexpr size_t COLUMN_CAPACITY = ADDRESS_OCTETS > LABEL_OCTETS ? ADDRESS_OCTETS : LABEL_OCTETS;

struct Column {
    unsigned char octets[COLUMN_CAPACITY];
    size_t capacity;  // octets it may keep
    size_t length;
    size_t end;       // where its text ends, blanks after it left out
    bool cut;         // more came than it keeps
};

void beginColumn(Column& column, size_t capacity) {
    column.capacity = capacity;
    column.length = column.end = 0;
    column.cut = false;
}

void append(const ListFile& list, Column& column, int32_t c, bool blank) {
    char octets[4];
    size_t count = 1;
    if (isUtf16(list)) {
        count = static_cast<size_t>(encodeUtf8(static_cast<uint32_t>(c), octets));
    } else {
        octets[0] = static_cast<char>(c);
    }
    if (column.cut || column.length + count > column.capacity) {
        column.cut = column.cut || !blank;
        return;
    }
    std::memcpy(column.octets + column.length, octets, count);
    column.length += count;
    if (!blank) column.end = column.length;
}

// How long the valid UTF-8 at the start of the octets is; an incomplete
// character at the end of a column that was cut is left out.
size_t validUtf8Length(const unsigned char* octets, size_t length, bool cut, bool& valid) {
    unsigned char text[COLUMN_CAPACITY + 1];
    std::memcpy(text, octets, length);
    text[length] = 0;
    size_t at = 0;
    valid = true;
    while (at < length) {
        uint32_t codePoint;
        const int count = decodeUtf8(text + at, codePoint);
        if (count == 0) {
            valid = cut && length - at < 4 && (text[at] & 0xC0) == 0xC0;
            break;
        }
        at += static_cast<size_t>(count);
    }
    return at;
}

bool isAscii(const Column& column) {
    for (size_t i = 0; i < column.end; ++i)
        if (column.octets[i] >= 0x80) return false;
    return true;
}

enum ColumnText { COLUMN_WHOLE, COLUMN_CUT, COLUMN_NOT_TEXT };

// The column's text in UTF-8 into `text`, cut before a whole character when it
// does not fit; COLUMN_NOT_TEXT when it is not text as the file's encoding says.
ColumnText finishColumn(ListFile& list, int lineNumber, const Column& column, char* text, size_t capacity) {
    size_t length = column.end;
    if (!isUtf16(list) && !isAscii(column)) {
        bool valid;
        const size_t validLength = validUtf8Length(column.octets, length, column.cut, valid);
        if (list.encoding == ENCODING_UNDECIDED) {
            list.encoding = valid ? ENCODING_UTF8 : ENCODING_CP1252;
            list.decidedAt = lineNumber;
        }
        if (list.encoding == ENCODING_CP1252) {
            size_t out = 0;
            for (size_t i = 0; i < column.end; ++i) {
                char octets[4];
                const size_t count = static_cast<size_t>(encodeUtf8(cp1252CodePoint(column.octets[i]), octets));
                if (out + count >= capacity) {
                    text[out] = 0;
                    return COLUMN_CUT;
                }
                std::memcpy(text + out, octets, count);
                out += count;
            }
            text[out] = 0;
            return column.cut ? COLUMN_CUT : COLUMN_WHOLE;
        }
        if (!valid) {
            if (list.mark != nullptr) {
                list.problem = "is not UTF-8, though the file's byte-order mark says so";
                list.problemKind = LIST_PROBLEM_NOT_TEXT;
            } else {
                std::snprintf(list.problemText, sizeof list.problemText,
                              "is not UTF-8, though line %d is: the file is in two encodings", list.decidedAt);
                list.problem = list.problemText;
                list.problemKind = LIST_PROBLEM_NOT_TEXT;
            }
            return COLUMN_NOT_TEXT;
        }
        length = validLength;
    }
    std::memcpy(text, column.octets, length);
    text[length] = 0;
    return column.cut ? COLUMN_CUT : COLUMN_WHOLE;
}

// The text up to its first blank, or # as the list reads it, names addresses.
bool beginsWithAddress(const char* text) {
    char word[LABEL_CAPACITY];
    size_t length = 0;
    while (text[length] != 0 && text[length] != ' ' && text[length] != '#') ++length;
    std::memcpy(word, text, length);
    word[length] = 0;
    return namesAddresses(word);
}

// One row as the file holds it: LIST_ADDRESS, LIST_NO_ADDRESS, LIST_END or a problem.
ListRead readRow(ListFile& list, ListRow& row) {
    for (;;) {
        row.lineNumber = list.line;
        Column address, label;
        beginColumn(address, ADDRESS_TEXT_CAPACITY - 1);
        beginColumn(label, LABEL_CAPACITY - 1);
        int column = 0;
        int32_t separator = 0;  // the row's, once one is met
        bool quoted = false;
        bool begun = false;     // the column has a character that is no blank
        bool comment = false;
        bool laterText = false;  // a column after the first holds text
        int32_t c;
        for (;;) {
            c = nextCharacter(list);
            if (c == END_OF_FILE) break;
            if (c == NOT_UTF16) {
                list.problem = "is not UTF-16, though the file's byte-order mark says so";
                list.problemKind = LIST_PROBLEM_NOT_TEXT;
                list.problemLine = list.line;
                return LIST_BAD_LINE;
            }
            if (c == 0) {
                list.problem = list.mark != nullptr ? list.mark->nul : nulWithoutMark;
                list.problemKind = LIST_PROBLEM_NOT_TEXT;
                list.problemLine = list.line;
                return LIST_BAD_LINE;
            }
            if (c == '\n') {
                ++list.line;
                if (!quoted) break;
            }
            Column* into = column == 0 ? &address : column == 1 ? &label : nullptr;
            if (quoted) {
                if (c == '"') {
                    const int32_t after = nextCharacter(list);
                    if (after != '"') {
                        list.pushedBack = after;
                        quoted = false;
                        continue;
                    }
                }
                if (into != nullptr) append(list, *into, c, false);
                if (column > 0) laterText = true;
                continue;
            }
            if (comment) {
                if (begun || !isBlank(c)) {
                    append(list, label, c, isBlank(c));
                    begun = true;
                }
                continue;
            }
            if (c == '#' && (column == 0 || (column == 1 && !begun))) {
                comment = true;
                begun = false;
                continue;
            }
            if (isSeparator(c) && (separator == 0 || c == separator)) {
                separator = c;
                ++column;
                begun = false;
                continue;
            }
            if (isBlank(c) && !begun) continue;
            if (c == '"' && !begun) {
                quoted = begun = true;
                continue;
            }
            begun = true;
            if (column > 0 && !isBlank(c)) laterText = true;
            if (into != nullptr) append(list, *into, c, isBlank(c));
        }
        if (list.stream != nullptr && std::ferror(list.stream)) return LIST_UNREADABLE;
        list.problemLine = row.lineNumber;
        if (quoted) {
            list.problem = "has a quote that is not closed before the end";
            list.problemKind = LIST_PROBLEM_OPEN_QUOTE;
            return LIST_BAD_LINE;
        }
        const ColumnText first = finishColumn(list, row.lineNumber, address, row.text, sizeof row.text);
        if (first == COLUMN_CUT) return LIST_TOO_LONG;
        if (first == COLUMN_NOT_TEXT || finishColumn(list, row.lineNumber, label, row.label, sizeof row.label) == COLUMN_NOT_TEXT)
            return LIST_BAD_LINE;
        row.columns = column + 1;
        if (row.text[0] != 0 && beginsWithAddress(row.label)) {
            list.problem = list.problemText;
            list.problemKind = LIST_PROBLEM_ADDRESS_AS_LABEL;
            std::snprintf(list.problemText, sizeof list.problemText,
                          "the second column, '%s', begins with an address: give each address a row of its own "
                          "(the second column is its label)",
                          row.label);
            return LIST_BAD_LINE;
        }
        if (row.text[0] != 0) return LIST_ADDRESS;
        if (laterText) return LIST_NO_ADDRESS;
        if (c == END_OF_FILE) return LIST_END;
    }
}

bool beginsWithDigit(const char* text) { return text[0] >= '0' && text[0] <= '9'; }

void beginReading(ListFile& list) {
    list.mark = nullptr;
    list.encoding = ENCODING_UNDECIDED;
    list.decidedAt = 0;
    list.line = 1;
    list.pushedBack = NOTHING_PUSHED_BACK;
    list.firstRowRead = false;
    list.rowWaiting = false;
    list.problemLine = 0;
    list.problem = nullptr;
    list.problemKind = LIST_PROBLEM_NONE;
    for (const ByteOrderMark& mark : byteOrderMarks) {
        if (list.filled >= mark.length && std::memcmp(list.octets, mark.octets, mark.length) == 0) {
            list.mark = &mark;
            list.taken = mark.length;
        }
    }
    if (list.mark != nullptr && !isUtf16(list)) list.encoding = ENCODING_UTF8;
}

}  // namespace

std::FILE* openListFile(const char* path) { return openForReading(path); }

void beginListFile(ListFile& list, std::FILE* stream) {
    // The CR of CR LF is dropped here as a blank.
    readInBinary(stream);
    list.stream = stream;
    list.octets = list.chunk;
    list.filled = std::fread(list.chunk, 1, sizeof list.chunk, stream);
    list.taken = 0;
    beginReading(list);
}

void beginListText(ListFile& list, const char* text, size_t length) {
    list.stream = nullptr;
    list.octets = reinterpret_cast<const unsigned char*>(text);
    list.filled = length;
    list.taken = 0;
    beginReading(list);
}

ListRead readListLine(ListFile& list) {
    if (list.rowWaiting) {
        list.rowWaiting = false;
        list.row = list.next;
        return list.nextRead;
    }
    const ListRead read = readRow(list, list.row);
    if (read != LIST_ADDRESS || list.firstRowRead) return read;
    list.firstRowRead = true;
    if (beginsWithDigit(list.row.text) || list.row.columns == 1) return LIST_ADDRESS;
    // A first row of columns that begins with no digit is the columns' names
    // when the rows after it begin with one; otherwise a host name.
    list.nextRead = readRow(list, list.next);
    list.rowWaiting = true;
    const bool header = list.row.columns > 1 && list.nextRead == LIST_ADDRESS && beginsWithDigit(list.next.text);
    return header ? LIST_HEADER : LIST_ADDRESS;
}
