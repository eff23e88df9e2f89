#include "cli/interrupt.h"

#include <windows.h>

#include <cstdlib>

namespace {

// Process-wide: the console's control handler is called with no context of ours.
void (*interruptFunction)(void* context);
void* interruptContext;
volatile LONG interrupts;

BOOL WINAPI onConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (InterlockedIncrement(&interrupts) > 1) endProcess(130);
    interruptFunction(interruptContext);
    return TRUE;
}

}  // namespace

void watchForInterrupt(void (*onInterrupt)(void* context), void* context) {
    interruptFunction = onInterrupt;
    interruptContext = context;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

// Not ExitProcess: it runs every library's exit code while the threads it
// has just stopped may still be ending, and under Wine they then all wait on
// each other's locks until the wineserver kills the process (-9, not our
// status). TerminateProcess runs none.
void endProcess(int status) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    std::_Exit(status);
}
