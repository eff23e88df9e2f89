// The site window's controls when the user makes it larger: the table takes
// the room, the rows below it move down, the fields at the right edge move.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

// Notes where each control stands in the template's size.
void noteLayout(HWND window);
// WM_SIZE: the controls placed for the client area's new size.
void placeControls(HWND window);
// WM_GETMINMAXINFO: never smaller than the template.
void keepMinimumSize(HWND window, MINMAXINFO& limits);
