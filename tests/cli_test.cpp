// qvxcheck-cli as a script sees it: output formats, exit statuses, usage errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/fake_printer.h"

namespace {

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

CliRun cli(const std::vector<std::string>& arguments, const std::string& environment = "") {
    const std::string errPath = testing::TempDir() + "qvx-cli-err-" + std::to_string(::getpid());
    std::string command = environment + " " + QVX_CLI_PATH;
    for (const std::string& a : arguments) command += " " + shellQuoted(a);
    command += " 2>" + errPath;
    CliRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = slurp(errPath);
    return run;
}

TEST(Cli, TsvLinePerAddressAndExitStatusOfTheWorst) {
    FakePrinter good(testAddress(1), passingPrinter());
    Objects objects = passingPrinter();
    objects[serialNumberArcs] = octets("");
    FakePrinter noSerial(testAddress(2), objects);

    CliRun all = cli({"--format=tsv", good.address(), good.address()});
    EXPECT_EQ(all.status, 0);
    // The fourth column is the address asked.
    const std::string goodLine = good.address() +
                                 "\t0\t1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87\t" +
                                 good.address() + "\n";
    EXPECT_EQ(all.out, goodLine + goodLine);
    EXPECT_EQ(all.err, "");

    CliRun mixed = cli({good.address(), "--format=tsv", noSerial.address()});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out, goodLine + noSerial.address() + "\t-5\t\t" + noSerial.address() + "\n");
}

TEST(Cli, TextFormatInUtf8) {
    FakePrinter good(testAddress(1), passingPrinter());
    CliRun run = cli({good.address(), "drucker.invalid"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, good.address() +
                           ": Der Drucker kann f\xC3\xBCr Quorvex verwendet werden!\n"
                           "  1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87\n"
                           "drucker.invalid: Der Drucker kann leider nicht verwendet werden!\n"
                           "  Der DNS-Name des Druckers kann nicht aufgel\xC3\xB6st werden.\n");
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
                           printer.address() + "\n");
}

// Texts the check refuses never start a check, not even of the addresses before them.
const char notAnAddress[] =
    ": give four numbers from 0 to 255 joined by dots, such as 192.168.1.10, or a host name";

TEST(Cli, UsageErrorsExitWithTwoAndOneReason) {
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {{}, "no address given"},
        {{"--format=csv", "127.0.0.1"}, "unknown option --format=csv"},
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
        CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.reason;
        EXPECT_EQ(run.out, "") << c.reason;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "qvxcheck-cli: " + c.reason);
    }
    CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.compare(0, 20, "usage: qvxcheck-cli "), 0);
}

// Host names that do not resolve: no address asked, so the fourth column is empty.
TEST(Cli, GarbageAndLongestAddressAreAnsweredNotCrashed) {
    const std::string longest(127, 'x');
    CliRun run = cli({"--format=tsv", longest, "%s%n\xFF"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, longest + "\t-8\t\t\n%s%n\\xFF\t-8\t\t\n");
}

// What a host name named is said back; the check of it is not what is tested
// here (nothing answers at 127.0.0.1 for this test).
TEST(Cli, HostNameIsFollowedByTheAddressAsked) {
    CliRun text = cli({"localhost", "--verbose"});
    EXPECT_EQ(text.out.rfind("localhost (127.0.0.1): D", 0), 0u) << text.out;
    EXPECT_EQ(text.err.rfind("localhost: the name resolves to 127.0.0.1\n", 0), 0u) << text.err;
    CliRun tsv = cli({"--format=tsv", "localhost", "drucker.invalid", "--verbose"});
    const std::string ending = "\t127.0.0.1\ndrucker.invalid\t-8\t\t\n";
    ASSERT_GT(tsv.out.size(), ending.size());
    EXPECT_EQ(tsv.out.substr(tsv.out.size() - ending.size()), ending);
    EXPECT_NE(tsv.err.find("drucker.invalid: the name does not resolve; nothing is asked\n"), std::string::npos);
}

}  // namespace
