// The site window's field help: a popup request with the control's text where
// the HTML Help control shows one, else the text in a box.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/texts.h"
#include "site/site_resource.h"
#include "tests/window/checks.h"

namespace {

std::string helpLog() { return options.workDir + "\\site-help-requests.log"; }

std::vector<std::string> helpRequests() {
    std::vector<std::string> lines;
    FILE* in = std::fopen(helpLog().c_str(), "r");
    if (in == nullptr) return lines;
    char line[8192];
    while (std::fgets(line, sizeof line, in)) lines.push_back(line);
    std::fclose(in);
    return lines;
}

std::string hexText(const char* text) {
    std::string out = " text=x";
    char digits[3];
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        std::snprintf(digits, sizeof digits, "%02X", *c);
        out += digits;
    }
    return out + "\n";
}

const struct {
    const char* what;
    int controlId;
    const char* text;
} helpRows[] = {
    {"Adressen", IDC_SITE_ADDRESSES, TEXT_SITE_HELP_ADDRESSES},
    {"Liste \366ffnen", IDC_SITE_OPEN_LIST, TEXT_SITE_HELP_OPEN_LIST},
    {"Dieses Netzwerk", IDC_SITE_THIS_NETWORK, TEXT_SITE_HELP_THIS_NETWORK},
    {"Drucker suchen", IDC_SITE_FIND_PRINTERS, TEXT_SITE_HELP_FIND_PRINTERS},
    {"Bezeichnung des Standorts", IDC_SITE_TITLE, TEXT_SITE_HELP_TITLE},
    {"Community", IDC_SITE_COMMUNITY, TEXT_SITE_HELP_COMMUNITY},
    {"Wartezeit", IDC_SITE_TIMEOUT, TEXT_SITE_HELP_TIMEOUT},
    {"Versuche", IDC_SITE_ATTEMPTS, TEXT_SITE_HELP_ATTEMPTS},
    {"Pr\374fen", IDC_SITE_CHECK, TEXT_SITE_HELP_CHECK},
    {"the table", IDC_SITE_TABLE, TEXT_SITE_HELP_TABLE},
    {"the filter", IDC_SITE_ONLY_NEEDING, TEXT_SITE_HELP_ONLY_NEEDING},
    {"the selected row's words", IDC_SITE_DETAIL, TEXT_SITE_HELP_DETAIL},
    {"Kennungen kopieren", IDC_SITE_COPY, TEXT_SITE_HELP_COPY},
    {"Speichern unter", IDC_SITE_SAVE, TEXT_SITE_HELP_SAVE},
    {"Beenden", IDC_SITE_EXIT, TEXT_SITE_HELP_EXIT},
    {"a label", -1, TEXT_SITE_HELP_DEFAULT},
};

bool startSiteWindow(Program& program) {
    moveMouse(POINT{5, 5});
    return startProgram(program, "\"" + options.siteProgram + "\"", TEXT_SITE_APP_TITLE);
}

}  // namespace

void checkSiteHelp(const std::string& helpDir) {
    std::printf("-- site: field help\n");
    DeleteFileA(helpLog().c_str());
    SetEnvironmentVariableA("QVX_HELP_LOG", helpLog().c_str());
    SetEnvironmentVariableA("QVX_HELP_SHOWS", "1");
    registerHelpControl(helpDir + "\\help_stand_in.dll", REG_SZ);
    Program program;
    if (!expect(startSiteWindow(program), "site help: the window shows")) return stopProgram(program);
    size_t asked = 0;
    for (const auto& row : helpRows) {
        const std::string what = std::string("site help for ") + row.what;
        POINT mouse{300 + 5 * static_cast<int>(asked), 200 + 3 * static_cast<int>(asked)};
        HWND control = row.controlId == -1 ? FindWindowExA(program.dialog, nullptr, "Static", nullptr)
                                           : GetDlgItem(program.dialog, row.controlId);
        sendHelp(program, HELPINFO_WINDOW, row.controlId, control, mouse);
        const std::vector<std::string> lines = helpRequests();
        if (!expect(lines.size() == ++asked, what + ": one popup request")) continue;
        const std::string& line = lines.back();
        expect(line.size() > hexText(row.text).size() &&
                   line.compare(line.size() - hexText(row.text).size(), std::string::npos, hexText(row.text)) == 0,
               what + ": its text");
        expect(line.find(" x=" + std::to_string(mouse.x) + " y=" + std::to_string(mouse.y) + " ") != std::string::npos,
               what + ": at the request's mouse position");
        expect(findOwnedDialog(program.dialog) == nullptr, what + ": the popup alone, no box");
    }
    bringToFront(program);
    clickControl(GetDlgItem(program.dialog, IDC_SITE_EXIT));
    expect(waitForExit(program) == 0, "site help: Beenden ends the program");
    stopProgram(program);

    // A control that shows no popup, as Wine's: the text in a box.
    SetEnvironmentVariableA("QVX_HELP_SHOWS", nullptr);
    if (!expect(startSiteWindow(program), "site help without popups: the window shows")) return stopProgram(program);
    bringToFront(program);
    SetForegroundWindow(program.dialog);
    clickControl(GetDlgItem(program.dialog, IDC_SITE_TIMEOUT));
    pressKey(VK_F1);
    HWND box = nullptr;
    if (expect(waitFor([&] { return (box = findOwnedDialog(program.dialog)) != nullptr; }, 10),
               "site help without popups: F1 in the wait's field shows a box")) {
        expect(windowText(GetDlgItem(box, 0xFFFF)) == TEXT_SITE_HELP_TIMEOUT && windowText(box) == TEXT_SITE_APP_TITLE,
               "site help without popups: the box holds the field's help", quoted(windowText(GetDlgItem(box, 0xFFFF))));
        RECT boxRect{};
        GetWindowRect(box, &boxRect);
        expect(iconShowsIn(LoadIconA(nullptr, IDI_INFORMATION), GetSystemMetrics(SM_CXICON), boxRect),
               "site help without popups: the box shows the information icon");
        SetForegroundWindow(box);
        pressKey(VK_RETURN);
        waitFor([&] { return !IsWindow(box); }, 5);
    }
    clickControl(GetDlgItem(program.dialog, IDC_SITE_EXIT));
    expect(waitForExit(program) == 0, "site help without popups: Beenden ends the program");
    stopProgram(program);
}
