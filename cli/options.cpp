#include "cli/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check/address_text.h"
#include "check/printer_check.h"
#include "cli/console_text.h"
#include "snmp/snmp_client.h"

namespace {

const char usage[] =
    "usage: qvxcheck-cli [--format=text|tsv] [--verbose] [--community NAME] ADDRESS...\n"
    "Checks whether each printer can be used with Quorvex, asking its SNMP agent\n"
    "(SNMPv1, community \"public\", UDP port 161). ADDRESS is an IPv4 address, four\n"
    "numbers from 0 to 255 joined by dots (192.168.1.10; 010 is ten), or a host name.\n"
    "  --format=text     verdict, then the identification line or the failure message (default);\n"
    "                    a host name is followed by the address asked: drucker-3 (10.0.0.8)\n"
    "  --format=tsv      one line per address: ADDRESS<TAB>CODE<TAB>LINE<TAB>ADDRESS ASKED\n"
    "                    (the IPv4 address, empty when the name did not resolve)\n"
    "  --verbose         trace every question and its reply on stderr\n"
    "  --community NAME  ask with this community (at most 32 octets) instead of \"public\";\n"
    "                    also --community=NAME; the environment variable QVXCHECK_COMMUNITY\n"
    "                    does the same without showing it on the command line (the option\n"
    "                    wins over the variable)\n"
    "Exit status: 0 every printer passed, 1 any failed, 2 usage error.\n";

ParseOutcome usageError(const char* reason, const char* detail) {
    std::fprintf(stderr, "qvxcheck-cli: %s%s\n", reason, detail);
    std::fprintf(stderr, "Try 'qvxcheck-cli --help'.\n");
    return PARSE_USAGE_ERROR;
}

// A text the check would refuse, told with what is accepted instead.
ParseOutcome addressError(const char* argument) {
    const char* colon = std::strchr(argument, ':');
    const char* what = "is not an address";
    if (colon != nullptr)
        what = std::strchr(colon + 1, ':') != nullptr || argument[0] == '['
                   ? "is an IPv6 address; printers are asked over IPv4"
                   : "carries a port; the agent is always asked at UDP port 161";
    std::fputs("qvxcheck-cli: '", stderr);
    writeTypedText(stderr, argument);
    std::fprintf(stderr, "' %s: give four numbers from 0 to 255 joined by dots, such as "
                         "192.168.1.10, or a host name\n", what);
    std::fprintf(stderr, "Try 'qvxcheck-cli --help'.\n");
    return PARSE_USAGE_ERROR;
}

}  // namespace

ParseOutcome parseOptions(int argc, char** argv, ConsoleOptions& options) {
    options.format = FORMAT_TEXT;
    options.verbose = false;
    options.community = std::getenv("QVXCHECK_COMMUNITY");
    if (options.community != nullptr && options.community[0] == 0) options.community = nullptr;
    options.addresses = argv;
    options.addressCount = 0;
    // Options may stand anywhere before a "--".
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        if (!optionsEnded && argument[0] == '-' && argument[1] != 0) {
            if (std::strcmp(argument, "--") == 0) {
                optionsEnded = true;
            } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
                std::fputs(usage, stdout);
                return PARSE_HELP_SHOWN;
            } else if (std::strcmp(argument, "--format=text") == 0) {
                options.format = FORMAT_TEXT;
            } else if (std::strcmp(argument, "--format=tsv") == 0) {
                options.format = FORMAT_TSV;
            } else if (std::strcmp(argument, "--verbose") == 0) {
                options.verbose = true;
            } else if (std::strncmp(argument, "--community", 11) == 0 &&
                       (argument[11] == 0 || argument[11] == '=')) {
                if (argument[11] == '=') {
                    options.community = argument + 12;
                } else if (i + 1 < argc) {
                    options.community = argv[++i];
                } else {
                    return usageError("--community needs a name", "");
                }
                if (options.community[0] == 0) return usageError("empty community", "");
            } else {
                return usageError("unknown option ", argument);
            }
            continue;
        }
        size_t length = std::strlen(argument);
        if (length == 0) return usageError("empty address", "");
        if (length >= ADDRESS_TEXT_CAPACITY) return usageError("address longer than 127 characters", "");
        uint32_t address;
        if (readAddressText(argument, address) == ADDRESS_TEXT_REFUSED) return addressError(argument);
        argv[options.addressCount++] = argument;
    }
    if (options.addressCount == 0) return usageError("no address given", "");
    // The community itself is never echoed: it is a password.
    if (options.community != nullptr && std::strlen(options.community) > SNMP_COMMUNITY_CAPACITY)
        return usageError("community longer than 32 octets", "");
    return PARSE_RUN;
}
