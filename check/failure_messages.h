// Which message tells the user about a failed check.
#pragma once

#include <cstdint>

struct FailureMessage {
    int32_t result;      // a CheckResult
    int stringId;        // the string resource
    const char* text;    // the same text, code page 1252
};

// The row for the result, or nullptr when the result has no message.
const FailureMessage* findFailureMessage(int32_t result);
