// Registered as the HTML Help control for one window test: Wine keeps the
// system colours per process, so a change made by the test program would never
// reach the dialog. Loaded into the dialog's process by a help request, this
// sets the button face there to QVX_BUTTON_FACE (0xRRGGBB) as the system would.
#include <windows.h>

#include <cstdlib>

extern "C" HWND WINAPI HtmlHelpA(HWND, LPCSTR, UINT, DWORD_PTR) {
    char value[16];
    if (!GetEnvironmentVariableA("QVX_BUTTON_FACE", value, sizeof value)) return nullptr;
    unsigned long rgb = std::strtoul(value, nullptr, 16);
    int element = COLOR_BTNFACE;
    COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    SetSysColors(1, &element, &colour);
    return nullptr;
}
