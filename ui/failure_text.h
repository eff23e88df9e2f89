// What the dialog says of a failed check, for its box and for the site
// window's row: the result's message, the detail line and what to do.
#pragma once

#include "check/findings.h"  // Windows Sockets before windows.h

#include <windows.h>

// The result's message first and whole, then what was found, then what to do
// about it, a blank line between them.
void composeCheckFailure(int messageId, const CheckFinding& finding, char* text, int capacity);
// A text of the string table (StringLoader, check/findings.h).
void loadString(int stringId, const char* text, char* buffer, int capacity);
