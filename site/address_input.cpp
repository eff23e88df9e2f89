#include "site/address_input.h"

#include <cstdio>

#include "check/texts.h"
#include "site/row_texts.h"
#include "sweep/list_file.h"
#include "ui/message_box.h"

namespace {

enum { UTF8_CAPACITY = 3 * ADDRESS_FIELD_CAPACITY, SHOWN_TEXT_CAPACITY = 256 };

// The field's text, in UTF-16 as the control keeps it and in UTF-8 as the
// list reads it; one at a time, on the window's thread.
wchar_t wideText[ADDRESS_FIELD_CAPACITY];
char utf8Text[UTF8_CAPACITY];

struct ProblemSentence {
    AddressProblem problem;
    int stringId;
};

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

// "Adressen, Zeile 3: " or "drucker.csv, Zeile 3: ", then the sentence.
void tellWhere(const char* file, int line, char* message, int capacity) {
    if (file == nullptr) {
        const DWORD_PTR values[] = {static_cast<DWORD_PTR>(line)};
        formatString(IDS_SITE_ERROR_WHERE_FIELD, values, message, capacity);
        return;
    }
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(file), static_cast<DWORD_PTR>(line)};
    formatString(IDS_SITE_ERROR_WHERE_FILE, values, message, capacity);
}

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
    wsprintfA(character, "U+%04X", static_cast<unsigned>(list.strayCharacter));
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(shown), reinterpret_cast<DWORD_PTR>(character)};
    for (const ProblemSentence& row : problemSentences)
        if (row.problem == problem) return tellSentence(row.stringId, values, message, capacity);
    tellSentence(IDS_SITE_ERROR_NOT_AN_ADDRESS, values, message, capacity);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The field's text in UTF-8; false when it holds more than the buffers take.
bool readFieldText(HWND field) {
    const int length = GetWindowTextLengthW(field);
    if (length >= ADDRESS_FIELD_CAPACITY) return false;
    GetWindowTextW(field, wideText, ADDRESS_FIELD_CAPACITY);
    utf8Text[0] = 0;
    return length == 0 || WideCharToMultiByte(CP_UTF8, 0, wideText, -1, utf8Text, UTF8_CAPACITY, nullptr, nullptr) > 0;
}

// One line: the first column (a TAB ends it, as a paste from a spreadsheet
// brings it) up to a #, each word in it an address.
bool readFieldLine(char* line, int lineNumber, AddressList& list, char* message, int capacity) {
    for (char* end = line; *end; ++end) {
        if (*end == '\t' || *end == '#') {
            *end = 0;
            break;
        }
    }
    for (char* word = line; *word;) {
        while (isBlank(*word)) ++word;
        if (*word == 0) break;
        char* end = word;
        while (*end != 0 && !isBlank(*end)) ++end;
        const bool last = *end == 0;
        *end = 0;
        const AddressProblem problem = addAddressArgument(list, word, true);
        if (problem != ADDRESS_FINE) {
            tellProblem(list, problem, word, nullptr, lineNumber, message, capacity);
            return false;
        }
        word = last ? end : end + 1;
    }
    return true;
}

}  // namespace

bool readAddressField(HWND field, AddressList& list, char* message, int capacity) {
    clearAddressList(list);
    if (!readFieldText(field)) {
        formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, message, capacity);
        return false;
    }
    int lineNumber = 1;
    for (char* line = utf8Text; *line;) {
        char* end = line;
        while (*end != 0 && *end != '\r' && *end != '\n') ++end;
        const char ending = *end;
        *end = 0;
        if (!readFieldLine(line, lineNumber, list, message, capacity)) return false;
        if (ending == 0) break;
        line = end + 1;
        if (ending == '\r' && *line == '\n') ++line;
        ++lineNumber;
    }
    if (list.total == 0) {
        formatString(IDS_SITE_ERROR_NO_ADDRESS, nullptr, message, capacity);
        return false;
    }
    return true;
}

bool appendToField(HWND field, const char* lines) {
    const int length = GetWindowTextLengthW(field);
    const int room = ADDRESS_FIELD_CAPACITY - length - 2;
    if (room <= 0 || MultiByteToWideChar(CP_UTF8, 0, lines, -1, wideText, room) == 0) return false;
    // A line typed last, without its end, stays a line of its own.
    const LRESULT lastLine = SendMessageW(field, EM_GETLINECOUNT, 0, 0) - 1;
    const LRESULT lastStart = SendMessageW(field, EM_LINEINDEX, lastLine, 0);
    const bool openLine = SendMessageW(field, EM_LINELENGTH, lastStart, 0) > 0;
    SendMessageW(field, EM_SETSEL, length, length);
    if (openLine) SendMessageW(field, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"\r\n"));
    SendMessageW(field, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wideText));
    return true;
}

bool appendListFile(HWND field, const char* path, char* message, int capacity) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    std::FILE* stream = std::fopen(path, "rb");
    if (stream == nullptr) {
        const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(name)};
        formatString(IDS_SITE_ERROR_OPEN_LIST, values, message, capacity);
        return false;
    }
    static ListFile list;
    static AddressList check;
    beginListFile(list, stream);
    clearAddressList(check);
    int used = 0;
    bool fine = true;
    for (;;) {
        const ListRead read = readListLine(list);
        if (read == LIST_END) break;
        if (read == LIST_ADDRESS) {
            const AddressProblem problem = addAddressArgument(check, list.text, true);
            if (problem != ADDRESS_FINE) {
                tellProblem(check, problem, list.text, name, list.lineNumber, message, capacity);
                fine = false;
                break;
            }
            const int length = lstrlenA(list.text);
            if (used + length + 3 >= UTF8_CAPACITY) {
                formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, message, capacity);
                fine = false;
                break;
            }
            lstrcpyA(utf8Text + used, list.text);
            lstrcpyA(utf8Text + used + length, "\r\n");
            used += length + 2;
            continue;
        }
        tellWhere(name, list.lineNumber, message, capacity);
        tellSentence(read == LIST_TOO_LONG ? IDS_SITE_ERROR_TOO_LONG : IDS_SITE_ERROR_BAD_LINE, nullptr, message,
                     capacity);
        fine = false;
        break;
    }
    std::fclose(stream);
    if (!fine) return false;
    utf8Text[used] = 0;
    if (!appendToField(field, utf8Text)) {
        formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, message, capacity);
        return false;
    }
    return true;
}
