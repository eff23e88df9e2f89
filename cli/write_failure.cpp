#include "cli/write_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sweep/output_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
char systemReason[256];

// Windows' words for an error code, without the sentence's end.
const char* windowsReason(unsigned long error) {
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  error, 0, systemReason, sizeof systemReason, nullptr);
    while (length > 0 && (systemReason[length - 1] == '\r' || systemReason[length - 1] == '\n' ||
                          systemReason[length - 1] == ' ' || systemReason[length - 1] == '.'))
        --length;
    systemReason[length] = 0;
    return length > 0 ? systemReason : nullptr;
}
#endif

}  // namespace

// The reason is the one the failed write left, which may have come before the
// flush (the Windows C runtime writes to a character device unbuffered): so
// errno and the runtime's copy of the Windows error are not reset here.
const char* flushStandardOutput() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return nullptr;
#ifdef _WIN32
    // errno may say no more than EINVAL (a closed pipe under Wine); the Windows error says what happened.
    if (_doserrno != 0 && windowsReason(_doserrno) != nullptr) return systemReason;
#endif
    return errno != 0 ? std::strerror(errno) : "write error";
}

void reportWriteFailure(const char* reason) {
    std::fputs("qvxcheck-cli: the results cannot be written: ", stderr);
    // strerror's English, or Windows' words in the ANSI code page, as a typed text is.
    writeTypedText(stderr, reason);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}
