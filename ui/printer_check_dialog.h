// The main dialog: address field, query, verdict and printer information.
#pragma once

#include "check/findings.h"  // Windows Sockets before windows.h

#include <windows.h>

INT_PTR CALLBACK printerCheckDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The warning box for a failed check, owned by the dialog: the result's message,
// then a line that says what the check found.
void showCheckFailure(int messageId, const CheckFinding& finding, HWND dialog);
