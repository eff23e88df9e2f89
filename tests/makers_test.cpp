// The makers' names for the enterprise numbers the recorded printers answer
// with, and each number as the public registry lists it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check/makers.h"

namespace {

// The numbers question 1 gives for the recordings of /work/shared/data/printers.
TEST(Makers, TheRecordedPrintersMakersAreNamed) {
    const struct {
        int32_t number;
        const char* name;
    } recorded[] = {
        {11, "HP"},      {1347, "Kyocera"}, {2435, "Brother"}, {1602, "Canon"},          {674, "Dell"},
        {367, "Ricoh"},  {2385, "Sharp"},   {253, "Xerox"},    {18334, "Konica Minolta"}, {1248, "Epson"},
    };
    for (const auto& r : recorded) {
        const Maker* maker = findMaker(r.number);
        ASSERT_NE(maker, nullptr) << r.number;
        EXPECT_STREQ(maker->name, r.name);
    }
    // A switch's, a server's, net-snmp's and no number at all: no printer maker.
    for (int32_t number : {9, 2021, 8072, 311, 0, -1}) EXPECT_EQ(findMaker(number), nullptr) << number;
}

// Every number of the table as IANA's registry has it, in the copy Wireshark
// ships (tests/install-deps installs tshark).
TEST(Makers, EveryNumberIsTheRegistrysOwn) {
    std::FILE* registry = std::fopen("/usr/share/wireshark/enterprises.tsv", "r");
    if (registry == nullptr) GTEST_SKIP() << "no /usr/share/wireshark/enterprises.tsv";
    int found = 0;
    char line[512];
    while (std::fgets(line, sizeof line, registry) != nullptr) {
        if (line[0] < '0' || line[0] > '9') continue;
        char* rest = nullptr;
        const long number = std::strtol(line, &rest, 10);
        const Maker* maker = findMaker(static_cast<int32_t>(number));
        if (maker == nullptr) continue;
        ++found;
        rest += std::strspn(rest, "\t ");
        const std::string registrant(rest, std::strcspn(rest, "\t\r\n#"));
        EXPECT_EQ(registrant.substr(0, registrant.find_last_not_of(' ') + 1), maker->registrant) << number;
    }
    std::fclose(registry);
    int rows = 0;
    for (int32_t number = 0; number < 100000; ++number) rows += findMaker(number) != nullptr;
    EXPECT_EQ(found, rows);
}

}  // namespace
