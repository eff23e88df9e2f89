// The dialog as it opens: template, fonts, icons, tab order; then Escape.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check/texts.h"
#include "tests/window/checks.h"
#include "ui/resource.h"

namespace {

// Position and size are in dialog units, not pixels. A null text marks the logo, whose title is a
// resource number rather than a string.
struct ControlRow {
    int id;
    const char* className;
    DWORD style;  // beyond WS_CHILD | WS_VISIBLE
    DWORD exStyle;
    int x, y, w, h;
    const char* text;
};

// The rows follow the z order, which for a new dialog is the order of the template. checkTemplate
// walks both in step, so moving a row breaks the checks from there on. Labels without an
// identifier of their own use -1.
const ControlRow controlRows[] = {
    {IDC_QUERY, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 179, 156, 50, 14, TEXT_QUERY_BUTTON},
    {IDC_EXIT, "Button", BS_PUSHBUTTON | WS_TABSTOP, 0, 241, 156, 50, 14, TEXT_EXIT_BUTTON},
    {-1, "Static", SS_LEFT, 0, 11, 95, 86, 10, TEXT_IP_ADDRESS_LABEL},
    {-1, "Static", SS_RIGHT, 0, 14, 115, 78, 10, TEXT_PRINTER_INFO_LABEL},
    {-1, "Static", SS_LEFT | WS_GROUP, 0, 11, 60, 280, 27, TEXT_INTRODUCTION},
    {IDC_TITLE, "Static", SS_LEFT | WS_GROUP, 0, 149, 17, 139, 17, TEXT_TITLE},
    {-1, "Static", SS_LEFT | WS_GROUP, 0, 149, 34, 103, 8, TEXT_COPYRIGHT},
    {IDC_LOGO, "Static", SS_ICON | SS_REALSIZEIMAGE, 0, 11, 7, 20, 20, nullptr},
    {IDC_RESULT, "Static", SS_LEFT | WS_GROUP, 0, 99, 135, 192, 12, ""},
    {IDC_IP_ADDRESS, "SysIPAddress32", WS_TABSTOP, 0, 99, 93, 99, 12, "0.0.0.0"},
    {IDC_PRINTER_INFO, "Static", SS_LEFTNOWORDWRAP | WS_GROUP, WS_EX_STATICEDGE, 99, 115, 192, 13, ""},
    {-1, "Static", SS_RIGHT, 0, 14, 135, 78, 10, TEXT_RESULT_LABEL},
};

// Dialog base units of 8 pt Tahoma, as the dialog manager computes them.
SIZE dialogBaseUnits() {
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch, 8 * 96 / 72 is 10.67, so MulDiv gives 11 and the font gets -11.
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
    // The average width of the 52 letters, rounded to the nearest pixel: an extent of 338 gives
    // 13, then 14 / 2 = 7, where 338 / 52 is 6.5.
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
    // Offsets count bytes from the start of the resource. The fields before 26 have fixed places;
    // from there on they depend on the length of what precedes them.
    auto word = [&](int at) { return *reinterpret_cast<const WORD*>(data + at); };
    auto dword = [&](int at) { return *reinterpret_cast<const DWORD*>(data + at); };
    // An extended template begins with version 1 and the signature 0xFFFF; a plain one would start
    // with its style, and the offsets used here would not apply.
    expect(word(0) == 1 && word(2) == 0xFFFF, "template is a DIALOGEX");
    expect(dword(4) == 0 && dword(8) == 0x00050400 && dword(12) == 0x90C82A44 && word(16) == 12,
           "template: help id 0, styles 0x90C82A44 / 0x00050400, twelve controls",
           hex(dword(4)) + " " + hex(dword(8)) + " " + hex(dword(12)) + " " + std::to_string(word(16)));
    expect(word(18) == 0 && word(20) == 0 && word(22) == 301 && word(24) == 178, "template: at 0,0, 301 x 178 units");
    int at = 26;
    // An absent menu and an absent class each take one zero word, which is what the step of 4
    // bytes relies on. If this check fails, the title and font may be read from the wrong place.
    expect(word(at) == 0 && word(at + 2) == 0, "template: no menu, no window class");
    at += 4;
    std::wstring title(reinterpret_cast<const wchar_t*>(data + at));
    // Skips the title with its terminating null at two bytes a character: five characters would
    // move the offset from 30 to 42. Point size, weight, italic flag, character set and face name
    // follow.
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
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height, rounded by MulDiv. With base units 6x13, 301 x 178 units become 452 x 289 pixels.
    auto px = [&](int du, bool horizontal) { return MulDiv(du, horizontal ? base.cx : base.cy, horizontal ? 4 : 8); };
    RECT client;
    GetClientRect(program.dialog, &client);
    expect(client.right == px(301, true) && client.bottom == px(178, false), "dialog client area 301 x 178 units",
           rectText(client) + " px, base units " + std::to_string(base.cx) + "x" + std::to_string(base.cy));

    // Starts at the top of the z order and moves on by siblings, so the edit fields inside the
    // address control are not counted.
    HWND control = GetWindow(program.dialog, GW_CHILD);
    int index = 0;
    for (const ControlRow& row : controlRows) {
        std::string name = "control " + std::to_string(++index) + " (id " + std::to_string(row.id) + ")";
        if (!expect(control != nullptr, name + " exists in z order")) return;
        // The identifier -1 may come back as the 16-bit value 65535; the cast through short turns
        // it into -1 again so that it matches the row.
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
        // Position and size are converted separately and then added, since rounding the right edge
        // as a whole can differ: with a base width of 6, x 149 and width 139 give 224 + 209 = 433,
        // while 288 units give 432.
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
        // The logo's title comes back as 0xFFFF followed by the resource number. Its row has a
        // null text, which must not reach the string comparison in the other branch.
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
    // The address control contains child edit fields and the focus can sit in one of them, so a
    // child of the control counts as well.
    expect(focus != nullptr && (focus == field || IsChild(field, focus)), "focus starts in the address field");
    // Synthetic keys go to the foreground window, so the dialog has to be in front before the
    // first Tab.
    bringToFront(program);
    // Starting from the address field, which is the last tab stop, the first Tab wraps around to
    // the query button and the third returns to the start.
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
    // The capture takes whatever the screen shows at this place, so a window covering the title
    // would count as differing pixels.
    Screenshot shot = captureScreen(rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Draws the title offscreen in the given font and returns how many pixels differ from the
    // capture. Both images use the same rectangle, so equal indexes mean equal positions.
    auto paint = [&](HFONT font) {
        Screenshot drawn = paintOffscreen(rect, [&](HDC memory) {
            HGDIOBJ oldFont = SelectObject(memory, font);
            RECT box{0, 0, width, height};
            HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            FillRect(memory, &box, face);
            DeleteObject(face);
            SetBkColor(memory, GetSysColor(COLOR_BTNFACE));
            SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
            DrawTextA(memory, TEXT_TITLE, -1, &box, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
            // The font must be out of the device context before the caller deletes it.
            SelectObject(memory, oldFont);
        });
        int differing = 0;
        for (size_t i = 0; i < shot.pixels.size(); ++i) differing += shot.pixels[i] != drawn.pixels[i];
        return differing;
    };
    HFONT titleFont = CreateFontA(24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_OUTLINE_PRECIS,
                                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
    HFONT normalFont = CreateFontA(24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_OUTLINE_PRECIS,
                                   CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
    // The regular font is the counter-check: if both weights came out alike, a match with bold
    // would prove nothing about the weight.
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
    // The directory has a 6-byte header with the image count at offset 4, then 14-byte entries
    // with the image's resource number at offset 12; the entry with index 2 has its number at 6 +
    // 28 + 12 = 46. A missing group gives a count of 0 and an empty result.
    int count = directory ? *reinterpret_cast<const WORD*>(directory + 4) : 0;
    for (int i = 0; i < count; ++i) {
        WORD id = *reinterpret_cast<const WORD*>(directory + 6 + 14 * i + 12);
        HRSRC image = FindResourceA(resources, MAKEINTRESOURCEA(id), RT_ICON);
        const BYTE* data = image ? static_cast<const BYTE*>(LockResource(LoadResource(resources, image))) : nullptr;
        if (data == nullptr) continue;
        std::string description;
        // PNG stores numbers with the high byte first: width at 16, height at 20, bits per channel
        // at 24. The factor 4 assumes four channels, so 8 becomes 32.
        if (std::memcmp(data, "\x89PNG", 4) == 0) {
            auto big = [&](int at) { return (data[at] << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3]; };
            description = std::to_string(big(16)) + "x" + std::to_string(big(20)) + "/" + std::to_string(data[24] * 4) + "png";
        } else {
            // The stored height covers the colour image and the mask together, hence the halving:
            // a 48 x 48 image has a height of 96.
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
    // Sizes of 0 without LR_DEFAULTSIZE load the icon at its stored size instead of the system
    // icon size. DrawIconEx below gets 0 for the same reason.
    HICON logo = static_cast<HICON>(LoadImageA(resources, MAKEINTRESOURCEA(IDI_LOGO), IMAGE_ICON, 0, 0, 0));
    RECT rect{};
    GetWindowRect(item(program, IDC_LOGO), &rect);
    // Fixing the size to 170 x 60 keeps the lookups below inside the capture even if the control
    // has another size.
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
    // Converting both corners to screen coordinates makes client.top the lower end of the caption,
    // which bounds the 48-pixel strip searched below.
    MapWindowPoints(program.dialog, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    RECT caption{window.left, window.top, window.left + 48, client.top};
    HMODULE resources = LoadLibraryExA(options.program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    bool found = false;
    for (int imageSize : {16, 32}) {
        HICON icon = static_cast<HICON>(LoadImageA(resources, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, imageSize, imageSize, 0));
        // Both sizes are searched for as drawn at 16 pixels. Once one is found, the short circuit
        // spares the second pixel search.
        found = found || iconShowsIn(icon, 16, caption);
        DestroyIcon(icon);
    }
    FreeLibrary(resources);
    expect(found, "the caption shows the program icon");
}


}  // namespace

// The order matters: the comparisons with the screen and the saved screenshot come before any key
// is pressed, then Tab moves the focus, and Escape comes last because it ends the program.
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

