// Works qvxcheck.exe like a user under Wine and checks what the user sees.
// usage: window_driver QVXCHECK.EXE WORKDIR --sample ADDRESS LINE
//        [--failure ADDRESS RESULT]... [--screenshots DIR]
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check/failure_messages.h"
#include "check/printer_check.h"
#include "check/texts.h"
#include "tests/window/window_access.h"
#include "ui/dialog_texts.h"
#include "ui/resource.h"

namespace {

int passed = 0, failed = 0;

bool expect(bool condition, const std::string& what, const std::string& detail = "") {
    if (condition) {
        ++passed;
        std::printf("ok   %s\n", what.c_str());
    } else {
        ++failed;
        std::printf("FAIL %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    }
    std::fflush(stdout);
    return condition;
}

std::string hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", value);
    return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

struct Failure {
    std::string address;
    int result;
};

struct Options {
    std::string program, workDir, sampleAddress, sampleLine, screenshotDir;
    std::vector<Failure> failures;
};

Options options;

HWND item(const Program& program, int id) { return GetDlgItem(program.dialog, id); }

bool startDialog(Program& program) {
    // Away from where the last dialog had its buttons.
    moveMouse(POINT{5, 5});
    return expect(startProgram(program, "\"" + options.program + "\"", TEXT_APP_TITLE),
                  "the dialog shows with its caption");
}

void bringToFront(const Program& program) {
    SetForegroundWindow(program.dialog);
    waitFor([&] { return GetForegroundWindow() == program.dialog; }, 5);
}

HWND focusOf(const Program& program) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(program.process.dwThreadId, &info);
    return info.hwndFocus;
}

void enterAddress(const Program& program, const std::string& address) {
    HWND field = item(program, IDC_IP_ADDRESS);
    SendMessageA(field, IPM_CLEARADDRESS, 0, 0);
    bringToFront(program);
    SendMessageA(field, IPM_SETFOCUS, 0, 0);
    typeText(address.c_str());
}

void saveScreenshot(const Program& program, const char* name) {
    if (options.screenshotDir.empty()) return;
    HWND box = findOwnedDialog(program.dialog);
    SetForegroundWindow(box ? box : program.dialog);
    Sleep(500);
    RECT rect{};
    GetWindowRect(program.dialog, &rect);
    if (box != nullptr) {
        RECT boxRect;
        GetWindowRect(box, &boxRect);
        UnionRect(&rect, &rect, &boxRect);
    }
    InflateRect(&rect, 12, 12);
    saveBitmap(captureScreen(rect), options.screenshotDir + "\\" + name + ".bmp");
}

// A control's text as the user sees it: the most frequent colour other than the
// background inside the control, and the background itself.
struct VerdictPaint {
    DWORD ink = 0, background = 0;
    int inkPixels = 0;
};

VerdictPaint paintOf(HWND control) {
    RECT rect{};
    GetClientRect(control, &rect);
    MapWindowPoints(control, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    Screenshot shot = captureScreen(rect);
    VerdictPaint paint;
    paint.background = shot.at(rect.right - 2, rect.bottom - 2);
    std::vector<std::pair<DWORD, int>> counts;
    for (DWORD pixel : shot.pixels) {
        if (pixel == paint.background) continue;
        bool counted = false;
        for (auto& count : counts) {
            if (count.first == pixel) {
                ++count.second;
                counted = true;
            }
        }
        if (!counted) counts.push_back({pixel, 1});
    }
    for (auto& count : counts) {
        if (count.second > paint.inkPixels) {
            paint.ink = count.first;
            paint.inkPixels = count.second;
        }
    }
    return paint;
}

VerdictPaint paintOfVerdict(const Program& program) { return paintOf(item(program, IDC_RESULT)); }

void expectVerdict(const Program& program, bool suitable, const std::string& when) {
    const char* text = suitable ? TEXT_VERDICT_SUITABLE : TEXT_VERDICT_UNSUITABLE;
    expect(windowText(item(program, IDC_RESULT)) == text, when + ": verdict text",
           quoted(windowText(item(program, IDC_RESULT))));
    VerdictPaint paint = paintOfVerdict(program);
    DWORD colour = suitable ? 0x00AA00 : 0xFF0000;
    expect(paint.ink == colour && paint.inkPixels > 20, when + ": verdict painted in " + hex(colour),
           "ink " + hex(paint.ink) + " in " + std::to_string(paint.inkPixels) + " pixels");
    expect(paint.background == rgbOf(GetSysColor(COLOR_BTNFACE)),
           when + ": verdict on the button face colour", "background " + hex(paint.background));
}

void expectClipboard(const std::string& expected, const std::string& when) {
    std::string text;
    bool onlyText = false;
    bool found = readClipboardText(text, onlyText);
    expect(found && text == expected, when + ": clipboard CF_TEXT is " + quoted(expected), quoted(text));
    expect(onlyText, when + ": the clipboard holds the text alone");
}

bool waitForVerdict(const Program& program, const char* text) {
    return waitFor([&] { return windowText(item(program, IDC_RESULT)) == text || !IsWindow(program.dialog); }) &&
           IsWindow(program.dialog);
}

// What the dialog shows, for a failure's detail.
std::string dialogState(Program& program) {
    if (!IsWindow(program.dialog)) return "the dialog has gone, exit code " + std::to_string(waitForExit(program));
    return "address " + quoted(windowText(item(program, IDC_IP_ADDRESS))) + ", verdict " +
           quoted(windowText(item(program, IDC_RESULT)));
}

// ---------------------------------------------------------------- template

struct ControlRow {
    int id;
    const char* className;
    DWORD style;  // beyond WS_CHILD | WS_VISIBLE
    DWORD exStyle;
    int x, y, w, h;
    const char* text;
};

const ControlRow controlRows[] = {
    {IDC_QUERY, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 179, 156, 50, 14, "&Abfragen"},
    {IDC_EXIT, "Button", BS_PUSHBUTTON | WS_TABSTOP, 0, 241, 156, 50, 14, "&Beenden"},
    {-1, "Static", SS_LEFT, 0, 11, 95, 86, 10, "IP-Adresse des Druckers:"},
    {-1, "Static", SS_RIGHT, 0, 14, 115, 78, 10, "Druckerinformation:"},
    {-1, "Static", SS_LEFT | WS_GROUP, 0, 11, 60, 280, 27,
     "Geben Sie bitte die IP-Adresse Ihres Netzwerksdruckers ein, der mit der Tamber- Edition von Quorvex "
     "genutzt werden soll. Der Drucker muss betriebsbereit sein und er muss auf SNMP-Anfragen antworten k\366nnen."},
    {IDC_TITLE, "Static", SS_LEFT | WS_GROUP, 0, 149, 17, 139, 17, "Druckerpr\374fung"},
    {-1, "Static", SS_LEFT | WS_GROUP, 0, 149, 34, 103, 8, TEXT_COPYRIGHT},
    {IDC_LOGO, "Static", SS_ICON | SS_REALSIZEIMAGE, 0, 11, 7, 20, 20, nullptr},
    {IDC_RESULT, "Static", SS_LEFT | WS_GROUP, 0, 99, 135, 192, 12, ""},
    {IDC_IP_ADDRESS, "SysIPAddress32", WS_TABSTOP, 0, 99, 93, 99, 12, "0.0.0.0"},
    {IDC_PRINTER_INFO, "Static", SS_LEFTNOWORDWRAP | WS_GROUP, WS_EX_STATICEDGE, 99, 115, 192, 13, ""},
    {-1, "Static", SS_RIGHT, 0, 14, 135, 78, 10, "Ergebnis der Pr\374fung:"},
};

// Dialog base units of 8 pt Tahoma, as the dialog manager computes them.
SIZE dialogBaseUnits() {
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontA(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                             FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICA metrics;
    GetTextMetricsA(screen, &metrics);
    SIZE extent;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32A(screen, alphabet, 52, &extent);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

std::string rectText(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) +
           "x" + std::to_string(rect.bottom - rect.top);
}

// The template's header as stored: what the running dialog cannot tell.
void checkTemplateHeader() {
    HMODULE resources = LoadLibraryExA(options.program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = FindResourceA(resources, MAKEINTRESOURCEA(IDD_PRINTER_CHECK), RT_DIALOG);
    const BYTE* data = found ? static_cast<const BYTE*>(LockResource(LoadResource(resources, found))) : nullptr;
    if (!expect(data != nullptr, "template 102 exists")) {
        FreeLibrary(resources);
        return;
    }
    auto word = [&](int at) { return *reinterpret_cast<const WORD*>(data + at); };
    auto dword = [&](int at) { return *reinterpret_cast<const DWORD*>(data + at); };
    expect(word(0) == 1 && word(2) == 0xFFFF, "template is a DIALOGEX");
    expect(dword(4) == 0 && dword(8) == 0x00050400 && dword(12) == 0x90C82A44 && word(16) == 12,
           "template: help id 0, styles 0x90C82A44 / 0x00050400, twelve controls",
           hex(dword(4)) + " " + hex(dword(8)) + " " + hex(dword(12)) + " " + std::to_string(word(16)));
    expect(word(18) == 0 && word(20) == 0 && word(22) == 301 && word(24) == 178, "template: at 0,0, 301 x 178 units");
    int at = 26;
    expect(word(at) == 0 && word(at + 2) == 0, "template: no menu, no window class");
    at += 4;
    std::wstring title(reinterpret_cast<const wchar_t*>(data + at));
    at += 2 * (static_cast<int>(title.size()) + 1);
    expect(word(at) == 8 && word(at + 2) == 400 && data[at + 4] == 0 && data[at + 5] == 0 &&
               std::wstring(reinterpret_cast<const wchar_t*>(data + at + 6)) == L"Tahoma",
           "template font: 8 pt Tahoma, weight 400, not italic, character set 0");
    FreeLibrary(resources);
}

void checkTemplate(const Program& program) {
    checkTemplateHeader();
    // Windows adds WS_CLIPSIBLINGS to every top-level window and the window edge to a captioned one.
    DWORD style = static_cast<DWORD>(GetWindowLongA(program.dialog, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongA(program.dialog, GWL_EXSTYLE));
    expect((style & ~WS_CLIPSIBLINGS) == 0x90C82A44, "dialog style 0x90C82A44", hex(style));
    expect((exStyle & ~WS_EX_WINDOWEDGE) == 0x00050400, "dialog extended style 0x00050400", hex(exStyle));
    expect(GetWindowContextHelpId(program.dialog) == 0, "dialog help id 0");
    expect(GetWindow(program.dialog, GW_OWNER) != nullptr && windowText(GetWindow(program.dialog, GW_OWNER)) ==
                                                                    "qvxWindow",
           "dialog owned by the hidden window \"qvxWindow\"");
    expect(!IsWindowVisible(GetWindow(program.dialog, GW_OWNER)), "the owner window stays hidden");

    SIZE base = dialogBaseUnits();
    auto px = [&](int du, bool horizontal) { return MulDiv(du, horizontal ? base.cx : base.cy, horizontal ? 4 : 8); };
    RECT client;
    GetClientRect(program.dialog, &client);
    expect(client.right == px(301, true) && client.bottom == px(178, false), "dialog client area 301 x 178 units",
           rectText(client) + " px, base units " + std::to_string(base.cx) + "x" + std::to_string(base.cy));

    HWND control = GetWindow(program.dialog, GW_CHILD);
    int index = 0;
    for (const ControlRow& row : controlRows) {
        std::string name = "control " + std::to_string(++index) + " (id " + std::to_string(row.id) + ")";
        if (!expect(control != nullptr, name + " exists in z order")) return;
        int id = static_cast<int>(static_cast<short>(GetDlgCtrlID(control)));
        expect(id == row.id, name + " id", std::to_string(id));
        expect(className(control) == row.className, name + " class " + row.className, className(control));
        DWORD controlStyle = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
        expect(controlStyle == (WS_CHILD | WS_VISIBLE | row.style), name + " style " + hex(WS_CHILD | WS_VISIBLE | row.style),
               hex(controlStyle));
        // The dialog manager gives every control WS_EX_NOPARENTNOTIFY.
        DWORD controlExStyle = static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)) & ~WS_EX_NOPARENTNOTIFY;
        expect(controlExStyle == row.exStyle, name + " extended style " + hex(row.exStyle), hex(controlExStyle));
        expect(GetWindowContextHelpId(control) == 0, name + " help id 0");
        RECT rect = rectInDialog(program.dialog, control);
        RECT wanted{px(row.x, true), px(row.y, false), px(row.x, true) + px(row.w, true),
                    px(row.y, false) + px(row.h, false)};
        if (row.id == IDC_LOGO) {
            // SS_REALSIZEIMAGE: the control takes the logo's own size at its position.
            wanted.right = wanted.left + 170;
            wanted.bottom = wanted.top + 60;
        }
        expect(EqualRect(&rect, &wanted) != 0,
               name + " at " + std::to_string(row.x) + "," + std::to_string(row.y) + " " + std::to_string(row.w) + "x" +
                   std::to_string(row.h) + " units",
               rectText(rect) + " px, wanted " + rectText(wanted));
        if (row.id == IDC_LOGO) {
            wchar_t ordinal[8] = {};
            SendMessageW(control, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(ordinal));
            expect(ordinal[0] == 0xFFFF && ordinal[1] == IDI_LOGO && ordinal[2] == 0, name + " shows icon resource 139");
        } else {
            expect(windowText(control) == row.text, name + " text " + quoted(row.text), quoted(windowText(control)));
        }
        control = GetWindow(control, GW_HWNDNEXT);
    }
    expect(control == nullptr, "no thirteenth control");
}

// The fresh dialog's keyboard: focus in the address field, Tab through the
// three tab stops in template order.
void checkTabOrder(const Program& program) {
    HWND field = item(program, IDC_IP_ADDRESS);
    HWND focus = focusOf(program);
    expect(focus != nullptr && (focus == field || IsChild(field, focus)), "focus starts in the address field");
    bringToFront(program);
    const int order[] = {IDC_QUERY, IDC_EXIT, IDC_IP_ADDRESS};
    for (int id : order) {
        pressKey(VK_TAB);
        HWND wanted = item(program, id);
        focus = focusOf(program);
        expect(focus == wanted || IsChild(wanted, focus), "Tab moves the focus to id " + std::to_string(id));
    }
}

// The title as the user sees it: painted the way a static control paints its
// text, in a 24-unit bold sans-serif font, it must match the screen pixel for pixel.
void checkTitleFont(const Program& program) {
    HWND title = item(program, IDC_TITLE);
    RECT rect{};
    GetWindowRect(title, &rect);
    Screenshot shot = captureScreen(rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    auto paint = [&](HFONT font) {
        RECT screenRect = rect;
        Screenshot drawn;
        drawn.rect = screenRect;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        HGDIOBJ oldFont = SelectObject(memory, font);
        RECT box{0, 0, width, height};
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(memory, &box, face);
        DeleteObject(face);
        SetBkColor(memory, GetSysColor(COLOR_BTNFACE));
        SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextA(memory, "Druckerpr\374fung", -1, &box, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
        GdiFlush();
        const DWORD* source = static_cast<const DWORD*>(bits);
        drawn.pixels.assign(source, source + static_cast<size_t>(width) * height);
        for (DWORD& pixel : drawn.pixels) pixel &= 0x00FFFFFF;
        SelectObject(memory, oldFont);
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memory);
        int differing = 0;
        for (size_t i = 0; i < shot.pixels.size(); ++i) differing += shot.pixels[i] != drawn.pixels[i];
        return differing;
    };
    HFONT titleFont = CreateFontA(24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_OUTLINE_PRECIS,
                                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
    HFONT normalFont = CreateFontA(24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_OUTLINE_PRECIS,
                                   CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
    int bold = paint(titleFont), normal = paint(normalFont);
    expect(bold == 0 && normal > 0, "title painted in the 24-unit bold sans-serif font",
           std::to_string(bold) + " pixels differ from bold, " + std::to_string(normal) + " from regular");
    DeleteObject(titleFont);
    DeleteObject(normalFont);
}

// The images of an icon resource of the program, as "WIDTHxHEIGHT/BITS" each,
// read from the images themselves; "png" marks one stored as PNG.
std::string iconImages(int iconId) {
    HMODULE resources = LoadLibraryExA(options.program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC group = FindResourceA(resources, MAKEINTRESOURCEA(iconId), RT_GROUP_ICON);
    const BYTE* directory = group ? static_cast<const BYTE*>(LockResource(LoadResource(resources, group))) : nullptr;
    std::string found;
    int count = directory ? *reinterpret_cast<const WORD*>(directory + 4) : 0;
    for (int i = 0; i < count; ++i) {
        WORD id = *reinterpret_cast<const WORD*>(directory + 6 + 14 * i + 12);
        HRSRC image = FindResourceA(resources, MAKEINTRESOURCEA(id), RT_ICON);
        const BYTE* data = image ? static_cast<const BYTE*>(LockResource(LoadResource(resources, image))) : nullptr;
        if (data == nullptr) continue;
        std::string description;
        if (std::memcmp(data, "\x89PNG", 4) == 0) {
            auto big = [&](int at) { return (data[at] << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3]; };
            description = std::to_string(big(16)) + "x" + std::to_string(big(20)) + "/" + std::to_string(data[24] * 4) + "png";
        } else {
            const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
            description = std::to_string(header->biWidth) + "x" + std::to_string(header->biHeight / 2) + "/" +
                          std::to_string(header->biBitCount);
        }
        found += (found.empty() ? "" : " ") + description;
    }
    FreeLibrary(resources);
    return found;
}

// The logo as the user sees it: the icon resource at its own size, on the button face.
void checkLogo(const Program& program) {
    std::string images = iconImages(IDI_LOGO);
    expect(images == "170x60/4", "IDI_LOGO is one 170 x 60 image at 4 bits per pixel", images);
    HMODULE resources = LoadLibraryExA(options.program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HICON logo = static_cast<HICON>(LoadImageA(resources, MAKEINTRESOURCEA(IDI_LOGO), IMAGE_ICON, 0, 0, 0));
    RECT rect{};
    GetWindowRect(item(program, IDC_LOGO), &rect);
    rect.right = rect.left + 170;
    rect.bottom = rect.top + 60;
    Screenshot shot = captureScreen(rect);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 170, 60);
    HGDIOBJ old = SelectObject(memory, canvas);
    RECT box{0, 0, 170, 60};
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(memory, &box, face);
    DeleteObject(face);
    DrawIconEx(memory, 0, 0, logo, 0, 0, 0, nullptr, DI_NORMAL);
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 170; ++x) differing += rgbOf(GetPixel(memory, x, y)) != shot.at(rect.left + x, rect.top + y);
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DestroyIcon(logo);
    FreeLibrary(resources);
    expect(differing == 0, "the logo shows at its own size in the logo control", std::to_string(differing) + " pixels differ");
}

// The program icon's ten images, and the dialog carrying it.
void checkProgramIcon(const Program& program) {
    std::string images = iconImages(IDI_PROGRAM);
    expect(images == "16x16/4 32x32/4 48x48/4 16x16/8 32x32/8 48x48/8 32x32/24 16x16/32 48x48/32 256x256/32png",
           "IDI_PROGRAM holds the ten images, 256 x 256 as PNG", images);

    // The caption's icon as the user sees it, found in the caption by its opaque
    // pixels (those drawn alike on black and on white). Wine draws the big image
    // shrunk where Windows picks the 16 x 16 one, so either counts.
    RECT window, client;
    GetWindowRect(program.dialog, &window);
    GetClientRect(program.dialog, &client);
    MapWindowPoints(program.dialog, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    RECT caption{window.left, window.top, window.left + 48, client.top};
    HMODULE resources = LoadLibraryExA(options.program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    bool found = false;
    for (int imageSize : {16, 32}) {
        HICON icon = static_cast<HICON>(LoadImageA(resources, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, imageSize, imageSize, 0));
        found = found || iconShowsIn(icon, 16, caption);
        DestroyIcon(icon);
    }
    FreeLibrary(resources);
    expect(found, "the caption shows the program icon");
}

// ---------------------------------------------------------------- resources

std::wstring fromCodePage1252(const char* text) {
    wchar_t wide[2048];
    int length = MultiByteToWideChar(1252, 0, text, -1, wide, 2048);
    return std::wstring(wide, length > 0 ? length - 1 : 0);
}

struct StringRow {
    int id;
    const char* text;
};

const StringRow stringRows[] = {
    {IDS_NO_PRINTER_NAME, TEXT_NO_PRINTER_NAME}, {IDS_NO_SERIAL_NUMBER, TEXT_NO_SERIAL_NUMBER},
    {IDS_NO_MAC_ADDRESS, TEXT_NO_MAC_ADDRESS}, {IDS_NO_ENTERPRISE_MIB, TEXT_NO_ENTERPRISE_MIB},
    {IDS_HOST_NOT_RESOLVED, TEXT_HOST_NOT_RESOLVED}, {IDS_APP_TITLE, TEXT_APP_TITLE},
    {IDS_VERDICT_UNSUITABLE, TEXT_VERDICT_UNSUITABLE}, {IDS_VERDICT_SUITABLE, TEXT_VERDICT_SUITABLE},
    {IDS_NO_ANSWER, TEXT_NO_ANSWER}, {IDS_MIBS_MISSING, TEXT_MIBS_MISSING},
    {IDS_HELP_IP_ADDRESS, TEXT_HELP_IP_ADDRESS}, {IDS_HELP_PRINTER_INFO, TEXT_HELP_PRINTER_INFO},
    {IDS_HELP_QUERY, TEXT_HELP_QUERY}, {IDS_HELP_EXIT, TEXT_HELP_EXIT}, {IDS_HELP_RESULT, TEXT_HELP_RESULT},
    {IDS_HELP_LOGO, TEXT_HELP_LOGO}, {IDS_HELP_DEFAULT, TEXT_HELP_DEFAULT},
};

struct VersionRow {
    const char* name;
    const char* value;
};

const VersionRow versionRows[] = {
    {"ProductName", "Quorvex"},
    {"FileDescription", "Quorvex SNMP Testprogramm"},
    {"InternalName", "Quorvex SNMP Testprogramm "},
    {"Comments", "Quorvex Testprogramm f\374r Tamber Edition"},
    {"FileVersion", "4, 1, 0, 17"},
    {"ProductVersion", "4, 1, 0, 17"},
    {"SpecialBuild", "0"},
    {"PrivateBuild", ""},
    {"CompanyName", TEXT_COMPANY},
    {"LegalCopyright", TEXT_COPYRIGHT},
    {"LegalTrademarks", TEXT_TRADEMARKS},
    {"OriginalFilename", "qvxcheck.exe"},
};

// What the executable carries: the string table as UTF-16 (so the code page
// 1252 escapes of the text headers came through), the version block, the manifest.
void checkResources() {
    std::printf("-- resources\n");
    HMODULE resources = LoadLibraryExA(options.program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    for (const StringRow& row : stringRows) {
        const wchar_t* stored = nullptr;
        int length = LoadStringW(resources, row.id, reinterpret_cast<wchar_t*>(&stored), 0);
        std::wstring text = stored ? std::wstring(stored, length) : L"";
        expect(text == fromCodePage1252(row.text), "string " + std::to_string(row.id) + " as in the text headers");
    }
    const wchar_t* title = nullptr;
    int titleLength = LoadStringW(resources, IDS_APP_TITLE, reinterpret_cast<wchar_t*>(&title), 0);
    expect(title && std::wstring(title, titleLength) == L"Quorvex Druckerpr\u00fcfung", "the title's \\374 is U+00FC");

    HRSRC manifestResource = FindResourceA(resources, MAKEINTRESOURCEA(1), RT_MANIFEST);
    std::string manifest;
    if (manifestResource)
        manifest.assign(static_cast<const char*>(LockResource(LoadResource(resources, manifestResource))),
                        SizeofResource(resources, manifestResource));
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"",
                             "level=\"asInvoker\" uiAccess=\"false\""}) {
        expect(manifest.find(part) != std::string::npos, std::string("manifest: ") + part);
    }
    FreeLibrary(resources);

    DWORD handle = 0;
    std::vector<BYTE> block(GetFileVersionInfoSizeA(options.program.c_str(), &handle));
    if (!expect(!block.empty() && GetFileVersionInfoA(options.program.c_str(), 0, static_cast<DWORD>(block.size()), block.data()),
                "version resource present"))
        return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &size);
    expect(fixed && fixed->dwFileVersionMS == 0x00040001 && fixed->dwFileVersionLS == 0x00000011 &&
               fixed->dwProductVersionMS == 0x00040001 && fixed->dwProductVersionLS == 0x00000011,
           "version 4.1.0.17 for file and product");
    WORD* translation = nullptr;
    VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &size);
    expect(translation && size == 4 && translation[0] == 0x0407 && translation[1] == 1200,
           "version block for German, code page 1200");
    for (const VersionRow& row : versionRows) {
        char* value = nullptr;
        std::string path = std::string("\\StringFileInfo\\040704b0\\") + row.name;
        bool found = VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &size);
        std::string text = found && value ? value : "<missing>";
        expect(text == row.value, std::string("version ") + row.name + " " + quoted(row.value), quoted(text));
    }
}

void checkFreshDialog() {
    std::printf("-- the fresh dialog\n");
    Program program;
    if (!startDialog(program)) return stopProgram(program);
    checkTemplate(program);
    checkTitleFont(program);
    checkLogo(program);
    checkProgramIcon(program);
    expect(windowText(item(program, IDC_RESULT)).empty() && windowText(item(program, IDC_PRINTER_INFO)).empty(),
           "fresh: verdict and printer information empty");
    saveScreenshot(program, "dialog-fresh");
    checkTabOrder(program);
    bringToFront(program);
    pressKey(VK_ESCAPE);
    expect(waitForExit(program) == 0, "Escape ends the program with exit code 0");
    stopProgram(program);
}

// ---------------------------------------------------------------- queries

enum Trigger { BY_CLICK, BY_ENTER, BY_ALT_A };
const char* const triggerNames[] = {"click", "Enter in the address field", "Alt+A"};

void pressQuery(const Program& program, Trigger trigger) {
    bringToFront(program);
    if (trigger == BY_CLICK) {
        clickControl(item(program, IDC_QUERY));
    } else if (trigger == BY_ENTER) {
        pressKey(VK_RETURN);
    } else {
        // From the exit button: the mnemonic, not the focused button, must act.
        pressKey(VK_TAB);
        pressKey(VK_TAB);
        pressKeys({VK_MENU, 'A'});
    }
}

void checkSuccess(Program& program, Trigger trigger) {
    std::string when = std::string("query by ") + triggerNames[trigger];
    UINT otherFormat = RegisterClipboardFormatA("qvx window test");
    putClipboardText("vorher", otherFormat);
    enterAddress(program, options.sampleAddress);
    expect(windowText(item(program, IDC_IP_ADDRESS)) == options.sampleAddress, when + ": address typed",
           windowText(item(program, IDC_IP_ADDRESS)));
    pressQuery(program, trigger);
    if (!expect(waitForVerdict(program, TEXT_VERDICT_SUITABLE), when + ": green verdict appears", dialogState(program)))
        return;
    expectVerdict(program, true, when);
    expect(windowText(item(program, IDC_PRINTER_INFO)) == options.sampleLine, when + ": printer information shows the line",
           quoted(windowText(item(program, IDC_PRINTER_INFO))));
    expectClipboard(options.sampleLine, when);
    expect(findOwnedDialog(program.dialog) == nullptr, when + ": no message box");
    // Only the verdict has a colour of its own: the line is inked like the labels.
    HWND label = GetWindow(item(program, IDC_RESULT), GW_HWNDNEXT);
    while (label && static_cast<short>(GetDlgCtrlID(label)) != -1) label = GetWindow(label, GW_HWNDNEXT);
    DWORD lineInk = paintOf(item(program, IDC_PRINTER_INFO)).ink, labelInk = paintOf(label).ink;
    expect(lineInk == labelInk && lineInk != 0x00AA00, when + ": printer information in the labels' colour",
           hex(lineInk) + " against " + hex(labelInk));
}

void checkFailure(const Program& program, const Failure& failure, Trigger trigger, const char* screenshot) {
    const FailureMessage* message = findFailureMessage(failure.result);
    std::string when = failure.address + " (result " + std::to_string(failure.result) + ") by " + triggerNames[trigger];
    enterAddress(program, failure.address);
    pressQuery(program, trigger);
    HWND box = nullptr;
    if (!expect(waitFor([&] { return (box = findOwnedDialog(program.dialog)) != nullptr; }),
                when + ": a message box shows"))
        return;
    // While the box is up, the dialog must already show the outcome.
    expectVerdict(program, false, when + ", box up");
    expect(windowText(item(program, IDC_PRINTER_INFO)).empty(), when + ", box up: printer information empty",
           quoted(windowText(item(program, IDC_PRINTER_INFO))));
    expect(windowText(box) == TEXT_APP_TITLE, when + ": box caption", quoted(windowText(box)));
    std::string boxText = windowText(GetDlgItem(box, 0xFFFF));
    expect(message != nullptr && boxText == message->text, when + ": box text", quoted(boxText));
    expect(GetDlgItem(box, IDOK) != nullptr && GetDlgItem(box, IDCANCEL) == nullptr, when + ": box has OK alone");
    RECT boxRect{};
    GetWindowRect(box, &boxRect);
    expect(iconShowsIn(LoadIconA(nullptr, IDI_WARNING), GetSystemMetrics(SM_CXICON), boxRect),
           when + ": box shows the warning icon");
    saveScreenshot(program, screenshot ? screenshot : "");
    expectClipboard(options.sampleLine, when + ", after an earlier success");
    SetForegroundWindow(box);
    pressKey(VK_RETURN);
    expect(waitFor([&] { return !IsWindow(box); }), when + ": Enter closes the box");
    expect(windowText(item(program, IDC_IP_ADDRESS)) == failure.address, when + ": the address stays in its field");
}

// Another program holding the clipboard open: the green verdict appears all the same.
void checkHeldClipboard(Program& program) {
    putClipboardText("vorher", 0);
    HWND holder = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    expect(OpenClipboard(holder) != 0, "held clipboard: opened by the test");
    enterAddress(program, options.sampleAddress);
    pressQuery(program, BY_CLICK);
    expect(waitForVerdict(program, TEXT_VERDICT_SUITABLE), "held clipboard: green verdict appears", dialogState(program));
    expect(windowText(item(program, IDC_PRINTER_INFO)) == options.sampleLine, "held clipboard: printer information shows the line");
    expect(findOwnedDialog(program.dialog) == nullptr, "held clipboard: no message");
    CloseClipboard();
    DestroyWindow(holder);
    expectClipboard("vorher", "held clipboard: released");
}

void clickCloseBox(const Program& program) {
    RECT rect{};
    GetWindowRect(program.dialog, &rect);
    int y = rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = rect.right - 2; x > rect.right - 80; --x) {
        LRESULT hit = SendMessageA(program.dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y));
        if (hit == HTCLOSE) {
            bringToFront(program);
            clickAt(POINT{x - 3, y});
            return;
        }
    }
    expect(false, "the caption has a close box");
}

void checkQueries() {
    std::printf("-- queries\n");
    Program program;
    if (!startDialog(program)) return stopProgram(program);
    checkSuccess(program, BY_CLICK);
    saveScreenshot(program, "dialog-suitable");
    for (size_t i = 0; i < options.failures.size(); ++i) {
        Trigger trigger = i % 2 ? BY_ALT_A : BY_ENTER;
        checkFailure(program, options.failures[i], trigger, i == 0 ? "dialog-unsuitable" : nullptr);
    }
    checkSuccess(program, BY_ENTER);
    checkSuccess(program, BY_ALT_A);
    checkHeldClipboard(program);
    clickCloseBox(program);
    expect(waitForExit(program) == 0, "the close box ends the program with exit code 0");
    stopProgram(program);

    if (!startDialog(program)) return stopProgram(program);
    bringToFront(program);
    clickControl(item(program, IDC_EXIT));
    expect(waitForExit(program) == 0, "the exit button ends the program with exit code 0");
    stopProgram(program);
}

// ---------------------------------------------------------------- field help

const char helpKey[] = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

struct RegistryValue {
    bool present = false;
    DWORD type = 0;
    std::vector<BYTE> data;
};

RegistryValue readHelpRegistration() {
    RegistryValue value;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, helpKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return value;
    DWORD size = 0;
    if (RegQueryValueExA(key, nullptr, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.data.resize(size);
        value.present = RegQueryValueExA(key, nullptr, nullptr, &value.type, value.data.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return value;
}

void writeHelpRegistration(const RegistryValue& value) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, helpKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    if (value.present)
        RegSetValueExA(key, nullptr, 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
    else
        RegDeleteValueA(key, nullptr);
    RegCloseKey(key);
}

void registerHelpControl(const std::string& path, DWORD type) {
    RegistryValue value;
    value.present = true;
    value.type = type;
    value.data.assign(path.begin(), path.end());
    value.data.push_back(0);
    writeHelpRegistration(value);
}

std::string helpLog() { return options.workDir + "\\help-requests.log"; }

std::vector<std::string> helpRequests() {
    std::vector<std::string> lines;
    FILE* in = std::fopen(helpLog().c_str(), "r");
    if (in == nullptr) return lines;
    char line[8192];
    while (std::fgets(line, sizeof line, in)) {
        line[std::strcspn(line, "\n")] = 0;
        lines.push_back(line);
    }
    std::fclose(in);
    return lines;
}

std::string hexText(const char* text) {
    std::string out = "x";
    char digits[3];
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        std::snprintf(digits, sizeof digits, "%02X", *c);
        out += digits;
    }
    return out;
}

std::string field(const std::string& line, const std::string& name) {
    size_t start = line.find(" " + name + "=");
    if (start == std::string::npos) start = line.rfind(name + "=", 0) == 0 ? 0 : std::string::npos;
    else ++start;
    if (start == std::string::npos) return "<missing>";
    start += name.size() + 1;
    return line.substr(start, line.find(' ', start) - start);
}

void sendHelp(const Program& program, int contextType, int controlId, HWND item, POINT mouse) {
    HELPINFO request{};
    request.cbSize = sizeof request;
    request.iContextType = contextType;
    request.iCtrlId = controlId;
    request.hItemHandle = item;
    request.MousePos = mouse;
    SendMessageA(program.dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&request));
}

struct HelpRow {
    const char* what;
    int controlId;
    const char* text;
};

const HelpRow helpRows[] = {
    {"query button", IDC_QUERY, TEXT_HELP_QUERY},
    {"printer information", IDC_PRINTER_INFO, TEXT_HELP_PRINTER_INFO},
    {"exit button", IDC_EXIT, TEXT_HELP_EXIT},
    {"logo", IDC_LOGO, TEXT_HELP_LOGO},
    {"address field", IDC_IP_ADDRESS, TEXT_HELP_IP_ADDRESS},
    {"verdict", IDC_RESULT, TEXT_HELP_RESULT},
    {"title", IDC_TITLE, TEXT_HELP_DEFAULT},
    {"a label", -1, TEXT_HELP_DEFAULT},
    {"the dialog itself", 0, TEXT_HELP_DEFAULT},
};

void checkPopupRequest(const Program& program, const std::string& line, const HelpRow& row, POINT mouse) {
    std::string what = std::string("help for ") + row.what;
    expect(field(line, "command") == "14" && field(line, "file") == "null" &&
               field(line, "caller") == std::to_string(reinterpret_cast<UINT_PTR>(program.dialog)),
           what + ": HH_DISPLAY_TEXT_POPUP from the dialog without a file", line.substr(0, 60));
    expect(field(line, "cbStruct") == "52" && field(line, "ownInstance") == "1" && field(line, "idString") == "0",
           what + ": cbStruct 52, the program's instance, idString 0");
    expect(field(line, "text") == hexText(row.text), what + ": its text", field(line, "text"));
    expect(field(line, "x") == std::to_string(mouse.x) && field(line, "y") == std::to_string(mouse.y),
           what + ": at the request's mouse position", field(line, "x") + "," + field(line, "y"));
    expect(field(line, "fg") == "FFFFFFFF" && field(line, "bg") == "FFFFFFFF" && field(line, "margins") == "-1,-1,-1,-1" &&
               field(line, "font") == "x",
           what + ": default colours, margins and font");
}

// WM_SYSCOLORCHANGE while a verdict shows: repainted on the new button face, same ink.
void checkSystemColourChange(const std::string& helpDir) {
    std::printf("-- system colour change\n");
    const DWORD changed = 0xC8DCF0;
    SetEnvironmentVariableA("QVX_BUTTON_FACE", "C8DCF0");
    registerHelpControl(helpDir + "\\colour_change_control.dll", REG_SZ);

    Program program;
    if (startDialog(program)) {
        enterAddress(program, options.sampleAddress);
        pressQuery(program, BY_CLICK);
        expect(waitForVerdict(program, TEXT_VERDICT_SUITABLE), "colour change: green verdict before",
               dialogState(program));
        VerdictPaint before = paintOfVerdict(program);
        sendHelp(program, HELPINFO_WINDOW, IDC_RESULT, item(program, IDC_RESULT), POINT{0, 0});
        RedrawWindow(program.dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        VerdictPaint after;
        waitFor([&] {
            after = paintOfVerdict(program);
            return after.background == changed && after.inkPixels > 20;
        }, 5);
        expect(before.background != changed && after.background == changed,
               "colour change: verdict repainted on the new button face",
               hex(before.background) + " before, " + hex(after.background) + " after");
        expect(after.ink == 0x00AA00 && after.inkPixels > 20, "colour change: verdict still green", hex(after.ink));
        bringToFront(program);
        pressKey(VK_ESCAPE);
        expect(waitForExit(program) == 0, "colour change: program ends with exit code 0");
    }
    stopProgram(program);
    // Wine keeps a change by SetSysColors in a volatile key that later processes read.
    HKEY changes;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Temporary System Parameters\\Control Panel\\Colors", 0,
                      KEY_SET_VALUE, &changes) == ERROR_SUCCESS) {
        RegDeleteValueA(changes, "ButtonFace");
        RegCloseKey(changes);
    }
}

void checkFieldHelp(const std::string& helpDir) {
    std::printf("-- field help\n");
    const std::string standIn = helpDir + "\\help_stand_in.dll";
    DeleteFileA(helpLog().c_str());
    SetEnvironmentVariableA("QVX_HELP_LOG", helpLog().c_str());
    registerHelpControl(standIn, REG_SZ);

    Program program;
    if (!startDialog(program)) return stopProgram(program);
    int point = 0;
    for (const HelpRow& row : helpRows) {
        POINT mouse{400 + 7 * point, 300 + 3 * point};
        ++point;
        HWND control = row.controlId == 0 ? program.dialog : item(program, row.controlId);
        if (row.controlId == -1) control = GetWindow(item(program, IDC_EXIT), GW_HWNDNEXT);
        sendHelp(program, HELPINFO_WINDOW, row.controlId, control, mouse);
        std::vector<std::string> lines = helpRequests();
        if (expect(lines.size() == static_cast<size_t>(point), std::string("help for ") + row.what + ": one popup request"))
            checkPopupRequest(program, lines.back(), row, mouse);
    }
    sendHelp(program, HELPINFO_MENUITEM, 0, nullptr, POINT{5, 5});
    expect(helpRequests().size() == static_cast<size_t>(point), "help for a menu item is ignored");

    // F1 in the address field: placed at the mouse, wherever it is, not at the focus.
    RECT logo;
    GetWindowRect(item(program, IDC_LOGO), &logo);
    POINT mouse{logo.left + 5, logo.top + 5};
    bringToFront(program);
    SendMessageA(item(program, IDC_IP_ADDRESS), IPM_SETFOCUS, 0, 0);
    moveMouse(mouse);
    pressKey(VK_F1);
    std::vector<std::string> lines;
    if (expect(waitFor([&] { return (lines = helpRequests()).size() == static_cast<size_t>(point) + 1; }, 5),
               "F1 asks for a popup")) {
        expect(field(lines.back(), "x") == std::to_string(mouse.x) && field(lines.back(), "y") == std::to_string(mouse.y),
               "F1: popup at the mouse position", field(lines.back(), "x") + "," + field(lines.back(), "y"));
        ++point;
    }

    // The control stays loaded: a changed registration no longer matters.
    registerHelpControl(helpDir + "\\missing.dll", REG_SZ);
    sendHelp(program, HELPINFO_WINDOW, IDC_QUERY, item(program, IDC_QUERY), POINT{1, 2});
    expect(helpRequests().size() == static_cast<size_t>(point) + 1, "the control is loaded once and kept");
    bringToFront(program);
    pressKeys({VK_MENU, 'B'});
    expect(waitForExit(program) == 0, "Alt+B ends the program with exit code 0");
    stopProgram(program);

    // A registration stored as an expandable string.
    DeleteFileA(helpLog().c_str());
    SetEnvironmentVariableA("QVX_HELP_DIR", helpDir.c_str());
    registerHelpControl("%QVX_HELP_DIR%\\help_stand_in.dll", REG_EXPAND_SZ);
    if (startDialog(program)) {
        sendHelp(program, HELPINFO_WINDOW, IDC_IP_ADDRESS, item(program, IDC_IP_ADDRESS), POINT{10, 20});
        lines = helpRequests();
        expect(lines.size() == 1 && field(lines[0], "text") == hexText(TEXT_HELP_IP_ADDRESS),
               "REG_EXPAND_SZ registration: environment variables expanded");
        bringToFront(program);
        pressKey(VK_ESCAPE);
        waitForExit(program);
    }
    stopProgram(program);

    // A registered control without HtmlHelpA: silent, and not tried again.
    DeleteFileA(helpLog().c_str());
    registerHelpControl(helpDir + "\\no_popup_control.dll", REG_SZ);
    if (startDialog(program)) {
        sendHelp(program, HELPINFO_WINDOW, IDC_QUERY, item(program, IDC_QUERY), POINT{10, 20});
        expect(findOwnedDialog(program.dialog) == nullptr && helpRequests().empty(),
               "without a usable control nothing is shown");
        registerHelpControl(standIn, REG_SZ);
        sendHelp(program, HELPINFO_WINDOW, IDC_QUERY, item(program, IDC_QUERY), POINT{10, 20});
        expect(helpRequests().empty(), "later requests do not load the control again");
        bringToFront(program);
        clickControl(item(program, IDC_EXIT));
        long code = waitForExit(program);
        expect(code == 0, "without help the dialog still works and ends with exit code 0", std::to_string(code));
    }
    stopProgram(program);
}

bool parseOptions(int argc, char** argv) {
    if (argc < 3) return false;
    options.program = argv[1];
    options.workDir = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--sample" && i + 2 < argc) {
            options.sampleAddress = argv[++i];
            options.sampleLine = argv[++i];
        } else if (option == "--failure" && i + 2 < argc) {
            std::string address = argv[++i];
            options.failures.push_back({address, std::atoi(argv[++i])});
        } else if (option == "--screenshots" && i + 1 < argc) {
            options.screenshotDir = argv[++i];
        } else {
            return false;
        }
    }
    return !options.sampleAddress.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (!parseOptions(argc, argv)) {
        std::fprintf(stderr, "usage: window_driver QVXCHECK.EXE WORKDIR --sample ADDRESS LINE "
                             "[--failure ADDRESS RESULT]... [--screenshots DIR]\n");
        return 2;
    }
    std::string helpDir = options.program.substr(0, options.program.find_last_of("\\/")) + "\\tests\\window";
    // The sessions that change the registry come first, so that the wineserver's
    // periodic save has put the registry back on disk by the time the suite ends.
    RegistryValue original = readHelpRegistration();
    checkFieldHelp(helpDir);
    checkSystemColourChange(helpDir);
    writeHelpRegistration(original);
    if (FILE* marker = std::fopen((options.workDir + "\\registry-restored").c_str(), "w")) std::fclose(marker);
    checkResources();
    checkFreshDialog();
    checkQueries();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
