#include "cli/write_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/standard_streams.h"
#include "sweep/output_text.h"

// The reason is the one the failed write left, which may have come before the
// flush (the Windows C runtime writes to a character device unbuffered): so
// errno and the runtime's copy of the Windows error are not reset here.
const char* flushStandardOutput(char (&words)[SYSTEM_REASON_CAPACITY]) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return nullptr;
    if (const char* reason = systemWriteReason(words)) return reason;
    return errno != 0 ? std::strerror(errno) : "write error";
}

void reportWriteFailure(const char* reason) {
    std::fputs("qvxcheck-cli: the results cannot be written: ", stderr);
    // strerror's English, or Windows' words in the ANSI code page, as a typed text is.
    writeTypedText(stderr, reason);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}
