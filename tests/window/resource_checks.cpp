// What the executable carries: strings, version block, manifest.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check/texts.h"
#include "tests/window/checks.h"
#include "ui/resource.h"

namespace {

// The length -1 makes the conversion include the terminating null, so the count is one too high
// for the string and is reduced. A failed conversion, such as a text that needs more than 2048
// wide characters, gives 0 and thus an empty string.
std::wstring fromCodePage1252(const char* text) {
    wchar_t wide[2048];
    int length = MultiByteToWideChar(1252, 0, text, -1, wide, 2048);
    return std::wstring(wide, length > 0 ? length - 1 : 0);
}

struct StringRow {
    int id;
    const char* text;
};

// A string is compared only if it has a row here, so a new entry in the string table needs one
// too.
const StringRow stringRows[] = {
    {IDS_NO_PRINTER_NAME, TEXT_NO_PRINTER_NAME}, {IDS_NO_SERIAL_NUMBER, TEXT_NO_SERIAL_NUMBER},
    {IDS_NO_MAC_ADDRESS, TEXT_NO_MAC_ADDRESS}, {IDS_NO_ENTERPRISE_MIB, TEXT_NO_ENTERPRISE_MIB},
    {IDS_HOST_NOT_RESOLVED, TEXT_HOST_NOT_RESOLVED}, {IDS_APP_TITLE, TEXT_APP_TITLE},
    {IDS_VERDICT_UNSUITABLE, TEXT_VERDICT_UNSUITABLE}, {IDS_VERDICT_SUITABLE, TEXT_VERDICT_SUITABLE},
    {IDS_NO_ANSWER, TEXT_NO_ANSWER}, {IDS_MIBS_MISSING, TEXT_MIBS_MISSING},
    {IDS_HELP_IP_ADDRESS, TEXT_HELP_IP_ADDRESS}, {IDS_HELP_PRINTER_INFO, TEXT_HELP_PRINTER_INFO},
    {IDS_HELP_QUERY, TEXT_HELP_QUERY}, {IDS_HELP_EXIT, TEXT_HELP_EXIT}, {IDS_HELP_RESULT, TEXT_HELP_RESULT},
    {IDS_HELP_LOGO, TEXT_HELP_LOGO}, {IDS_HELP_DEFAULT, TEXT_HELP_DEFAULT},
};

struct VersionRow {
    const char* name;
    const char* value;
};

// The two version strings are separate from the binary version numbers that checkResources
// compares, so a new version number has to be entered in both places.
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

// What the executable carries: the string table as UTF-16 (so the code page
// 1252 escapes of check/texts.h came through), the version block, the manifest.

}  // namespace

void checkResources() {
    std::printf("-- resources\n");
    HMODULE resources = LoadLibraryExA(options.program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    for (const StringRow& row : stringRows) {
        const wchar_t* stored = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the resource itself and returns
        // its length. That text has no terminating null, so the length must go into the copy.
        int length = LoadStringW(resources, row.id, reinterpret_cast<wchar_t*>(&stored), 0);
        std::wstring text = stored ? std::wstring(stored, length) : L"";
        expect(text == fromCodePage1252(row.text), "string " + std::to_string(row.id) + " as in check/texts.h");
    }
    const wchar_t* title = nullptr;
    int titleLength = LoadStringW(resources, IDS_APP_TITLE, reinterpret_cast<wchar_t*>(&title), 0);
    // The expected title is spelled out here instead of going through fromCodePage1252, so a
    // mistake in the conversion cannot hide on both sides.
    expect(title && std::wstring(title, titleLength) == L"Quorvex Druckerpr\u00fcfung", "the title's \\374 is U+00FC");

    HRSRC manifestResource = FindResourceA(resources, MAKEINTRESOURCEA(1), RT_MANIFEST);
    std::string manifest;
    // The resource bytes carry no terminating null, hence the explicit size. Without a manifest
    // the string stays empty and the searches below fail.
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
    // A size of 0 means no version resource; the empty block then skips the second call and ends
    // the function before the queries.
    std::vector<BYTE> block(GetFileVersionInfoSizeA(options.program.c_str(), &handle));
    if (!expect(!block.empty() && GetFileVersionInfoA(options.program.c_str(), 0, static_cast<DWORD>(block.size()), block.data()),
                "version resource present"))
        return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &size);
    // Each half packs two 16-bit numbers: 0x00040001 is 4 and 1, 0x00000011 is 0 and 17.
    expect(fixed && fixed->dwFileVersionMS == 0x00040001 && fixed->dwFileVersionLS == 0x00000011 &&
               fixed->dwProductVersionMS == 0x00040001 && fixed->dwProductVersionLS == 0x00000011,
           "version 4.1.0.17 for file and product");
    WORD* translation = nullptr;
    VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &size);
    // Four bytes are exactly one language and code page pair. 1200 is 0x04B0, which with 0x0407
    // gives the "040704b0" in the paths below.
    expect(translation && size == 4 && translation[0] == 0x0407 && translation[1] == 1200,
           "version block for German, code page 1200");
    for (const VersionRow& row : versionRows) {
        char* value = nullptr;
        std::string path = std::string("\\StringFileInfo\\040704b0\\") + row.name;
        bool found = VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &size);
        // An absent name reads as "<missing>", which keeps it apart from a value that is present
        // but empty.
        std::string text = found && value ? value : "<missing>";
        expect(text == row.value, std::string("version ") + row.name + " " + quoted(row.value), quoted(text));
    }
}

