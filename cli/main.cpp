// qvxcheck-cli: the printer check for scripts and support staff.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check/failure_messages.h"
#include "check/printer_check.h"
#include "check/texts.h"
#include "cli/console_text.h"
#include "cli/trace.h"
#include "snmp/snmp_client.h"

#ifdef _WIN32
#include <winsock2.h>
#endif

namespace {

enum { ADDRESS_CAPACITY = 127, EXIT_ALL_PASSED = 0, EXIT_SOME_FAILED = 1, EXIT_USAGE = 2 };
enum OutputFormat { FORMAT_TEXT, FORMAT_TSV };

const char usage[] =
    "usage: qvxcheck-cli [--format=text|tsv] [--verbose] [--community NAME] ADDRESS...\n"
    "Checks whether each printer (IPv4 address or host name) can be used with Quorvex,\n"
    "asking its SNMP agent (SNMPv1, community \"public\", UDP port 161).\n"
    "  --format=text     verdict, then the identification line or the failure message (default)\n"
    "  --format=tsv      one line per address: ADDRESS<TAB>CODE<TAB>LINE\n"
    "  --verbose         trace every question and its reply on stderr\n"
    "  --community NAME  ask with this community (at most 32 octets) instead of \"public\";\n"
    "                    also --community=NAME; the environment variable QVXCHECK_COMMUNITY\n"
    "                    does the same without showing it on the command line (the option\n"
    "                    wins over the variable)\n"
    "Exit status: 0 every printer passed, 1 any failed, 2 usage error.\n";

int usageError(const char* reason, const char* detail) {
    std::fprintf(stderr, "qvxcheck-cli: %s%s\n", reason, detail);
    std::fprintf(stderr, "Try 'qvxcheck-cli --help'.\n");
    return EXIT_USAGE;
}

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
    OutputFormat format = FORMAT_TEXT;
    bool verbose = false;
    const char* community = std::getenv("QVXCHECK_COMMUNITY");
    if (community != nullptr && community[0] == 0) community = nullptr;
    // Addresses are gathered at the front of argv, options may stand anywhere
    // before a "--".
    int addressCount = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        if (!optionsEnded && argument[0] == '-' && argument[1] != 0) {
            if (std::strcmp(argument, "--") == 0) {
                optionsEnded = true;
            } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
                std::fputs(usage, stdout);
                return EXIT_ALL_PASSED;
            } else if (std::strcmp(argument, "--format=text") == 0) {
                format = FORMAT_TEXT;
            } else if (std::strcmp(argument, "--format=tsv") == 0) {
                format = FORMAT_TSV;
            } else if (std::strcmp(argument, "--verbose") == 0) {
                verbose = true;
            } else if (std::strncmp(argument, "--community", 11) == 0 &&
                       (argument[11] == 0 || argument[11] == '=')) {
                if (argument[11] == '=') {
                    community = argument + 12;
                } else if (i + 1 < argc) {
                    community = argv[++i];
                } else {
                    return usageError("--community needs a name", "");
                }
                if (community[0] == 0) return usageError("empty community", "");
            } else {
                return usageError("unknown option ", argument);
            }
            continue;
        }
        size_t length = std::strlen(argument);
        if (length == 0) return usageError("empty address", "");
        if (length > ADDRESS_CAPACITY) return usageError("address longer than 127 characters", "");
        argv[addressCount++] = argument;
    }
    if (addressCount == 0) return usageError("no address given", "");
    // The community itself is never echoed: it is a password.
    if (community != nullptr && !snmpSetCommunity(community))
        return usageError("community longer than 32 octets", "");
    if (verbose) enableTrace();

#ifdef _WIN32
    WSADATA winsock;
    if (WSAStartup(0x0202, &winsock) != 0) {
        std::fprintf(stderr, "qvxcheck-cli: Windows Sockets 2.2 cannot be started\n");
        return EXIT_SOME_FAILED;
    }
#endif
    int exitStatus = EXIT_ALL_PASSED;
    for (int i = 0; i < addressCount; ++i) {
        traceBeginCheck(argv[i]);
        CheckResult result = runPrinterCheck(argv[i]);
        report(format, argv[i], result);
        std::fflush(stdout);
        if (result != CHECK_OK) exitStatus = EXIT_SOME_FAILED;
    }
#ifdef _WIN32
    WSACleanup();
#endif
    return exitStatus;
}
