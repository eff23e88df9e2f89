#include "sweep/list_file.h"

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

enum { END_OF_FILE = -1, NOT_UTF16 = -2 };

int nextOctet(ListFile& list) {
    if (list.taken == list.filled) {
        list.filled = std::fread(list.chunk, 1, sizeof list.chunk, list.stream);
        list.taken = 0;
        if (list.filled == 0) return END_OF_FILE;
    }
    return list.chunk[list.taken++];
}

int32_t nextUnit(ListFile& list) {
    const int first = nextOctet(list);
    if (first == END_OF_FILE) return END_OF_FILE;
    const int second = nextOctet(list);
    if (second == END_OF_FILE) return NOT_UTF16;  // half a unit at the end
    return list.mark->bigEndian ? first << 8 | second : second << 8 | first;
}

// The next octet of a UTF-8 file, or the next code point of a UTF-16 one.
int32_t nextCharacter(ListFile& list) {
    if (list.mark == nullptr || list.mark->unitOctets == 1) return nextOctet(list);
    const int32_t unit = nextUnit(list);
    if (unit < 0xD800 || unit >= 0xE000) return unit;
    if (unit >= 0xDC00) return NOT_UTF16;
    const int32_t low = nextUnit(list);
    if (low < 0xDC00 || low >= 0xE000) return NOT_UTF16;
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

// The octets of a character as the line keeps it: a UTF-8 file's as they
// stand, a UTF-16 file's code point in UTF-8.
int encodeCharacter(const ListFile& list, int32_t c, char* octets) {
    if (list.mark == nullptr || list.mark->unitOctets == 1) {
        octets[0] = static_cast<char>(c);
        return 1;
    }
    return encodeUtf8(static_cast<uint32_t>(c), octets);
}

bool isBlank(int32_t c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::FILE* openListFile(const char* path) { return openForReading(path); }

void beginListFile(ListFile& list, std::FILE* stream) {
    // The CR of CR LF is dropped here as a blank.
    readInBinary(stream);
    list.stream = stream;
    list.mark = nullptr;
    list.filled = std::fread(list.chunk, 1, sizeof list.chunk, stream);
    list.taken = 0;
    list.lineNumber = 0;
    list.problem = nullptr;
    for (const ByteOrderMark& mark : byteOrderMarks) {
        if (list.filled >= mark.length && std::memcmp(list.chunk, mark.octets, mark.length) == 0) {
            list.mark = &mark;
            list.taken = mark.length;
        }
    }
}

ListRead readListLine(ListFile& list) {
    for (;;) {
        ++list.lineNumber;
        size_t length = 0;  // octets kept, blanks after the address among them
        size_t end = 0;     // where the address ends
        bool blanksLost = false;
        bool comment = false;
        int32_t c;
        while ((c = nextCharacter(list)) != '\n' && c != END_OF_FILE) {
            if (c == NOT_UTF16) {
                list.problem = "is not UTF-16, though the file's byte-order mark says so";
                return LIST_BAD_LINE;
            }
            if (c == 0) {
                list.problem = list.mark != nullptr ? list.mark->nul : nulWithoutMark;
                return LIST_BAD_LINE;
            }
            if (comment) continue;
            if (c == '#') {
                comment = true;
                continue;
            }
            char octets[4];
            const size_t count = static_cast<size_t>(encodeCharacter(list, c, octets));
            const bool fits = length + count < sizeof list.text;
            if (isBlank(c)) {
                // Blanks before the address are dropped, those after it kept
                // only in case more of it follows.
                if (length == 0) continue;
                if (!fits) blanksLost = true;
            } else if (!fits || blanksLost) {
                return LIST_TOO_LONG;
            }
            if (fits) {
                std::memcpy(list.text + length, octets, count);
                length += count;
            }
            if (!isBlank(c)) end = length;
        }
        if (std::ferror(list.stream)) return LIST_UNREADABLE;
        list.text[end] = 0;
        if (end > 0) return LIST_ADDRESS;
        if (c == END_OF_FILE) return LIST_END;
    }
}
