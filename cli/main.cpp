// qvxcheck-cli: the printer check for scripts and support staff.
#include <cstdio>

#include "cli/console_text.h"
#include "cli/options.h"
#include "sweep/sweep.h"
#include "cli/trace.h"
#include "cli/write_failure.h"

#ifdef _WIN32
#include <winsock2.h>
#include <windows.h>
#else
#include <signal.h>
#endif

#ifdef _WIN32
namespace {

// The arguments in UTF-8, as they come on POSIX: the ANSI code page's argv
// would lose every character it lacks, and a name must reach the resolver
// (and the output) as it was typed. A command line holds at most 32,767
// UTF-16 units, each at most three octets of UTF-8.
enum { COMMAND_LINE_UNITS = 32768 };
char argumentOctets[COMMAND_LINE_UNITS * 3];
char* arguments[COMMAND_LINE_UNITS / 2 + 1];

char** argumentsInUtf8(int argc, wchar_t** wide) {
    int used = 0;
    for (int i = 0; i < argc; ++i) {
        arguments[i] = argumentOctets + used;
        used += WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arguments[i],
                                    static_cast<int>(sizeof argumentOctets) - used, nullptr, nullptr);
    }
    arguments[argc] = nullptr;
    return arguments;
}

}  // namespace

int runProgram(int argc, char** argv);

int wmain(int argc, wchar_t** argv) { return runProgram(argc, argumentsInUtf8(argc, argv)); }

int runProgram(int argc, char** argv) {
#else
int main(int argc, char** argv) {
#endif
    prepareConsole();
#ifndef _WIN32
    // A closed pipe on stdout is a write error the run reports, not a silent end.
    signal(SIGPIPE, SIG_IGN);
#endif
    ConsoleOptions options;
    switch (parseOptions(argc, argv, options)) {
        case PARSE_RUN: break;
        case PARSE_DONE: {
            // --help and --version: their text is the output, and may fail as results do.
            const char* reason = flushStandardOutput();
            if (reason == nullptr) return EXIT_ALL_PASSED;
            reportWriteFailure(reason);
            return EXIT_WRITE_FAILED;
        }
        case PARSE_USAGE_ERROR: return EXIT_USAGE;
    }
    // The trace's state lives as long as the run.
    static TraceState trace;
    if (options.verbose) options.snmp.tracer = consoleTracer(trace);

#ifdef _WIN32
    WSADATA winsock;
    if (WSAStartup(0x0202, &winsock) != 0) {
        std::fprintf(stderr, "qvxcheck-cli: Windows Sockets 2.2 cannot be started\n");
        return EXIT_SOME_FAILED;
    }
#endif
    const int exitStatus = runSweep(options);
#ifdef _WIN32
    WSACleanup();
#endif
    return exitStatus;
}
