/*
 * Turns the text of an edit control into an address list, and appends a list file's rows to that
 * control as lines of the same form. Both directions read rows through the same list reader and
 * pass them to addRow, so a file is held to the rules that typed text meets. The first problem
 * ends the work with false and one message, made of a place and a sentence. The AddressInput lends
 * its row reader and text buffers to both directions, so one call must end before another uses the
 * same object.
 */
#include "site/address_input.h"

#include <cstdio>

#include "check/texts.h"
#include "site/row_texts.h"
#include "sweep/list_file.h"
#include "ui/message_box.h"

namespace {

enum { SHOWN_TEXT_CAPACITY = 256 };

struct ProblemSentence {
    AddressProblem problem;
    int stringId;
};

// A problem without a row here is told as "not an address", the sentence tellProblem starts from.
const ProblemSentence problemSentences[] = {
    {ADDRESS_NOT_AN_ADDRESS, IDS_SITE_ERROR_NOT_AN_ADDRESS},
    {ADDRESS_TOO_LONG, IDS_SITE_ERROR_TOO_LONG},
    {ADDRESS_STRAY_CHARACTER, IDS_SITE_ERROR_STRAY_CHARACTER},
    {ADDRESS_IPV6, IDS_SITE_ERROR_IPV6},
    {ADDRESS_WITH_PORT, IDS_SITE_ERROR_WITH_PORT},
    {ADDRESS_BAD_BLOCK, IDS_SITE_ERROR_BAD_BLOCK},
    {ADDRESS_SHORT_PREFIX, IDS_SITE_ERROR_SHORT_PREFIX},
    {ADDRESS_BAD_RANGE, IDS_SITE_ERROR_BAD_RANGE},
    {ADDRESS_REVERSED_RANGE, IDS_SITE_ERROR_REVERSED_RANGE},
    {ADDRESS_OVER_LIMIT, IDS_SITE_ERROR_OVER_LIMIT},
};

// "Adressen, Zeile 3: " or "drucker.csv, Zeile 3: ", before the sentence.
void tellWhere(const char* file, int line, char* message, int capacity) {
    if (file == nullptr) {
        const DWORD_PTR values[] = {static_cast<DWORD_PTR>(line)};
        formatString(IDS_SITE_ERROR_WHERE_FIELD, values, message, capacity);
        return;
    }
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(file), static_cast<DWORD_PTR>(line)};
    formatString(IDS_SITE_ERROR_WHERE_FILE, values, message, capacity);
}

// Appends to what tellWhere wrote, so message must already hold a terminated string; the sentence
// gets only the capacity left behind it.
void tellSentence(int stringId, const DWORD_PTR* values, char* message, int capacity) {
    const int length = lstrlenA(message);
    formatString(stringId, values, message + length, capacity - length);
}

void tellProblem(const AddressList& list, AddressProblem problem, const char* typed, const char* file, int line,
                 char* message, int capacity) {
    tellWhere(file, line, message, capacity);
    char shown[SHOWN_TEXT_CAPACITY];
    typedToWindowText(typed, shown, sizeof shown);
    char character[16];
    // At least four hex digits: 0xE4 shows as U+00E4. Both values go along whichever sentence is
    // chosen.
    wsprintfA(character, "U+%04X", static_cast<unsigned>(list.strayCharacter));
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(shown), reinterpret_cast<DWORD_PTR>(character)};
    int sentence = IDS_SITE_ERROR_NOT_AN_ADDRESS;
    for (const ProblemSentence& row : problemSentences)
        if (row.problem == problem) sentence = row.stringId;
    tellSentence(sentence, values, message, capacity);
}

// A line the list reader cannot take.
void tellBadLine(const ListFile& list, ListRead read, const char* file, char* message, int capacity) {
    tellWhere(file, list.problemLine, message, capacity);
    char label[SHOWN_TEXT_CAPACITY];
    typedToWindowText(list.row.label, label, sizeof label);
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(label)};
    int sentence = IDS_SITE_ERROR_BAD_LINE;
    if (read == LIST_TOO_LONG) sentence = IDS_SITE_ERROR_TOO_LONG;
    if (read == LIST_BAD_LINE && list.problemKind == LIST_PROBLEM_OPEN_QUOTE) sentence = IDS_SITE_ERROR_OPEN_QUOTE;
    if (read == LIST_BAD_LINE && list.problemKind == LIST_PROBLEM_ADDRESS_AS_LABEL)
        sentence = IDS_SITE_ERROR_ADDRESS_AS_LABEL;
    tellSentence(sentence, values, message, capacity);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The field's text in UTF-8; false when it holds more than the buffers take.
bool readFieldText(AddressInput& input, HWND field, size_t& length) {
    const int characters = GetWindowTextLengthW(field);
    length = 0;
    input.utf8Text[0] = 0;
    // The terminator needs a place too, so a text of exactly ADDRESS_FIELD_CAPACITY characters is
    // already too long.
    if (characters >= ADDRESS_FIELD_CAPACITY) return false;
    if (characters == 0) return true;
    GetWindowTextW(field, input.wideText, ADDRESS_FIELD_CAPACITY);
    const int octets = WideCharToMultiByte(CP_UTF8, 0, input.wideText, -1, input.utf8Text, sizeof input.utf8Text,
                                           nullptr, nullptr);
    // Zero means the conversion failed, as when the UTF-8 form outgrows its buffer. On success the
    // count includes the terminator, which length leaves out.
    if (octets == 0) return false;
    length = static_cast<size_t>(octets - 1);
    return true;
}

// A row's first column: each word in it an address, each with the row's label.
bool addRow(AddressList& list, ListRow& row, const char* file, char* message, int capacity) {
    // An empty label is handed on as null, for a row that has none.
    const char* label = row.label[0] != 0 ? row.label : nullptr;
    for (char* word = row.text; *word;) {
        while (isBlank(*word)) ++word;
        if (*word == 0) break;
        char* end = word;
        while (*end != 0 && !isBlank(*end)) ++end;
        const bool last = *end == 0;
        *end = 0;
        const AddressProblem problem = addAddressArgument(list, word, true, label);
        if (problem != ADDRESS_FINE) {
            tellProblem(list, problem, word, file, row.lineNumber, message, capacity);
            return false;
        }
        word = last ? end : end + 1;
    }
    return true;
}

// A row as a line of the field, as a paste from a spreadsheet brings it: the
// address, a TAB and the label, in quotes where it holds one.
int putFieldLine(char* line, const ListRow& row) {
    int length = lstrlenA(row.text);
    lstrcpyA(line, row.text);
    if (row.label[0] != 0) {
        // Within quotes a quote is doubled: the label Room "A" becomes "Room ""A""". Line breaks
        // turn into spaces, quoted or not, so that a row stays one line of the field.
        const bool quoted = row.label[0] == '"' || lstrlenA(row.label) != static_cast<int>(strcspn(row.label, "\"\t"));
        line[length++] = '\t';
        if (quoted) line[length++] = '"';
        for (const char* c = row.label; *c; ++c) {
            if (quoted && *c == '"') line[length++] = '"';
            line[length++] = *c == '\r' || *c == '\n' ? ' ' : *c;
        }
        if (quoted) line[length++] = '"';
    }
    line[length++] = '\r';
    line[length++] = '\n';
    line[length] = 0;
    // The terminator is not counted, so the next row written at this offset replaces it.
    return length;
}

}  // namespace

// The list is filled as the lines are read: after false it may still hold the addresses of the
// lines before the bad one, so use it only after true.
bool readAddressField(AddressInput& input, HWND field, AddressList& list, char* message, int capacity) {
    clearAddressList(list);
    size_t length = 0;
    if (!readFieldText(input, field, length)) {
        formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, message, capacity);
        return false;
    }
    ListFile& rows = input.rows;
    beginListText(rows, input.utf8Text, length);
    for (;;) {
        const ListRead read = readListLine(rows);
        if (read == LIST_END) break;
        // A paste brings a spreadsheet's heading row too.
        if (read == LIST_HEADER || read == LIST_NO_ADDRESS) continue;
        if (read != LIST_ADDRESS) {
            tellBadLine(rows, read, nullptr, message, capacity);
            return false;
        }
        if (!addRow(list, rows.row, nullptr, message, capacity)) return false;
    }
    // Reached with an empty field as well as with one of headings and lines without an address.
    if (list.total == 0) {
        formatString(IDS_SITE_ERROR_NO_ADDRESS, nullptr, message, capacity);
        return false;
    }
    return true;
}

bool appendToField(AddressInput& input, HWND field, const char* lines) {
    const int length = GetWindowTextLengthW(field);
    // Two places are kept for the line break that may go in first, and the converted count
    // includes the terminator. Were the capacity 100 and the field 60 long, room would be 38, so
    // 37 characters fit and the field ends at 99 at most, which readFieldText still takes. Text
    // that does not fit is refused before the field is touched.
    const int room = ADDRESS_FIELD_CAPACITY - length - 2;
    if (room <= 0 || MultiByteToWideChar(CP_UTF8, 0, lines, -1, input.wideText, room) == 0) return false;
    // A line typed last, without its end, stays a line of its own.
    const LRESULT lastLine = SendMessageW(field, EM_GETLINECOUNT, 0, 0) - 1;
    // EM_LINELENGTH wants a character's index, not a line's number, hence this step between.
    const LRESULT lastStart = SendMessageW(field, EM_LINEINDEX, lastLine, 0);
    const bool openLine = SendMessageW(field, EM_LINELENGTH, lastStart, 0) > 0;
    // An empty selection at the end makes EM_REPLACESEL insert there instead of replacing what was
    // typed.
    SendMessageW(field, EM_SETSEL, length, length);
    if (openLine) SendMessageW(field, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"\r\n"));
    SendMessageW(field, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(input.wideText));
    return true;
}

bool appendListFile(AddressInput& input, HWND field, const char* path, char* message, int capacity) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    // The file dialog gives the name in the ANSI code page; the list opens it in UTF-8.
    wchar_t widePath[MAX_PATH];
    // A UTF-16 unit takes at most three octets in UTF-8. A path that cannot be converted leaves
    // stream null and is told like a file that does not open.
    char utf8Path[3 * MAX_PATH];
    std::FILE* stream = nullptr;
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH) != 0 &&
        WideCharToMultiByte(CP_UTF8, 0, widePath, -1, utf8Path, sizeof utf8Path, nullptr, nullptr) != 0)
        stream = openListFile(utf8Path);
    if (stream == nullptr) {
        const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(name)};
        formatString(IDS_SITE_ERROR_OPEN_LIST, values, message, capacity);
        return false;
    }
    // Read whole first: a problem on any line leaves the field as it was.
    ListFile& rows = input.rows;
    // Only a pointer: the size of the buffer has to be taken from input.utf8Text.
    char* utf8Text = input.utf8Text;
    beginListFile(rows, stream);
    // A scratch list that only proves the addresses good; the caller's list is filled when
    // readAddressField reads the field.
    clearAddressList(input.fileCheck);
    size_t used = 0;
    bool fine = true;
    while (fine) {
        const ListRead read = readListLine(rows);
        if (read == LIST_END) break;
        if (read == LIST_HEADER || read == LIST_NO_ADDRESS) continue;
        if (read != LIST_ADDRESS) {
            tellBadLine(rows, read, name, message, capacity);
            fine = false;
        } else if (used + sizeof rows.row.text + 2 * sizeof rows.row.label + 8 >= sizeof input.utf8Text) {
            // The room asked for is the worst case: every octet of the label doubled, plus the
            // TAB, two quotes, the line end and the terminator.
            formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, message, capacity);
            fine = false;
        } else {
            // Written out before addRow, which cuts row.text into words; the other way round, only
            // the first word would reach the field.
            used += static_cast<size_t>(putFieldLine(utf8Text + used, rows.row));
            fine = addRow(input.fileCheck, rows.row, name, message, capacity);
        }
    }
    // Every way out of the loop passes here, so the file is closed after a problem too.
    std::fclose(stream);
    if (!fine) return false;
    // Needed when no row was written, as the buffer would otherwise still hold earlier text.
    utf8Text[used] = 0;
    if (!appendToField(input, field, utf8Text)) {
        formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, message, capacity);
        return false;
    }
    return true;
}
