#include "cli/standard_streams.h"

#include <windows.h>

#include <cstdlib>

void lockStderr() { _lock_file(stderr); }

void unlockStderr() { _unlock_file(stderr); }

// errno may say no more than EINVAL (a closed pipe under Wine); the runtime's
// copy of the Windows error says what happened, in Windows' words without the
// sentence's end.
const char* systemWriteReason(char (&words)[SYSTEM_REASON_CAPACITY]) {
    if (_doserrno == 0) return nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(_doserrno), 0, words, sizeof words, nullptr);
    while (length > 0 && (words[length - 1] == '\r' || words[length - 1] == '\n' || words[length - 1] == ' ' ||
                          words[length - 1] == '.'))
        --length;
    words[length] = 0;
    return length > 0 ? words : nullptr;
}
