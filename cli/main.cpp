// qvxcheck-cli: the printer check for scripts and support staff.
#include "cli/program.h"

#include "cli/console_sweep.h"
#include "cli/networks.h"
#include "cli/options.h"
#include "cli/trace.h"
#include "cli/write_failure.h"
#include "sweep/address_list.h"
#include "sweep/output_text.h"

int runProgram(int argc, char** argv) {
    // The console's records, each handed to what reads or writes it: static
    // for their size (some 77 MB, of which a run touches the pages it uses).
    static AddressList addresses;
    static ConsoleNetworks networks;
    static TraceState trace;
    static ConsoleRun run;
    prepareConsole();
    ConsoleOptions options;
    switch (parseOptions(argc, argv, addresses, options)) {
        case PARSE_RUN: break;
        case PARSE_DONE: {
            // --help and --version: their text is the output, and may fail as results do.
            char words[SYSTEM_REASON_CAPACITY];
            const char* reason = flushStandardOutput(words);
            if (reason == nullptr) return EXIT_ALL_PASSED;
            reportWriteFailure(reason);
            return EXIT_WRITE_FAILED;
        }
        case PARSE_USAGE_ERROR: return EXIT_USAGE;
    }
    if (!startNetwork()) return EXIT_SOME_FAILED;
    const int filled = fillNetworks(options, trace, addresses, networks);
    const int exitStatus = filled == NETWORKS_FILLED ? runConsoleSweep(options, addresses, trace, run) : filled;
    stopNetwork();
    return exitStatus;
}
