#include "cli/standard_streams.h"

#include <windows.h>

#include <cstdlib>

namespace {

char systemReason[256];

}  // namespace

void lockStderr() { _lock_file(stderr); }

void unlockStderr() { _unlock_file(stderr); }

// errno may say no more than EINVAL (a closed pipe under Wine); the runtime's
// copy of the Windows error says what happened, in Windows' words without the
// sentence's end.
const char* systemWriteReason() {
    if (_doserrno == 0) return nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(_doserrno), 0, systemReason, sizeof systemReason, nullptr);
    while (length > 0 && (systemReason[length - 1] == '\r' || systemReason[length - 1] == '\n' ||
                          systemReason[length - 1] == ' ' || systemReason[length - 1] == '.'))
        --length;
    systemReason[length] = 0;
    return length > 0 ? systemReason : nullptr;
}
