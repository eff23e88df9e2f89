// The site window's field help: F1 or the "?" button, then a control.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

// Answers WM_HELP: the control's text as a popup where the HTML Help control
// shows one, else in a box. Returns TRUE.
INT_PTR handleSiteHelp(HWND window, const HELPINFO* request);
