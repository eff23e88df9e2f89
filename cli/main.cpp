// qvxcheck-cli: the printer check for scripts and support staff.
#include <cstdio>

#include "check/failure_messages.h"
#include "check/printer_check.h"
#include "check/texts.h"
#include "cli/console_text.h"
#include "cli/options.h"
#include "cli/trace.h"
#include "snmp/snmp_client.h"

#ifdef _WIN32
#include <winsock2.h>
#endif

namespace {

enum { EXIT_ALL_PASSED = 0, EXIT_SOME_FAILED = 1, EXIT_USAGE = 2 };

void report(OutputFormat format, const char* address, CheckResult result) {
    const char* line = result == CHECK_OK ? getIdentificationLine() : "";
    if (format == FORMAT_TSV) {
        writeConsoleText(stdout, address);
        std::printf("\t%d\t", static_cast<int>(result));
        writeConsoleText(stdout, line);
        std::printf("\n");
        return;
    }
    writeConsoleText(stdout, address);
    std::printf(": ");
    writeConsoleText(stdout, result == CHECK_OK ? TEXT_VERDICT_SUITABLE : TEXT_VERDICT_UNSUITABLE);
    std::printf("\n  ");
    if (result == CHECK_OK) {
        writeConsoleText(stdout, line);
    } else {
        const FailureMessage* message = findFailureMessage(result);
        writeConsoleText(stdout, message ? message->text : "");
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    prepareConsole();
    ConsoleOptions options;
    switch (parseOptions(argc, argv, options)) {
        case PARSE_RUN: break;
        case PARSE_HELP_SHOWN: return EXIT_ALL_PASSED;
        case PARSE_USAGE_ERROR: return EXIT_USAGE;
    }
    if (options.community != nullptr) snmpSetCommunity(options.community);
    if (options.verbose) enableTrace();

#ifdef _WIN32
    WSADATA winsock;
    if (WSAStartup(0x0202, &winsock) != 0) {
        std::fprintf(stderr, "qvxcheck-cli: Windows Sockets 2.2 cannot be started\n");
        return EXIT_SOME_FAILED;
    }
#endif
    int exitStatus = EXIT_ALL_PASSED;
    for (int i = 0; i < options.addressCount; ++i) {
        const char* address = options.addresses[i];
        traceBeginCheck(address);
        CheckResult result = runPrinterCheck(address);
        report(options.format, address, result);
        std::fflush(stdout);
        if (result != CHECK_OK) exitStatus = EXIT_SOME_FAILED;
    }
#ifdef _WIN32
    WSACleanup();
#endif
    return exitStatus;
}
