// What the command line asks of qvxcheck-cli. The addresses go to the address
// list (sweep/address_list.h) in the order given.
#pragma once

#include "snmp/settings.h"
#include "sweep/address_list.h"
#include "sweep/report.h"

// --jobs 0 (the default): as many as the list holds, up to what the engine keeps
// in flight at once (engine/sockets.h).
enum { MAX_JOBS = 65536, MAX_RATE = 1000000 };

struct ConsoleOptions {
    OutputFormat format;
    char separator;         // between CSV fields
    bool header;            // a header row for TSV (CSV always has one)
    OnlyRows only;
    bool verbose;
    const char* communities[SNMP_COMMUNITIES];  // in the order given; none: "public"
    int communityCount;
    int jobs;               // checks in flight at most; 0: as many as allowed
    int rate;               // datagrams a second to printers yet to answer
    int attempts;           // 0: the client's default
    int timeoutMilliseconds;  // 0: the client's default
    const char* title;      // the customer, site or ticket the results are for (UTF-8); nullptr: none
    bool discover;          // blocks and this computer's networks asked by broadcast (sweep/discovery.h)
};

enum { TITLE_CAPACITY = 256 };  // octets of a title, its terminating zero among them

enum ParseOutcome { PARSE_RUN, PARSE_DONE, PARSE_USAGE_ERROR };

// Reads the options, the address arguments and the files of --from; the
// communities come from the options or else from QVXCHECK_COMMUNITY. --help and
// --version write to stdout and give PARSE_DONE; a usage error is written to
// stderr, naming the argument, before anything is checked.
ParseOutcome parseOptions(int argc, char** argv, AddressList& addresses, ConsoleOptions& options);
