// Which printer an address text names: the rule the dialog and the console
// program share, and that a text it refuses reaches no agent at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "check/address_text.h"
#include "check/printer_check.h"
#include "check/utf8.h"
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
    {"x\xFF", REFUSED, 0},                    // an octet that is no UTF-8 names no host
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

// Text in UTF-8 from code points.
std::string text(std::initializer_list<uint32_t> characters) {
    std::string written;
    for (const uint32_t c : characters) {
        char octets[4];
        written.append(octets, static_cast<size_t>(encodeUtf8(c, octets)));
    }
    return written;
}

// A text cut to fit a room keeps whole characters: a label, an interface's name.
TEST(Utf8, ATextCutToFitEndsBeforeACharacterNeverInsideOne) {
    const std::string mixed = "a" + text({0xFC, 0x6771, 0x1F600});  // 1 + 2 + 3 + 4 octets
    const std::pair<size_t, size_t> fits[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 3},
                                              {6, 6}, {9, 6}, {10, 10}, {11, 10}, {200, 10}};
    for (const auto& fit : fits)
        EXPECT_EQ(utf8FittingLength(mixed.c_str(), fit.first), fit.second) << "room " << fit.first;
}

// One code point of each general category, and those RFC 5892 names apart,
// in a label between letters: what IDNA2008 lets a label hold is a letter of
// a host name, anything else is named.
TEST(AddressText, ALabelHoldsWhatIdna2008PermitsAndNothingElseFromU0080On) {
    const struct {
        uint32_t c;
        const char* what;
        bool permitted;
    } characters[] = {
        {0x00FC, "Ll u with diaeresis", true},
        {0x00DF, "Ll sharp s, PVALID by exception", true},
        {0x03C2, "Ll final sigma, PVALID by exception", true},
        {0x00DC, "Lu capital U with diaeresis: not stable under case folding", false},
        {0x0391, "Lu capital alpha", false},
        {0x01C5, "Lt capital D with small z with caron", false},
        {0x3005, "Lm ideographic iteration mark", true},
        {0x02B0, "Lm modifier letter small h: NFKC makes it h", false},
        {0x0640, "Lm tatweel, DISALLOWED by exception", false},
        {0x05D0, "Lo alef", true},
        {0x0E01, "Lo Thai ko kai", true},
        {0x4E00, "Lo a CJK ideograph", true},
        {0x20BB7, "Lo a CJK ideograph beyond the BMP", true},
        {0xAC00, "Lo a Hangul syllable", true},
        {0x1100, "Lo an old Hangul jamo", false},
        {0x0301, "Mn combining acute accent", true},
        {0x034F, "Mn combining grapheme joiner: default ignorable", false},
        {0xFE0F, "Mn variation selector 16: default ignorable", false},
        {0x20D0, "Mn in the block Combining Diacritical Marks for Symbols", false},
        {0x0903, "Mc Devanagari visarga", true},
        {0x1D165, "Mc in the block Musical Symbols", false},
        {0x20DD, "Me combining enclosing circle", false},
        {0x0966, "Nd Devanagari digit zero", true},
        {0xFF10, "Nd fullwidth digit zero: NFKC makes it 0", false},
        {0x3007, "Nl ideographic number zero, PVALID by exception", true},
        {0x2160, "Nl Roman numeral one", false},
        {0x00B2, "No superscript two", false},
        {0x203F, "Pc undertie", false},
        {0x2010, "Pd hyphen", false},
        {0xFF08, "Ps fullwidth left parenthesis", false},
        {0x00AB, "Pi left guillemet", false},
        {0x037E, "Po Greek question mark, which looks like ;", false},
        {0x3002, "Po ideographic full stop", false},
        {0x00D7, "Sm multiplication sign", false},
        {0x20AC, "Sc euro sign", false},
        {0x02C2, "Sk modifier letter left arrowhead", false},
        {0x2122, "So trade mark sign", false},
        {0xFFFD, "So replacement character", false},
        {0x00A0, "Zs no-break space, inside the address", false},
        {0x2009, "Zs thin space", false},
        {0x2028, "Zl line separator", false},
        {0x2029, "Zp paragraph separator", false},
        {0x0085, "Cc next line", false},
        {0x00AD, "Cf soft hyphen", false},
        {0x061C, "Cf Arabic letter mark", false},
        {0x0600, "Cf Arabic number sign", false},
        {0x200B, "Cf zero-width space", false},
        {0x200E, "Cf left-to-right mark", false},
        {0xFEFF, "Cf byte-order mark, inside the address", false},
        {0xE0001, "Cf language tag", false},
        {0xE000, "Co private use", false},
        {0xF0000, "Co supplementary private use", false},
        {0x0378, "Cn unassigned", false},
        {0xE0080, "Cn unassigned beyond the BMP", false},
        {0xFDD0, "Cn noncharacter", false},
        {0xFFFF, "Cn noncharacter", false},
        {0x10FFFF, "Cn the last noncharacter", false},
    };
    for (const auto& character : characters) {
        const std::string name = text({'d', 'r', 'u', 'c', 'k', character.c, 'e', 'r'}) + ".example";
        uint32_t address;
        EXPECT_EQ(findStrayCharacter(name.c_str()), character.permitted ? 0 : character.c) << character.what;
        EXPECT_EQ(readAddressText(name.c_str(), address), character.permitted ? HOST_NAME : REFUSED)
            << character.what;
    }
}

// The characters IDNA2008 lets a label hold only where their rule (RFC 5892
// appendix A) holds: each where it holds, and where it does not.
TEST(AddressText, ContextualCharactersStandOnlyWhereTheirRuleHolds) {
    const uint32_t ZWNJ = 0x200C, ZWJ = 0x200D, KA = 0x0915, VIRAMA = 0x094D, SSA = 0x0937, NUKTA = 0x093C;
    const uint32_t BEH = 0x0628, ALEF = 0x0627, FATHA = 0x064E, MEEM = 0x0645, FARSI_YEH = 0x06CC;
    const uint32_t MIDDLE_DOT = 0x00B7, KERAIA = 0x0375, ALPHA = 0x03B1, GERESH = 0x05F3, GERSHAYIM = 0x05F4;
    const uint32_t HEBREW_ALEF = 0x05D0, KATAKANA_DOT = 0x30FB, KATAKANA_A = 0x30A2, HIRAGANA_A = 0x3042;
    const uint32_t IDEOGRAPH = 0x4E00;
    const uint32_t ARABIC_ONE = 0x0661, ARABIC_TWO = 0x0662, EXTENDED_ONE = 0x06F1, EXTENDED_TWO = 0x06F2;
    const struct {
        std::string label;
        const char* what;
        uint32_t refused;  // 0: the label is a host name
    } cases[] = {
        {text({KA, VIRAMA, ZWNJ, SSA}), "ZWNJ after a virama", 0},
        {text({KA, ZWNJ, SSA}), "ZWNJ after a letter that is no virama", ZWNJ},
        {text({KA, NUKTA, ZWNJ, SSA}), "ZWNJ after a nukta, a mark that is no virama", ZWNJ},
        {text({ZWNJ, KA}), "ZWNJ first in the label", ZWNJ},
        {text({MEEM, FARSI_YEH, ZWNJ, BEH}), "ZWNJ between dual-joining letters", 0},
        {text({BEH, FATHA, ZWNJ, FATHA, BEH}), "ZWNJ between joining letters, marks around it", 0},
        {text({BEH, ZWNJ, ALEF}), "ZWNJ before a right-joining letter", 0},
        {text({ALEF, ZWNJ, BEH}), "ZWNJ after a right-joining letter", ZWNJ},
        {text({BEH, ZWNJ}), "ZWNJ last in the label", ZWNJ},
        {text({BEH, ZWNJ, 'a'}), "ZWNJ before a letter that does not join", ZWNJ},
        {text({BEH, ZWNJ, '.', BEH}), "ZWNJ with the joining letter in the next label", ZWNJ},
        {text({KA, VIRAMA, ZWJ, SSA}), "ZWJ after a virama", 0},
        {text({BEH, ZWJ, BEH}), "ZWJ between joining letters", ZWJ},
        {text({'x', '.', VIRAMA, ZWJ}), "ZWJ after a virama that begins its label", 0},
        {text({'x', VIRAMA, '.', ZWJ, 'x'}), "ZWJ after a virama in the label before", ZWJ},
        {text({'c', 'o', 'l', MIDDLE_DOT, 'l', 'e', 'g', 'i'}), "middle dot between two l", 0},
        {text({'c', 'o', 'L', MIDDLE_DOT, 'L', 'e', 'g', 'i'}), "middle dot between two capital L", MIDDLE_DOT},
        {text({'a', MIDDLE_DOT, 'l'}), "middle dot after a letter that is no l", MIDDLE_DOT},
        {text({'l', MIDDLE_DOT}), "middle dot last in the label", MIDDLE_DOT},
        {text({'l', MIDDLE_DOT, '.', 'l'}), "middle dot with its second l in the next label", MIDDLE_DOT},
        {text({KERAIA, ALPHA}), "keraia before a Greek letter", 0},
        {text({ALPHA, KERAIA}), "keraia last in the label", KERAIA},
        {text({KERAIA, 'a'}), "keraia before a Latin letter", KERAIA},
        {text({HEBREW_ALEF, GERESH}), "geresh after a Hebrew letter", 0},
        {text({HEBREW_ALEF, GERSHAYIM, HEBREW_ALEF}), "gershayim after a Hebrew letter", 0},
        {text({'a', GERESH}), "geresh after a Latin letter", GERESH},
        {text({GERSHAYIM, HEBREW_ALEF}), "gershayim first in the label", GERSHAYIM},
        {text({KATAKANA_A, KATAKANA_DOT, KATAKANA_A}), "Katakana middle dot among Katakana", 0},
        {text({KATAKANA_DOT, HIRAGANA_A}), "Katakana middle dot in a label with Hiragana", 0},
        {text({IDEOGRAPH, KATAKANA_DOT}), "Katakana middle dot in a label with Han", 0},
        {text({'a', KATAKANA_DOT, 'b'}), "Katakana middle dot among Latin letters", KATAKANA_DOT},
        {text({KATAKANA_A, '.', KATAKANA_DOT, 'b'}), "Katakana middle dot, the Katakana in another label",
         KATAKANA_DOT},
        {text({ARABIC_ONE, ARABIC_TWO, 'x'}), "Arabic-Indic digits alone", 0},
        {text({EXTENDED_ONE, EXTENDED_TWO, 'x'}), "extended Arabic-Indic digits alone", 0},
        {text({ARABIC_ONE, EXTENDED_ONE, 'x'}), "Arabic-Indic digits mixed with extended ones", ARABIC_ONE},
        {text({EXTENDED_TWO, 'x', ARABIC_TWO}), "extended Arabic-Indic digits mixed with the others", EXTENDED_TWO},
        {text({ARABIC_ONE, '.', EXTENDED_ONE, 'x'}), "the two kinds of digits in labels of their own", 0},
    };
    for (const auto& c : cases) {
        const std::string name = c.label + ".example";
        uint32_t address;
        EXPECT_EQ(findStrayCharacter(name.c_str()), c.refused) << c.what;
        EXPECT_EQ(readAddressText(name.c_str(), address), c.refused == 0 ? HOST_NAME : REFUSED) << c.what;
    }
}

// Every code point from U+0080 on whose general category is no letter, digit
// or mark is refused (but the few that RFC 5892 makes PVALID by exception or
// lets stand where their rule holds), read from Unicode's data when this
// machine has it (Debian's unicode-data, as tests/install-deps installs it).
TEST(AddressText, NoCodePointOutsideLettersDigitsAndMarksIsALetter) {
    std::ifstream categories("/usr/share/unicode/extracted/DerivedGeneralCategory.txt");
    if (!categories) GTEST_SKIP() << "no /usr/share/unicode: install unicode-data";
    std::string line;
    int refused = 0;
    while (std::getline(categories, line)) {
        unsigned first, last;
        char category[3];
        const size_t fields = line.find(';');
        if (line.empty() || line[0] == '#' || fields == std::string::npos) continue;
        if (std::sscanf(line.c_str(), "%x..%x", &first, &last) != 2) last = first;
        if (std::sscanf(line.c_str() + fields, "; %2s", category) != 1) continue;
        const std::string kind = category;
        if (last < 0x80 || kind[0] == 'L' || kind == "Mn" || kind == "Mc" || kind == "Nd") continue;
        for (uint32_t c = first < 0x80 ? 0x80 : first; c <= last; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;  // no UTF-8 holds a surrogate
            const bool apart = c == 0x06FD || c == 0x06FE || c == 0x0F0B || c == 0x3007 || c == 0x00B7 ||
                               c == 0x0375 || c == 0x05F3 || c == 0x05F4 || c == 0x30FB || c == 0x200C ||
                               c == 0x200D;
            if (apart) continue;
            const std::string name = text({'x', c, 'x'});
            if (findStrayCharacter(name.c_str()) != c) {
                ADD_FAILURE() << std::hex << "U+" << c << " (" << kind << ") passes";
                return;
            }
            ++refused;
        }
    }
    // All but the surrogates of 1,114,112 code points, less the letters, digits and marks.
    EXPECT_GT(refused, 900000);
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
