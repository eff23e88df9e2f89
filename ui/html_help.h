// The HTML Help control's HtmlHelpA, loaded on first use.
#pragma once

#include <windows.h>

// Calls HtmlHelpA of the registered HTML Help control. Returns its result, or
// nullptr without a sound when the control is missing or unusable.
HWND callHtmlHelp(HWND caller, const char* file, UINT command, DWORD_PTR data);
