#include "tests/window/window_access.h"

#include <cstdio>
#include <cstring>

// Tests the condition about 20 times a second, so 20 seconds are 400 rounds, and once more after
// the last pause. The time the condition itself takes comes on top.
bool waitFor(const std::function<bool()>& condition, int seconds) {
    for (int tick = 0; tick < seconds * 20; ++tick) {
        if (condition()) return true;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(50);
    }
    return condition();
}

namespace {

struct CaptionSearch {
    DWORD processId;
    const char* caption;
    HWND found;
};

BOOL CALLBACK matchCaption(HWND window, LPARAM data) {
    CaptionSearch* search = reinterpret_cast<CaptionSearch*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // The process is compared first, so windowText, which can wait up to 20 seconds for an answer,
    // is asked only of windows of the started program.
    if (processId == search->processId && IsWindowVisible(window) && windowText(window) == search->caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool startProgram(Program& program, const std::string& commandLine, const char* caption) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &program.process))
        return false;
    CaptionSearch search{program.process.dwProcessId, caption, nullptr};
    bool shown = waitFor([&] {
        // EnumWindows also returns FALSE when the callback stops it early, so search.found
        // decides, not the return value.
        EnumWindows(matchCaption, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    program.dialog = search.found;
    if (shown) WaitForInputIdle(program.process.hProcess, 5000);
    // False after a timeout leaves the process running with its handles open; the caller still has
    // to call stopProgram.
    return shown;
}

long waitForExit(Program& program) {
    bool ended = waitFor([&] { return WaitForSingleObject(program.process.hProcess, 0) == WAIT_OBJECT_0; }, 20);
    DWORD code = 0;
    // -1 stands for a timeout as well as for an unreadable exit code.
    if (!ended || !GetExitCodeProcess(program.process.hProcess, &code)) return -1;
    return static_cast<long>(code);
}

void stopProgram(Program& program) {
    // The reset at the end leaves a null handle, so a second call does nothing.
    if (program.process.hProcess == nullptr) return;
    if (WaitForSingleObject(program.process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(program.process.hProcess, 99);
        WaitForSingleObject(program.process.hProcess, 5000);
    }
    CloseHandle(program.process.hProcess);
    CloseHandle(program.process.hThread);
    program = Program{};
}

std::string windowText(HWND window) {
    char text[1024] = "";
    // GetWindowText cannot read a control of another process, so the message is sent directly. If
    // no answer comes in time the text is empty; longer texts are cut at 1023 characters.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 20000,
                        nullptr);
    return text;
}

std::string className(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT rectInDialog(HWND dialog, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

namespace {

struct OwnedSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK matchOwned(HWND window, LPARAM data) {
    OwnedSearch* search = reinterpret_cast<OwnedSearch*>(data);
    // #32770 is the window class of standard dialogs and message boxes.
    if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) && className(window) == "#32770") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND findOwnedDialog(HWND owner) {
    OwnedSearch search{owner, nullptr};
    EnumWindows(matchOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace {

void sendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
    Sleep(30);
}

void settle() { Sleep(150); }

// Absolute positions count in 65536ths of the screen; the +1 keeps the
// rounding back to pixels from landing one short.
INPUT mouseInputAt(POINT screenPoint, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // On a screen 1024 pixels wide, x 500 becomes 500 * 65536 / 1024 + 1 = 32001. The size used is
    // that of the primary monitor.
    input.mi.dx = MulDiv(screenPoint.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(screenPoint.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return input;
}

}  // namespace

void pressKey(WORD key) { pressKeys({key}); }

void pressKeys(const std::vector<WORD>& keys) {
    for (WORD key : keys) sendKey(key, false);
    // Releasing in reverse order keeps a modifier down around the other key: Ctrl and C go down,
    // then C and Ctrl come up.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) sendKey(*key, true);
    settle();
}

void typeText(const char* text) {
    for (const char* c = text; *c; ++c) {
        // Digits and capital letters have their character code as virtual key code; a lowercase
        // letter would press another key, 'a' (0x61) being VK_NUMPAD1.
        WORD key = *c == '.' ? VK_OEM_PERIOD : static_cast<WORD>(*c);
        sendKey(key, false);
        sendKey(key, true);
    }
    settle();
}

void moveMouse(POINT screenPoint) {
    INPUT input = mouseInputAt(screenPoint, 0);
    SendInput(1, &input, sizeof input);
    Sleep(50);
}

// Under Wine's virtual desktop a crossing event can arrive late and carry the
// pointer's earlier position. Press and release each carry the target again,
// so such a move cannot leave the button tracked as left when it is released.
void clickAt(POINT screenPoint) {
    moveMouse(screenPoint);
    INPUT press = mouseInputAt(screenPoint, MOUSEEVENTF_LEFTDOWN);
    INPUT release = mouseInputAt(screenPoint, MOUSEEVENTF_LEFTUP);
    SendInput(1, &press, sizeof press);
    Sleep(50);
    SendInput(1, &release, sizeof release);
    settle();
}

void mouseButtonAt(POINT screenPoint, bool down) {
    INPUT input = mouseInputAt(screenPoint, down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    SendInput(1, &input, sizeof input);
}

void clickControl(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    clickAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

DWORD Screenshot::at(int x, int y) const {
    int width = rect.right - rect.left;
    // Coordinates are those of the screen. The value for a point outside cannot equal a pixel from
    // paintOffscreen, whose top byte is cleared.
    if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) return 0xFFFFFFFF;
    return pixels[static_cast<size_t>(y - rect.top) * width + (x - rect.left)];
}

Screenshot paintOffscreen(const RECT& rect, const std::function<void(HDC)>& paint) {
    Screenshot shot;
    shot.rect = rect;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // An empty rectangle gives a single black pixel, and paint is not called.
    if (width <= 0 || height <= 0) {
        shot.rect = RECT{0, 0, 1, 1};
        shot.pixels.assign(1, 0);
        return shot;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first, the order that Screenshot::at expects.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    paint(memory);
    // GDI may still hold drawing calls back; without the flush the bits could be read too early.
    // They belong to the bitmap, so they are copied before it is deleted.
    GdiFlush();
    const DWORD* source = static_cast<const DWORD*>(bits);
    shot.pixels.assign(source, source + static_cast<size_t>(width) * height);
    for (DWORD& pixel : shot.pixels) pixel &= 0x00FFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

Screenshot captureScreen(const RECT& screenRect) {
    return paintOffscreen(screenRect, [&](HDC memory) {
        HDC screen = GetDC(nullptr);
        BitBlt(memory, 0, 0, screenRect.right - screenRect.left, screenRect.bottom - screenRect.top, screen,
               screenRect.left, screenRect.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
}

bool saveBitmap(const Screenshot& shot, const std::string& path) {
    int width = shot.rect.right - shot.rect.left, height = shot.rect.bottom - shot.rect.top;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    // Rows of 32-bit pixels need no padding, so the pixels go out in one block: 170 x 60 gives
    // 40800 bytes after 14 + 40 bytes of headers.
    DWORD size = static_cast<DWORD>(shot.pixels.size() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + size;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&header, sizeof header, 1, out);
    std::fwrite(shot.pixels.data(), 4, shot.pixels.size(), out);
    return std::fclose(out) == 0;
}

// COLORREF has red in the low byte: RGB(255, 0, 0) is 0x000000FF and becomes 0x00FF0000.
DWORD rgbOf(COLORREF color) { return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color); }

// Draws the icon on black and on white and keeps the pixels that come out alike, since the
// background does not show through them. Those are then compared with the screen at each position
// where the icon fits into the area.
bool iconShowsIn(HICON icon, int size, const RECT& area) {
    std::vector<DWORD> drawn[2];
    HDC screen = GetDC(nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP canvas = CreateCompatibleBitmap(screen, size, size);
        HGDIOBJ old = SelectObject(memory, canvas);
        RECT box{0, 0, size, size};
        FillRect(memory, &box, static_cast<HBRUSH>(GetStockObject(pass ? WHITE_BRUSH : BLACK_BRUSH)));
        DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        for (int i = 0; i < size * size; ++i) drawn[pass].push_back(rgbOf(GetPixel(memory, i % size, i / size)));
        SelectObject(memory, old);
        DeleteObject(canvas);
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    std::vector<int> opaque;
    for (int i = 0; i < size * size; ++i)
        if (drawn[0][i] == drawn[1][i]) opaque.push_back(i);
    // Of 16 x 16 pixels at least 85 must be opaque; an icon with few or none, such as one that
    // failed to draw, would otherwise match almost anywhere.
    if (opaque.size() < static_cast<size_t>(size * size / 3)) return false;
    Screenshot shot = captureScreen(area);
    for (int y = area.top; y + size <= area.bottom; ++y) {
        for (int x = area.left; x + size <= area.right; ++x) {
            bool all = true;
            for (size_t k = 0; k < opaque.size() && all; ++k)
                all = shot.at(x + opaque[k] % size, y + opaque[k] / size) == drawn[0][opaque[k]];
            if (all) return true;
        }
    }
    return false;
}

bool readClipboardText(std::string& text, bool& onlyText) {
    if (!OpenClipboard(nullptr)) return false;
    text.clear();
    onlyText = true;
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        // Windows derives the other text formats and the locale from CF_TEXT, so these do not
        // count as foreign.
        if (format != CF_TEXT && format != CF_OEMTEXT && format != CF_UNICODETEXT && format != CF_LOCALE)
            onlyText = false;
    }
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            // The block may be larger than the text, and its size bounds the search for the
            // terminating null.
            text.assign(chars, strnlen(chars, GlobalSize(data)));
            found = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return found;
}

bool putClipboardText(const char* text, UINT extraFormat) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    size_t size = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    // Once this succeeds the system owns the block, so it is not freed here.
    SetClipboardData(CF_TEXT, block);
    // Four filler bytes in a non-text format make readClipboardText report onlyText as false; 0
    // leaves the text alone.
    if (extraFormat != 0) {
        HGLOBAL extra = GlobalAlloc(GMEM_MOVEABLE, 4);
        std::memset(GlobalLock(extra), 0x5A, 4);
        GlobalUnlock(extra);
        SetClipboardData(extraFormat, extra);
    }
    return CloseClipboard() != 0;
}
