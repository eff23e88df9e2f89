// The site window's controls when the user makes it larger: the table takes
// the room, the rows below it move down, the fields at the right edge move.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

enum { LAID_OUT_CONTROLS = 9 };

// Where the controls that move stood in the template's size, noted once.
struct WindowLayout {
    RECT start[LAID_OUT_CONTROLS];  // in the client area
    SIZE startClient;
    SIZE startWindow;
};

// Notes where each control stands in the template's size.
void noteLayout(WindowLayout& layout, HWND window);
// WM_SIZE: the controls placed for the client area's new size.
void placeControls(const WindowLayout& layout, HWND window);
// WM_GETMINMAXINFO: never smaller than the template.
void keepMinimumSize(const WindowLayout& layout, MINMAXINFO& limits);
