// The main dialog: address field, query, verdict and printer information.
#pragma once

#include <windows.h>

INT_PTR CALLBACK printerCheckDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The warning box for a failed check, owned by the dialog.
void showCheckFailure(int messageId, HWND dialog);
