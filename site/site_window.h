// The site window: the addresses and how to ask them, the run with its
// progress, the table of results, the selected row's words, and what goes
// out (identification lines to the clipboard, a file for the customer).
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

// A dialog procedure; DialogBoxParam's parameter is the window's SiteWindowState
// (site/window_state.h), which it keeps for the window's life.
INT_PTR CALLBACK siteWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
