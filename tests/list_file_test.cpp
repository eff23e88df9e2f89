// Lists as people keep them, read row by row: plain lists with comments, and
// spreadsheets saved as CSV by a German or an English Excel, in UTF-8, code
// page 1252 or UTF-16, as a file holds them or as a window's field does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep/list_file.h"

namespace {

// What the reader gives, one token a row: "A line text | label", "H line text",
// "N line", or the problem that ends it, "E line message" / "L line" (too long).
std::vector<std::string> rows(const std::string& text) {
    ListFile list;
    // The size goes along with the pointer because the UTF-16 case holds zero octets, at which a
    // length taken by strlen would stop. The caller's string lives until rows() returns, so it
    // outlasts all the reading below.
    beginListText(list, text.data(), text.size());
    std::vector<std::string> found;
    for (;;) {
        // Each call moves the list on by one result and leaves its details in list.row or
        // list.problem, so they are copied into a token before the next call.
        const ListRead read = readListLine(list);
        // A failure has its line in problemLine, other results in the row. A row counts from the
        // line it starts on: the cell with a line break makes its row "A 2", and the row after it
        // is "A 4".
        const std::string line = std::to_string(read == LIST_TOO_LONG || read == LIST_BAD_LINE ? list.problemLine
                                                                                                : list.row.lineNumber);
        switch (read) {
            case LIST_ADDRESS:
                // An empty label still leaves the " | ", so the expected text of such a row ends
                // in a space.
                found.push_back("A " + line + " " + list.row.text + " | " + list.row.label);
                continue;
            case LIST_HEADER: found.push_back("H " + line + " " + list.row.text); continue;
            case LIST_NO_ADDRESS: found.push_back("N " + line); continue;
            case LIST_END: return found;
            case LIST_TOO_LONG: found.push_back("L " + line); return found;
            case LIST_BAD_LINE: found.push_back("E " + line + " " + list.problem); return found;
            case LIST_UNREADABLE: found.push_back("unreadable"); return found;
        }
    }
}

// For ASCII only: the high octet of every unit is written as zero, which is wrong for any other
// character.
std::string utf16le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    // The braces make a string of these two characters, so 'A' becomes 41 00. With parentheses it
    // would be c copies of the zero character.
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

TEST(ListFile, RowsAsListsAndSpreadsheetsHoldThem) {
    // Some literals are split, as in "\xDF" "e", because a hex escape would take the e as another
    // digit. The header cases belong together: "Adresse;Ort" is H with an address row after it and
    // A with nothing after it. The last two cases meet one limit, counted after conversion: 64
    // octets of 0xFC become 128 of UTF-8.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"a plain list: # starts a comment, which labels the address before it",
         "10.0.0.1\n  10.0.0.2   # Empfang 2. OG \r\n# 10.0.0.3\n\n10.0.0.4#\n",
         {"A 1 10.0.0.1 | ", "A 2 10.0.0.2 | Empfang 2. OG", "A 5 10.0.0.4 | "}},
        {"a German Excel: ';', a header, a label in quotes with the separator in it, more columns",
         "Adresse;Standort;Bemerkung\r\n10.0.0.5;\"Empfang; 2. OG\";neu\r\n10.0.0.6;Lager\r\n",
         {"H 1 Adresse", "A 2 10.0.0.5 | Empfang; 2. OG", "A 3 10.0.0.6 | Lager"}},
        {"an English Excel: ',' and a ';' in a label without quotes",
         "IP address,Location\n10.0.0.0/30,Lager;Halle 2\n", {"H 1 IP address", "A 2 10.0.0.0/30 | Lager;Halle 2"}},
        {"a paste from Excel: TAB between the columns, doubled quotes, a line break in a cell",
         "10.0.0.7\t\"Raum \"\"Nord\"\"\"\r\n10.0.0.8\t\"zwei\nZeilen\"\r\n10.0.0.9\t# Flur\n",
         {"A 1 10.0.0.7 | Raum \"Nord\"", "A 2 10.0.0.8 | zwei\nZeilen", "A 4 10.0.0.9 | Flur"}},
        {"whichever separator stands first in a row separates it", "10.0.0.1,Halle;2\n10.0.0.2;Halle,2\n",
         {"A 1 10.0.0.1 | Halle;2", "A 2 10.0.0.2 | Halle,2"}},
        {"# in a label is text", "10.0.0.1;Raum #3\n", {"A 1 10.0.0.1 | Raum #3"}},
        {"a first host name alone in its row is an address, not a header", "drucker-3\n10.0.0.1\n",
         {"A 1 drucker-3 | ", "A 2 10.0.0.1 | "}},
        {"a list of names with a label column has no header", "drucker-3;Empfang\ndrucker-4;Lager\n",
         {"A 1 drucker-3 | Empfang", "A 2 drucker-4 | Lager"}},
        {"a header followed by nothing is a host name to check", "Adresse;Ort\n", {"A 1 Adresse | Ort"}},
        {"empty rows of a sheet are skipped, one with text only in a later column said",
         "10.0.0.1;a\n;;\n;Drucker ohne Adresse\n\"\";\"\"\n10.0.0.2\n",
         {"A 1 10.0.0.1 | a", "N 3", "A 5 10.0.0.2 | "}},
        {"code page 1252, as Excel saves CSV: the label in UTF-8",
         "Adresse;Ort\r\n10.0.0.1;B\xFCro M\xFCller \x80\r\n10.0.0.2;Gr\xF6\xDF" "e\r\n",
         {"H 1 Adresse", "A 2 10.0.0.1 | B\xC3\xBCro M\xC3\xBCller \xE2\x82\xAC",
          "A 3 10.0.0.2 | Gr\xC3\xB6\xC3\x9F" "e"}},
        {"UTF-8 without a mark", "10.0.0.1;B\xC3\xBCro\n10.0.0.2;K\xC3\xBC" "che\n",
         {"A 1 10.0.0.1 | B\xC3\xBCro", "A 2 10.0.0.2 | K\xC3\xBC" "che"}},
        {"UTF-8, then code page 1252: two encodings", "10.0.0.1;B\xC3\xBCro\n10.0.0.2\n10.0.0.3;K\xFC" "che\n",
         {"A 1 10.0.0.1 | B\xC3\xBCro", "A 2 10.0.0.2 | ",
          "E 3 is not UTF-8, though line 1 is: the file is in two encodings"}},
        {"a byte-order mark that says UTF-8 holds to it", "\xEF\xBB\xBF" "10.0.0.1;B\xFCro\n",
         {"E 1 is not UTF-8, though the file's byte-order mark says so"}},
        {"UTF-16 with its mark, as Notepad saves \"Unicode\"", utf16le("Adresse\tOrt\r\n10.0.0.1\t\"a;b\"\r\n"),
         {"H 1 Adresse", "A 2 10.0.0.1 | a;b"}},
        {"an address in the second column would never be checked", "10.0.0.1\n10.0.0.2,10.0.0.3\n",
         {"A 1 10.0.0.1 | ",
          "E 2 the second column, '10.0.0.3', begins with an address: give each address a row of its own (the "
          "second column is its label)"}},
        {"a range there too", "10.0.0.1;10.0.0.5-9 Lager\n",
         {"E 1 the second column, '10.0.0.5-9 Lager', begins with an address: give each address a row of its own "
          "(the second column is its label)"}},
        {"a quote never closed would swallow the rows after it", "10.0.0.1;\"Lager\n10.0.0.2\n",
         {"E 1 has a quote that is not closed before the end"}},
        {"an address of 128 octets", std::string(128, 'x') + ";a\n", {"L 1"}},
        {"code page 1252 that makes an address longer than 127 octets of UTF-8",
         std::string(64, '\xFC') + ";a\n", {"L 1"}},
    };
    // Whole lists are compared, so a row too many fails as a wrong one does. EXPECT lets the
    // remaining cases run after a failure.
    for (const auto& c : cases) EXPECT_EQ(rows(c.text), c.rows) << c.what;
}

// A label is kept to LABEL_CAPACITY - 1 octets, cut before a whole character.
TEST(ListFile, LongLabelsAreCutBetweenCharacters) {
    // A label that is too long is cut and its row still given as an address, whereas an address
    // that is too long ends the reading with L.
    const std::string utf8 = rows("10.0.0.1;" + std::string(200, 'a') + "\n")[0];
    EXPECT_EQ(utf8, "A 1 10.0.0.1 | " + std::string(LABEL_CAPACITY - 1, 'a'));
    // 127 octets of 1252 umlauts are 254 of UTF-8: 63 whole ones fit.
    std::string umlauts;
    for (int i = 0; i < 63; ++i) umlauts += "\xC3\xBC";
    // The x makes the count odd: 1 + 63 * 2 = 127 octets, which fills the label to its last place.
    EXPECT_EQ(rows("10.0.0.1;x" + std::string(200, '\xFC') + "\n")[0], "A 1 10.0.0.1 | x" + umlauts);
    // Two-octet characters of UTF-8 cut after the 127th octet: the last half dropped.
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "\xC3\xBC";
    // Without the x the same 63 characters take 126 octets. The 127th would be a lone 0xC3, so
    // that place stays unused.
    EXPECT_EQ(rows("10.0.0.1;" + wide + "\n")[0], "A 1 10.0.0.1 | " + umlauts);
}

}  // namespace
