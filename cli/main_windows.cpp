#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "cli/program.h"

namespace {

// The arguments in UTF-8, as they come on POSIX: the ANSI code page's argv
// would lose every character it lacks, and a name must reach the resolver
// (and the output) as it was typed. A command line holds at most 32,767
// UTF-16 units, each at most three octets of UTF-8.
enum { COMMAND_LINE_UNITS = 32768 };
struct ArgumentsInUtf8 {
    char octets[COMMAND_LINE_UNITS * 3];
    char* arguments[COMMAND_LINE_UNITS / 2 + 1];
};

char** convertArguments(int argc, wchar_t** wide, ArgumentsInUtf8& converted) {
    int used = 0;
    for (int i = 0; i < argc; ++i) {
        converted.arguments[i] = converted.octets + used;
        used += WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, converted.arguments[i],
                                    static_cast<int>(sizeof converted.octets) - used, nullptr, nullptr);
    }
    converted.arguments[argc] = nullptr;
    return converted.arguments;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    static ArgumentsInUtf8 converted;  // 160 KB, and the run reads them to its end
    return runProgram(argc, convertArguments(argc, argv, converted));
}

bool startNetwork() {
    WSADATA winsock;
    if (WSAStartup(0x0202, &winsock) == 0) return true;
    std::fprintf(stderr, "qvxcheck-cli: Windows Sockets 2.2 cannot be started\n");
    return false;
}

void stopNetwork() { WSACleanup(); }

const char* environmentText(const char* name) {
    // A variable holds at most 32,767 UTF-16 units, each at most three octets.
    static char octets[32767 * 3 + 1];
    wchar_t wideName[64];
    if (MultiByteToWideChar(CP_UTF8, 0, name, -1, wideName, 64) == 0) return nullptr;
    const wchar_t* wide = _wgetenv(wideName);
    if (wide == nullptr ||
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, octets, static_cast<int>(sizeof octets), nullptr, nullptr) == 0)
        return nullptr;
    return octets;
}
