// What the executable carries: strings, version block, manifest.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "check/advice.h"
#include "check/check_results.h"
#include "check/findings.h"
#include "check/questions.h"
#include "check/texts.h"
#include "tests/window/checks.h"
#include "ui/resource.h"

namespace {

// With length -1 the conversion counts the terminator too, so one is taken off: the single byte
// \374 converts with length 2 and gives the one character U+00FC. A text that fails to convert or
// exceeds 2048 characters with its terminator gives length 0 and so an empty string.
std::wstring fromCodePage1252(const char* text) {
    wchar_t wide[2048];
    int length = MultiByteToWideChar(1252, 0, text, -1, wide, 2048);
    return std::wstring(wide, length > 0 ? length - 1 : 0);
}

// Pairs a string number in the program with the code page 1252 text expected under it. A string
// added to a program's own table needs a row below, or these checks don't look at it.
struct StringRow {
    int id;
    const char* text;
};

// The dialog's own strings; the check's come from its tables (below).
const StringRow stringRows[] = {
    {IDS_APP_TITLE, TEXT_APP_TITLE}, {IDS_VERDICT_UNSUITABLE, TEXT_VERDICT_UNSUITABLE},
    {IDS_VERDICT_SUITABLE, TEXT_VERDICT_SUITABLE}, {IDS_ADDRESS_INCOMPLETE, TEXT_ADDRESS_INCOMPLETE},
    {IDS_ADDRESS_STRAY_CHARACTER, TEXT_ADDRESS_STRAY_CHARACTER},
    {IDS_HELP_IP_ADDRESS, TEXT_HELP_IP_ADDRESS}, {IDS_HELP_PRINTER_INFO, TEXT_HELP_PRINTER_INFO},
    {IDS_HELP_QUERY, TEXT_HELP_QUERY}, {IDS_HELP_EXIT, TEXT_HELP_EXIT}, {IDS_HELP_RESULT, TEXT_HELP_RESULT},
    {IDS_HELP_LOGO, TEXT_HELP_LOGO}, {IDS_HELP_DEFAULT, TEXT_HELP_DEFAULT},
};

// The site window's own strings, and the words its table shows.
const StringRow siteStringRows[] = {
    {IDS_RESULT_WORD_SUITABLE, TEXT_RESULT_WORD_SUITABLE},
    {IDS_RESULT_WORD_NO_ANSWER, TEXT_RESULT_WORD_NO_ANSWER},
    {IDS_RESULT_WORD_MIBS_MISSING, TEXT_RESULT_WORD_MIBS_MISSING},
    {IDS_RESULT_WORD_NO_PRINTER_NAME, TEXT_RESULT_WORD_NO_PRINTER_NAME},
    {IDS_RESULT_WORD_NO_SERIAL_NUMBER, TEXT_RESULT_WORD_NO_SERIAL_NUMBER},
    {IDS_RESULT_WORD_NO_MAC_ADDRESS, TEXT_RESULT_WORD_NO_MAC_ADDRESS},
    {IDS_RESULT_WORD_NO_ENTERPRISE_MIB, TEXT_RESULT_WORD_NO_ENTERPRISE_MIB},
    {IDS_RESULT_WORD_HOST_NOT_RESOLVED, TEXT_RESULT_WORD_HOST_NOT_RESOLVED},
    {IDS_KIND_REFUSED, TEXT_KIND_REFUSED},
    {IDS_KIND_UNREACHABLE, TEXT_KIND_UNREACHABLE},
    {IDS_KIND_ERROR_STATUS, TEXT_KIND_ERROR_STATUS},
    {IDS_KIND_OUTSIDE, TEXT_KIND_OUTSIDE},
    {IDS_KIND_UNDECODABLE, TEXT_KIND_UNDECODABLE},
    {IDS_KIND_EMPTY, TEXT_KIND_EMPTY},
    {IDS_KIND_ENTERPRISE_ZERO, TEXT_KIND_ENTERPRISE_ZERO},
    {IDS_SITE_APP_TITLE, TEXT_SITE_APP_TITLE},
    {IDS_SITE_PROGRESS, TEXT_SITE_PROGRESS},
    {IDS_SITE_PROGRESS_SECONDS, TEXT_SITE_PROGRESS_SECONDS},
    {IDS_SITE_PROGRESS_MINUTES, TEXT_SITE_PROGRESS_MINUTES},
    {IDS_SITE_PROGRESS_DONE, TEXT_SITE_PROGRESS_DONE},
    {IDS_SITE_PROGRESS_STOPPED, TEXT_SITE_PROGRESS_STOPPED},
    {IDS_SITE_COLUMN_ADDRESS, TEXT_SITE_COLUMN_ADDRESS},
    {IDS_SITE_COLUMN_LABEL, TEXT_SITE_COLUMN_LABEL},
    {IDS_SITE_COLUMN_RESULT, TEXT_SITE_COLUMN_RESULT},
    {IDS_SITE_COLUMN_MAKER, TEXT_SITE_COLUMN_MAKER},
    {IDS_SITE_COLUMN_NAME, TEXT_SITE_COLUMN_NAME},
    {IDS_SITE_COLUMN_SERIAL, TEXT_SITE_COLUMN_SERIAL},
    {IDS_SITE_COLUMN_FINDING, TEXT_SITE_COLUMN_FINDING},
    {IDS_SITE_COLUMN_ADVICE, TEXT_SITE_COLUMN_ADVICE},
    {IDS_SITE_UNSUITABLE, TEXT_SITE_UNSUITABLE},
    {IDS_SITE_NOT_CHECKED, TEXT_SITE_NOT_CHECKED},
    {IDS_SITE_PENDING, TEXT_SITE_PENDING},
    {IDS_SITE_FINDING_AT, TEXT_SITE_FINDING_AT},
    {IDS_SITE_WITH_DETAIL, TEXT_SITE_WITH_DETAIL},
    {IDS_SITE_DETAIL_NOT_CHECKED, TEXT_SITE_DETAIL_NOT_CHECKED},
    {IDS_SITE_DETAIL_PENDING, TEXT_SITE_DETAIL_PENDING},
    {IDS_SITE_SUMMARY, TEXT_SITE_SUMMARY},
    {IDS_SITE_SUMMARY_PART, TEXT_SITE_SUMMARY_PART},
    {IDS_SITE_SUMMARY_HIDDEN, TEXT_SITE_SUMMARY_HIDDEN},
    {IDS_SITE_NETWORKS_TAKEN, TEXT_SITE_NETWORKS_TAKEN},
    {IDS_SITE_AGENTS_FOUND, TEXT_SITE_AGENTS_FOUND},
    {IDS_SITE_NO_AGENT_FOUND, TEXT_SITE_NO_AGENT_FOUND},
    {IDS_SITE_SEARCHING, TEXT_SITE_SEARCHING},
    {IDS_SITE_OPEN_FILTER, TEXT_SITE_OPEN_FILTER},
    {IDS_SITE_SAVE_FILTER, TEXT_SITE_SAVE_FILTER},
    {IDS_SITE_ERROR_WHERE_FIELD, TEXT_SITE_ERROR_WHERE_FIELD},
    {IDS_SITE_ERROR_WHERE_FILE, TEXT_SITE_ERROR_WHERE_FILE},
    {IDS_SITE_ERROR_NOT_AN_ADDRESS, TEXT_SITE_ERROR_NOT_AN_ADDRESS},
    {IDS_SITE_ERROR_TOO_LONG, TEXT_SITE_ERROR_TOO_LONG},
    {IDS_SITE_ERROR_STRAY_CHARACTER, TEXT_SITE_ERROR_STRAY_CHARACTER},
    {IDS_SITE_ERROR_IPV6, TEXT_SITE_ERROR_IPV6},
    {IDS_SITE_ERROR_WITH_PORT, TEXT_SITE_ERROR_WITH_PORT},
    {IDS_SITE_ERROR_BAD_BLOCK, TEXT_SITE_ERROR_BAD_BLOCK},
    {IDS_SITE_ERROR_SHORT_PREFIX, TEXT_SITE_ERROR_SHORT_PREFIX},
    {IDS_SITE_ERROR_BAD_RANGE, TEXT_SITE_ERROR_BAD_RANGE},
    {IDS_SITE_ERROR_REVERSED_RANGE, TEXT_SITE_ERROR_REVERSED_RANGE},
    {IDS_SITE_ERROR_OVER_LIMIT, TEXT_SITE_ERROR_OVER_LIMIT},
    {IDS_SITE_ERROR_BAD_LINE, TEXT_SITE_ERROR_BAD_LINE},
    {IDS_SITE_ERROR_OPEN_QUOTE, TEXT_SITE_ERROR_OPEN_QUOTE},
    {IDS_SITE_ERROR_ADDRESS_AS_LABEL, TEXT_SITE_ERROR_ADDRESS_AS_LABEL},
    {IDS_SITE_ERROR_NO_ADDRESS, TEXT_SITE_ERROR_NO_ADDRESS},
    {IDS_SITE_ERROR_FIELD_FULL, TEXT_SITE_ERROR_FIELD_FULL},
    {IDS_SITE_ERROR_OPEN_LIST, TEXT_SITE_ERROR_OPEN_LIST},
    {IDS_SITE_ERROR_TIMEOUT, TEXT_SITE_ERROR_TIMEOUT},
    {IDS_SITE_ERROR_ATTEMPTS, TEXT_SITE_ERROR_ATTEMPTS},
    {IDS_SITE_ERROR_COMMUNITY, TEXT_SITE_ERROR_COMMUNITY},
    {IDS_SITE_ERROR_NO_THREAD, TEXT_SITE_ERROR_NO_THREAD},
    {IDS_SITE_ERROR_SAVE, TEXT_SITE_ERROR_SAVE},
    {IDS_SITE_ERROR_NO_NETWORK, TEXT_SITE_ERROR_NO_NETWORK},
    {IDS_SITE_ERROR_NO_BROADCAST, TEXT_SITE_ERROR_NO_BROADCAST},
    {IDS_SITE_NOTHING_TO_COPY, TEXT_SITE_NOTHING_TO_COPY},
    {IDS_SITE_HELP_ADDRESSES, TEXT_SITE_HELP_ADDRESSES},
    {IDS_SITE_HELP_OPEN_LIST, TEXT_SITE_HELP_OPEN_LIST},
    {IDS_SITE_HELP_THIS_NETWORK, TEXT_SITE_HELP_THIS_NETWORK},
    {IDS_SITE_HELP_FIND_PRINTERS, TEXT_SITE_HELP_FIND_PRINTERS},
    {IDS_SITE_HELP_TITLE, TEXT_SITE_HELP_TITLE},
    {IDS_SITE_HELP_COMMUNITY, TEXT_SITE_HELP_COMMUNITY},
    {IDS_SITE_HELP_TIMEOUT, TEXT_SITE_HELP_TIMEOUT},
    {IDS_SITE_HELP_ATTEMPTS, TEXT_SITE_HELP_ATTEMPTS},
    {IDS_SITE_HELP_CHECK, TEXT_SITE_HELP_CHECK},
    {IDS_SITE_HELP_STOP, TEXT_SITE_HELP_STOP},
    {IDS_SITE_HELP_TABLE, TEXT_SITE_HELP_TABLE},
    {IDS_SITE_HELP_ONLY_NEEDING, TEXT_SITE_HELP_ONLY_NEEDING},
    {IDS_SITE_HELP_SUMMARY, TEXT_SITE_HELP_SUMMARY},
    {IDS_SITE_HELP_DETAIL, TEXT_SITE_HELP_DETAIL},
    {IDS_SITE_HELP_COPY, TEXT_SITE_HELP_COPY},
    {IDS_SITE_HELP_SAVE, TEXT_SITE_HELP_SAVE},
    {IDS_SITE_HELP_EXIT, TEXT_SITE_HELP_EXIT},
    {IDS_SITE_HELP_DEFAULT, TEXT_SITE_HELP_DEFAULT},
};

// A named entry of the version block's string table and the exact text it must hold.
struct VersionRow {
    const char* name;
    const char* value;
};

// The version stands here as text with commas and spaces; the binary version numbers are a
// separate part of the block and are compared on their own in checkResources. A new version has to
// change both places.
const VersionRow versionRows[] = {
    {"ProductName", TEXT_PRODUCT_NAME},
    {"FileDescription", TEXT_FILE_DESCRIPTION},
    {"InternalName", TEXT_INTERNAL_NAME},
    {"Comments", TEXT_COMMENTS},
    {"FileVersion", "4, 1, 0, 17"},
    {"ProductVersion", "4, 1, 0, 17"},
    {"SpecialBuild", "0"},
    {"PrivateBuild", ""},
    {"CompanyName", TEXT_COMPANY},
    {"LegalCopyright", TEXT_COPYRIGHT},
    {"LegalTrademarks", TEXT_TRADEMARKS},
    {"OriginalFilename", "qvxcheck.exe"},
};

// Given a buffer size of 0, LoadStringW copies nothing and stores a pointer to the string inside
// the mapped resource. That string isn't terminated, so the returned length sets its end. Copying
// it into a wstring lets the result outlive FreeLibrary. A number without a string leaves the
// pointer null or the length 0, and both give an empty string.
std::wstring loadFrom(HMODULE resources, int id) {
    const wchar_t* stored = nullptr;
    int length = LoadStringW(resources, id, reinterpret_cast<wchar_t*>(&stored), 0);
    return stored ? std::wstring(stored, length) : L"";
}

// The strings the check's tables ask the dialog for, each loaded from the
// program and held against the text beside its number in check/texts.h: two
// strings with one number would give the later one's text.
HMODULE checkedProgram;
// Distinct numbers asked for in the current run. It is a set because many findings ask for the
// same string, and its size later shows how much was really covered.
std::set<int> stringsCompared;
// Numbers already reported as differing, so that a wrong string used by hundreds of findings gives
// one failure line.
std::set<int> stringsWrong;

// Serves both as a direct check and as the callback that formatFindingGerman asks for its texts.
// The callback has no parameter for a module, so the program to read comes from checkedProgram,
// which must be set and still loaded whenever this runs. Capacity must be at least 1, since a
// failed conversion still writes a terminator.
void loadAndCompare(int stringId, const char* text, char* buffer, int capacity) {
    const std::wstring loaded = loadFrom(checkedProgram, stringId);
    stringsCompared.insert(stringId);
    // The insert runs only after a mismatch, and its second is true just the first time a number
    // enters the set. Swapping the two conditions would mark matching strings as wrong.
    if (loaded != fromCodePage1252(text) && stringsWrong.insert(stringId).second)
        expect(false, "string " + std::to_string(stringId) + " as in check/texts.h", quoted(text));
    // On with what the program holds, as the dialog goes on.
    if (WideCharToMultiByte(1252, 0, loaded.c_str(), -1, buffer, capacity, nullptr, nullptr) == 0) buffer[0] = 0;
}

// Every finding the check can give, each value that picks a text varied one at
// a time, at every question.
std::vector<CheckFinding> everyFinding() {
    // Builds 49 findings for a kind and question: the base, one with a single attempt, 16
    // failures, 5 error statuses, 20 SNMP results, 4 probe outcomes, one with an object length and
    // one with the resolver flag. The total is therefore 49 times the kinds times CHECK_QUESTIONS
    // + 1. Combinations of two varied values aren't produced, so a text that depends on two of
    // them needs a case of its own here.
    std::vector<CheckFinding> findings;
    for (int k = 0; k < findingKindCount(); ++k) {
        // Starts at 0 although the questions themselves count from 1, so a finding that carries no
        // question number is formatted too.
        for (int question = 0; question <= CHECK_QUESTIONS; ++question) {
            // Zeroed first, so a field not set below is the same in all variants and a difference
            // between two lines comes from the varied value.
            CheckFinding base{};
            base.kind = findingKindAt(k);
            base.question = question;
            base.attempts = 3;
            base.timeoutMilliseconds = 5000;
            base.communities = 1;
            findings.push_back(base);
            CheckFinding once = base;
            once.attempts = 1;
            findings.push_back(once);
            // Counts downwards because the failure codes are negative: -1 to -16. A new code below
            // that range needs the bound moved, or its text goes unasked. The same holds for the
            // SNMP results down to -20.
            for (int failure = -1; failure >= -16; --failure) {
                CheckFinding f = base;
                f.failure = failure;
                f.systemError = 10065;
                findings.push_back(f);
            }
            for (int status = 1; status <= 5; ++status) {
                CheckFinding f = base;
                f.errorStatus = status;
                findings.push_back(f);
            }
            for (int result = -1; result >= -20; --result) {
                CheckFinding f = base;
                f.snmpResult = result;
                findings.push_back(f);
            }
            // The probe outcomes are listed by name, so a new enumerator has to be added here by
            // hand.
            for (ProbeFinding probes : {PROBES_UNANSWERED, PROBES_V2C, PROBES_V3, PROBES_V2C_AND_V3}) {
                CheckFinding f = base;
                f.probes = probes;
                findings.push_back(f);
            }
            CheckFinding named = base;
            named.objectLength = 7;
            findings.push_back(named);
            CheckFinding resolver = base;
            resolver.resolverUnreachable = true;
            findings.push_back(resolver);
        }
    }
    return findings;
}

// Holds the shared check strings of the program in checkedProgram against the source in two ways.
// The tables are walked directly first; then the findings are formatted, which reaches strings
// that only the formatter asks for. Both ways go through loadAndCompare and fill the same two
// sets.
void checkCheckStrings() {
    // Both sets outlive a run, and this is called for two programs. Without clearing, a string
    // wrong in the first program would go unreported in the second, and the count of compared
    // strings would include the first program's.
    stringsCompared.clear();
    stringsWrong.clear();
    for (int i = 0; i < checkResultCount(); ++i) {
        char text[1024];
        const CheckResultRow& row = checkResultRow(i);
        // A row with string number 0 has no string to load and is passed over. The buffer's
        // content isn't used here; the comparison inside the call is what counts.
        if (row.stringId != 0) loadAndCompare(row.stringId, row.message, text, sizeof text);
    }
    // Question numbers run from 1 to CHECK_QUESTIONS inclusive, unlike the tables around this
    // loop, which are indexed from 0.
    for (int question = 1; question <= CHECK_QUESTIONS; ++question) {
        char text[1024];
        loadAndCompare(checkQuestion(question).stringId, checkQuestion(question).germanLabel, text, sizeof text);
    }
    for (int i = 0; i < findingAdviceCount(); ++i) {
        char text[1024];
        loadAndCompare(findingAdviceAt(i).stringId, findingAdviceAt(i).german, text, sizeof text);
    }
    // The detail line read from the program is the one read from the source.
    int lines = 0, differing = 0;
    // Formats the finding twice, once with the texts fetched through the callback and once with
    // nullptr, which leaves the formatter to its source texts. Comparing whole lines also covers
    // how the pieces are put together, beyond the single strings.
    for (const CheckFinding& finding : everyFinding()) {
        char loaded[FINDING_TEXT_CAPACITY], source[FINDING_TEXT_CAPACITY];
        formatFindingGerman(finding, loadAndCompare, loaded, sizeof loaded);
        formatFindingGerman(finding, nullptr, source, sizeof source);
        ++lines;
        // differing goes up for each unequal line, but the old value 0 lets just the first one
        // print. With 3 unequal lines there is one example here and the 3 in the summary below.
        if (std::strcmp(loaded, source) != 0 && differing++ == 0)
            expect(false, "a detail line from the program's strings as from check/texts.h", quoted(loaded));
    }
    // Requiring more than 60 distinct strings keeps this from passing when the callback was hardly
    // called: with nothing asked for, nothing could differ. The condition looks at lines, not at
    // stringsWrong; a wrong string has already failed on its own in loadAndCompare.
    expect(differing == 0 && stringsCompared.size() > 60,
           "every result, question, finding, reply and advice string of the program as in check/texts.h",
           std::to_string(stringsCompared.size()) + " strings, " + std::to_string(lines) + " detail lines, " +
               std::to_string(differing) + " differing");
}

}  // namespace

// Works in two stages: strings and manifest are read through a module handle, then the version
// block by file name. The handle has to stay open through the first stage, as the string and
// manifest pointers lead into the mapped file.
void checkResources() {
    std::printf("-- resources\n");
    // Mapped as data, the program's resources can be read without running its code.
    HMODULE resources = LoadLibraryExA(options.program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // The string table as UTF-16, so the code page 1252 escapes of
    // check/texts.h came through.
    for (const StringRow& row : stringRows)
        expect(loadFrom(resources, row.id) == fromCodePage1252(row.text),
               "string " + std::to_string(row.id) + " as in check/texts.h");
    // Must come before checkCheckStrings, whose callback reads the module from here.
    checkedProgram = resources;
    checkCheckStrings();
    // The comparisons above pass the expected text through fromCodePage1252, so they rest on that
    // conversion. Here the expected title is written directly in UTF-16 and checks the umlaut
    // independently of it.
    const wchar_t* title = nullptr;
    int titleLength = LoadStringW(resources, IDS_APP_TITLE, reinterpret_cast<wchar_t*>(&title), 0);
    expect(title && std::wstring(title, titleLength) == L"Quorvex Druckerpr\u00fcfung", "the title's \\374 is U+00FC");

    // Manifest number 1 is the one Windows applies to an executable when it starts. If it isn't
    // found, the string stays empty and the three parts below fail one by one.
    HRSRC manifestResource = FindResourceA(resources, MAKEINTRESOURCEA(1), RT_MANIFEST);
    std::string manifest;
    if (manifestResource)
        manifest.assign(static_cast<const char*>(LockResource(LoadResource(resources, manifestResource))),
                        SizeofResource(resources, manifestResource));
    // Searched as exact text, so attribute order, spacing and quotes in the manifest matter: an
    // equivalent manifest with two attributes swapped would fail.
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"",
                             "level=\"asInvoker\" uiAccess=\"false\""}) {
        expect(manifest.find(part) != std::string::npos, std::string("manifest: ") + part);
    }
    // From here the title pointer is dangling; the manifest text was copied and remains valid.
    FreeLibrary(resources);

    DWORD handle = 0;
    // The size is 0 when the file has no version block. The vector is then empty, the expectation
    // fails and the function returns, since the queries below need a filled block.
    std::vector<BYTE> block(GetFileVersionInfoSizeA(options.program.c_str(), &handle));
    if (!expect(!block.empty() && GetFileVersionInfoA(options.program.c_str(), 0, static_cast<DWORD>(block.size()), block.data()),
                "version resource present"))
        return;
    // VerQueryValueA hands out pointers into block, here and below. They need no freeing but are
    // valid only as long as the vector lives and isn't resized.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &size);
    // The numbers are packed as two 16-bit halves: 0x00040001 is 4 and 1, 0x00000011 is 0 and 17,
    // together 4.1.0.17.
    expect(fixed && fixed->dwFileVersionMS == 0x00040001 && fixed->dwFileVersionLS == 0x00000011 &&
               fixed->dwProductVersionMS == 0x00040001 && fixed->dwProductVersionLS == 0x00000011,
           "version 4.1.0.17 for file and product");
    WORD* translation = nullptr;
    VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &size);
    // Four bytes are exactly one pair of language and code page, so a second translation would
    // fail here.
    expect(translation && size == 4 && translation[0] == 0x0407 && translation[1] == 1200,
           "version block for German, code page 1200");
    for (const VersionRow& row : versionRows) {
        char* value = nullptr;
        // The table's name is that same pair in hexadecimal: 0407 for the language and 04b0 for
        // 1200. A change of either must be made here too, or the lookups below find nothing.
        std::string path = std::string("\\StringFileInfo\\040704b0\\") + row.name;
        bool found = VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &size);
        // An entry that isn't there takes part in the comparison as a visible marker, so the
        // failure line shows it as absent.
        std::string text = found && value ? value : "<missing>";
        expect(text == row.value, std::string("version ") + row.name + " " + quoted(row.value), quoted(text));
    }
}


// Repeats the string checks for the site program, with its larger table summed up in one result
// instead of one per string. Of the dialog's own strings it looks at the two verdicts, and the
// shared check strings go through checkCheckStrings as before.
void checkSiteResources() {
    std::printf("-- site: resources\n");
    HMODULE resources = LoadLibraryExA(options.siteProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    int wrong = 0;
    // Counts the strings that differ but prints the first alone; the expectation after the loop
    // gives the total.
    for (const StringRow& row : siteStringRows)
        if (loadFrom(resources, row.id) != fromCodePage1252(row.text) && wrong++ == 0)
            expect(false, "site: string " + std::to_string(row.id) + " as in check/texts.h", quoted(row.text));
    expect(wrong == 0, "site: every string of the window's own as in check/texts.h",
           std::to_string(sizeof siteStringRows / sizeof siteStringRows[0]) + " strings, " + std::to_string(wrong) +
               " differing");
    // The verdicts, messages, findings and advice it shares with the dialog.
    for (const StringRow& row : stringRows)
        if (row.id == IDS_VERDICT_SUITABLE || row.id == IDS_VERDICT_UNSUITABLE)
            expect(loadFrom(resources, row.id) == fromCodePage1252(row.text),
                   "site: string " + std::to_string(row.id) + " as in check/texts.h");
    // Still holds the handle that checkResources has freed if that ran earlier, so it must be
    // pointed at this module before the call.
    checkedProgram = resources;
    checkCheckStrings();
    // Tests that the manifest and the icon group are present; their contents aren't compared here.
    HRSRC manifest = FindResourceA(resources, MAKEINTRESOURCEA(1), RT_MANIFEST);
    expect(manifest != nullptr && FindResourceA(resources, MAKEINTRESOURCEA(IDI_PROGRAM), RT_GROUP_ICON) != nullptr,
           "site: the dialog's manifest and program icon");
    // Comes last because the shared checks and both resource lookups use this module.
    FreeLibrary(resources);
}
