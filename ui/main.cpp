// Start-up and end of the dialog program.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include "ui/printer_check_dialog.h"
#include "ui/program_instance.h"
#include "ui/resource.h"

HINSTANCE programInstance;

namespace {

const char ownerClassName[] = "qvxClass";

// Owns the dialog, so the dialog has no taskbar button of a parent; never shown.
HWND ownerWindow;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    programInstance = instance;

    WNDCLASSA ownerClass = {};
    ownerClass.style = 0;
    ownerClass.lpfnWndProc = DefWindowProcA;
    ownerClass.hInstance = programInstance;
    ownerClass.hIcon = LoadIconA(programInstance, MAKEINTRESOURCEA(IDI_PROGRAM));
    ownerClass.lpszClassName = ownerClassName;
    if (!RegisterClassA(&ownerClass)) return 0;

    InitCommonControls();

    ownerWindow = CreateWindowExA(0, ownerClassName, "qvxWindow", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  programInstance, nullptr);
    if (ownerWindow != nullptr) {
        WSADATA socketsData;
        if (WSAStartup(MAKEWORD(2, 2), &socketsData) == 0) {
            DialogBoxParamA(programInstance, MAKEINTRESOURCEA(IDD_PRINTER_CHECK), ownerWindow,
                            printerCheckDialogProc, 0);
            WSACleanup();
        }
    }
    UnregisterClassA(ownerClassName, programInstance);
    return 0;
}
