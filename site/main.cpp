// Start-up and end of the site window's program.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include "site/site_resource.h"
#include "site/site_window.h"
#include "site/window_state.h"
#include "ui/program_instance.h"

HINSTANCE programInstance;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    programInstance = instance;
    // Tens of megabytes, fixed for the program's life: not on a stack.
    static SiteWindowState site;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WSADATA socketsData;
    if (WSAStartup(MAKEWORD(2, 2), &socketsData) != 0) return 0;
    DialogBoxParamA(programInstance, MAKEINTRESOURCEA(IDD_SITE), nullptr, siteWindowProc,
                    reinterpret_cast<LPARAM>(&site));
    WSACleanup();
    return 0;
}
