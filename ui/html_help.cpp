#include "ui/html_help.h"

namespace {

typedef HWND(WINAPI* HtmlHelpFunction)(HWND, LPCSTR, UINT, DWORD_PTR);

const char controlKey[] = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
const char controlFileName[] = "hhctrl.ocx";
const WORD htmlHelpOrdinal = 14;

HtmlHelpFunction htmlHelp;
bool loadTried;

// The registered path of the control, environment variables expanded.
bool findRegisteredControl(char* path, DWORD capacity) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, controlKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    char value[MAX_PATH];
    DWORD type = 0;
    DWORD size = sizeof value - 1;
    LONG status = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    value[size] = 0;  // a stored value need not end in a zero
    if (type == REG_SZ) {
        lstrcpynA(path, value, capacity);
        return path[0] != 0;
    }
    DWORD expanded = ExpandEnvironmentStringsA(value, path, capacity);
    return expanded != 0 && expanded <= capacity && path[0] != 0;
}

void loadHtmlHelp() {
    loadTried = true;
    char path[MAX_PATH];
    HMODULE control = nullptr;
    if (findRegisteredControl(path, sizeof path)) control = LoadLibraryA(path);
    if (control == nullptr) control = LoadLibraryA(controlFileName);
    if (control == nullptr) return;
    htmlHelp = reinterpret_cast<HtmlHelpFunction>(
        reinterpret_cast<void*>(GetProcAddress(control, MAKEINTRESOURCEA(htmlHelpOrdinal))));
}

}  // namespace

HWND callHtmlHelp(HWND caller, const char* file, UINT command, DWORD_PTR data) {
    if (!loadTried) loadHtmlHelp();
    if (htmlHelp == nullptr) return nullptr;
    return htmlHelp(caller, file, command, data);
}
