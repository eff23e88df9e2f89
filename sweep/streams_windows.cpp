#include "sweep/streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

namespace {

static_assert(sizeof(wchar_t) == sizeof(uint16_t), "a console's units are UTF-16");

// The consoles behind stdout and stderr; nullptr when redirected to a file or pipe.
// Process-wide, as the streams they stand behind are.
HANDLE stdoutConsole;
HANDLE stderrConsole;

HANDLE consoleBehind(DWORD standardHandle) {
    HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) ? handle
                                                                                                 : nullptr;
}

}  // namespace

void prepareConsole() {
    stdoutConsole = consoleBehind(STD_OUTPUT_HANDLE);
    stderrConsole = consoleBehind(STD_ERROR_HANDLE);
}

bool isTerminal(std::FILE* stream) {
    DWORD mode;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
}

bool isWindowsConsole(std::FILE* stream) {
    return (stream == stdout && stdoutConsole != nullptr) || (stream == stderr && stderrConsole != nullptr);
}

void writeToConsole(std::FILE* stream, const uint16_t* units, int count) {
    HANDLE console = stream == stdout ? stdoutConsole : stderrConsole;
    for (int done = 0; done < count;) {
        DWORD written = 0;
        if (!WriteConsoleW(console, reinterpret_cast<const wchar_t*>(units) + done, static_cast<DWORD>(count - done),
                           &written, nullptr) ||
            written == 0)
            break;
        done += static_cast<int>(written);
    }
}

const char* const CR_LF_LINE_END = "\n";

std::FILE* openForReading(const char* path) {
    // fopen would read the name in the ANSI code page.
    wchar_t wide[MAX_PATH];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, MAX_PATH) == 0) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(wide, L"rb");
}

// Text mode would end the file at the first 0x1A octet, which UTF-16 has in
// characters such as U+011A.
void readInBinary(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }
