// The site window worked like a user: addresses typed and pasted, a run, the
// table read from its list view, sorting, the filter, the selected row's
// words, the clipboard, the files saved, Abbrechen, and how soon it answers
// a click while a thousand addresses are checked.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/address_text.h"
#include "check/check_results.h"
#include "check/findings.h"
#include "check/makers.h"
#include "check/texts.h"
#include "site/site_resource.h"
#include "sweep/action_groups.h"
#include "tests/window/checks.h"
#include "tests/window/remote_list_view.h"
#include "ui/resource.h"

namespace {

// These numbers index the cells of a Row as well as the list view's columns, so their order has to
// follow the headings array below. COLUMNS is the count handed to remoteRows, not a column of its
// own.
enum { COLUMNS = 8, ADDRESS = 0, LABEL = 1, RESULT = 2, MAKER = 3, NAME = 4, SERIAL = 5, FINDING = 6, ADVICE = 7 };

// checkFresh holds these against the window by position, so a column moved in the program has to
// move here and in the enum alike.
const char* const headings[COLUMNS] = {
    TEXT_SITE_COLUMN_ADDRESS, TEXT_SITE_COLUMN_LABEL,  TEXT_SITE_COLUMN_RESULT,  TEXT_SITE_COLUMN_MAKER,
    TEXT_SITE_COLUMN_NAME,    TEXT_SITE_COLUMN_SERIAL, TEXT_SITE_COLUMN_FINDING, TEXT_SITE_COLUMN_ADVICE,
};

// Cells by column. A Row read from the window holds text in the Windows code page, one read from
// the console's CSV holds the file's UTF-8 bytes; the two are compared only after a conversion
// where umlauts can occur.
typedef std::vector<std::string> Row;
typedef std::vector<Row> Rows;

// Binary mode keeps CR LF as it stands in the file. A file that cannot be opened gives an empty
// string, which the callers meet as no rows or no addresses.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A CSV as the console writes it for a German Excel: a byte-order mark, ';',
// fields in quotes where they must be, CR LF.
Rows readCsv(const std::string& path) {
    std::string text = readFile(path);
    // Left in place, the mark would become part of the first header name and CsvTable::at would
    // not find that column. A text shorter than three bytes simply compares unequal.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    Rows rows;
    Row row;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and ';' and line breaks are plain
            // text. The record "a ""b"";c";d gives two fields: a "b";c and then d.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            row.push_back(field);
            field.clear();
        } else if (c == '\r') {
        } else if (c == '\n') {
            // A record is taken over at its line feed, so the last one needs a line feed too. An
            // empty line gives a row with one empty field.
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

// Each CSV row as a map from the header's names.
struct CsvTable {
    Row names;
    Rows rows;
    // A column that is absent, or a row too short for it, gives "<no name>" with the column's name
    // in it. That text equals no expected cell, so the comparison fails and tells which column was
    // wanted. The row index itself is not checked: callers keep it below rows.size().
    std::string at(size_t row, const char* name) const {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name && i < rows[row].size()) return rows[row][i];
        return "<no " + std::string(name) + ">";
    }
};

CsvTable readConsoleCsv(const std::string& path) {
    CsvTable table;
    Rows rows = readCsv(path);
    // Without this the header row and begin() + 1 would be taken from an empty vector. The table
    // returned then has neither names nor rows, and checkRowsAgainstConsole reports the
    // difference.
    if (rows.empty()) return table;
    table.names = rows[0];
    table.rows.assign(rows.begin() + 1, rows.end());
    return table;
}

// Goes by way of UTF-16, since Windows has no direct conversion between the two. Each buffer holds
// 1024 units with the closing null; a longer text makes a call return 0 and comes back
// unconverted. An empty text counts as one unit, the null, and so is not taken for a failure.
std::string utf8ToWindows(const std::string& utf8) {
    wchar_t wide[1024];
    char text[1024];
    if (MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide, 1024) == 0 ||
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr) == 0)
        return utf8;
    return text;
}

// "Fehler gemeldet (Frage 4)" for "question 4 prtGeneralPrinterName.1: error-status ...".
std::string expectedFinding(const std::string& finding) {
    int question = 0;
    std::string words = finding;
    // The part up to ": " names the question and is cut off, so that the finding's own word stands
    // at the start. "question 4 prtGeneralPrinterName.1: error-status ..." leaves question at 4
    // and words at "error-status ...". A finding without the prefix leaves question at 0.
    if (std::sscanf(finding.c_str(), "question %d", &question) == 1) words = finding.substr(finding.find(": ") + 2);
    for (int i = 0; i < findingKindCount(); ++i) {
        const FindingKind kind = findingKindAt(i);
        const std::string word = findingWord(kind);
        // Only the beginning has to match, because details may follow the word. The first kind
        // that fits wins, so the order of the kinds matters if one word begins another.
        if (words.compare(0, word.size(), word) != 0) continue;
        std::string german = findingGermanWord(kind);
        return question == 0 ? german : german + " (Frage " + std::to_string(question) + ")";
    }
    // No cell can equal this, so a finding that matches no kind shows up as a failed row with its
    // text.
    return "<unknown finding " + finding + ">";
}

// "Kyocera (1347)" for 1347, the number alone for a maker not known.
std::string expectedMaker(const std::string& enterprise) {
    // A printer without an enterprise number has an empty maker cell; atoi would read the empty
    // text as 0 and look that up.
    if (enterprise.empty()) return "";
    const Maker* maker = findMaker(std::atoi(enterprise.c_str()));
    return maker == nullptr ? enterprise : std::string(maker->name) + " (" + enterprise + ")";
}

// Characters the keyboard types, a line break among them.
void typeChars(const std::string& text) {
    for (char c : text) {
        // A line break is typed as one Enter, at its line feed. Enter for the CR as well would put
        // an empty line behind each address and shift the line numbers.
        if (c == '\r') continue;
        if (c == '\n') {
            pressKey(VK_RETURN);
            continue;
        }
        // The low byte is the virtual key, bit 0x100 says that Shift is needed. Other modifiers
        // are not passed on, so the texts typed here have to be reachable with at most Shift on
        // the active keyboard layout.
        const SHORT key = VkKeyScanA(c);
        std::vector<WORD> keys;
        if (key & 0x100) keys.push_back(VK_SHIFT);
        keys.push_back(static_cast<WORD>(key & 0xFF));
        // Four entries are enough: at most two keys, each pressed and released.
        INPUT inputs[4] = {};
        int n = 0;
        for (WORD k : keys) {
            inputs[n].type = INPUT_KEYBOARD;
            inputs[n].ki.wVk = k;
            ++n;
        }
        // Released in reverse order, so that Shift is still down when the character key comes up.
        // "A" is Shift down, A down, A up, Shift up.
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
            inputs[n].type = INPUT_KEYBOARD;
            inputs[n].ki.wVk = *k;
            inputs[n].ki.dwFlags = KEYEVENTF_KEYUP;
            ++n;
        }
        SendInput(n, inputs, sizeof inputs[0]);
        Sleep(8);
    }
    // SendInput only queues the keys and does not wait until the window has handled them; the
    // pause lets the last ones arrive before the caller clicks or reads.
    Sleep(150);
}

// The running window and the way to its controls. The handles are looked up by id at each use and
// belong to another process, so only messages and calls that work across processes can be used on
// them.
struct Site {
    Program program;
    HWND item(int id) const { return GetDlgItem(program.dialog, id); }
    HWND table() const { return item(IDC_SITE_TABLE); }
};

// Fills site.program even where the window does not show in time, so after false the callers still
// go through stopProgram, but not through endSite, which needs the window's button.
bool startSite(Site& site) {
    moveMouse(POINT{5, 5});
    return expect(startProgram(site.program, "\"" + options.siteProgram + "\"", TEXT_SITE_APP_TITLE),
                  "site: the window shows with its caption");
}

// The exit code is awaited before stopProgram, so that the code checked is the one the click on
// Beenden led to.
void endSite(Site& site, const std::string& when) {
    bringToFront(site.program);
    clickControl(site.item(IDC_SITE_EXIT));
    expect(waitForExit(site.program) == 0, when + ": Beenden ends the program with exit code 0");
    stopProgram(site.program);
}

// Replaces a field's text as a user does: click, select all, type.
void typeInto(const Site& site, int id, const std::string& text) {
    bringToFront(site.program);
    clickControl(site.item(id));
    // EM_SETSEL carries plain numbers, no pointer, and therefore works on a field of another
    // process. Delete then clears the selection, so an empty text leaves an empty field, which
    // several checks rely on.
    SendMessageA(site.item(id), EM_SETSEL, 0, -1);
    pressKey(VK_DELETE);
    typeChars(text);
}

// The click puts the caret wherever it lands, so Ctrl+End has to come before the paste; what is
// already in the field stays. The clipboard's former content is lost.
void pasteAtEnd(const Site& site, int id, const std::string& text) {
    putClipboardText(text.c_str(), 0);
    bringToFront(site.program);
    clickControl(site.item(id));
    pressKeys({VK_CONTROL, VK_END});
    pressKeys({VK_CONTROL, 'V'});
}

// Also true before a run has begun. Whoever waits for the end must first have seen the run start,
// or the wait is over at once.
bool runEnded(const Site& site) {
    return IsWindowEnabled(site.item(IDC_SITE_CHECK)) && !IsWindowEnabled(site.item(IDC_SITE_STOP));
}

// Prüfen, and until the run has ended (the buttons say so).
bool runToEnd(const Site& site, const std::string& when, int seconds) {
    bringToFront(site.program);
    clickControl(site.item(IDC_SITE_CHECK));
    // Waits for the start, since runEnded would still be true from before the click. A box ends
    // this wait too: after a usage error the button never becomes disabled. The outcome is not
    // checked, so a run finished before the first look merely costs these five seconds.
    waitFor([&] { return !IsWindowEnabled(site.item(IDC_SITE_CHECK)) || findOwnedDialog(site.program.dialog); }, 5);
    return expect(waitFor([&] { return runEnded(site); }, seconds), when + ": the run ends",
                  quoted(windowText(site.item(IDC_SITE_PROGRESS_TEXT))));
}

// Null when no dialog owned by the site window appears within ten seconds; the callers test for it
// before they read the box.
HWND waitForBox(const Site& site) {
    HWND box = nullptr;
    waitFor([&] { return (box = findOwnedDialog(site.program.dialog)) != nullptr; }, 10);
    return box;
}

// Enter presses the box's default button. The wait matters: while the old box still exists, the
// next search for an owned dialog could find it instead of the new one.
void closeBox(HWND box) {
    SetForegroundWindow(box);
    pressKey(VK_RETURN);
    waitFor([&] { return !IsWindow(box); }, 5);
}

// The dialog's outcome for one printer: the clipboard after a pass, the box's
// text after a failure.
std::string askDialog(const std::string& address, bool suitable) {
    // This is a second program beside the site window. It takes the foreground, so callers bring
    // the site window back before they click there, and a suitable printer's answer replaces the
    // clipboard.
    Program dialog;
    if (!startProgram(dialog, "\"" + options.program + "\"", TEXT_APP_TITLE)) return "<no dialog>";
    enterAddress(dialog, address);
    pressQuery(dialog, BY_CLICK);
    // Stays as the result when no box appears, and then differs from any text the checks expect.
    std::string said = "<nothing>";
    if (suitable) {
        waitForVerdict(dialog, TEXT_VERDICT_SUITABLE);
        bool onlyText = false;
        readClipboardText(said, onlyText);
    } else {
        HWND box = nullptr;
        if (waitFor([&] { return (box = findOwnedDialog(dialog.dialog)) != nullptr; })) {
            // 0xFFFF is the id of the text control in a Windows message box; the other checks read
            // their boxes the same way.
            said = windowText(GetDlgItem(box, 0xFFFF));
            // The box has to be gone before Escape is pressed below, as its owner takes no input
            // while it is open.
            closeBox(box);
        }
    }
    bringToFront(dialog);
    pressKey(VK_ESCAPE);
    waitForExit(dialog);
    stopProgram(dialog);
    return said;
}

// Compares the whole address cell, so a name shown with its address in brackets is not found by
// the name alone. The index holds for the order in which the rows were read; after a sort or a
// filter they have to be read again. -1 means no such row.
int rowOf(const Rows& rows, const std::string& address) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i][ADDRESS] == address) return static_cast<int>(i);
    return -1;
}

// The row scrolled into view, as the user scrolls to it, and clicked.
POINT rowPoint(const Site& site, int row) {
    // A row out of view has its rectangle outside the visible table, where a click would miss it.
    // Scrolling can move rows, so a point found earlier may be stale after this call.
    SendMessageA(site.table(), LVM_ENSUREVISIBLE, row, FALSE);
    RECT rect = remoteRowRect(site.table(), row);
    return POINT{rect.left + 30, (rect.top + rect.bottom) / 2};
}

void clickRow(const Site& site, int row) { clickAt(rowPoint(site, row)); }

void clickHeading(const Site& site, int column) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(site.table(), LVM_GETHEADER, 0, 0));
    // The heading's place from the columns' widths, as they show.
    RECT headerRect{};
    GetWindowRect(header, &headerRect);
    int left = headerRect.left;
    // Adds up the widths of the columns before the one wanted, which holds while they show in
    // index order. With widths of 120 and 80, RESULT begins 200 pixels from the left edge. The 20
    // pixels added below keep the click off the divider, where a press would resize the column.
    for (int c = 0; c < column; ++c) left += static_cast<int>(SendMessageA(site.table(), LVM_GETCOLUMNWIDTH, c, 0));
    clickAt(POINT{left + 20, (headerRect.top + headerRect.bottom) / 2});
}

// A name that resolved sorts by its address, one that did not after every number.
uint64_t numberOf(const std::string& address) {
    uint32_t value = 0;
    const size_t asked = address.find(" (");
    std::string plain = asked == std::string::npos ? address : address.substr(asked + 2, address.size() - asked - 3);
    if (readAddressText(plain.c_str(), value) == ADDRESS_TEXT_DOTTED) return value;
    // One more than the largest 32-bit value, which is why the result is 64 bits wide. Unresolved
    // names all tie here, and the sort checks compare with <= and >=, so their order among
    // themselves is open.
    return uint64_t(1) << 32;
}

// EnumChildWindows calls this before it returns, so the pointer to the caller's string in data
// stays valid. TRUE keeps the enumeration going.
BOOL CALLBACK describeChild(HWND child, LPARAM data) {
    std::string& text = *reinterpret_cast<std::string*>(data);
    text += className(child) + "#" + std::to_string(GetDlgCtrlID(child)) + "(" + windowText(child) + ") ";
    return TRUE;
}

struct EditSearch {
    int id;
    HWND found;
};

BOOL CALLBACK matchEdit(HWND child, LPARAM data) {
    EditSearch& search = *reinterpret_cast<EditSearch*>(data);
    // Class and id must both fit, as another kind of control may carry the same id. FALSE below
    // ends the enumeration, so the first match is the one kept.
    if (className(child) != "Edit" || GetDlgCtrlID(child) != search.id) return TRUE;
    search.found = child;
    return FALSE;
}

// EnumChildWindows goes down through all levels, while GetDlgItem sees only direct children; the
// name field may lie deeper in the file dialog. Null when there is no such field.
HWND findEdit(HWND window, int id) {
    EditSearch search{id, nullptr};
    EnumChildWindows(window, matchEdit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Class, id and text of the child windows, as the detail printed when the file dialog's name field
// is not found.
std::string describeChildren(HWND window) {
    std::string text;
    EnumChildWindows(window, describeChild, reinterpret_cast<LPARAM>(&text));
    return text;
}

// In the file dialog the button opens: the name typed where the user types it, and Enter.
bool chooseFile(const Site& site, int button, const std::string& path, const std::string& when) {
    bringToFront(site.program);
    clickControl(site.item(button));
    HWND box = waitForBox(site);
    if (!expect(box != nullptr, when + ": the file dialog shows")) return false;
    HWND name = findEdit(box, 1148);
    if (!expect(name != nullptr, when + ": the file dialog has a name field", describeChildren(box))) {
        // The modal dialog is closed even on failure; left open, it would keep the site window
        // from taking the clicks of the checks that follow.
        SetForegroundWindow(box);
        pressKey(VK_ESCAPE);
        return false;
    }
    SetForegroundWindow(box);
    // Windows carries the text of WM_SETTEXT over to the other process, and a path set this way
    // does not depend on the keyboard layout.
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    SetFocus(name);
    pressKey(VK_RETURN);
    // True says only that the dialog has closed. Whether a file was written or a list taken is for
    // the caller to check, and a box that follows can then no longer be confused with the file
    // dialog.
    return waitFor([&] { return !IsWindow(box); }, 10);
}

void saveAs(const Site& site, const std::string& path, const std::string& when) {
    // With an old file gone, its presence afterwards shows that this save wrote it, and the dialog
    // has no reason to ask about overwriting. The content is not looked at here.
    DeleteFileA(path.c_str());
    if (!chooseFile(site, IDC_SITE_SAVE, path, when)) return;
    expect(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, when + ": the file is written", path);
}

// Has to run before anything is typed or checked, as it reads the defaults and the empty table of
// a window just started.
void checkFresh(Site& site) {
    std::printf("-- site: the fresh window\n");
    const int columns = remoteColumnCount(site.table());
    bool named = columns == COLUMNS;
    std::string seen;
    for (int c = 0; c < columns; ++c) {
        seen += remoteHeading(site.table(), c) + "|";
        // The bound keeps the index inside headings when the table has more columns than expected;
        // the names collected in seen then show what is there.
        if (c < COLUMNS) named = named && remoteHeading(site.table(), c) == headings[c];
    }
    expect(named, "site: the table's columns, in their order", seen);
    expect(remoteRowCount(site.table()) == 0, "site: the table is empty");
    expect(windowText(site.item(IDC_SITE_TIMEOUT)) == "5" && windowText(site.item(IDC_SITE_ATTEMPTS)) == "3",
           "site: the wait and the attempts show the console's defaults");
    expect(IsWindowEnabled(site.item(IDC_SITE_CHECK)) && !IsWindowEnabled(site.item(IDC_SITE_STOP)),
           "site: Prüfen can be pressed, Abbrechen not");
    // The community is a password: typed, it shows no text, and the field gives none away.
    typeInto(site, IDC_SITE_COMMUNITY, "geheim");
    HWND community = site.item(IDC_SITE_COMMUNITY);
    expect((GetWindowLongA(community, GWL_STYLE) & ES_PASSWORD) != 0 &&
               SendMessageA(community, EM_GETPASSWORDCHAR, 0, 0) != 0,
           "site: the community field hides what is typed");
    // Emptied again, because the next runs use whatever stands in this field until checkSite types
    // its own communities.
    typeInto(site, IDC_SITE_COMMUNITY, "");
    saveScreenshot(site.program, "site-fresh");
}

// A usage error names its line and its text, and nothing is checked.
void checkUsageErrors(Site& site) {
    std::printf("-- site: usage errors\n");
    const struct {
        const char* what;
        int field;
        const char* typed;
        const char* told;
    } cases[] = {
        {"a bad address on line 2", IDC_SITE_ADDRESSES, "127.0.0.2\n127.0.0.300",
         "Adressen, Zeile 2: \204127.0.0.300\223 ist keine IP-Adresse, kein Block, kein Bereich und kein Name."},
        {"a block under /16 on line 3", IDC_SITE_ADDRESSES, "127.0.0.2\n\n10.0.0.0/8",
         "Adressen, Zeile 3: \20410.0.0.0/8\223 ist gr\366\337er als ein Block /16; teilen Sie ihn auf."},
        {"a reversed range", IDC_SITE_ADDRESSES, "127.0.0.9-3",
         "Adressen, Zeile 1: Im Bereich \204127.0.0.9-3\223 liegt das Ende vor dem Anfang."},
        {"no address", IDC_SITE_ADDRESSES, "  ", TEXT_SITE_ERROR_NO_ADDRESS},
    };
    for (const auto& c : cases) {
        typeInto(site, c.field, c.typed);
        clickControl(site.item(IDC_SITE_CHECK));
        HWND box = waitForBox(site);
        if (!expect(box != nullptr, std::string("site, ") + c.what + ": a box shows")) continue;
        expect(windowText(GetDlgItem(box, 0xFFFF)) == c.told, std::string("site, ") + c.what + ": the box says so",
               quoted(windowText(GetDlgItem(box, 0xFFFF))));
        expect(windowText(box) == TEXT_SITE_APP_TITLE, std::string("site, ") + c.what + ": under the window's title");
        closeBox(box);
        // Shows that a good address ahead of the faulty line is not checked either. It rests on
        // the table still being empty, so these cases come before the first run that succeeds.
        expect(remoteRowCount(site.table()) == 0, std::string("site, ") + c.what + ": nothing is checked");
    }
    // The wait as German writes it is taken; one out of range is told.
    typeInto(site, IDC_SITE_ADDRESSES, "127.0.0.2");
    typeInto(site, IDC_SITE_TIMEOUT, "0,05");
    clickControl(site.item(IDC_SITE_CHECK));
    HWND box = waitForBox(site);
    if (expect(box != nullptr, "site, a wait of 0,05 s: a box shows")) {
        expect(windowText(GetDlgItem(box, 0xFFFF)) ==
                   "Die Wartezeit ist eine Zahl von 0,1 bis 60 Sekunden, nicht \2040,05\223.",
               "site, a wait of 0,05 s: the box names it", quoted(windowText(GetDlgItem(box, 0xFFFF))));
        closeBox(box);
    }
    typeInto(site, IDC_SITE_TIMEOUT, "0,5");
    if (runToEnd(site, "site, a wait of 0,5 s", 20))
        expect(remoteRowCount(site.table()) == 1 && remoteCellText(site.table(), 0, RESULT) == TEXT_RESULT_WORD_SUITABLE,
               "site, a wait of 0,5 s: the printer is checked", remoteCellText(site.table(), 0, RESULT));
}

// The rows against the console program's CSV of the same addresses and options.
void checkRowsAgainstConsole(const Rows& rows, const CsvTable& console) {
    // Two empty tables would agree as well, so an empty one fails by itself.
    expect(rows.size() == console.rows.size() && !rows.empty(), "site: as many rows as the console's CSV",
           std::to_string(rows.size()) + " against " + std::to_string(console.rows.size()));
    int alike = 0;
    // Rows are paired by index, so the table has to be unsorted and unfiltered when it is read,
    // and the console's CSV has to list the same addresses in the same order.
    for (size_t i = 0; i < rows.size() && i < console.rows.size(); ++i) {
        const Row& row = rows[i];
        const bool suitable = console.at(i, "code") == "0";
        std::string address = console.at(i, "address");
        const std::string asked = console.at(i, "asked");
        if (!asked.empty() && asked != address) address += " (" + asked + ")";
        std::string finding = suitable ? "" : expectedFinding(console.at(i, "finding"));
        const std::string where = "site row " + std::to_string(i + 1) + " (" + address + ")";
        // The &= on the lines below does not cut the evaluation short as && would, so every
        // differing cell of a row is reported, not just the first.
        bool same = expect(row[ADDRESS] == utf8ToWindows(address), where + ": address", quoted(row[ADDRESS]));
        same &= expect(row[LABEL] == utf8ToWindows(console.at(i, "label")), where + ": label", quoted(row[LABEL]));
        same &= expect(row[RESULT] == (suitable ? TEXT_RESULT_WORD_SUITABLE : TEXT_SITE_UNSUITABLE), where + ": result",
                       quoted(row[RESULT]) + " for code " + console.at(i, "code"));
        same &= expect(row[MAKER] == expectedMaker(console.at(i, "enterprise")), where + ": maker", quoted(row[MAKER]));
        // Name and serial number are compared for suitable printers only; what an unsuitable row
        // shows there is not checked.
        if (suitable)
            same &= expect(row[NAME] == console.at(i, "name") && row[SERIAL] == console.at(i, "serial"),
                           where + ": name and serial number", quoted(row[NAME]) + " " + quoted(row[SERIAL]));
        same &= expect(row[FINDING] == finding, where + ": finding", quoted(row[FINDING]) + ", not " + quoted(finding));
        // The second half works both ways: a suitable printer must have no advice, and an
        // unsuitable one must have some.
        same &= expect(row[ADVICE] == utf8ToWindows(console.at(i, "advice")) && row[ADVICE].empty() == suitable,
                       where + ": what to do, only where something is to do", quoted(row[ADVICE]));
        alike += same;
    }
    std::printf("site: %d of %zu rows alike with the console's CSV\n", alike, console.rows.size());
}

void checkSorting(const Site& site, const Rows& given) {
    clickHeading(site, ADDRESS);
    Rows sorted = remoteRows(site.table(), COLUMNS);
    // The count is compared first, as a table that lost rows could still be in order. Equal
    // neighbours are allowed, because addresses can repeat and unresolved names share one number.
    bool ascending = sorted.size() == given.size();
    for (size_t i = 1; i < sorted.size(); ++i) ascending &= numberOf(sorted[i - 1][ADDRESS]) <= numberOf(sorted[i][ADDRESS]);
    expect(ascending, "site: a click on Adresse sorts the addresses by number");
    // Apart, as two clicks and not one double click.
    Sleep(GetDoubleClickTime() + 100);
    clickHeading(site, ADDRESS);
    sorted = remoteRows(site.table(), COLUMNS);
    bool descending = sorted.size() == given.size();
    for (size_t i = 1; i < sorted.size(); ++i) descending &= numberOf(sorted[i - 1][ADDRESS]) >= numberOf(sorted[i][ADDRESS]);
    expect(descending, "site: a second click sorts them the other way round");
    Sleep(GetDoubleClickTime() + 100);
    // The second click left the addresses descending, so finding the suitable rows in the order
    // given also shows that this sort does not build on the one before.
    clickHeading(site, RESULT);
    sorted = remoteRows(site.table(), COLUMNS);
    // The suitable first, each kind in the order given.
    Rows expected;
    for (const Row& row : given)
        if (row[RESULT] == TEXT_RESULT_WORD_SUITABLE) expected.push_back(row);
    const size_t suitable = expected.size();
    for (const Row& row : given)
        if (row[RESULT] != TEXT_RESULT_WORD_SUITABLE) expected.push_back(row);
    bool order = sorted.size() == expected.size();
    for (size_t i = 0; order && i < suitable; ++i) order = sorted[i] == expected[i];
    // Behind the suitable rows only the result is compared; the order among the unsuitable ones is
    // left open.
    for (size_t i = suitable; order && i < sorted.size(); ++i) order = sorted[i][RESULT] != TEXT_RESULT_WORD_SUITABLE;
    expect(order, "site: a click on Ergebnis puts the suitable first, in the order given");
}

// The rows the filter keeps: not suitable, and given one by one, or answering.
void checkFilter(const Site& site, const Rows& given, const CsvTable& console, const std::string& typed) {
    std::vector<std::string> words;
    std::istringstream split(typed);
    for (std::string word; split >> word;) words.push_back(word);
    Rows expected;
    for (size_t i = 0; i < given.size() && i < console.rows.size(); ++i) {
        if (console.at(i, "code") == "0") continue;
        const bool typedAlone = std::find(words.begin(), words.end(), console.at(i, "address")) != words.end();
        if (typedAlone || !console.at(i, "answer_ms").empty()) expected.push_back(given[i]);
    }
    bringToFront(site.program);
    clickControl(site.item(IDC_SITE_ONLY_NEEDING));
    Rows shown = remoteRows(site.table(), COLUMNS);
    // Both lists are sorted because only the set of rows matters here, not the order in which the
    // window shows them.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    expect(shown == expected && expected.size() < given.size(),
           "site: \"Nur Drucker, die etwas brauchen\" hides the suitable and the empty addresses",
           std::to_string(shown.size()) + " rows shown, " + std::to_string(expected.size()) + " expected");
    const std::string summary = windowText(site.item(IDC_SITE_SUMMARY));
    // Hidden are all rows less those kept: with 12 given and 5 expected the summary has to contain
    // "(7 ausgeblendet)".
    expect(summary.find("(" + std::to_string(given.size() - expected.size()) + " ausgeblendet)") != std::string::npos,
           "site: the summary says how many are hidden", quoted(summary));
    // The same click takes the tick away again; checkSorting, which follows, compares with the
    // full number of rows.
    clickControl(site.item(IDC_SITE_ONLY_NEEDING));
    expect(remoteRowCount(site.table()) == static_cast<int>(given.size()), "site: unticked, every row shows again");
}

void checkOut(const Site& site, const CsvTable& console) {
    // Kennungen kopieren: a row selected, as the dialog puts it; none, every suitable one.
    Rows rows = remoteRows(site.table(), COLUMNS);
    const int sample = rowOf(rows, options.sampleAddress);
    // Asked before the row is clicked, because the dialog takes the foreground and needs the
    // clipboard itself.
    const std::string dialogLine = askDialog(options.sampleAddress, true);
    bringToFront(site.program);
    if (expect(sample >= 0, "site: the sample printer has a row")) {
        clickRow(site, sample);
        clickControl(site.item(IDC_SITE_COPY));
        expectClipboard(dialogLine, "site: Kennungen kopieren of the sample's row, as the dialog puts it");
        // Ctrl+Space takes the focused row out of the selection.
        clickRow(site, sample);
        pressKeys({VK_CONTROL, VK_SPACE});
        // Equality with LVIS_FOCUSED, not a test of one bit: the row keeps the focus but is no
        // longer selected. The copy below depends on it, as a selected row would be copied alone.
        expect(remoteRowState(site.table(), sample) == LVIS_FOCUSED, "site: Ctrl+Space leaves no row selected");
    }
    std::string all;
    for (size_t i = 0; i < console.rows.size(); ++i) {
        if (console.at(i, "code") != "0") continue;
        // The break goes between the lines only; the text compared has none at its end.
        if (!all.empty()) all += "\r\n";
        all += console.at(i, "line");
    }
    clickControl(site.item(IDC_SITE_COPY));
    expectClipboard(all, "site: Kennungen kopieren with no row selected: every suitable printer's line");
    // The dialog puts each suitable printer's line on the clipboard as the
    // console writes it: a name with a backslash among them.
    for (size_t i = 0; i < console.rows.size(); ++i) {
        if (console.at(i, "code") != "0") continue;
        const std::string address = console.at(i, "address");
        const std::string line = askDialog(address, true);
        expect(line == console.at(i, "line"), "site: the dialog's clipboard for " + address + " holds the console's line",
               quoted(line) + ", not " + quoted(console.at(i, "line")));
    }
    bringToFront(site.program);

    // The selected row's words: what the dialog's box says for the same printer.
    const std::string said = askDialog(options.siteFailing, false);
    bringToFront(site.program);
    const int failing = rowOf(rows, options.siteFailing);
    if (expect(failing >= 0, "site: the failing printer has a row")) {
        clickRow(site, failing);
        const std::string detail = windowText(site.item(IDC_SITE_DETAIL));
        // The detail field puts the address and the verdict ahead of what the dialog's box says,
        // each on a line of its own.
        const std::string expected = options.siteFailing + ":\r\n" + TEXT_VERDICT_UNSUITABLE + "\r\n" + said;
        expect(detail == expected, "site: the selected row shows the dialog's message, detail line and advice",
               quoted(detail) + ", not " + quoted(expected));
    }
}

// For failure messages: the texts compared can differ in nothing but a tab or a line break, which
// would not be seen in the output.
std::string shownWide(const std::wstring& text) {
    char utf8[8192];
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    std::string shown;
    for (const char* c = utf8; *c; ++c) shown += *c == '\t' ? std::string("<TAB>") : *c == '\r' ? std::string("<CR>") : *c == '\n' ? std::string("<LF>") : std::string(1, *c);
    return shown;
}

// The way back from utf8ToWindows, for the report file, which is written in UTF-8. As there, a
// text that cannot be converted comes back unchanged.
std::string windowsToUtf8(const std::string& text) {
    wchar_t wide[4096];
    char utf8[8192];
    if (MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 4096) == 0 ||
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr) == 0)
        return text;
    return utf8;
}

// Unlike shownWide this leaves tabs and line breaks as they are; reportSiteNetwork escapes the
// line breaks itself.
std::string shownUtf8(const std::wstring& text) {
    char utf8[8192];
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

std::wstring fieldText(HWND field) {
    // Starts out empty, so a message that fails gives an empty text. The size counts characters
    // with the closing null, so at most 4095 are read.
    wchar_t text[4096] = L"";
    // Another process's edit field answers WM_GETTEXT, not GetWindowText.
    SendMessageW(field, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
    return text;
}

// Liste öffnen: a German Excel's list into the field, labels beside the
// addresses; a faulty list told by its name and line, the field as it was.
void checkListFiles(Site& site) {
    std::printf("-- site: lists opened\n");
    typeInto(site, IDC_SITE_ADDRESSES, "");
    if (!chooseFile(site, IDC_SITE_OPEN_LIST, options.workDir + "\\excel.csv", "site: Liste \366ffnen")) return;
    // The header line is gone, the ';' inside the quoted label has stayed, a tab stands between
    // address and label, and the last line ends in CR LF too.
    const std::wstring expected = L"127.0.0.2\tEmpfang; 2. OG\r\n127.0.0.3\tLager K\u00fcche\r\n";
    expect(fieldText(site.item(IDC_SITE_ADDRESSES)) == expected,
           "site: a German Excel's list (code page 1252, ';', a header, a quoted label) in the field",
           shownWide(fieldText(site.item(IDC_SITE_ADDRESSES))));
    typeInto(site, IDC_SITE_TIMEOUT, "1");
    typeInto(site, IDC_SITE_ATTEMPTS, "1");
    if (runToEnd(site, "site, the Excel list", 20)) {
        const Rows rows = remoteRows(site.table(), COLUMNS);
        expect(rows.size() == 2 && rows[0][LABEL] == "Empfang; 2. OG" && rows[1][LABEL] == "Lager K\374che",
               "site: the list's labels in the table", rows.empty() ? "" : quoted(rows[0][LABEL]));
    }
    if (!chooseFile(site, IDC_SITE_OPEN_LIST, options.workDir + "\\faulty.txt", "site: a faulty list")) return;
    // chooseFile has already waited for the file dialog to close, so the dialog found here is the
    // message about the list.
    HWND box = waitForBox(site);
    if (expect(box != nullptr, "site: a faulty list is told")) {
        expect(windowText(GetDlgItem(box, 0xFFFF)) ==
                   "faulty.txt, Zeile 2: \204127.0.0.300\223 ist keine IP-Adresse, kein Block, kein Bereich und kein Name.",
               "site: a faulty list is told by its name, line and text", quoted(windowText(GetDlgItem(box, 0xFFFF))));
        closeBox(box);
    }
    expect(fieldText(site.item(IDC_SITE_ADDRESSES)) == expected, "site: a faulty list leaves the field as it was");
}

// With loopback alone, "Dieses Netzwerk" and "Drucker suchen" say that no
// network is up, add nothing and send nothing.
void checkNoNetwork(Site& site) {
    std::printf("-- site: this network, with loopback alone\n");
    // A known text in the field, so that an addition by either button shows as a difference
    // afterwards.
    typeInto(site, IDC_SITE_ADDRESSES, "127.0.0.2");
    for (int button : {IDC_SITE_THIS_NETWORK, IDC_SITE_FIND_PRINTERS}) {
        const std::string what = button == IDC_SITE_THIS_NETWORK ? "Dieses Netzwerk" : "Drucker suchen";
        bringToFront(site.program);
        clickControl(site.item(button));
        HWND box = waitForBox(site);
        if (!expect(box != nullptr, "site, " + what + " with loopback alone: a box shows")) continue;
        expect(windowText(GetDlgItem(box, 0xFFFF)) == TEXT_SITE_ERROR_NO_NETWORK,
               "site, " + what + " with loopback alone: the box says no network is up",
               quoted(windowText(GetDlgItem(box, 0xFFFF))));
        closeBox(box);
        expect(fieldText(site.item(IDC_SITE_ADDRESSES)) == L"127.0.0.2",
               "site, " + what + " with loopback alone: the field as it was");
    }
}

void checkSite(Site& site) {
    std::printf("-- site: a site typed and pasted\n");
    const std::string typed = readFile(options.workDir + "\\site-typed.txt");
    const std::string pasted = readFile(options.workDir + "\\site-pasted.txt");
    typeInto(site, IDC_SITE_TIMEOUT, "1");
    typeInto(site, IDC_SITE_ATTEMPTS, "1");
    typeInto(site, IDC_SITE_ADDRESSES, typed);
    // The pasted text goes straight behind the last typed character, so the line break between the
    // two lists has to come from one of the files. The rows follow this order: typed first, then
    // pasted.
    pasteAtEnd(site, IDC_SITE_ADDRESSES, pasted);
    typeInto(site, IDC_SITE_TITLE, "Lager Nord");
    // Two communities, the printers answering the second.
    typeInto(site, IDC_SITE_COMMUNITY, "privat public");
    if (!runToEnd(site, "site", 60)) return;
    const CsvTable console = readConsoleCsv(options.workDir + "\\console.csv");
    // Read before any sorting or filtering. The checks below take this copy as the order given and
    // pair it by index with the console's rows.
    const Rows rows = remoteRows(site.table(), COLUMNS);
    checkRowsAgainstConsole(rows, console);
    const std::string progress = windowText(site.item(IDC_SITE_PROGRESS_TEXT));
    // Only the beginning is compared, as the time taken follows it and differs from run to run.
    // With 12 rows it is "12 von 12 geprüft in ".
    const std::string done = std::to_string(rows.size()) + " von " + std::to_string(rows.size()) + " gepr\374ft in ";
    expect(progress.compare(0, done.size(), done) == 0, "site: the progress line says all are checked", quoted(progress));
    const std::string summary = windowText(site.item(IDC_SITE_SUMMARY));
    int suitable = 0;
    for (const Row& row : rows) suitable += row[RESULT] == TEXT_RESULT_WORD_SUITABLE;
    expect(summary.find(std::to_string(rows.size()) + " Adressen: " + std::to_string(suitable) + " " +
                        actionGroupGermanBrief(ACTION_READY)) == 0,
           "site: the summary counts the addresses by what to do, the suitable first", quoted(summary));
    // Both files are saved while the table still stands as the run left it, ahead of the filter
    // and the sorting.
    saveAs(site, options.workDir + "\\window.csv", "site: Speichern unter CSV");
    saveAs(site, options.workDir + "\\window.html", "site: Speichern unter page");
    checkOut(site, console);
    checkFilter(site, rows, console, typed + " " + pasted);
    checkSorting(site, rows);
    // Back in the order given, a failing row selected, for the picture.
    const int failing = rowOf(remoteRows(site.table(), COLUMNS), options.siteFailing);
    if (failing >= 0) clickRow(site, failing);
    saveScreenshot(site.program, "site-finished");
}

// Abbrechen in a silent /24: what came stays, the rest is "nicht geprüft".
void checkStop(Site& site) {
    std::printf("-- site: Abbrechen in a silent /24\n");
    typeInto(site, IDC_SITE_TIMEOUT, "5");
    typeInto(site, IDC_SITE_ATTEMPTS, "3");
    typeInto(site, IDC_SITE_COMMUNITY, "");
    // The crafted printers of the dialog's tests before it, 127.0.0.2 the sample.
    typeInto(site, IDC_SITE_ADDRESSES, "127.0.0.2-7\n127.12.3.0/24");
    bringToFront(site.program);
    clickControl(site.item(IDC_SITE_CHECK));
    HWND table = site.table();
    if (!expect(waitFor([&] { return remoteRowCount(table) == 260 && remoteCellText(table, 5, RESULT) != TEXT_SITE_PENDING; }, 10),
                "site, silent /24: the printers before it are checked"))
        return;
    Sleep(1000);
    saveScreenshot(site.program, "site-running");
    RECT stop{};
    GetWindowRect(site.item(IDC_SITE_STOP), &stop);
    // The click is made in two halves, since a button acts when the mouse is released; the clock
    // below starts just before that moment.
    const POINT point{(stop.left + stop.right) / 2, (stop.top + stop.bottom) / 2};
    moveMouse(point);
    mouseButtonAt(point, true);
    Sleep(30);
    LARGE_INTEGER frequency, start, rowsTold{}, ended;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    mouseButtonAt(point, false);
    bool told = false;
    // Two things are awaited: the last row marked as not checked, and the buttons back in their
    // resting state. The time of the first is kept apart, and ten seconds end the loop if either
    // never comes.
    while (!told || !runEnded(site)) {
        if (!told && remoteCellText(table, 259, RESULT) == TEXT_SITE_NOT_CHECKED) {
            told = true;
            QueryPerformanceCounter(&rowsTold);
        }
        QueryPerformanceCounter(&ended);
        if (ended.QuadPart - start.QuadPart > frequency.QuadPart * 10) break;
        Sleep(1);
    }
    // Ticks turned into milliseconds: at 10,000,000 ticks a second, 120,000 ticks are 12 ms. The
    // 1000.0 makes the division one of floating point.
    const double toldMs = (rowsTold.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
    const double endedMs = (ended.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
    std::printf("site: Abbrechen in a silent /24: rows marked after %.1f ms, the run's threads through after %.1f ms\n",
                toldMs, endedMs);
    // The limit of 1000 ms lies well under the 5 s wait for a single answer, so a run that sat out
    // its open questions would not pass.
    expect(told && runEnded(site) && endedMs < 1000, "site, silent /24: Abbrechen ends the run at once",
           std::to_string(endedMs) + " ms");
    const Rows rows = remoteRows(table, COLUMNS);
    int notChecked = 0;
    for (size_t i = 6; i < rows.size(); ++i) notChecked += rows[i][RESULT] == TEXT_SITE_NOT_CHECKED;
    bool kept = rows.size() == 260 && rows[0][RESULT] == TEXT_RESULT_WORD_SUITABLE;
    // Starts at 1 because row 0, the sample, has to be suitable, while the five other printers
    // must be unsuitable with a finding named.
    for (size_t i = 1; kept && i < 6; ++i) kept = rows[i][RESULT] == TEXT_SITE_UNSUITABLE && !rows[i][FINDING].empty();
    expect(kept && notChecked == 254, "site, silent /24: the printers' rows kept, the other 254 \"nicht gepr\374ft\"",
           std::to_string(notChecked) + " not checked");
    expect(windowText(site.item(IDC_SITE_PROGRESS_TEXT)) ==
               "Abgebrochen: 6 von 260 gepr\374ft, der Rest nicht gepr\374ft",
           "site, silent /24: the progress line says so", quoted(windowText(site.item(IDC_SITE_PROGRESS_TEXT))));
}

// While a thousand silent addresses are checked, each click on a row is
// answered: the row selected, as the list view tells another process.
void checkResponse(Site& site) {
    std::printf("-- site: a click while 1,000 addresses are checked\n");
    // From 4.0 to 6.255 are 3 * 256 = 768 addresses, and 7.0 to 7.231 add 232: 1,000 in all. Wait,
    // attempts and community still stand as checkStop typed them.
    typeInto(site, IDC_SITE_ADDRESSES, "127.12.4.0-127.12.7.231");
    bringToFront(site.program);
    clickControl(site.item(IDC_SITE_CHECK));
    HWND table = site.table();
    // The table held at most 260 rows before, so the count of 1,000 can only come from this run.
    if (!expect(waitFor([&] { return remoteRowCount(table) == 1000; }, 10), "site, 1,000: the rows show")) return;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Where the rows are, found before: a question to the window between the
    // clicks would wait for it and hide the very delay measured.
    std::vector<POINT> points;
    // The ten points are used together later, so the table has to show its first ten rows at once;
    // scrolling for a later row would shift the earlier points.
    for (int row = 0; row < 10; ++row) points.push_back(rowPoint(site, row));
    std::vector<double> answers;
    for (int click = 0; !runEnded(site) && click < 200; ++click) {
        // Neighbouring clicks always go to different rows, and each click moves the selection.
        // When a row's turn comes again after ten clicks, its state is not left over from the last
        // time.
        const int row = click % 10;
        const POINT point = points[row];
        moveMouse(point);
        mouseButtonAt(point, true);
        LARGE_INTEGER start, now;
        QueryPerformanceCounter(&start);
        bool selected = false;
        // Each question has to be answered by the window's own thread, so a busy window holds up
        // this loop and the delay is part of the time measured.
        while (!(selected = (remoteRowState(table, row) & LVIS_SELECTED) != 0)) {
            QueryPerformanceCounter(&now);
            if (now.QuadPart - start.QuadPart > frequency.QuadPart * 5) break;
        }
        QueryPerformanceCounter(&now);
        // Released only after the time has been taken, so the release is not counted.
        mouseButtonAt(point, false);
        if (selected) answers.push_back((now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
        Sleep(100);
    }
    waitFor([&] { return runEnded(site); }, 30);
    std::sort(answers.begin(), answers.end());
    // Without a single answer the figure is huge, so the check below fails, and neither back() nor
    // the index is used on an empty vector.
    const double slowest = answers.empty() ? 1e9 : answers.back();
    const double median = answers.empty() ? 1e9 : answers[answers.size() / 2];
    std::printf("site: %zu clicks during the run, answered in %.1f ms at the median, %.1f ms at the slowest\n",
                answers.size(), median, slowest);
    expect(answers.size() >= 20 && slowest < 500, "site, 1,000: every click is answered at once",
           std::to_string(slowest) + " ms");
    expect(remoteRowCount(table) == 1000 && remoteCellText(table, 999, RESULT) == TEXT_SITE_UNSUITABLE,
           "site, 1,000: every address checked", remoteCellText(table, 999, FINDING));
}

}  // namespace

// All checks share one window and its fields, so their order counts: checkFresh needs the
// untouched window, checkUsageErrors the empty table, and checkResponse runs with the settings
// checkStop left.
void checkSiteWindow() {
    Site site;
    if (!startSite(site)) return stopProgram(site.program);
    checkFresh(site);
    checkUsageErrors(site);
    checkListFiles(site);
    checkNoNetwork(site);
    checkSite(site);
    checkStop(site);
    checkResponse(site);
    endSite(site, "site");
}


// On a segment of the integration tests' own: what "Dieses Netzwerk" and
// "Drucker suchen" put into the field and say, and the rows of the agents
// found, written to WORKDIR\\site-network.txt for the test to hold against
// the segment (tests/integration/test_this_network.py).
void reportSiteNetwork() {
    Site site;
    if (!startSite(site)) return stopProgram(site.program);
    std::string report;
    // One key=value line for each note. Line breaks in the value are written as the characters \r
    // and \n, so a list of several addresses stays on one line; tabs are kept and separate the
    // cells of a "row" note.
    auto note = [&](const std::string& key, const std::string& value) {
        std::string escaped;
        for (char c : value) escaped += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        report += key + "=" + escaped + "\n";
    };
    auto field = [&] { return shownUtf8(fieldText(site.item(IDC_SITE_ADDRESSES))); };
    bringToFront(site.program);
    clickControl(site.item(IDC_SITE_THIS_NETWORK));
    // Either the field is filled or a box appears; in both cases what the field holds is noted.
    waitFor([&] { return !field().empty() || findOwnedDialog(site.program.dialog) != nullptr; }, 10);
    note("this-network-field", field());
    note("this-network-summary", windowsToUtf8(windowText(site.item(IDC_SITE_SUMMARY))));
    // Emptied, so that found-field holds only what Drucker suchen put there and not the addresses
    // of Dieses Netzwerk.
    typeInto(site, IDC_SITE_ADDRESSES, "");
    typeInto(site, IDC_SITE_TIMEOUT, "1");
    typeInto(site, IDC_SITE_ATTEMPTS, "1");
    bringToFront(site.program);
    clickControl(site.item(IDC_SITE_FIND_PRINTERS));
    // Read straight after the click and before the wait, to catch what the summary says while the
    // search is under way.
    note("searching-summary", windowsToUtf8(windowText(site.item(IDC_SITE_SUMMARY))));
    // The button being enabled again is taken as the end of the search; a box ends the wait as
    // well.
    waitFor([&] { return IsWindowEnabled(site.item(IDC_SITE_FIND_PRINTERS)) || findOwnedDialog(site.program.dialog); }, 30);
    note("found-field", field());
    note("found-summary", windowsToUtf8(windowText(site.item(IDC_SITE_SUMMARY))));
    if (runToEnd(site, "site on the segment", 60)) {
        for (const Row& row : remoteRows(site.table(), COLUMNS))
            note("row", windowsToUtf8(row[ADDRESS] + "\t" + row[RESULT] + "\t" + row[MAKER] + "\t" + row[FINDING]));
    }
    endSite(site, "site on the segment");
    // Written after the window has closed, in binary mode, so that the lines end in a bare line
    // feed. The rows are missing from the report if the run did not end in time.
    if (FILE* out = std::fopen((options.workDir + "\\site-network.txt").c_str(), "wb")) {
        std::fwrite(report.data(), 1, report.size(), out);
        std::fclose(out);
    }
}
