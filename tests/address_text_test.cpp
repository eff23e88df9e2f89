// Which printer an address text names: the rule the dialog and the console
// program share, and that a text it refuses reaches no agent at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "check/address_text.h"
#include "check/printer_check.h"
#include "support/fake_printer.h"

namespace {

const AddressTextKind DOTTED = ADDRESS_TEXT_DOTTED, HOST_NAME = ADDRESS_TEXT_HOST_NAME,
                      REFUSED = ADDRESS_TEXT_REFUSED;

struct AddressCase {
    const char* text;
    AddressTextKind kind;
    uint32_t address;  // the address read, when dotted
};

const AddressCase addressCases[] = {
    {"192.168.1.10", DOTTED, 0xC0A8010A},
    {"192.168.1.010", DOTTED, 0xC0A8010A},    // decimal, not octal 8
    {"010.000.000.001", DOTTED, 0x0A000001},  // as the dialog's field shows it
    {"127.0.0.0001", DOTTED, 0x7F000001},
    {"0.0.0.0", DOTTED, 0x00000000},
    {"255.255.255.255", DOTTED, 0xFFFFFFFF},  // inet_addr's failure value, an address here
    {"192.168.1", REFUSED, 0},                // inet_addr: 192.168.0.1
    {"127.1", REFUSED, 0},
    {"2130706434", REFUSED, 0},               // one big number
    {"0x7f000002", REFUSED, 0},
    {"0X7F.0.0.2", REFUSED, 0},
    {"0x7f.1", REFUSED, 0},
    {"0x.0x.0x.0x", REFUSED, 0},
    {"127.0.0.256", REFUSED, 0},
    {"1.2.3.4.5", REFUSED, 0},
    {"10.0.0.5.", REFUSED, 0},
    {".10.0.0.5", REFUSED, 0},
    {"10..0.5", REFUSED, 0},
    {"10.0.0.5 10.0.0.6", REFUSED, 0},        // inet_addr: 10.0.0.5 alone
    {" 10.0.0.5", REFUSED, 0},
    {"10.0.0.5\t", REFUSED, 0},
    {"drucker\n", REFUSED, 0},
    {"10.0.0.5:161", REFUSED, 0},
    {"::1", REFUSED, 0},
    {"fe80::1", REFUSED, 0},
    {"::ffff:127.0.0.1", REFUSED, 0},
    {"", REFUSED, 0},
    {"0x7f000001.", REFUSED, 0},              // a number form with the last dot is still one
    {"10.20.30.9,10.20.30.10", REFUSED, 0},   // two addresses in one text
    {"10.20.30.9;10.20.30.10", REFUSED, 0},
    {"10.20.30.-1", REFUSED, 0},              // a label that begins with a hyphen
    {"drucker-.example", REFUSED, 0},         // ... or ends with one
    {"1e1.2.3.4", REFUSED, 0},                // the last label all digits
    {"drucker.4711", REFUSED, 0},
    {"drucker.4711.", REFUSED, 0},
    {"drucker..example", REFUSED, 0},
    {"drucker.example..", REFUSED, 0},
    {".", REFUSED, 0},
    {"drucker_3", REFUSED, 0},
    {"%s%n\xFF", REFUSED, 0},
    {"10.20.30.0/24", REFUSED, 0},            // a block means something to the console program only
    {"localhost", HOST_NAME, 0},
    {"drucker-3", HOST_NAME, 0},
    {"drucker-3.b\xC3\xBCro.example", HOST_NAME, 0},
    {"drucker.example.", HOST_NAME, 0},       // written in full, with the root's dot
    {"3com.4711.example", HOST_NAME, 0},      // digits are letters of a label like any other
    {"x\xFF", HOST_NAME, 0},                  // an octet from 0x80 on is a letter (UTF-8 or ANSI)
    {"b\xC3\xBCro\xC2\xB7" "drucker", REFUSED, 0},  // U+00B7, a middle dot, is no letter
    {"drucker\xC2\xA0", REFUSED, 0},           // a no-break space is a blank, never part of a name
    {"drucker\xE2\x80\x8B", REFUSED, 0},       // nor a zero-width space
    {"\xEF\xBB\xBF" "drucker", REFUSED, 0},      // nor a byte-order mark
    {"\xCE\xB5\xCE\xBA\xCF\x84\xCF\x8D\xCF\x80\xCF\x89\xCF\x83\xCE\xB7", HOST_NAME, 0},  // Greek letters
    {"0x7f.drucker", HOST_NAME, 0},
    {"1.2.3.4a", HOST_NAME, 0},
};

TEST(AddressText, EachTextIsReadAsOneAddressOrAHostNameOrRefused) {
    for (const AddressCase& c : addressCases) {
        uint32_t address = 0x12345678;
        EXPECT_EQ(readAddressText(c.text, address), c.kind) << '"' << c.text << '"';
        if (c.kind == DOTTED) {
            EXPECT_EQ(address, c.address) << '"' << c.text << '"';
        }
    }
}

std::string format(const char* pattern, unsigned a, unsigned b, unsigned c, unsigned d) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

// The printer's own address written the ways the platform reads it too: the
// check refuses them without a datagram, and takes leading zeros as decimal.
TEST(AddressText, RefusedTextsReachNoAgentAndLeadingZerosReachTheTypedOne) {
    FakePrinter printer(testAddress(), passingPrinter());
    unsigned a, b, c, d;
    ASSERT_EQ(std::sscanf(printer.address().c_str(), "%u.%u.%u.%u", &a, &b, &c, &d), 4);
    const uint32_t value = (a << 24) | (b << 16) | (c << 8) | d;
    const std::string refused[] = {
        format("%u.%u.%u", a, b, (c << 8) | d, 0),
        format("%u.%u", a, (b << 16) | (c << 8) | d, 0, 0),
        format("%u", value, 0, 0, 0),
        format("0x%08x", value, 0, 0, 0),
        format("0x%x.0x%x.0x%x.0x%x", a, b, c, d),
        format("%u.%u.%u.%u.", a, b, c, d),
        format("%u.%u.%u.%u ", a, b, c, d) + printer.address(),
        format("%u.%u.%u.%u:161", a, b, c, d),
        format("0x%08x.", value, 0, 0, 0),
        format("%u.%u.%u.%u,", a, b, c, d) + printer.address(),
        format("%u.%u.%u.%u;", a, b, c, d) + printer.address(),
    };
    for (const std::string& text : refused)
        EXPECT_EQ(runPrinterCheck(text.c_str()), CHECK_HOST_NOT_RESOLVED) << '"' << text << '"';

    const std::string zeros = format("%u.%03u.%03u.%03u", a, b, c, d);
    EXPECT_EQ(runPrinterCheck(zeros.c_str()), CHECK_OK) << zeros;
    // The six questions of that one check, and nothing before them.
    EXPECT_EQ(printer.requests().size(), 6u);
}

}  // namespace
