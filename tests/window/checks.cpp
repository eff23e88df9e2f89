// The window tests' shared helpers.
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

// Running totals for the whole test program; expect is the one place that changes them.
int passed = 0, failed = 0;

}  // namespace

int passedChecks() { return passed; }
int failedChecks() { return failed; }

// Counts and prints one check, and never stops the run. The result is returned so that a caller
// can skip steps that make no sense after a failure. The detail is printed on failure alone.
bool expect(bool condition, const std::string& what, const std::string& detail) {
    if (condition) {
        ++passed;
        std::printf("ok   %s\n", what.c_str());
    } else {
        ++failed;
        std::printf("FAIL %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    }
    // Output to a pipe or file is buffered; flushing each line keeps the results so far if the
    // program later hangs or crashes.
    std::fflush(stdout);
    return condition;
}

// Pads to eight digits so that colours line up: 0xFF0000 prints as 0x00FF0000.
std::string hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", value);
    return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

Options options;

HWND item(const Program& program, int id) { return GetDlgItem(program.dialog, id); }

bool startDialog(Program& program) {
    // Away from where the last dialog had its buttons.
    moveMouse(POINT{5, 5});
    // The quotes keep a program path with spaces together as one command-line argument.
    return expect(startProgram(program, "\"" + options.program + "\"", TEXT_APP_TITLE),
                  "the dialog shows with its caption");
}

// Windows may refuse or delay the switch, so this waits until the dialog really is in front. It
// goes on even if that does not happen; the checks that follow then show it.
void bringToFront(const Program& program) {
    SetForegroundWindow(program.dialog);
    waitFor([&] { return GetForegroundWindow() == program.dialog; }, 5);
}

// GetFocus knows only the calling thread's own input queue, so the dialog's thread is asked by id.
// cbSize must be set or the call fails, and the zeroed structure then yields a null window.
HWND focusOf(const Program& program) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(program.process.dwThreadId, &info);
    return info.hwndFocus;
}

// Old contents are cleared first, so the typed digits do not mix with them. The dialog must be in
// front and the field focused before typing starts, or the keys would land elsewhere.
void enterAddress(const Program& program, const std::string& address) {
    HWND field = item(program, IDC_IP_ADDRESS);
    SendMessageA(field, IPM_CLEARADDRESS, 0, 0);
    bringToFront(program);
    SendMessageA(field, IPM_SETFOCUS, 0, 0);
    typeText(address.c_str());
}

void saveScreenshot(const Program& program, const char* name) {
    if (options.screenshotDir.empty()) return;
    // An open message box is brought forward instead of the dialog, so that it is not hidden in
    // the picture.
    HWND box = findOwnedDialog(program.dialog);
    SetForegroundWindow(box ? box : program.dialog);
    // Gives the windows time to repaint after the switch; the picture is taken from the screen
    // itself.
    Sleep(500);
    RECT rect{};
    GetWindowRect(program.dialog, &rect);
    if (box != nullptr) {
        RECT boxRect;
        GetWindowRect(box, &boxRect);
        // Covers both windows, since a box may reach beyond its owner; the 12 pixels added next
        // leave a margin on each side.
        UnionRect(&rect, &rect, &boxRect);
    }
    InflateRect(&rect, 12, 12);
    saveBitmap(captureScreen(rect), options.screenshotDir + "\\" + name + ".bmp");
}

// Judges colours from what is on the screen, so the control must be visible and uncovered. The ink
// is the most frequent colour other than the background: with 300 red pixels and 40 of a blended
// edge shade, red wins. In a tie the colour met first stays.
VerdictPaint paintOf(HWND control) {
    RECT rect{};
    GetClientRect(control, &rect);
    // A RECT is treated as its two corner points, hence the count of 2. Afterwards the rectangle
    // is in screen coordinates, as the capture needs.
    MapWindowPoints(control, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    Screenshot shot = captureScreen(rect);
    VerdictPaint paint;
    // The bottom right corner, just inside the edge, is taken as background, so text must not
    // reach there.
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
    // Colours here are written red first, so 0xFF0000 is red. GetSysColor returns blue in the high
    // octet and goes through rgbOf before it is compared. More than 20 pixels are asked for, so a
    // few stray ones do not pass as text.
    VerdictPaint paint = paintOfVerdict(program);
    DWORD colour = suitable ? 0x00AA00 : 0xFF0000;
    expect(paint.ink == colour && paint.inkPixels > 20, when + ": verdict painted in " + hex(colour),
           "ink " + hex(paint.ink) + " in " + std::to_string(paint.inkPixels) + " pixels");
    expect(paint.background == rgbOf(GetSysColor(COLOR_BTNFACE)),
           when + ": verdict on the button face colour", "background " + hex(paint.background));
}

// Makes two separate checks, so that right text beside extra clipboard formats fails the second
// alone.
void expectClipboard(const std::string& expected, const std::string& when) {
    std::string text;
    bool onlyText = false;
    bool found = readClipboardText(text, onlyText);
    expect(found && text == expected, when + ": clipboard CF_TEXT is " + quoted(expected), quoted(text));
    expect(onlyText, when + ": the clipboard holds the text alone");
}

bool waitForVerdict(const Program& program, const char* text) {
    // The wait also ends when the dialog disappears, so a crash does not use up the whole timeout.
    // The second IsWindow then turns that case into false.
    return waitFor([&] { return windowText(item(program, IDC_RESULT)) == text || !IsWindow(program.dialog); }) &&
           IsWindow(program.dialog);
}

// What the dialog shows, for a failure's detail.
std::string dialogState(Program& program) {
    if (!IsWindow(program.dialog)) return "the dialog has gone, exit code " + std::to_string(waitForExit(program));
    return "address " + quoted(windowText(item(program, IDC_IP_ADDRESS))) + ", verdict " +
           quoted(windowText(item(program, IDC_RESULT)));
}

const char* const triggerNames[] = {"click", "Enter in the address field", "Alt+A"};

// Enter goes to whatever has the focus, so BY_ENTER relies on the caller having left it in the
// address field, as enterAddress does. The Alt+A path sets out from there too: its two Tabs count
// from the current focus.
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


namespace {

// COM takes the library to load for this class from the key's default value, which the functions
// below read and replace.
const char helpKey[] = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

}  // namespace

RegistryValue readHelpRegistration() {
    RegistryValue value;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, helpKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return value;
    DWORD size = 0;
    // The first query asks for the size alone, the second fetches the data. Type and octets are
    // kept raw, with no variables expanded, so writeHelpRegistration can put back exactly what was
    // there.
    if (RegQueryValueExA(key, nullptr, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.data.resize(size);
        value.present = RegQueryValueExA(key, nullptr, nullptr, &value.type, value.data.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return value;
}

void writeHelpRegistration(const RegistryValue& value) {
    HKEY key;
    // Creates the key if it is missing. Restoring an absent value deletes the value but leaves the
    // key, and a key that cannot be opened leaves everything as it was.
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
    // The stored size of a registry string includes its terminating null, which assign does not
    // copy from the path.
    value.data.push_back(0);
    writeHelpRegistration(value);
}


// Hands the dialog a help request with chosen fields, without a real F1 or click. SendMessage
// returns after the dialog has handled it, so the structure can live on the stack.
void sendHelp(const Program& program, int contextType, int controlId, HWND item, POINT mouse) {
    HELPINFO request{};
    request.cbSize = sizeof request;
    request.iContextType = contextType;
    request.iCtrlId = controlId;
    request.hItemHandle = item;
    request.MousePos = mouse;
    SendMessageA(program.dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&request));
}

