// What the window tests need to work a dialog of another process like a user:
// start it, find it, type and click, read its windows, the screen and the clipboard.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct Program {
    PROCESS_INFORMATION process{};
    HWND dialog = nullptr;
};

// Starts the program and waits until its top-level window with the caption shows.
bool startProgram(Program& program, const std::string& commandLine, const char* caption);
// Waits for the process to end; returns its exit code, or -1 when it does not end.
long waitForExit(Program& program);
void stopProgram(Program& program);

// Polls the condition (with messages pumped) until it holds or the deadline of
// some seconds passes; the deadline only keeps a broken program from hanging the suite.
bool waitFor(const std::function<bool()>& condition, int seconds = 30);

std::string windowText(HWND window);
std::string className(HWND window);
// The window's rectangle relative to the client area of the dialog.
RECT rectInDialog(HWND dialog, HWND control);
// The dialog owned by the window, caption and class #32770, if one shows.
HWND findOwnedDialog(HWND owner);

void pressKey(WORD key);
void pressKeys(const std::vector<WORD>& keys);  // held down in order, released in reverse
void typeText(const char* text);                // digits and dots
void moveMouse(POINT screenPoint);  // as real input, so messages carry the point
void clickAt(POINT screenPoint);
// The left button pressed or released at the point, for a caller that times what follows.
void mouseButtonAt(POINT screenPoint, bool down);
void clickControl(HWND control);

// Pixels of the screen (0x00RRGGBB each), row by row.
struct Screenshot {
    RECT rect{};
    std::vector<DWORD> pixels;
    DWORD at(int x, int y) const;  // screen coordinates; 0xFFFFFFFF outside
};
Screenshot captureScreen(const RECT& screenRect);
// What `paint` draws into an off-screen bitmap of the rectangle's size.
Screenshot paintOffscreen(const RECT& rect, const std::function<void(HDC)>& paint);
bool saveBitmap(const Screenshot& shot, const std::string& path);
DWORD rgbOf(COLORREF color);  // COLORREF to 0x00RRGGBB
// Whether the icon, drawn size x size, shows somewhere in the screen area:
// its opaque pixels (those it draws alike on black and on white) all match.
bool iconShowsIn(HICON icon, int size, const RECT& area);

// The clipboard's CF_TEXT, and whether it holds nothing but text formats.
bool readClipboardText(std::string& text, bool& onlyText);
bool putClipboardText(const char* text, UINT extraFormat);
