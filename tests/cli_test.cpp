// qvxcheck-cli as a script sees it: output formats, exit statuses, usage errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check/texts.h"
#include "check/utf8.h"
#include "support/fake_printer.h"

namespace {

// A text of the string table (code page 1252) as the console writes it, in UTF-8.
std::string utf8(const char* cp1252) {
    std::string text;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(cp1252); *p; ++p) {
        char octets[4];
        text.append(octets, static_cast<size_t>(encodeUtf8(cp1252CodePoint(*p), octets)));
    }
    return text;
}

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string slurp(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    std::remove(path.c_str());
    return text;
}

std::string temporaryPath(const char* what) {
    return testing::TempDir() + "qvx-cli-" + what + "-" + std::to_string(::getpid());
}

void writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Standard input is `input`, or nothing.
CliRun cli(const std::vector<std::string>& arguments, const std::string& environment = "",
           const std::string& input = "") {
    const std::string errPath = temporaryPath("err");
    const std::string inPath = temporaryPath("in");
    writeFile(inPath, input);
    std::string command = environment + " " + QVX_CLI_PATH;
    for (const std::string& a : arguments) command += " " + shellQuoted(a);
    command += " <" + inPath + " 2>" + errPath;
    CliRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = slurp(errPath);
    std::remove(inPath.c_str());
    return run;
}

// The first column of each TSV line: the addresses in the order checked.
std::vector<std::string> addressesChecked(const std::string& tsv) {
    std::vector<std::string> addresses;
    for (size_t start = 0; start < tsv.size();) {
        size_t end = tsv.find('\n', start);
        addresses.push_back(tsv.substr(start, tsv.find('\t', start) - start));
        start = end == std::string::npos ? tsv.size() : end + 1;
    }
    return addresses;
}

// Nothing listens on 127.9.0.0/16 and 127.10.0.0/15: every address there costs
// one short attempt.
const std::vector<std::string> quickSweep = {"--format=tsv", "--attempts", "1", "--timeout", "0.1",
                                             "--jobs", "1024"};

std::vector<std::string> withQuickSweep(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), quickSweep.begin(), quickSweep.end());
    return arguments;
}

TEST(Cli, TsvLinePerAddressAndExitStatusOfTheWorst) {
    FakePrinter good(testAddress(1), passingPrinter());
    Objects objects = passingPrinter();
    objects[serialNumberArcs] = octets("");
    FakePrinter noSerial(testAddress(2), objects);

    CliRun all = cli({"--format=tsv", good.address(), good.address()});
    EXPECT_EQ(all.status, 0);
    // The fourth column is the address asked, the fifth the failure message,
    // the sixth the finding.
    const std::string goodLine = good.address() +
                                 "\t0\t1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87\t" +
                                 good.address() + "\t\t\n";
    EXPECT_EQ(all.out, goodLine + goodLine);
    EXPECT_EQ(all.err, "");

    // A failure after a pass, and a pass after a failure: each line its own.
    CliRun mixed = cli({good.address(), "--format", "tsv", noSerial.address(), good.address()});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out, goodLine + noSerial.address() + "\t-5\t\t" + noSerial.address() +
                             "\tDie Seriennummer des Druckers kann nicht ermittelt werden."
                             "\tquestion 5 prtGeneralSerialNumber.1: empty\n" + goodLine);
}

// With more than one address the text ends with how many were what.
TEST(Cli, TextFormatInUtf8EndsWithASummary) {
    FakePrinter good(testAddress(1), passingPrinter());
    CliRun one = cli({good.address()});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, good.address() +
                           ": Der Drucker kann f\xC3\xBCr Quorvex verwendet werden!\n"
                           "  1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87\n");

    // The silent printer last: the summary counts the findings in their kinds'
    // order, silent before refused, whatever order they came in.
    FakeAgent silent(testAddress(2), [](const Bytes&, int) { return std::vector<AgentDatagram>(); });
    CliRun run = cli({good.address(), "drucker.invalid", "127.9.8.1", "--attempts=1",
                      "--timeout=0.1", "drucker.invalid", silent.address()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, one.out +
                           "drucker.invalid: Der Drucker kann leider nicht verwendet werden!\n"
                           "  Der DNS-Name des Druckers kann nicht aufgel\xC3\xB6st werden.\n"
                           "  unresolved (the resolver cannot be reached)\n"
                           "  " + utf8(TEXT_ADVICE_UNRESOLVED) + "\n"
                           "  result -8: the host name does not resolve; nothing was asked\n"
                           "127.9.8.1: Der Drucker kann leider nicht verwendet werden!\n"
                           "  Der Drucker antwortet nicht. Entweder die IP-Adresse ist nicht korrekt, "
                           "der Drucker unterst\xC3\xBCtzt kein SNMP oder SNMP ist abgeschaltet.\n"
                           "  question 1 enterprises: refused (ICMP port unreachable: no SNMP agent "
                           "listens at this address)\n"
                           "  " + utf8(TEXT_ADVICE_REFUSED) + "\n"
                           "  result -1: no usable answer (silent, undecodable, an error such as "
                           "noSuchName)\n"
                           "drucker.invalid: Der Drucker kann leider nicht verwendet werden!\n"
                           "  Der DNS-Name des Druckers kann nicht aufgel\xC3\xB6st werden.\n"
                           "  unresolved (the resolver cannot be reached)\n"
                           "  " + utf8(TEXT_ADVICE_UNRESOLVED) + "\n"
                           "  result -8: the host name does not resolve; nothing was asked\n" +
                           silent.address() + ": Der Drucker kann leider nicht verwendet werden!\n"
                           "  Der Drucker antwortet nicht. Entweder die IP-Adresse ist nicht korrekt, "
                           "der Drucker unterst\xC3\xBCtzt kein SNMP oder SNMP ist abgeschaltet.\n"
                           "  question 1 enterprises: silent (1 attempt of 0.1 s)\n"
                           "  " + utf8(TEXT_ADVICE_SHORT_WAIT) + "\n"
                           "  result -1: no usable answer (silent, undecodable, an error such as "
                           "noSuchName)\n"
                           "\n"
                           "5 checked: 1 suitable, 4 not suitable\n"
                           "  2 no answer (-1)\n"
                           "    silent at question 1 enterprises: 1\n"
                           "    refused at question 1 enterprises: 1\n"
                           "  2 host name not resolved (-8)\n"
                           "    unresolved: 2\n"
                           // Each address by what to do, each group's advice once.
                           "What to do:\n"
                           "  1 ready to use: " + good.address() + "\n"
                           "  1 check again with the default wait: " + silent.address() + "\n"
                           "    " + utf8(TEXT_ADVICE_SHORT_WAIT) + "\n"
                           "  1 no SNMP agent at the address: 127.9.8.1\n"
                           "    " + utf8(TEXT_ADVICE_REFUSED) + "\n"
                           "  2 name not resolved: drucker.invalid, drucker.invalid\n"
                           "    " + utf8(TEXT_ADVICE_UNRESOLVED) + "\n");
    EXPECT_EQ(run.err, "");  // no progress line: stderr is not a terminal
}

// Under each result, each finding with the question it came at: a printer that
// lacks the name object is not one that the address or SNMP keeps silent.
TEST(Cli, SummaryNamesTheQuestionOfEachFinding) {
    Objects objects = passingPrinter();
    objects.erase(printerNameArcs);
    FakePrinter nameless(testAddress(1), objects);
    CliRun run = cli({nameless.address(), nameless.address(), "127.9.8.1", "--attempts=1", "--timeout=0.1"});
    EXPECT_EQ(run.status, 1);
    // The same address twice is two runs of it; the refused one a group of its own.
    const std::string summary = "\n3 checked: 0 suitable, 3 not suitable\n"
                                "  3 no answer (-1)\n"
                                "    refused at question 1 enterprises: 1\n"
                                "    error-status at question 4 prtGeneralPrinterName.1: 2\n"
                                "What to do:\n"
                                "  1 no SNMP agent at the address: 127.9.8.1\n"
                                "    " + utf8(TEXT_ADVICE_REFUSED) + "\n"
                                "  2 a firmware that has the object: " + nameless.address() + ", " +
                                nameless.address() + "\n"
                                "    " + utf8(TEXT_ADVICE_ERROR_PRINTER_MIB) + "\n";
    ASSERT_GE(run.out.size(), summary.size());
    EXPECT_EQ(run.out.substr(run.out.size() - summary.size()), summary);
}

// What a printer sends must not steer the terminal nor split a TSV line.
TEST(Cli, ControlCharactersFromThePrinterAreEscaped) {
    Objects objects = passingPrinter();
    objects[printerNameArcs] = octets("A\tB\x1B[2J\nC\xE4");
    FakePrinter printer(testAddress(), objects);
    CliRun run = cli({"--format=tsv", printer.address()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, printer.address() +
                           "\t0\t1347:A\\x09B\\x1B[2J\\x0AC\xC3\xA4:QX4100-00815:00C3BAFCBE87\t" +
                           printer.address() + "\t\t\n");
}

// A spreadsheet runs a cell that begins with = + - @ TAB or CR: a printer's
// text is never one; the line begins with the enterprise number.
TEST(Cli, CsvKeepsPrinterTextsFromReadingAsFormulas) {
    Objects objects = passingPrinter();
    objects[printerNameArcs] = octets("=1+1 \\x1B");
    objects[serialNumberArcs] = octets("\tQX");
    FakePrinter printer(testAddress(), objects);
    CliRun run = cli({"--format=csv", printer.address()});
    EXPECT_EQ(run.status, 0);
    // The cells hold what the printer sent, a TAB and a backslash as they are.
    const std::string fields = ",1347,Kyocera,'=1+1 \\x1B,'\tQX,00C3BAFCBE87,1347:=1+1 \\x1B:\tQX:00C3BAFCBE87,,,";
    EXPECT_NE(run.out.find(printer.address() + ",," + printer.address() + ",0,suitable" + fields), std::string::npos)
        << run.out;
    CliRun tsv = cli({"--format=tsv", printer.address()});
    EXPECT_EQ(tsv.out, printer.address() + "\t0\t1347:=1+1 \\\\x1B:\\x09QX:00C3BAFCBE87\t" + printer.address() +
                           "\t\t\n");
}

// Texts the check refuses never start a check, not even of the addresses before them.
const char notAnAddress[] =
    ": give an IPv4 address (192.168.1.10), a host name, a block (192.168.1.0/24, prefix 16 to 32) "
    "or a range (192.168.1.20-60 or 192.168.1.20-192.168.1.60)";

TEST(Cli, UsageErrorsExitWithTwoAndOneReason) {
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {{}, "no address given"},
        {{"--format=xml", "127.0.0.1"}, "--format takes text, tsv, csv, json or html, not 'xml'"},
        {{"--format=csv", "--separator", ":", "127.0.0.1"}, "--separator takes one of , ; | or TAB, not ':'"},
        {{"--only", "all", "127.0.0.1"}, "--only takes suitable or answering, not 'all'"},
        {{"--format=TSV", "127.0.0.1"}, "--format takes text, tsv, csv, json or html, not 'TSV'"},
        {{"--fromage", "127.0.0.1"}, "unknown option --fromage"},
        {{"127.0.0.1", "--jobs"}, "--jobs needs a number"},
        {{"--jobs", "0", "127.0.0.1"}, "--jobs takes a number from 1 to 65536, not '0'"},
        {{"--jobs=65537", "127.0.0.1"}, "--jobs takes a number from 1 to 65536, not '65537'"},
        {{"--rate", "0", "127.0.0.1"}, "--rate takes a number from 1 to 1000000, not '0'"},
        {{"--attempts", "11", "127.0.0.1"}, "--attempts takes a number from 1 to 10, not '11'"},
        {{"--timeout", "0.05", "127.0.0.1"}, "--timeout takes seconds from 0.1 to 60 (such as 0.5), not '0.05'"},
        {{"--timeout", "60.001", "127.0.0.1"}, "--timeout takes seconds from 0.1 to 60 (such as 0.5), not '60.001'"},
        {{"--timeout", "1e1", "127.0.0.1"}, "--timeout takes seconds from 0.1 to 60 (such as 0.5), not '1e1'"},
        {{"--timeout", "0,05", "127.0.0.1"}, "--timeout takes seconds from 0.1 to 60 (such as 0.5), not '0,05'"},
        {{"--timeout", "0,5,1", "127.0.0.1"}, "--timeout takes seconds from 0.1 to 60 (such as 0.5), not '0,5,1'"},
        {{"--verbose=yes", "127.0.0.1"}, "--verbose takes no value"},
        {{""}, "empty address"},
        {{std::string(128, 'a')}, "address longer than 127 characters"},
        {{"--community", std::string(33, 'c'), "127.0.0.1"}, "community longer than 32 octets"},
        {{"127.0.0.2", "127.0.0.1.2"}, std::string("'127.0.0.1.2' is not an address") + notAnAddress},
        {{"192.168.1"}, std::string("'192.168.1' is not an address") + notAnAddress},
        {{"2130706433"}, std::string("'2130706433' is not an address") + notAnAddress},
        {{"0x7f000001"}, std::string("'0x7f000001' is not an address") + notAnAddress},
        {{"127.0.0.256"}, std::string("'127.0.0.256' is not an address") + notAnAddress},
        {{"127.0.0.2 127.0.0.3"}, std::string("'127.0.0.2 127.0.0.3' is not an address") + notAnAddress},
        {{"127.0.0.2\x1B"}, std::string("'127.0.0.2\\x1B' is not an address") + notAnAddress},
        {{"::1"}, std::string("'::1' is an IPv6 address; printers are asked over IPv4") + notAnAddress},
        {{"[::1]:161"}, std::string("'[::1]:161' is an IPv6 address; printers are asked over IPv4") + notAnAddress},
        {{"127.0.0.2:161"},
         std::string("'127.0.0.2:161' carries a port; the agent is always asked at UDP port 161") +
             notAnAddress},
    };
    for (const auto& c : cases) {
        CliRun run = cli(c.arguments, "QVXCHECK_COMMUNITY=");
        EXPECT_EQ(run.status, 2) << c.reason;
        EXPECT_EQ(run.out, "") << c.reason;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "qvxcheck-cli: " + c.reason);
    }
    // The variable, not the option, is named when the community came from it.
    CliRun variable = cli({"127.0.0.1"}, "QVXCHECK_COMMUNITY=" + std::string(33, 'c'));
    EXPECT_EQ(variable.status, 2);
    EXPECT_EQ(variable.err.substr(0, variable.err.find('\n')),
              "qvxcheck-cli: QVXCHECK_COMMUNITY longer than 32 octets");

    CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.compare(0, 20, "usage: qvxcheck-cli "), 0);
    for (const char* code : {"\n    0  ", "\n   -1  ", "\n   -2  ", "\n   -4  ", "\n   -5  ", "\n   -6  ",
                             "\n   -7  ", "\n   -8  "})
        EXPECT_NE(help.out.find(code), std::string::npos) << "--help tells no result" << code;
    // The finding words in the order the summary counts them: silent first.
    EXPECT_NE(help.out.find(":\n  silent, refused, unreachable, error-status, outside, undecodable, empty, "
                            "enterprise 0, unresolved\n"),
              std::string::npos)
        << help.out;
    CliRun version = cli({"127.0.0.1", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "qvxcheck-cli 4.1.0.17\n");
}

// With loopback alone this computer has no network to take: a usage error
// before anything is checked or sent, whatever else is given. Under --discover
// a block is a network to ask, and its addresses are not counted.
TEST(Cli, ThisComputersNetworksAreAUsageErrorWithLoopbackAlone) {
    const std::string none = ": this computer has no network up besides loopback and link-local ones; nothing is sent";
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        std::string reason;
    } cases[] = {
        {{"--local"}, "", "--local" + none},
        {{"127.9.0.1", "--local", "--local"}, "", "--local" + none},
        {{"--discover"}, "", "--discover" + none},
        {{"--local", "--discover", "127.9.0.1"}, "", "--discover" + none},
        {{"10.4.0.0/16", "10.5.0.0/16", "--discover", "10.6.0.0/16"}, "", "--discover" + none},
        {{"--from", "-", "--discover"}, "10.4.0.0/16\n10.5.0.0/16\n", "--discover" + none},
        {{"--local=yes"}, "", "--local takes no value"},
        {{"--discover", "10.0.0.0/8"}, "", std::string("'10.0.0.0/8' is a block with a prefix under 16") + notAnAddress},
        // Without --discover the blocks' addresses count.
        {{"10.4.0.0/16", "10.5.0.0/16"}, "", "'10.5.0.0/16' brings the addresses to more than 65,536"},
    };
    for (const auto& c : cases) {
        CliRun run = cli(c.arguments, "", c.input);
        EXPECT_EQ(run.status, 2) << c.reason;
        EXPECT_EQ(run.out, "") << c.reason;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "qvxcheck-cli: " + c.reason);
    }
}

// Blocks, ranges and files, each argument in the order given: every address
// they name is checked once per mention, and nothing else.
TEST(Cli, ArgumentFormsNameTheirAddressesInOrder) {
    const std::string file = temporaryPath("list");
    writeFile(file, "\xEF\xBB\xBF# the first floor\n\n  127.9.3.2  \r\n127.9.3.3-4\n#127.9.3.5\n\t\n"
                    "127.9.3.6/32\n127.9.3.1\n");
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> addresses;
        const char* input;
    } cases[] = {
        {{"127.9.0.7/32"}, {"127.9.0.7"}, ""},
        {{"127.9.0.6/31"}, {"127.9.0.6", "127.9.0.7"}, ""},
        {{"127.9.0.4/30"}, {"127.9.0.5", "127.9.0.6"}, ""},  // no network, no broadcast
        {{"127.9.1.20-23", "127.9.1.5-5"},
         {"127.9.1.20", "127.9.1.21", "127.9.1.22", "127.9.1.23", "127.9.1.5"}, ""},
        {{"127.9.1.254-127.9.2.1"}, {"127.9.1.254", "127.9.1.255", "127.9.2.0", "127.9.2.1"}, ""},
        {{"127.9.3.1", "--from", file, "127.9.3.9"},
         {"127.9.3.1", "127.9.3.2", "127.9.3.3", "127.9.3.4", "127.9.3.6", "127.9.3.1", "127.9.3.9"}, ""},
        {{"--from", "-", "127.9.4.9"}, {"127.9.4.1", "drucker.invalid", "127.9.4.2", "127.9.4.9"},
         "127.9.4.1\r\ndrucker.invalid\n# end\n127.9.4.2"},
    };
    for (const auto& c : cases) {
        CliRun run = cli(withQuickSweep(c.arguments), "", c.input);
        EXPECT_EQ(run.status, 1) << c.arguments[0];
        EXPECT_EQ(addressesChecked(run.out), c.addresses) << c.arguments[0];
        EXPECT_EQ(run.err, "") << c.arguments[0];
    }
    std::remove(file.c_str());

    CliRun block = cli(withQuickSweep({"127.9.5.77/24"}));
    std::vector<std::string> addresses = addressesChecked(block.out);
    ASSERT_EQ(addresses.size(), 254u);
    EXPECT_EQ(addresses.front(), "127.9.5.1");
    EXPECT_EQ(addresses.back(), "127.9.5.254");

    // 65,534 and 2 more: exactly as many as one run takes.
    CliRun most = cli(withQuickSweep({"127.10.0.0/16", "127.11.0.1-2"}));
    addresses = addressesChecked(most.out);
    ASSERT_EQ(addresses.size(), 65536u);
    EXPECT_EQ(addresses[0], "127.10.0.1");
    EXPECT_EQ(addresses[65533], "127.10.255.254");
    EXPECT_EQ(addresses[65535], "127.11.0.2");
}

TEST(Cli, MalformedFormsAreUsageErrorsThatNameThem) {
    const std::string file = temporaryPath("list");
    writeFile(file, "127.9.6.1\n\n# next: a typing error\n127.9.6.256\n127.9.6.3\n");
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
        std::string input;
    } cases[] = {
        {{"127.9.6.0/15"}, "'127.9.6.0/15' is a block with a prefix under 16", ""},
        {{"127.9.6.0/"}, "'127.9.6.0/' is not a block", ""},
        {{"127.9.6.0/33"}, "'127.9.6.0/33' is not a block", ""},
        {{"127.9.6.0/2x"}, "'127.9.6.0/2x' is not a block", ""},
        {{"127.9.6/24"}, "'127.9.6/24' is not a block", ""},
        {{"127.9.6.20-19"}, "'127.9.6.20-19' is a range whose end lies before its start", ""},
        {{"127.9.7.1-127.9.6.254"}, "'127.9.7.1-127.9.6.254' is a range whose end lies before its start", ""},
        {{"127.9.6.20-"}, "'127.9.6.20-' is not a range", ""},
        {{"127.9.6.20-256"}, "'127.9.6.20-256' is not a range", ""},
        {{"127.9.6.20-21-22"}, "'127.9.6.20-21-22' is not a range", ""},
        {{"127.9.6.20-127.9.7"}, "'127.9.6.20-127.9.7' is not a range", ""},
        {{"127.9.6.20-0x1f"}, "'127.9.6.20-0x1f' is not a range", ""},
        {{"127.10.0.0/16", "127.11.0.1-3"}, "'127.11.0.1-3' brings the addresses to more than 65,536", ""},
        {{"127.0.0.0-127.1.0.0"}, "'127.0.0.0-127.1.0.0' brings the addresses to more than 65,536", ""},
        {{"127.9.6.9", "--from", file}, file + " line 4: '127.9.6.256' is not an address", ""},
        {{"--from", "-"}, "standard input line 2: '127.9.6.0/8' is a block with a prefix under 16",
         "127.9.6.1\n127.9.6.0/8\n"},
        {{"--from", "-"}, "standard input line 1: longer than 127 characters", std::string(128, 'x')},
        {{"--from", file + ".missing"}, "--from " + file + ".missing: No such file or directory", ""},
        {{"--from", "-"}, "no address given", "# nothing\n\n"},
    };
    for (const auto& c : cases) {
        CliRun run = cli(c.arguments, "", c.input);
        EXPECT_EQ(run.status, 2) << c.reason;
        EXPECT_EQ(run.out, "") << c.reason;
        const std::string first = run.err.substr(0, run.err.find('\n'));
        EXPECT_EQ(first.substr(0, std::string("qvxcheck-cli: ").size() + c.reason.size()),
                  "qvxcheck-cli: " + c.reason);
    }
    std::remove(file.c_str());
}

// UTF-8 as UTF-16 of one byte order, with its byte-order mark or without.
std::string utf16(const std::string& utf8, bool bigEndian, bool mark) {
    std::string out;
    auto unit = [&](uint32_t u) {
        out += static_cast<char>(bigEndian ? u >> 8 : u & 0xFF);
        out += static_cast<char>(bigEndian ? u & 0xFF : u >> 8);
    };
    if (mark) unit(0xFEFF);
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t point = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) point = point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(length);
        if (point >= 0x10000) {
            unit(0xD800 | (point - 0x10000) >> 10);
            unit(0xDC00 | (point & 0x3FF));
        } else {
            unit(point);
        }
    }
    return out;
}

std::string utf16le(const std::string& utf8) { return utf16(utf8, false, true); }
std::string utf16be(const std::string& utf8) { return utf16(utf8, true, true); }

std::string replaced(std::string text, const std::string& file) {
    const size_t at = text.find("FILE");
    return at == std::string::npos ? text : text.replace(at, 4, file);
}

// Arguments and list files as Windows and its editors write them: each either
// names its addresses, in order, or is a usage error that names it. A refused
// one ends the run before anything is resolved or sent, even for the printer
// named before it: no output, no datagram.
TEST(Cli, InputFormsAreReadOrRefusedBeforeAnythingIsSent) {
    FakePrinter printer(testAddress(), passingPrinter());
    const std::string file = temporaryPath("list");
    const std::string umlaut = "dr\xC3\xBC" "cker.invalid";           // "drücker.invalid"
    const std::string astral = "x\xF0\xA0\xAE\xB7.invalid";           // U+20BB7: two UTF-16 units
    // U+010D and U+30A2: two and three octets of UTF-8 from one UTF-16 unit.
    const std::string wider = "\xC4\x8D" "esk\xE3\x82\xA2.invalid";
    const std::string nulInUtf16 = utf16le("127.9.12.1\r\n1") + std::string(2, '\0');
    const std::string lowSurrogateFirst = utf16le("127.9.12.1\n") + std::string("\x00\xDC\x00\xDC\n\x00", 6);
    const std::string highSurrogateAlone = utf16le("127.9.12.1\n") + std::string("\x00\xD8\n\x00", 4);
    const struct {
        std::vector<std::string> arguments;  // FILE: the file
        std::string file;
        std::string input;
        std::vector<std::string> addresses;  // none: refused
        std::string reason;
    } cases[] = {
        // UTF-16 as Notepad's "Unicode" and PowerShell 5.1's > write it: CR LF, little endian.
        {{"--from", "FILE"},
         utf16le("127.9.12.1\r\n127.9.12.2  # Empfang\r\n# 127.9.12.3\r\n\r\n" + astral), "",
         {"127.9.12.1", "127.9.12.2", astral}, ""},
        {{"--from", "FILE"}, utf16be(umlaut + "\n127.9.12.4-5 #zwei\n"), "",
         {umlaut, "127.9.12.4", "127.9.12.5"}, ""},
        {{"--from", "-"}, "", utf16le("127.9.12.6\r\n"), {"127.9.12.6"}, ""},
        {{"--from", "FILE"}, utf16le(wider + "\r\n"), "", {wider}, ""},
        {{"--from", "FILE"}, "\xEF\xBB\xBF" "127.9.12.7\t# Drucker im Flur\r\n127.9.12.8#\r\n", "",
         {"127.9.12.7", "127.9.12.8"}, ""},
        // A long comment, and blanks before it, are no part of the address.
        {{"--from", "FILE"}, "127.9.12.9 # " + std::string(2000, 'c') + "\n" + std::string(127, 'x') +
                                 std::string(300, ' ') + "#\n", "", {"127.9.12.9", std::string(127, 'x')}, ""},
        {{"127.9.12.9,127.9.12.10"}, "", "", {},
         "'127.9.12.9,127.9.12.10' is not an address" + std::string(notAnAddress)},
        {{"127.9.12.9;127.9.12.10"}, "", "", {}, "'127.9.12.9;127.9.12.10' is not an address"},
        {{"127.9.12.-1"}, "", "", {}, "'127.9.12.-1' is not an address"},
        {{"1e1.9.12.1"}, "", "", {}, "'1e1.9.12.1' is not an address"},
        {{"0x7f000001."}, "", "", {}, "'0x7f000001.' is not an address"},
        {{"%s%n\xFF"}, "", "", {}, "'%s%n\\xFF' is not an address"},
        // A spreadsheet's row: an address in the label would never be checked.
        {{"--from", "FILE"}, "127.9.12.1\n127.9.12.9,127.9.12.10 # Empfang\r\n", "", {},
         "FILE line 2: the second column, '127.9.12.10 # Empfang', begins with an address"},
        {{"--from", "FILE"}, "127.9.12.2 127.9.12.3 # zwei\n", "", {},
         "FILE line 1: '127.9.12.2 127.9.12.3' is not an address"},
        {{"--from", "FILE"}, std::string(128, 'x') + " # c\n", "", {}, "FILE line 1: longer than 127 characters"},
        {{"--from", "FILE"}, utf16("127.9.12.1\r\n", false, false), "", {},
         "FILE line 1: holds a NUL octet: is it UTF-16 without a byte-order mark?"},
        {{"--from", "-"}, "", utf16("127.9.12.1\n", true, false), {},
         "standard input line 1: holds a NUL octet: is it UTF-16 without a byte-order mark?"},
        {{"--from", "FILE"}, nulInUtf16, "", {}, "FILE line 2: holds a NUL character"},
        // A NUL is no comment's business either: the file is not what it seems.
        {{"--from", "FILE"}, std::string("127.9.12.1 # Emp\0fang\n", 22), "", {},
         "FILE line 1: holds a NUL octet: is it UTF-16 without a byte-order mark?"},
        {{"--from", "FILE"}, utf16le("127.9.12.1\n# Emp") + std::string(2, '\0') + utf16le("fang\n").substr(2), "",
         {}, "FILE line 2: holds a NUL character"},
        {{"--from", "FILE"}, lowSurrogateFirst, "", {},
         "FILE line 2: is not UTF-16, though the file's byte-order mark says so"},
        {{"--from", "FILE"}, highSurrogateAlone, "", {},
         "FILE line 2: is not UTF-16, though the file's byte-order mark says so"},
        {{"--from", "FILE"}, utf16le("127.9.12.1\n") + "1", "", {},
         "FILE line 2: is not UTF-16, though the file's byte-order mark says so"},
    };
    size_t requests = 0;
    for (const auto& c : cases) {
        writeFile(file, c.file);
        std::vector<std::string> arguments = {printer.address()};
        for (const std::string& a : c.arguments) arguments.push_back(replaced(a, file));
        CliRun run = cli(withQuickSweep(arguments), "", c.input);
        const std::string what = arguments.back() + " " + c.reason;
        if (c.addresses.empty()) {
            EXPECT_EQ(run.status, 2) << what;
            EXPECT_EQ(run.out, "") << what;
            const std::string reason = "qvxcheck-cli: " + replaced(c.reason, file);
            EXPECT_EQ(run.err.substr(0, reason.size()), reason) << run.err;
            EXPECT_EQ(printer.requests().size(), requests) << what;
        } else {
            std::vector<std::string> addresses = {printer.address()};
            addresses.insert(addresses.end(), c.addresses.begin(), c.addresses.end());
            EXPECT_EQ(run.status, 1) << what;
            EXPECT_EQ(addressesChecked(run.out), addresses) << what;
            EXPECT_EQ(run.err, "") << what;
            requests = printer.requests().size();
        }
    }
    std::remove(file.c_str());
}

// Addresses pasted from a document or a web page: the blanks it brings around
// them are dropped wherever an address is given, and any other character that
// no address holds is named before anything is resolved or sent.
TEST(Cli, PastedBlanksAreDroppedAndStrayCharactersNamed) {
    FakePrinter printer(testAddress(), passingPrinter());
    const std::string address = printer.address();
    const std::string file = temporaryPath("pasted");
    const struct {
        const char* name;
        const char* octets;
    } blanks[] = {
        {"no-break space", "\xC2\xA0"},          {"figure space", "\xE2\x80\x87"},
        {"narrow no-break space", "\xE2\x80\xAF"}, {"ideographic space", "\xE3\x80\x80"},
        {"byte-order mark", "\xEF\xBB\xBF"},
    };
    for (const auto& blank : blanks) {
        const std::string b = blank.octets;
        for (const std::string& pasted : {b + address, address + b, b + address + " " + b, " " + b + address}) {
            CliRun argument = cli(withQuickSweep({pasted}));
            EXPECT_EQ(argument.status, 0) << blank.name << ": " << argument.err;
            EXPECT_EQ(addressesChecked(argument.out), std::vector<std::string>{address}) << blank.name;
            writeFile(file, pasted + "  # Empfang\r\n");
            CliRun line = cli(withQuickSweep({"--from", file}));
            EXPECT_EQ(line.status, 0) << blank.name << ": " << line.err;
            EXPECT_EQ(addressesChecked(line.out), std::vector<std::string>{address}) << blank.name;
        }
    }
    const size_t requests = printer.requests().size();
    const struct {
        std::string text;
        std::string shown;  // as the error message writes the text
        const char* character;
    } strays[] = {
        {address + "\xC2\x85", address + "\\xC2\\x85", "U+0085"},  // NEXT LINE, a control character
        {"drucker\xEF\xBB\xBF" "3", "drucker\xEF\xBB\xBF" "3", "U+FEFF"},  // a mark inside is no blank
        {"10.0.0.1\xE2\x80\x89", "10.0.0.1\xE2\x80\x89", "U+2009"},      // thin space: not a blank here
        {"drucker\xE2\x80\x8B.example", "drucker\xE2\x80\x8B.example", "U+200B"},  // zero-width space
        {"b\xC3\xBCro\xC2\xB7" "drucker", "b\xC3\xBCro\xC2\xB7" "drucker", "U+00B7"},    // middle dot
        {"drucker\xEF\xB8\x8F", "drucker\xEF\xB8\x8F", "U+FE0F"},                 // variation selector
        {"drucker\xCD\xBE" "3", "drucker\xCD\xBE" "3", "U+037E"},      // Greek question mark
        {"B\xC3\x9CRO.example", "B\xC3\x9CRO.example", "U+00DC"},      // a capital beyond ASCII
    };
    for (const auto& stray : strays) {
        const std::string reason = "'" + stray.shown + "' is not an address: it holds " + stray.character +
                                   ", which no address or host name may hold\n";
        CliRun argument = cli(withQuickSweep({address, stray.text}));
        EXPECT_EQ(argument.status, 2) << stray.character;
        EXPECT_EQ(argument.out, "") << stray.character;
        EXPECT_EQ(argument.err.substr(0, argument.err.find('\n') + 1), "qvxcheck-cli: " + reason);
        writeFile(file, address + "\n" + stray.text + "  # Empfang\n");
        CliRun line = cli(withQuickSweep({"--from", file}));
        EXPECT_EQ(line.status, 2) << stray.character;
        EXPECT_EQ(line.err.substr(0, line.err.find('\n') + 1), "qvxcheck-cli: " + file + " line 2: " + reason);
    }
    EXPECT_EQ(printer.requests().size(), requests);
    std::remove(file.c_str());
}

// The wait for each answer in seconds, with a decimal point or a comma.
TEST(Cli, TimeoutTakesADecimalPointOrComma) {
    FakeAgent silent(testAddress(), [](const Bytes&, int) { return std::vector<AgentDatagram>(); });
    for (const char* seconds : {"0.25", "0,25"}) {
        CliRun run = cli({"--verbose", "--attempts=1", "--timeout", seconds, silent.address()});
        EXPECT_EQ(run.status, 1) << seconds;
        EXPECT_NE(run.err.find("attempt 1 of 1: no answer within 0.25 s\n"), std::string::npos) << run.err;
    }
}

// A full disk ends the run at once, said on stderr with the system's reason,
// with a status of its own; --help and --version are output like the results.
TEST(Cli, WriteErrorOnStdoutEndsTheRun) {
    const std::string errPath = temporaryPath("err");
    for (const char* arguments : {"--attempts 1 --timeout 0.1 127.9.9.0/24", "--help", "--version"}) {
        const std::string command = std::string(QVX_CLI_PATH) + " " + arguments + " >/dev/full 2>" + errPath;
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 3) << arguments;
        EXPECT_EQ(slurp(errPath), "qvxcheck-cli: the results cannot be written: No space left on device\n")
            << arguments;
    }
}

// A host name that does not resolve: no address asked, so the fourth column is
// empty. An octet that is no UTF-8 is named as a decoder shows it.
TEST(Cli, GarbageAndLongestAddressAreAnsweredNotCrashed) {
    const std::string longest(127, 'x');
    CliRun run = cli({"--format=tsv", longest});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, longest +
                           "\t-8\t\t\tDer DNS-Name des Druckers kann nicht aufgel\xC3\xB6st werden.\t"
                           "unresolved (no such name)\n");
    CliRun garbage = cli({"--format=tsv", longest, "x\xFF"});
    EXPECT_EQ(garbage.status, 2);
    EXPECT_EQ(garbage.out, "");
    EXPECT_EQ(garbage.err.substr(0, garbage.err.find('\n') + 1),
              "qvxcheck-cli: 'x\\xFF' is not an address: it holds U+FFFD, which no address or host name may hold\n");
}

// What a host name named is said back; the check of it is not what is tested
// here (nothing answers at 127.0.0.1 for this test).
TEST(Cli, HostNameIsFollowedByTheAddressAsked) {
    CliRun text = cli({"localhost", "--verbose", "--attempts=1", "--timeout=0.1"});
    EXPECT_EQ(text.out.rfind("localhost (127.0.0.1): D", 0), 0u) << text.out;
    EXPECT_EQ(text.err.rfind("localhost: the name resolves to 127.0.0.1\n", 0), 0u) << text.err;
    CliRun tsv = cli({"--format=tsv", "localhost", "drucker.invalid", "--verbose", "--attempts=1",
                      "--timeout=0.1"});
    const std::string ending = "\t127.0.0.1\tDer Drucker antwortet nicht. Entweder die IP-Adresse ist "
                               "nicht korrekt, der Drucker unterst\xC3\xBCtzt kein SNMP oder SNMP ist "
                               "abgeschaltet.\tquestion 1 enterprises: refused (ICMP port unreachable: "
                               "no SNMP agent listens at this address)\ndrucker.invalid\t-8\t\t\tDer "
                               "DNS-Name des Druckers kann nicht aufgel\xC3\xB6st werden.\tunresolved "
                               "(the resolver cannot be reached)\n";
    ASSERT_GT(tsv.out.size(), ending.size());
    EXPECT_EQ(tsv.out.substr(tsv.out.size() - ending.size()), ending);
    EXPECT_NE(tsv.err.find("drucker.invalid: the name does not resolve; nothing is asked\n"), std::string::npos);
}

// The trace tells every question and its reply, on stderr; the community it
// asks with stands nowhere in it, nor on stdout, which stays as without it.
TEST(Cli, VerboseTraceTellsEachQuestionButNeverTheCommunity) {
    FakePrinter printer(testAddress(), passingPrinter());
    CliRun plain = cli({printer.address()}, "QVXCHECK_COMMUNITY=geheim-4711");
    CliRun traced = cli({"--verbose", printer.address()}, "QVXCHECK_COMMUNITY=geheim-4711");
    EXPECT_EQ(traced.status, 0);
    EXPECT_EQ(traced.out, plain.out);
    for (int question = 1; question <= 6; ++question) {
        const std::string line = printer.address() + " question " + std::to_string(question) + ": ";
        EXPECT_NE(traced.err.find(line), std::string::npos) << question << "\n" << traced.err;
        EXPECT_NE(traced.err.find("request-id " + std::to_string(question) + ", error-status 0"),
                  std::string::npos)
            << question;
    }
    EXPECT_NE(traced.err.find("= OCTET STRING \"QX4100-00815\""), std::string::npos) << traced.err;
    EXPECT_EQ(traced.err.find("geheim"), std::string::npos) << traced.err;
    EXPECT_EQ(traced.err.find("public"), std::string::npos) << traced.err;
    for (const Request& request : printer.requests()) EXPECT_EQ(request.community, "geheim-4711");
}

// The option alone counts: the variable is not asked besides it, as a second
// community would be.
TEST(Cli, CommunityOptionLeavesTheVariableAside) {
    FakePrinter printer(testAddress(), passingPrinter());
    CliRun alone = cli({"--community", "eins", printer.address()}, "QVXCHECK_COMMUNITY=");
    CliRun both = cli({"--community", "eins", printer.address()}, "QVXCHECK_COMMUNITY=zwei");
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.out, alone.out);
    EXPECT_EQ(both.out.find("community"), std::string::npos) << both.out;
    for (const Request& request : printer.requests()) EXPECT_EQ(request.community, "eins");
}

// What the user typed comes back byte for byte, in the verdict and in TSV;
// only the printer's texts are read in code page 1252.
TEST(Cli, TypedHostNameIsEchoedAsTyped) {
    const std::string typed = "dr\xC3\xBC" "cker-3.b\xC3\xBC" "ro.invalid";  // "drücker-3.büro.invalid"
    CliRun text = cli({typed});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out.rfind(typed + ": Der Drucker kann leider nicht verwendet werden!\n", 0), 0u)
        << text.out;
    CliRun tsv = cli({"--format=tsv", typed});
    EXPECT_EQ(tsv.out, typed + "\t-8\t\t\tDer DNS-Name des Druckers kann nicht aufgel\xC3\xB6st werden."
                               "\tunresolved (no such name)\n");
}

// The limits of each option are taken, and what they set reaches the check
// (a host name that does not resolve asks nothing, so no wait is spent).
TEST(Cli, OptionLimitsAreAccepted) {
    const std::vector<std::vector<std::string>> cases = {
        {"--timeout", "60"}, {"--timeout=0.1"}, {"--attempts", "10"}, {"--attempts=1"},
        {"--jobs", "1"},     {"--jobs=1024"},
    };
    for (const auto& options : cases) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.begin(), "--format=tsv");
        arguments.push_back("drucker.invalid");
        CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 1) << options[0] << " " << run.err;
        EXPECT_EQ(run.out, "drucker.invalid\t-8\t\t\tDer DNS-Name des Druckers kann nicht aufgel\xC3\xB6st werden."
                           "\tunresolved (the resolver cannot be reached)\n")
            << options[0];
        EXPECT_EQ(run.err, "") << options[0];
    }
}

// --timeout and --attempts reach the client: the trace tells each attempt and
// its wait, and a silent printer costs what they say, not the defaults' 15 s.
TEST(Cli, TimeoutAndAttemptsSetEachWait) {
    const struct {
        std::vector<std::string> options;
        std::string trace;
    } cases[] = {
        {{"--attempts", "2", "--timeout", "0.2"},
         "127.9.12.1 question 1: GetNext 1.3.6.1.4.1 (request-id 1)\n"
         "  attempt 1 of 2: asking\n  attempt 1 of 2: no answer within 0.2 s\n"
         "  probe sent: SNMPv2c GetNext 1.3.6.1.4.1 (request-id 65537)\n"
         "  probe sent: SNMPv3 discovery (msgID 65537)\n"
         "  attempt 2 of 2: asking\n  attempt 2 of 2: no answer within 0.2 s\n"
         "  no reply accepted in 2 attempts\n  result no-reply: no reply\n"},
        {{"--timeout=0.3", "--attempts=1"},
         "127.9.12.1 question 1: GetNext 1.3.6.1.4.1 (request-id 1)\n"
         "  attempt 1 of 1: asking\n  attempt 1 of 1: no answer within 0.3 s\n"
         "  no reply accepted in 1 attempt\n  result no-reply: no reply\n"},
    };
    // An agent that reads and never answers: a closed port would refuse at once.
    FakeAgent silent("127.9.12.1", [](const Bytes&, int) { return std::vector<AgentDatagram>{}; });
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--verbose", "--format=tsv", "127.9.12.1"});
        const auto started = std::chrono::steady_clock::now();
        CliRun run = cli(arguments);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(run.status, 1) << c.options[0];
        EXPECT_EQ(run.err, c.trace);
        EXPECT_LT(seconds, 3.0) << "a silent printer took the default waits";
    }
}

// With --verbose one check runs at a time, whatever --jobs says, so each
// address's trace stands whole, in the order given, its questions numbered
// from 1 again.
TEST(Cli, VerboseTraceOfEachAddressStandsWholeInOrder) {
    FakePrinter printer(testAddress(), passingPrinter());
    std::vector<std::string> arguments = {"--verbose", "--jobs", "64", "--attempts", "1", "--timeout", "0.1",
                                          "--format=tsv", printer.address(), "127.9.13.1-12"};
    CliRun run = cli(arguments);
    EXPECT_EQ(run.status, 1);
    std::string expected;
    for (int address = 1; address <= 12; ++address) {
        const std::string silent = "127.9.13." + std::to_string(address);  // nothing listens there
        expected += silent + " question 1: GetNext 1.3.6.1.4.1 (request-id 1)\n"
                             "  attempt 1 of 1: asking\n"
                             "  attempt 1 of 1: refused: ICMP port unreachable, no SNMP agent listens there\n"
                             "  no reply accepted in 1 attempt\n  result no-reply: no reply\n";
    }
    // The printer's trace comes first: its six questions, numbered 1 to 6, each
    // followed by its own indented lines.
    const size_t printerEnd = run.err.find("127.9.13.1 question");
    ASSERT_NE(printerEnd, std::string::npos) << run.err;
    EXPECT_EQ(run.err.substr(printerEnd), expected);
    std::vector<std::string> questions;
    for (size_t start = 0; start < printerEnd; start = run.err.find('\n', start) + 1) {
        if (run.err[start] != ' ') questions.push_back(run.err.substr(start, run.err.find(':', start) - start));
    }
    std::vector<std::string> numbered;
    for (int question = 1; question <= 6; ++question)
        numbered.push_back(printer.address() + " question " + std::to_string(question));
    EXPECT_EQ(questions, numbered) << run.err;
}

// What one check on a thread leaves behind never shows in the next one's
// line: with one job every check runs on the same thread.
TEST(Cli, FailedAddressAfterAPassHasNoLineOnTheSameThread) {
    FakePrinter good(testAddress(1), passingPrinter());
    Objects objects = passingPrinter();
    objects[serialNumberArcs] = octets("");
    FakePrinter noSerial(testAddress(2), objects);
    CliRun run = cli({"--format=tsv", "--jobs", "1", "--attempts", "1", "--timeout", "0.1", good.address(),
                      "drucker.invalid", good.address(), noSerial.address(), good.address(), "127.9.14.1"});
    EXPECT_EQ(run.status, 1);
    const std::string goodLine = good.address() + "\t0\t1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87\t" +
                                 good.address() + "\t\t\n";
    EXPECT_EQ(run.out, goodLine +
                           "drucker.invalid\t-8\t\t\tDer DNS-Name des Druckers kann nicht aufgel\xC3\xB6st werden."
                           "\tunresolved (the resolver cannot be reached)\n" +
                           goodLine + noSerial.address() + "\t-5\t\t" + noSerial.address() +
                           "\tDie Seriennummer des Druckers kann nicht ermittelt werden."
                           "\tquestion 5 prtGeneralSerialNumber.1: empty\n" + goodLine +
                           "127.9.14.1\t-1\t\t127.9.14.1\tDer Drucker antwortet nicht. Entweder die IP-Adresse "
                           "ist nicht korrekt, der Drucker unterst\xC3\xBCtzt kein SNMP oder SNMP ist "
                           "abgeschaltet.\tquestion 1 enterprises: refused (ICMP port unreachable: no SNMP agent "
                           "listens at this address)\n");
}

// The summary comes with two addresses already (the same one twice counts twice).
TEST(Cli, SummaryFromTwoAddressesOn) {
    const std::string summary = "\n2 checked: 0 suitable, 2 not suitable\n  2 host name not resolved (-8)\n"
                                "    unresolved: 2\nWhat to do:\n  2 name not resolved: drucker.invalid, "
                                "drucker.invalid\n    " + utf8(TEXT_ADVICE_UNRESOLVED) + "\n";
    const struct {
        std::vector<std::string> arguments;
        std::string summary;
    } cases[] = {
        {{"drucker.invalid"}, ""},
        {{"drucker.invalid", "drucker.invalid"}, summary},
        {{"--from", "-"}, summary},
    };
    const std::string block = "drucker.invalid: Der Drucker kann leider nicht verwendet werden!\n"
                              "  Der DNS-Name des Druckers kann nicht aufgel\xC3\xB6st werden.\n"
                              "  unresolved (the resolver cannot be reached)\n"
                              "  " + utf8(TEXT_ADVICE_UNRESOLVED) + "\n"
                              "  result -8: the host name does not resolve; nothing was asked\n";
    for (const auto& c : cases) {
        CliRun run = cli(c.arguments, "", "drucker.invalid\ndrucker.invalid\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, block + (c.summary.empty() ? "" : block) + c.summary) << c.arguments.size();
    }
}

}  // namespace

namespace {

// Each line of the output that holds `part`, or "" when none does.
std::string lineWith(const std::string& out, const std::string& part) {
    const size_t at = out.find(part);
    if (at == std::string::npos) return "";
    const size_t start = out.rfind('\n', at);
    const size_t end = out.find('\n', at);
    return out.substr(start == std::string::npos ? 0 : start + 1,
                      (end == std::string::npos ? out.size() : end) - (start == std::string::npos ? 0 : start + 1));
}

// A list from a German Excel, saved as CSV: code page 1252, ';', a header, a
// label in quotes that holds the separator, one with doubled quotes, a column
// more. Each format echoes the label and the title; TSV keeps its six columns.
TEST(Cli, GermanExcelListIsReadAndEchoedInEveryFormat) {
    FakePrinter printer(testAddress(), passingPrinter());
    const std::string file = temporaryPath("excel");
    writeFile(file, "Adresse;Standort;Bemerkung\r\n" + printer.address() + ";\"Empfang; 2. OG\";neu\r\n"
                    "127.9.15.1;B\xFCro M\xFCller;\r\n\"127.9.15.2\";\"Lager \"\"Nord\"\"\";\r\n");
    const std::string title = "Praxis Dr. Weber, 2. OG";
    const std::string p = printer.address();
    const std::string buero = "B\xC3\xBCro M\xC3\xBCller";
    const struct {
        const char* format;
        std::vector<std::string> lines;  // the start of a line each, in order
    } cases[] = {
        {"text",
         {p + " \"Empfang; 2. OG\": Der Drucker kann f\xC3\xBCr Quorvex verwendet werden!",
          "127.9.15.1 \"" + buero + "\": Der Drucker kann leider", "127.9.15.2 \"Lager \"Nord\"\": Der Drucker kann",
          title, "3 checked: 1 suitable, 2 not suitable"}},
        {"tsv", {p + "\t0\t1347:", "127.9.15.1\t-1\t\t127.9.15.1\t", "127.9.15.2\t-1\t\t127.9.15.2\t"}},
        {"csv",
         {"\xEF\xBB\xBF" "address;label;asked;code;result;",
          p + ";\"Empfang; 2. OG\";" + p + ";0;suitable;1347;", "127.9.15.1;" + buero + ";127.9.15.1;-1;no-answer;",
          "127.9.15.2;\"Lager \"\"Nord\"\"\";127.9.15.2;-1;"}},
        {"json",
         {"{\"address\":\"" + p + "\",\"label\":\"Empfang; 2. OG\",\"asked\":",
          "{\"address\":\"127.9.15.1\",\"label\":\"" + buero + "\",",
          "{\"address\":\"127.9.15.2\",\"label\":\"Lager \\\"Nord\\\"\","}},
        {"html",
         {"<p class=\"title\">" + title + "</p>", "<tr class=\"ok\"><td class=\"address\">" + p +
          "</td><td class=\"label\">Empfang; 2. OG</td>",
          "<tr class=\"fail\"><td class=\"address\">127.9.15.1</td><td class=\"label\">" + buero + "</td>",
          "<tr class=\"fail\"><td class=\"address\">127.9.15.2</td><td class=\"label\">Lager &quot;Nord&quot;</td>"}},
    };
    for (const auto& c : cases) {
        CliRun run = cli({"--format", c.format, "--separator", ";", "--attempts", "1", "--timeout", "0.1", "--title",
                          title, "--from", file});
        EXPECT_EQ(run.status, 1) << c.format;
        EXPECT_EQ(run.err, "qvxcheck-cli: " + file + " line 1: 'Adresse' is taken for the columns' names, not for "
                           "an address\n") << c.format;
        size_t at = 0;
        for (const std::string& line : c.lines) {
            const size_t found = run.out.find("\n" + line, at == 0 ? 0 : at - 1);
            const bool first = at == 0 && run.out.compare(0, line.size(), line) == 0;
            EXPECT_TRUE(first || found != std::string::npos) << c.format << ": " << line << "\n" << run.out;
            at = first ? line.size() : found == std::string::npos ? at : found + line.size();
        }
        if (std::string(c.format) == "tsv") {
            EXPECT_EQ(addressesChecked(run.out), (std::vector<std::string>{p, "127.9.15.1", "127.9.15.2"}));
            for (const std::string& a : addressesChecked(run.out)) {
                const std::string row = lineWith(run.out, a + "\t");
                EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 5) << row;
            }
        }
        if (std::string(c.format) == "csv") {
            EXPECT_NE(run.out.find(";Praxis Dr. Weber, 2. OG\r\n"), std::string::npos) << run.out;
        }
        if (std::string(c.format) == "json") {
            EXPECT_NE(run.out.find(",\"title\":\"Praxis Dr. Weber, 2. OG\"}\n"), std::string::npos) << run.out;
        }
    }
    std::remove(file.c_str());
}

// The identification line is what the dialog puts on the clipboard: a backslash
// is one backslash in the text, CSV, JSON (once decoded) and the page; only
// TSV doubles it, so that its escapes can be undone.
TEST(Cli, IdentificationLineIsTheClipboardsTextInEveryFormat) {
    Objects objects = passingPrinter();
    objects[printerNameArcs] = octets("Lager\\Halle 2 B\xFCro");
    FakePrinter printer(testAddress(), objects);
    // The clipboard's code page 1252 octets, in UTF-8.
    const std::string line = "1347:Lager\\Halle 2 B\xC3\xBCro:QX4100-00815:00C3BAFCBE87";
    const std::string p = printer.address();
    const struct {
        const char* format;
        std::string shown;
    } cases[] = {
        {"text", "\n  " + line + "\n"},
        {"csv", ",0,suitable,1347,Kyocera,Lager\\Halle 2 B\xC3\xBCro,QX4100-00815,00C3BAFCBE87," + line + ",,,"},
        {"json", ",\"line\":\"1347:Lager\\\\Halle 2 B\xC3\xBCro:QX4100-00815:00C3BAFCBE87\","},
        {"html", "<td class=\"line\">" + line + "</td>"},
        {"tsv", p + "\t0\t1347:Lager\\\\Halle 2 B\xC3\xBCro:QX4100-00815:00C3BAFCBE87\t" + p + "\t\t\n"},
    };
    for (const auto& c : cases) {
        CliRun run = cli({"--format", c.format, p});
        EXPECT_EQ(run.status, 0) << c.format;
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.format << "\n" << run.out;
    }
}

}  // namespace
