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

std::wstring fromCodePage1252(const char* text) {
    wchar_t wide[2048];
    int length = MultiByteToWideChar(1252, 0, text, -1, wide, 2048);
    return std::wstring(wide, length > 0 ? length - 1 : 0);
}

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

struct VersionRow {
    const char* name;
    const char* value;
};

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

std::wstring loadFrom(HMODULE resources, int id) {
    const wchar_t* stored = nullptr;
    int length = LoadStringW(resources, id, reinterpret_cast<wchar_t*>(&stored), 0);
    return stored ? std::wstring(stored, length) : L"";
}

// The strings the check's tables ask the dialog for, each loaded from the
// program and held against the text beside its number in check/texts.h: two
// strings with one number would give the later one's text.
HMODULE checkedProgram;
std::set<int> stringsCompared;
std::set<int> stringsWrong;

void loadAndCompare(int stringId, const char* text, char* buffer, int capacity) {
    const std::wstring loaded = loadFrom(checkedProgram, stringId);
    stringsCompared.insert(stringId);
    if (loaded != fromCodePage1252(text) && stringsWrong.insert(stringId).second)
        expect(false, "string " + std::to_string(stringId) + " as in check/texts.h", quoted(text));
    // On with what the program holds, as the dialog goes on.
    if (WideCharToMultiByte(1252, 0, loaded.c_str(), -1, buffer, capacity, nullptr, nullptr) == 0) buffer[0] = 0;
}

// Every finding the check can give, each value that picks a text varied one at
// a time, at every question.
std::vector<CheckFinding> everyFinding() {
    std::vector<CheckFinding> findings;
    for (int k = 0; k < findingKindCount(); ++k) {
        for (int question = 0; question <= CHECK_QUESTIONS; ++question) {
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

void checkCheckStrings() {
    for (int i = 0; i < checkResultCount(); ++i) {
        char text[1024];
        const CheckResultRow& row = checkResultRow(i);
        if (row.stringId != 0) loadAndCompare(row.stringId, row.message, text, sizeof text);
    }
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
    for (const CheckFinding& finding : everyFinding()) {
        char loaded[FINDING_TEXT_CAPACITY], source[FINDING_TEXT_CAPACITY];
        formatFindingGerman(finding, loadAndCompare, loaded, sizeof loaded);
        formatFindingGerman(finding, nullptr, source, sizeof source);
        ++lines;
        if (std::strcmp(loaded, source) != 0 && differing++ == 0)
            expect(false, "a detail line from the program's strings as from check/texts.h", quoted(loaded));
    }
    expect(differing == 0 && stringsCompared.size() > 60,
           "every result, question, finding, reply and advice string of the program as in check/texts.h",
           std::to_string(stringsCompared.size()) + " strings, " + std::to_string(lines) + " detail lines, " +
               std::to_string(differing) + " differing");
}

}  // namespace

void checkResources() {
    std::printf("-- resources\n");
    HMODULE resources = LoadLibraryExA(options.program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // The string table as UTF-16, so the code page 1252 escapes of
    // check/texts.h came through.
    for (const StringRow& row : stringRows)
        expect(loadFrom(resources, row.id) == fromCodePage1252(row.text),
               "string " + std::to_string(row.id) + " as in check/texts.h");
    checkedProgram = resources;
    checkCheckStrings();
    const wchar_t* title = nullptr;
    int titleLength = LoadStringW(resources, IDS_APP_TITLE, reinterpret_cast<wchar_t*>(&title), 0);
    expect(title && std::wstring(title, titleLength) == L"Quorvex Druckerpr\u00fcfung", "the title's \\374 is U+00FC");

    HRSRC manifestResource = FindResourceA(resources, MAKEINTRESOURCEA(1), RT_MANIFEST);
    std::string manifest;
    if (manifestResource)
        manifest.assign(static_cast<const char*>(LockResource(LoadResource(resources, manifestResource))),
                        SizeofResource(resources, manifestResource));
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"",
                             "level=\"asInvoker\" uiAccess=\"false\""}) {
        expect(manifest.find(part) != std::string::npos, std::string("manifest: ") + part);
    }
    FreeLibrary(resources);

    DWORD handle = 0;
    std::vector<BYTE> block(GetFileVersionInfoSizeA(options.program.c_str(), &handle));
    if (!expect(!block.empty() && GetFileVersionInfoA(options.program.c_str(), 0, static_cast<DWORD>(block.size()), block.data()),
                "version resource present"))
        return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &size);
    expect(fixed && fixed->dwFileVersionMS == 0x00040001 && fixed->dwFileVersionLS == 0x00000011 &&
               fixed->dwProductVersionMS == 0x00040001 && fixed->dwProductVersionLS == 0x00000011,
           "version 4.1.0.17 for file and product");
    WORD* translation = nullptr;
    VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &size);
    expect(translation && size == 4 && translation[0] == 0x0407 && translation[1] == 1200,
           "version block for German, code page 1200");
    for (const VersionRow& row : versionRows) {
        char* value = nullptr;
        std::string path = std::string("\\StringFileInfo\\040704b0\\") + row.name;
        bool found = VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &size);
        std::string text = found && value ? value : "<missing>";
        expect(text == row.value, std::string("version ") + row.name + " " + quoted(row.value), quoted(text));
    }
}

