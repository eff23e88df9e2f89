// Every result of a check, once: what the dialog says (string resource and its
// text), what it means for support staff and a few words for a summary.
#pragma once

#include <cstdint>

struct CheckResultRow {
    int32_t result;      // a CheckResult
    const char* word;    // one word for scripts: "no-answer"
    const char* brief;   // a few words: "no answer"
    const char* meaning; // what the check found, in English
    int stringId;        // the dialog's message; 0 for a printer that passed
    const char* message; // the same text, code page 1252; nullptr for a printer that passed
};

// The row for the result, or nullptr for a value that is no CheckResult.
const CheckResultRow* findCheckResult(int32_t result);
// Every row, CHECK_OK first.
int checkResultCount();
const CheckResultRow& checkResultRow(int index);
