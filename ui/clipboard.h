// Puts text on the clipboard.
#pragma once

#include <windows.h>

// Puts the zero-terminated 8-bit text on the clipboard as CF_TEXT, opened for
// the window. Returns 1 on success, 0 on failure.
int copyTextToClipboard(HWND window, const char* text);
