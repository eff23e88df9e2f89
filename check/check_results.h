// Every result of a check, once: what the dialog says (string resource and its
// text), what it means for support staff, a few words for a summary, and the
// page's German word for it.
#pragma once

#include <cstdint>

enum CheckResult : int32_t {
    CHECK_OK = 0,
    CHECK_NO_ANSWER = -1,
    CHECK_MIBS_MISSING = -2,
    CHECK_NO_PRINTER_NAME = -4,
    CHECK_NO_SERIAL_NUMBER = -5,
    CHECK_NO_MAC_ADDRESS = -6,
    CHECK_NO_ENTERPRISE_MIB = -7,
    CHECK_HOST_NOT_RESOLVED = -8,
};

struct CheckResultRow {
    CheckResult result;
    const char* word;    // one word for scripts: "no-answer"
    const char* brief;   // a few words: "no answer"
    const char* meaning; // what the check found, in English
    const char* german;  // a few German words, code page 1252: "keine Antwort"
    int germanStringId;  // the same words in the string table
    int stringId;        // the dialog's message; 0 for a printer that passed
    const char* message; // the same text, code page 1252; nullptr for a printer that passed
};

// The row for the result, or nullptr for a value that is no CheckResult.
const CheckResultRow* findCheckResult(int32_t result);
// Every row, CHECK_OK first.
int checkResultCount();
const CheckResultRow& checkResultRow(int index);
