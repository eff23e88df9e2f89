// Texts of the string table with their values filled in, and the boxes that
// show one under a program's title.
#pragma once

#include <windows.h>

// The string's text with %1, %2, ... filled in from `values` (FormatMessage's
// forms: %1 a text, %1!u! a number); the text as it stands when it holds none.
void formatString(int stringId, const DWORD_PTR* values, char* text, int capacity);
// A warning box owned by the window: the text under the title of string `titleId`.
void showWarning(HWND owner, int titleId, const char* text);
// The same for a text that tells, not warns (field help).
void showInformation(HWND owner, int titleId, const char* text);
