// What reaches a file from the console texts: UTF-8; in the text format and
// TSV every octet that is not a printable character escaped as \xHH, in TSV a
// backslash doubled too; CSV, JSON and HTML carry the characters themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sweep/output_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::string written(void (*write)(std::FILE*, const char*, TextStyle), const std::string& text,
                    TextStyle style = TEXT_PLAIN) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return "(no temporary file)";
    write(file, text.c_str(), style);
    std::rewind(file);
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

std::string hex(const std::string& bytes) {
    std::string out;
    char digits[4];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", c);
        out += digits;
    }
    return out;
}

TEST(ConsoleText, EachOctetOfCodePage1252) {
    const struct {
        unsigned char octet;
        const char* bytes;
    } cases[] = {
        {0x01, "\\x01"}, {0x09, "\\x09"}, {0x0A, "\\x0A"}, {0x0D, "\\x0D"}, {0x1B, "\\x1B"},
        {0x1F, "\\x1F"}, {0x20, " "}, {0x5C, "\\\\"}, {0x7E, "~"}, {0x7F, "\\x7F"},
        {0x80, "\xE2\x82\xAC"}, {0x81, "\\x81"}, {0x82, "\xE2\x80\x9A"}, {0x83, "\xC6\x92"},
        {0x84, "\xE2\x80\x9E"}, {0x85, "\xE2\x80\xA6"}, {0x86, "\xE2\x80\xA0"}, {0x87, "\xE2\x80\xA1"},
        {0x88, "\xCB\x86"}, {0x89, "\xE2\x80\xB0"}, {0x8A, "\xC5\xA0"}, {0x8B, "\xE2\x80\xB9"},
        {0x8C, "\xC5\x92"}, {0x8D, "\\x8D"}, {0x8E, "\xC5\xBD"}, {0x8F, "\\x8F"},
        {0x90, "\\x90"}, {0x91, "\xE2\x80\x98"}, {0x92, "\xE2\x80\x99"}, {0x93, "\xE2\x80\x9C"},
        {0x94, "\xE2\x80\x9D"}, {0x95, "\xE2\x80\xA2"}, {0x96, "\xE2\x80\x93"}, {0x97, "\xE2\x80\x94"},
        {0x98, "\xCB\x9C"}, {0x99, "\xE2\x84\xA2"}, {0x9A, "\xC5\xA1"}, {0x9B, "\xE2\x80\xBA"},
        {0x9C, "\xC5\x93"}, {0x9D, "\\x9D"}, {0x9E, "\xC5\xBE"}, {0x9F, "\xC5\xB8"},
        {0xA0, "\xC2\xA0"}, {0xBF, "\xC2\xBF"}, {0xC0, "\xC3\x80"}, {0xDF, "\xC3\x9F"},
        {0xE4, "\xC3\xA4"}, {0xF6, "\xC3\xB6"}, {0xFC, "\xC3\xBC"}, {0xFF, "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(written(writeConsoleText, std::string(1, static_cast<char>(c.octet)), TEXT_TSV)),
                  hex(c.bytes))
            << "octet " << static_cast<int>(c.octet);
    }
}

// Whatever the octet, one printable character or one escape: nothing that a
// terminal takes as a control, and never a raw C1 octet.
TEST(ConsoleText, NoOctetReachesTheFileAsAControl) {
    for (int octet = 1; octet <= 0xFF; ++octet) {
        const std::string out = written(writeConsoleText, std::string(1, static_cast<char>(octet)), TEXT_TSV);
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", octet);
        if (out == escape || (octet == '\\' && out == "\\\\")) continue;
        // One UTF-8 character outside C0, DEL and C1 (C2 80 to C2 9F).
        const unsigned char first = static_cast<unsigned char>(out[0]);
        const unsigned char second = out.size() > 1 ? static_cast<unsigned char>(out[1]) : 0;
        const bool printable = out.size() == 1   ? first >= 0x20 && first < 0x7F
                               : out.size() == 2 ? first > 0xC2 || (first == 0xC2 && second >= 0xA0)
                                                 : out.size() == 3 && first >= 0xE0;
        EXPECT_TRUE(printable) << "octet " << octet << ": " << hex(out);
        // Latin-1 is code page 1252 from 0xA0 up.
        if (octet >= 0xA0) {
            EXPECT_EQ(hex(out), hex(std::string{static_cast<char>(0xC0 | (octet >> 6)),
                                                 static_cast<char>(0x80 | (octet & 0x3F))}));
        }
    }
}

TEST(ConsoleText, WholeTextInOrderAtAnyLength) {
    EXPECT_EQ(written(writeConsoleText, "A\tB\x1B[2J\nC\xE4"), "A\\x09B\\x1B[2J\\x0AC\xC3\xA4");
    // The text format says a backslash as it is; only TSV's escapes are undone.
    EXPECT_EQ(written(writeConsoleText, "Lager\\Halle 2\x1B"), "Lager\\Halle 2\\x1B");
    EXPECT_EQ(written(writeConsoleText, "Lager\\Halle 2\x1B", TEXT_TSV), "Lager\\\\Halle 2\\x1B");
    EXPECT_EQ(written(writeConsoleText, "Der Drucker kann f\374r Quorvex verwendet werden!"),
              "Der Drucker kann f\xC3\xBCr Quorvex verwendet werden!");
    EXPECT_EQ(written(writeConsoleText, ""), "");
    // Longer than one write: every escape whole, none lost at the seam.
    std::string text, expected;
    for (int i = 0; i < 300; ++i) text += "\x9D\x80", expected += "\\x9D\xE2\x82\xAC";
    EXPECT_EQ(written(writeConsoleText, text), expected);
}

// What was typed is UTF-8 on both platforms (the Windows program takes its
// arguments in UTF-16 and converts them).
TEST(TypedText, Utf8AsTypedControlsAndStrayOctetsEscaped) {
    const struct {
        const char* typed;
        const char* bytes;
    } cases[] = {
        {"dr\xC3\xBC" "cker-3.b\xC3\xBCro", "dr\xC3\xBC" "cker-3.b\xC3\xBCro"},
        {"\xE2\x82\xAC\xF0\x9F\x96\xA8", "\xE2\x82\xAC\xF0\x9F\x96\xA8"},  // three and four octets
        {"\xC2\xA0\xEF\xBF\xBD", "\xC2\xA0\xEF\xBF\xBD"},  // first after the C1 controls, U+FFFD
        {"a\tb\nc\x1B[2J\x7F", "a\\x09b\\x0Ac\\x1B[2J\\x7F"},
        {"\xC2\x9B" "1m\xC2\x85", "\\xC2\\x9B1m\\xC2\\x85"},  // C1 controls written in UTF-8
        {"dr\xFC" "cker", "dr\\xFCcker"},  // code page 1252, not UTF-8
        {"\x9B\x9F\xFF\xFE", "\\x9B\\x9F\\xFF\\xFE"},
        {"\xC3", "\\xC3"},  // cut at the end
        {"\xC3(\xE2\x82(", "\\xC3(\\xE2\\x82("},
        {"\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF", "\\xC0\\xAF\\xE0\\x80\\xAF\\xF0\\x80\\x80\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"\xF4\x90\x80\x80\xF8\x88\x80\x80\x80", "\\xF4\\x90\\x80\\x80\\xF8\\x88\\x80\\x80\\x80"},
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF, the last there is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(written(writeTypedText, c.typed)), hex(c.bytes)) << hex(c.typed);
    }
}

TEST(TypedText, LongerThanOneWrite) {
    std::string typed, expected;
    for (int i = 0; i < 400; ++i) typed += "a\x1B", expected += "a\\x1B";
    EXPECT_EQ(written(writeTypedText, typed), expected);
}

// A CSV field holds the characters as they are, inside quotes with a quote
// doubled; inside a JSON string the quote and the backslash are escaped and
// every control as \u00HH, so the string decodes to the character the printer
// sent (an octet code page 1252 leaves empty as the C1 control of its value,
// as Windows reads the dialog's clipboard).
TEST(ConsoleText, CsvAndJsonStyles) {
    const struct {
        const char* text;
        const char* csv;
        const char* json;
    } cases[] = {
        {"Tab:Doppel", "Tab:Doppel", "Tab:Doppel"},
        {"say \"hi\"", "say \"\"hi\"\"", "say \\\"hi\\\""},
        {"a\\b", "a\\b", "a\\\\b"},
        {"A\tB\x1B[2J\nC", "A\tB\x1B[2J\nC", "A\\u0009B\\u001B[2J\\u000AC"},
        {"K\xFC" "che \x81", "K\xC3\xBC" "che \xC2\x81", "K\xC3\xBC" "che \\u0081"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(writeConsoleText, c.text, TEXT_CSV_QUOTED), c.csv) << c.text;
        EXPECT_EQ(written(writeConsoleText, c.text, TEXT_JSON), c.json) << c.text;
    }
    EXPECT_EQ(written(writeConsoleText, "A\tB\\C", TEXT_CSV), "A\tB\\C");
    // In HTML every character that markup reads is a reference, and so is every control.
    const struct {
        const char* text;
        const char* html;
    } pages[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
        {"Tom's & Jerry's", "Tom&#39;s &amp; Jerry&#39;s"},
        {"A\\x1BB\x1B\xFC\x81", "A\\x1BB&#x1B;\xC3\xBC&#x81;"},
    };
    for (const auto& c : pages) EXPECT_EQ(written(writeConsoleText, c.text, TEXT_HTML), c.html) << c.text;
    // What was typed: valid UTF-8 as it is, a control character as each format
    // carries one, an octet that is no UTF-8 escaped (no format can carry it).
    EXPECT_EQ(written(writeTypedText, "dr\xC3\xBC\"ck\xFF\xC2\x85", TEXT_JSON),
              "dr\xC3\xBC\\\"ck\\u00FF\\u0085");
    EXPECT_EQ(written(writeTypedText, "dr\xC3\xBC\"ck\xFF\xC2\x85", TEXT_CSV_QUOTED),
              "dr\xC3\xBC\"\"ck\\xFF\xC2\x85");
    EXPECT_EQ(written(writeTypedText, "Lager\\2\xFF\xC2\x85", TEXT_HTML), "Lager\\2\\xFF&#x85;");
    EXPECT_EQ(written(writeTypedText, "Lager\\2\xFF\xC2\x85", TEXT_TSV), "Lager\\\\2\\xFF\\xC2\\x85");
}

// Characters of three and four octets up to the last room of a write: each
// goes whole into the next one when it does not fit.
TEST(ConsoleText, WideCharactersFillEveryWriteToTheEnd) {
    std::string text, expected;
    for (int i = 0; i < 700; ++i) text += "\x80", expected += "\xE2\x82\xAC";
    EXPECT_EQ(written(writeConsoleText, text), expected);
    for (int lead = 0; lead < 4; ++lead) {
        std::string typed(lead, 'a');
        for (int i = 0; i < 600; ++i) typed += "\xF0\x9F\x96\xA8";
        EXPECT_EQ(written(writeTypedText, typed), typed) << lead;
    }
}

}  // namespace
