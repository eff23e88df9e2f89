// Context help: a text popup explaining the control the user asked about.
#pragma once

#include <windows.h>

// Answers WM_HELP for the dialog; returns FALSE whatever it did.
INT_PTR handleFieldHelp(HWND dialog, const HELPINFO* request);

// Shows the help string as a popup at the screen point (x, y); false when the
// HTML Help control showed none.
bool showFieldHelp(int stringId, HWND dialog, int x, int y);
