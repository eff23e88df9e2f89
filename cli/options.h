// What the command line asks of qvxcheck-cli.
#pragma once

enum OutputFormat { FORMAT_TEXT, FORMAT_TSV };

struct ConsoleOptions {
    OutputFormat format;
    bool verbose;
    const char* community;  // nullptr: the client's default, "public"
    char** addresses;       // the address arguments in the order given
    int addressCount;
};

enum ParseOutcome { PARSE_RUN, PARSE_HELP_SHOWN, PARSE_USAGE_ERROR };

// Reads the options and address arguments; the community comes from the
// option or else from QVXCHECK_COMMUNITY. Writes --help's text to stdout, or a
// usage error to stderr. The addresses are gathered at the front of argv.
ParseOutcome parseOptions(int argc, char** argv, ConsoleOptions& options);
