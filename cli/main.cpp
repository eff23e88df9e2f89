// qvxcheck-cli: the printer check for scripts and support staff.
#include <cstdio>

#include "check/address_text.h"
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

// One address as it was checked.
struct CheckedAddress {
    const char* text;   // as typed
    bool hostName;      // the text was a name, not four numbers
    bool asked;         // an address was asked: the text named one
    char dotted[16];    // the IPv4 address asked, when asked
    CheckResult result;
};

void checkAddress(const char* text, bool verbose, CheckedAddress& checked) {
    uint32_t typed;
    checked.text = text;
    checked.hostName = readAddressText(text, typed) == ADDRESS_TEXT_HOST_NAME;
    checked.dotted[0] = 0;
    traceBeginCheck(text);
    checked.asked = pointAgentAtPrinter(text);
    if (checked.asked) {
        const uint32_t address = ntohl(agentAddress.sin_addr.s_addr);
        std::snprintf(checked.dotted, sizeof checked.dotted, "%u.%u.%u.%u", address >> 24,
                      (address >> 16) & 255, (address >> 8) & 255, address & 255);
    }
    if (verbose && checked.hostName) {
        writeTypedText(stderr, text);
        if (checked.asked)
            std::fprintf(stderr, ": the name resolves to %s\n", checked.dotted);
        else
            std::fputs(": the name does not resolve; nothing is asked\n", stderr);
    }
    checked.result = checked.asked ? askPrinter() : CHECK_HOST_NOT_RESOLVED;
}

void report(OutputFormat format, const CheckedAddress& checked) {
    const CheckResult result = checked.result;
    const char* line = result == CHECK_OK ? getIdentificationLine() : "";
    writeTypedText(stdout, checked.text);
    if (format == FORMAT_TSV) {
        std::printf("\t%d\t", static_cast<int>(result));
        writeConsoleText(stdout, line);
        std::printf("\t%s\n", checked.dotted);
        return;
    }
    if (checked.hostName && checked.asked) std::printf(" (%s)", checked.dotted);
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
        CheckedAddress checked;
        checkAddress(options.addresses[i], options.verbose, checked);
        report(options.format, checked);
        std::fflush(stdout);
        if (checked.result != CHECK_OK) exitStatus = EXIT_SOME_FAILED;
    }
#ifdef _WIN32
    WSACleanup();
#endif
    return exitStatus;
}
