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
    const std::string goodLine =
        good.address() + "\t0\t1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87\n";
    EXPECT_EQ(all.out, goodLine + goodLine);
    EXPECT_EQ(all.err, "");

    CliRun mixed = cli({good.address(), "--format=tsv", noSerial.address()});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out, goodLine + noSerial.address() + "\t-5\t\n");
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
                           "\t0\t1347:A\\x09B\\x1B[2J\\x0AC\xC3\xA4:QX4100-00815:00C3BAFCBE87\n");
}

TEST(Cli, UsageErrorsExitWithTwoAndOneReason) {
    const struct {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {{}, "no address given"},
        {{"--format=csv", "127.0.0.1"}, "unknown option --format=csv"},
        {{""}, "empty address"},
        {{std::string(128, 'a')}, "address longer than 127 characters"},
        {{"--community", std::string(33, 'c'), "127.0.0.1"}, "community longer than 32 octets"},
    };
    for (const auto& c : cases) {
        CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.reason;
        EXPECT_EQ(run.out, "") << c.reason;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("qvxcheck-cli: ") + c.reason);
    }
    CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.compare(0, 20, "usage: qvxcheck-cli "), 0);
}

TEST(Cli, GarbageAndLongestAddressAreAnsweredNotCrashed) {
    const std::string longest(127, 'x');
    CliRun run = cli({"--format=tsv", longest, "1.2.3.4.5", "%s%n\xFF"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, longest + "\t-8\t\n1.2.3.4.5\t-8\t\n%s%n\xC3\xBF\t-8\t\n");
}

}  // namespace
