#include "cli/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check/advice.h"
#include "check/version.h"
#include "cli/program.h"
#include "cli/shell.h"
#include "sweep/address_list.h"
#include "sweep/output_text.h"
#include "sweep/list_file.h"
#include "sweep/report.h"
#include "sweep/sweep.h"
#include "sweep/typed_settings.h"
#include "snmp/settings.h"

namespace {

const char usage[] =
    "usage: qvxcheck-cli [OPTION]... ADDRESS...\n"
    "Checks whether each printer can be used with Quorvex, asking its SNMP agent\n"
    "(SNMPv1, community \"public\", UDP port 161). An ADDRESS is\n"
    "  192.168.1.10       an IPv4 address: four numbers from 0 to 255 joined by dots\n"
    "                     (leading zeros are decimal: 010 is ten)\n"
    "  drucker-3          a host name\n"
    "  192.168.1.0/24     a block, prefix 16 to 32; up to /30 without the network and\n"
    "                     broadcast addresses\n"
    "  192.168.1.20-60    a range in the last number, or 192.168.1.20-192.168.1.60\n"
    "At most 65,536 addresses in all, checked in the order given and reported in it.\n"
    "  --local            this computer's own networks, in its place among the addresses:\n"
    "                     every address of each network of an interface that is up, but\n"
    "                     loopback and link-local (a network larger than /16 cut to the\n"
    "                     /16 around this computer's address), and never this computer's\n"
    "                     own; an address given too is checked once\n"
    "  --discover         find the agents instead: question 1 to the broadcast address of\n"
    "                     each of this computer's networks (or of each block given), and\n"
    "                     check every address that answers, in address order; a printer\n"
    "                     that ignores broadcasts is not found (--local finds it)\n"
    "  --from FILE        addresses from a file, one per line in the forms above; - is\n"
    "                     standard input; # starts a comment, which labels the address\n"
    "                     before it; UTF-8, Windows-1252, or UTF-16 with its byte-order\n"
    "                     mark. A spreadsheet saved as CSV (; , or TAB between columns,\n"
    "                     quotes as in RFC 4180): the address in the first column, its\n"
    "                     label in the second; a first row of the columns' names is\n"
    "                     left out\n"
    "  --format text      verdict, then the identification line or the failure message, the\n"
    "                     finding and what to do (the default); a host name is followed by\n"
    "                     the address asked, as in drucker-3 (10.0.0.8), and a label by the\n"
    "                     list's label in quotes; with more than one address a summary\n"
    "                     follows, the addresses grouped by what to do\n"
    "  --format tsv       one line per address:\n"
    "                     ADDRESS<TAB>CODE<TAB>LINE<TAB>ASKED<TAB>MESSAGE<TAB>FINDING:\n"
    "                     the identification line when suitable, the IPv4 address asked\n"
    "                     (empty when the name did not resolve), the failure message, the\n"
    "                     finding; --header puts a row of the columns' names first\n"
    "  --format csv       RFC 4180 with a header row, UTF-8 with a byte-order mark (for\n"
    "                     spreadsheets): address, label, asked, code, result, enterprise,\n"
    "                     maker (the enterprise's printer maker, where known), name,\n"
    "                     serial, mac, line, message, finding, advice (what to do),\n"
    "                     answer_ms (the slowest answer), community (which --community\n"
    "                     answered, by its place), title;\n"
    "                     %s for a German Excel (or , | TAB)\n"
    "  --format json      JSON Lines: one object per address with the fields of csv\n"
    "  --format html      one page in German for people: the options, the addresses\n"
    "                     grouped by what to do, a summary with a chart and a table of\n"
    "                     every address\n"
    "  --only suitable    write only the printers that passed; --only answering: only\n"
    "                     those that answered anything (the summary counts all)\n"
    "  --title TEXT       the customer, site or ticket, at the head of the page, in the\n"
    "                     text summary and in each row of csv and json:\n"
    "                     %s\n"
    "  --jobs N           check up to N printers at the same time, 1 to 65536 (default: as\n"
    "                     many as there are addresses)\n"
    "  --rate N           send at most N datagrams a second to printers that have not\n"
    "                     answered yet, 1 to 1000000 (default 20000); a question that\n"
    "                     follows an answer goes at once\n"
    "  --timeout SECONDS  wait for each answer, 0.1 to 60 (default 5; 0.5 or 0,5)\n"
    "  --attempts N       attempts of each question, 1 to 10 (default 3)\n"
    "  --verbose          trace every question and its reply on stderr, as it happens; the\n"
    "                     checks then run one at a time, so that the trace reads in order\n"
    "  --community NAME   ask with this community (at most 32 octets) instead of \"public\";\n"
    "                     given more than once (up to 16), question 1 is asked with each in\n"
    "                     turn until the printer answers, and the check goes on with that\n"
    "                     one; the environment variable QVXCHECK_COMMUNITY gives one without\n"
    "                     showing it on the command line (the option wins over the variable)\n"
    "  --version          the program's version\n"
    "Each option with a value also takes it as --option=VALUE%s.\n"
    "With more than one address and stderr a terminal, a progress line is shown there.\n"
    "Exit status: 0 every printer passed, 1 any failed, 2 usage error, 3 the results\n"
    "could not be written (a full disk, a closed pipe), 130 interrupted.\n"
    "Results (CODE in TSV; the text format names them):\n";

// Follows "'TEXT' is ...: " in addressError, for the rows of problemTexts that ask for it.
const char acceptedForms[] =
    "give an IPv4 address (192.168.1.10), a host name, a block (192.168.1.0/24, prefix 16 to "
    "32) or a range (192.168.1.20-60 or 192.168.1.20-192.168.1.60)";

enum OptionId {
    OPTION_HELP, OPTION_VERSION, OPTION_FROM, OPTION_FORMAT, OPTION_JOBS, OPTION_TIMEOUT,
    OPTION_ATTEMPTS, OPTION_VERBOSE, OPTION_COMMUNITY, OPTION_SEPARATOR, OPTION_HEADER, OPTION_ONLY,
    OPTION_RATE, OPTION_LOCAL, OPTION_DISCOVER, OPTION_TITLE,
};

struct OptionForm {
    const char* name;
    OptionId id;
    // Also decides the parsing: when it is set, parseOptions takes the part after "=" or the whole
    // next argument as the value; when it is nullptr, "=" is an error.
    const char* value;  // what follows the option, as its usage error names it; nullptr: nothing
};

const OptionForm optionForms[] = {
    {"--help", OPTION_HELP, nullptr},
    {"-h", OPTION_HELP, nullptr},
    {"--version", OPTION_VERSION, nullptr},
    {"--from", OPTION_FROM, "a file"},
    {"--format", OPTION_FORMAT, "text, tsv, csv, json or html"},
    {"--separator", OPTION_SEPARATOR, "a character"},
    {"--header", OPTION_HEADER, nullptr},
    {"--only", OPTION_ONLY, "suitable or answering"},
    {"--jobs", OPTION_JOBS, "a number"},
    {"--rate", OPTION_RATE, "a number"},
    {"--timeout", OPTION_TIMEOUT, "seconds"},
    {"--attempts", OPTION_ATTEMPTS, "a number"},
    {"--verbose", OPTION_VERBOSE, nullptr},
    {"--community", OPTION_COMMUNITY, "a name"},
    {"--local", OPTION_LOCAL, nullptr},
    {"--discover", OPTION_DISCOVER, nullptr},
    {"--title", OPTION_TITLE, "a text"},
};

// What is wrong with an address argument, before the list of accepted forms.
struct ProblemText {
    AddressProblem problem;
    const char* text;
    // False where the address was well formed and a list of forms would not help.
    bool namesForms;
};

// addressError words the empty, the too long and the stray-character problem itself. Any other
// problem needs a row here, or the user would see the program's name with no reason after it.
const ProblemText problemTexts[] = {
    {ADDRESS_NOT_AN_ADDRESS, "is not an address", true},
    {ADDRESS_IPV6, "is an IPv6 address; printers are asked over IPv4", true},
    {ADDRESS_WITH_PORT, "carries a port; the agent is always asked at UDP port 161", true},
    {ADDRESS_BAD_BLOCK, "is not a block", true},
    {ADDRESS_SHORT_PREFIX, "is a block with a prefix under 16", true},
    {ADDRESS_BAD_RANGE, "is not a range", true},
    {ADDRESS_REVERSED_RANGE, "is a range whose end lies before its start", true},
    {ADDRESS_OVER_LIMIT, "brings the addresses to more than 65,536", false},
};

// What to do for each finding, its text folded under its heading.
void writeAdvice(std::FILE* stream) {
    // WIDTH counts the indent too. With column at 74, a word of 5 still fits (74 + 1 + 5 = 80),
    // and one of 6 starts a new line.
    enum { WIDTH = 80, INDENT = 6 };
    std::fputs("What to do, by finding and question:\n", stream);
    for (int i = 0; i < findingAdviceCount(); ++i) {
        const FindingAdvice& row = findingAdviceAt(i);
        char heading[80];
        describeAdviceRow(row, heading, sizeof heading);
        std::fprintf(stream, "  %s\n", heading);
        int column = 0;
        for (const char* word = row.english; *word;) {
            const char* end = std::strchr(word, ' ');
            const int length = end ? static_cast<int>(end - word) : static_cast<int>(std::strlen(word));
            // The test of column lets the first word of a line through whatever its length, so a
            // word wider than the line is printed whole and not preceded by an empty line.
            if (column > 0 && column + 1 + length > WIDTH) {
                std::fputc('\n', stream);
                column = 0;
            }
            // Both formats take the same four arguments. At the start of a line "%*s" pads the
            // empty string to the indent; later its width is 0 and the space in the format parts
            // the words. fprintf returns the characters written, so column takes in the indent or
            // the space: a first word of 4 leaves it at 10.
            column += std::fprintf(stream, column == 0 ? "%*s%.*s" : "%*s %.*s", column == 0 ? INDENT : 0, "",
                                   length, word);
            word += length;
            while (*word == ' ') ++word;
        }
        std::fputc('\n', stream);
    }
}

void tryHelp() { std::fputs("Try 'qvxcheck-cli --help'.\n", stderr); }

// The detail follows the reason with nothing between them, so a reason that needs a space brings
// it along, as "unknown option " does.
ParseOutcome usageError(const char* reason, const char* detail) {
    std::fprintf(stderr, "qvxcheck-cli: %s%s\n", reason, detail);
    tryHelp();
    return PARSE_USAGE_ERROR;
}

// "qvxcheck-cli: [FILE line N: ]"
void beginLineError(const char* file, int line) {
    std::fputs("qvxcheck-cli: ", stderr);
    if (file != nullptr) {
        writeTypedText(stderr, file);
        std::fprintf(stderr, " line %d: ", line);
    }
}

// "qvxcheck-cli: [FILE line N: ]'TEXT' is not a range: give ..."
ParseOutcome addressError(const AddressList& addresses, AddressProblem problem, const char* text, const char* file,
                          int line) {
    beginLineError(file, line);
    if (problem == ADDRESS_EMPTY) {
        std::fputs("empty address\n", stderr);
    } else if (problem == ADDRESS_TOO_LONG) {
        std::fputs(file ? "longer than 127 characters\n" : "address longer than 127 characters\n", stderr);
    } else if (problem == ADDRESS_STRAY_CHARACTER) {
        std::fputs("'", stderr);
        writeTypedText(stderr, text);
        std::fprintf(stderr, "' is not an address: it holds U+%04X, which no address or host name may hold\n",
                     static_cast<unsigned>(addresses.strayCharacter));
    } else {
        for (const ProblemText& row : problemTexts) {
            if (row.problem != problem) continue;
            std::fputs("'", stderr);
            writeTypedText(stderr, text);
            std::fprintf(stderr, "' %s%s%s\n", row.text, row.namesForms ? ": " : "",
                         row.namesForms ? acceptedForms : "");
        }
    }
    tryHelp();
    return PARSE_USAGE_ERROR;
}

ParseOutcome fileError(const char* path, const char* problem) {
    std::fputs("qvxcheck-cli: --from ", stderr);
    writeTypedText(stderr, path);
    std::fprintf(stderr, ": %s\n", problem);
    sayHowTheShellTakesIt("--from", path);
    tryHelp();
    return PARSE_USAGE_ERROR;
}

// Each address of the file as an argument of its own; the first problem ends the run.
ParseOutcome readAddressFile(AddressList& addresses, const char* path) {
    const bool standardInput = std::strcmp(path, "-") == 0;
    std::FILE* file = standardInput ? stdin : openListFile(path);
    if (file == nullptr) return fileError(path, std::strerror(errno));
    const char* name = standardInput ? "standard input" : path;
    ListFile list;
    beginListFile(list, file);
    ParseOutcome outcome = PARSE_RUN;
    while (outcome == PARSE_RUN) {
        const ListRead read = readListLine(list);
        const ListRow& row = list.row;
        if (read == LIST_END) break;
        if (read == LIST_ADDRESS) {
            const AddressProblem problem = addAddressArgument(addresses, row.text, true, row.label);
            if (problem != ADDRESS_FINE) outcome = addressError(addresses, problem, row.text, name, row.lineNumber);
        } else if (read == LIST_HEADER || read == LIST_NO_ADDRESS) {
            // Said, so that a row read otherwise than meant does not go unseen.
            beginLineError(name, row.lineNumber);
            if (read == LIST_HEADER) {
                std::fputs("'", stderr);
                writeTypedText(stderr, row.text);
                std::fputs("' is taken for the columns' names, not for an address\n", stderr);
            } else {
                std::fputs("no address in the first column; the row is skipped\n", stderr);
            }
        } else if (read == LIST_TOO_LONG) {
            outcome = addressError(addresses, ADDRESS_TOO_LONG, "", name, list.problemLine);
        } else if (read == LIST_BAD_LINE) {
            beginLineError(name, list.problemLine);
            writeTypedText(stderr, list.problem);
            std::fputc('\n', stderr);
            tryHelp();
            outcome = PARSE_USAGE_ERROR;
        } else {
            outcome = fileError(path, "cannot be read");
        }
    }
    if (!standardInput) std::fclose(file);
    return outcome;
}

ParseOutcome valueError(const char* option, const char* accepted, const char* value) {
    std::fprintf(stderr, "qvxcheck-cli: %s takes %s, not '", option, accepted);
    writeTypedText(stderr, value);
    std::fputs("'\n", stderr);
    sayHowTheShellTakesIt(option, value);
    tryHelp();
    return PARSE_USAGE_ERROR;
}

ParseOutcome takeTitle(const char* value, ConsoleOptions& options) {
    if (std::strlen(value) >= TITLE_CAPACITY) return usageError("--title longer than 255 octets", "");
    if (!titleAsTyped(value)) {
        tryHelp();
        return PARSE_USAGE_ERROR;
    }
    options.title = value[0] != 0 ? value : nullptr;
    return PARSE_RUN;
}

ParseOutcome takeOption(const OptionForm& form, const char* value, AddressList& addresses, ConsoleOptions& options) {
    switch (form.id) {
        case OPTION_HELP:
            // The examples as the shell the program is typed into takes them.
            std::printf(usage, SEPARATOR_EXAMPLE, TITLE_EXAMPLE, QUOTING_NOTE);
            writeResultMeanings(stdout);
            writeAdvice(stdout);
            return PARSE_DONE;
        case OPTION_VERSION: std::puts("qvxcheck-cli " QVX_VERSION_TEXT); return PARSE_DONE;
        case OPTION_FROM: return readAddressFile(addresses, value);
        case OPTION_FORMAT:
            if (std::strcmp(value, "text") == 0) {
                options.format = FORMAT_TEXT;
            } else if (std::strcmp(value, "tsv") == 0) {
                options.format = FORMAT_TSV;
            } else if (std::strcmp(value, "csv") == 0) {
                options.format = FORMAT_CSV;
            } else if (std::strcmp(value, "json") == 0) {
                options.format = FORMAT_JSON;
            } else if (std::strcmp(value, "html") == 0) {
                options.format = FORMAT_HTML;
            } else {
                return valueError("--format", "text, tsv, csv, json or html", value);
            }
            return PARSE_RUN;
        case OPTION_SEPARATOR:
            // Spreadsheets' list separators; a quote or a letter would break the fields.
            if (std::strcmp(value, ",") == 0 || std::strcmp(value, ";") == 0 || std::strcmp(value, "|") == 0 ||
                std::strcmp(value, "\t") == 0) {
                options.separator = value[0];
            } else if (std::strcmp(value, "TAB") == 0) {
                options.separator = '\t';
            } else {
                return valueError("--separator", "one of , ; | or TAB", value);
            }
            return PARSE_RUN;
        case OPTION_HEADER: options.header = true; return PARSE_RUN;
        case OPTION_ONLY:
            if (std::strcmp(value, "suitable") == 0) {
                options.only = ONLY_SUITABLE;
            } else if (std::strcmp(value, "answering") == 0) {
                options.only = ONLY_ANSWERING;
            } else {
                return valueError("--only", "suitable or answering", value);
            }
            return PARSE_RUN;
        case OPTION_JOBS:
            return readWholeNumber(value, 1, MAX_JOBS, options.jobs)
                       ? PARSE_RUN
                       : valueError("--jobs", "a number from 1 to 65536", value);
        case OPTION_RATE:
            return readWholeNumber(value, 1, MAX_RATE, options.rate)
                       ? PARSE_RUN
                       : valueError("--rate", "a number from 1 to 1000000", value);
        case OPTION_TIMEOUT:
            return readSeconds(value, options.timeoutMilliseconds)
                       ? PARSE_RUN
                       : valueError("--timeout", "seconds from 0.1 to 60 (such as 0.5)", value);
        case OPTION_ATTEMPTS:
            return readWholeNumber(value, 1, 10, options.attempts)
                       ? PARSE_RUN
                       : valueError("--attempts", "a number from 1 to 10", value);
        case OPTION_VERBOSE: options.verbose = true; return PARSE_RUN;
        case OPTION_LOCAL:
        case OPTION_DISCOVER: {
            // Once each is enough: the networks are the same.
            const AddressPlace place = form.id == OPTION_LOCAL ? PLACE_LOCAL : PLACE_DISCOVER;
            for (int i = 0; i < addresses.entryCount; ++i)
                if (addresses.entries[i].place == place) return PARSE_RUN;
            return addAddressPlace(addresses, place) == ADDRESS_FINE
                       ? PARSE_RUN
                       : addressError(addresses, ADDRESS_OVER_LIMIT, form.name, nullptr, 0);
        }
        case OPTION_COMMUNITY:
            if (value[0] == 0) return usageError("empty community", "");
            if (options.communityCount == SNMP_COMMUNITIES) return usageError("more than 16 communities", "");
            options.communities[options.communityCount++] = value;
            return PARSE_RUN;
        case OPTION_TITLE: return takeTitle(value, options);
    }
    return PARSE_RUN;
}

// The option the argument names (before any '='), or nullptr.
const OptionForm* findOption(const char* argument) {
    const char* equals = std::strchr(argument, '=');
    const size_t nameLength = equals ? static_cast<size_t>(equals - argument) : std::strlen(argument);
    for (const OptionForm& row : optionForms) {
        if (std::strlen(row.name) == nameLength && std::strncmp(row.name, argument, nameLength) == 0) return &row;
    }
    return nullptr;
}

// Whether --discover stands among the options: a block is then a network to
// ask, wherever it stands, and its addresses are not counted.
bool discoverGiven(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0) return false;
        if (argument[0] != '-' || argument[1] == 0) continue;
        const OptionForm* form = findOption(argument);
        // An unknown option ends the run at its place.
        if (form == nullptr) return false;
        if (form->id == OPTION_DISCOVER) return true;
        if (form->value != nullptr && std::strchr(argument, '=') == nullptr) ++i;
    }
    return false;
}

}  // namespace

ParseOutcome parseOptions(int argc, char** argv, AddressList& addresses, ConsoleOptions& options) {
    options.format = FORMAT_TEXT;
    options.separator = ',';
    options.header = false;
    options.only = ONLY_ALL;
    options.verbose = false;
    options.communityCount = 0;
    options.jobs = 0;
    options.rate = SWEEP_DEFAULT_RATE;
    options.attempts = 0;
    options.timeoutMilliseconds = 0;
    options.title = nullptr;
    options.discover = discoverGiven(argc, argv);
    addresses.blocksAsPlaces = options.discover;
    // Options may stand anywhere before a "--".
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (optionsEnded || argument[0] != '-' || argument[1] == 0) {
            AddressProblem problem = addAddressArgument(addresses, argument, false);
            if (problem != ADDRESS_FINE) return addressError(addresses, problem, argument, nullptr, 0);
            continue;
        }
        if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        const char* equals = std::strchr(argument, '=');
        const OptionForm* form = findOption(argument);
        if (form == nullptr) return usageError("unknown option ", argument);
        const char* value = nullptr;
        if (form->value != nullptr) {
            if (equals != nullptr) {
                value = equals + 1;
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                std::fprintf(stderr, "qvxcheck-cli: %s needs %s\n", form->name, form->value);
                tryHelp();
                return PARSE_USAGE_ERROR;
            }
        } else if (equals != nullptr) {
            std::fprintf(stderr, "qvxcheck-cli: %s takes no value\n", form->name);
            tryHelp();
            return PARSE_USAGE_ERROR;
        }
        ParseOutcome outcome = takeOption(*form, value, addresses, options);
        if (outcome != PARSE_RUN) return outcome;
    }
    if (addresses.entryCount == 0) return usageError("no address given", "");
    const char* fromEnvironment = environmentText("QVXCHECK_COMMUNITY");
    if (options.communityCount == 0 && fromEnvironment != nullptr && fromEnvironment[0] != 0)
        options.communities[options.communityCount++] = fromEnvironment;
    // The community itself is never echoed: it is a password.
    for (int i = 0; i < options.communityCount; ++i) {
        if (std::strlen(options.communities[i]) > SNMP_COMMUNITY_CAPACITY)
            return usageError(options.communities[i] == fromEnvironment ? "QVXCHECK_COMMUNITY" : "community",
                              " longer than 32 octets");
    }
    return PARSE_RUN;
}
