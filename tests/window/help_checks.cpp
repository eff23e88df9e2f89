// Field help: the popup requests the dialog makes of the HTML Help control.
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

std::string helpLog() { return options.workDir + "\\help-requests.log"; }

std::vector<std::string> helpRequests() {
    std::vector<std::string> lines;
    FILE* in = std::fopen(helpLog().c_str(), "r");
    if (in == nullptr) return lines;
    char line[8192];
    while (std::fgets(line, sizeof line, in)) {
        line[std::strcspn(line, "\n")] = 0;
        lines.push_back(line);
    }
    std::fclose(in);
    return lines;
}

std::string hexText(const char* text) {
    std::string out = "x";
    char digits[3];
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        std::snprintf(digits, sizeof digits, "%02X", *c);
        out += digits;
    }
    return out;
}

std::string field(const std::string& line, const std::string& name) {
    size_t start = line.find(" " + name + "=");
    if (start == std::string::npos) start = line.rfind(name + "=", 0) == 0 ? 0 : std::string::npos;
    else ++start;
    if (start == std::string::npos) return "<missing>";
    start += name.size() + 1;
    return line.substr(start, line.find(' ', start) - start);
}


struct HelpRow {
    const char* what;
    int controlId;
    const char* text;
};

const HelpRow helpRows[] = {
    {"query button", IDC_QUERY, TEXT_HELP_QUERY},
    {"printer information", IDC_PRINTER_INFO, TEXT_HELP_PRINTER_INFO},
    {"exit button", IDC_EXIT, TEXT_HELP_EXIT},
    {"logo", IDC_LOGO, TEXT_HELP_LOGO},
    {"address field", IDC_IP_ADDRESS, TEXT_HELP_IP_ADDRESS},
    {"verdict", IDC_RESULT, TEXT_HELP_RESULT},
    {"title", IDC_TITLE, TEXT_HELP_DEFAULT},
    {"a label", -1, TEXT_HELP_DEFAULT},
    {"the dialog itself", 0, TEXT_HELP_DEFAULT},
};

void checkPopupRequest(const Program& program, const std::string& line, const HelpRow& row, POINT mouse) {
    std::string what = std::string("help for ") + row.what;
    expect(field(line, "command") == "14" && field(line, "file") == "null" &&
               field(line, "caller") == std::to_string(reinterpret_cast<UINT_PTR>(program.dialog)),
           what + ": HH_DISPLAY_TEXT_POPUP from the dialog without a file", line.substr(0, 60));
    expect(field(line, "cbStruct") == "52" && field(line, "ownInstance") == "1" && field(line, "idString") == "0",
           what + ": cbStruct 52, the program's instance, idString 0");
    expect(field(line, "text") == hexText(row.text), what + ": its text", field(line, "text"));
    expect(field(line, "x") == std::to_string(mouse.x) && field(line, "y") == std::to_string(mouse.y),
           what + ": at the request's mouse position", field(line, "x") + "," + field(line, "y"));
    expect(field(line, "fg") == "FFFFFFFF" && field(line, "bg") == "FFFFFFFF" && field(line, "margins") == "-1,-1,-1,-1" &&
               field(line, "font") == "x",
           what + ": default colours, margins and font");
}

// WM_SYSCOLORCHANGE while a verdict shows: repainted on the new button face, same ink.

}  // namespace

void checkFieldHelp(const std::string& helpDir) {
    std::printf("-- field help\n");
    const std::string standIn = helpDir + "\\help_stand_in.dll";
    DeleteFileA(helpLog().c_str());
    SetEnvironmentVariableA("QVX_HELP_LOG", helpLog().c_str());
    registerHelpControl(standIn, REG_SZ);

    Program program;
    if (!startDialog(program)) return stopProgram(program);
    int point = 0;
    for (const HelpRow& row : helpRows) {
        POINT mouse{400 + 7 * point, 300 + 3 * point};
        ++point;
        HWND control = row.controlId == 0 ? program.dialog : item(program, row.controlId);
        if (row.controlId == -1) control = GetWindow(item(program, IDC_EXIT), GW_HWNDNEXT);
        sendHelp(program, HELPINFO_WINDOW, row.controlId, control, mouse);
        std::vector<std::string> lines = helpRequests();
        if (expect(lines.size() == static_cast<size_t>(point), std::string("help for ") + row.what + ": one popup request"))
            checkPopupRequest(program, lines.back(), row, mouse);
    }
    sendHelp(program, HELPINFO_MENUITEM, 0, nullptr, POINT{5, 5});
    expect(helpRequests().size() == static_cast<size_t>(point), "help for a menu item is ignored");

    // F1 in the address field: placed at the mouse, wherever it is, not at the focus.
    RECT logo;
    GetWindowRect(item(program, IDC_LOGO), &logo);
    POINT mouse{logo.left + 5, logo.top + 5};
    bringToFront(program);
    SendMessageA(item(program, IDC_IP_ADDRESS), IPM_SETFOCUS, 0, 0);
    moveMouse(mouse);
    pressKey(VK_F1);
    std::vector<std::string> lines;
    if (expect(waitFor([&] { return (lines = helpRequests()).size() == static_cast<size_t>(point) + 1; }, 5),
               "F1 asks for a popup")) {
        expect(field(lines.back(), "x") == std::to_string(mouse.x) && field(lines.back(), "y") == std::to_string(mouse.y),
               "F1: popup at the mouse position", field(lines.back(), "x") + "," + field(lines.back(), "y"));
        ++point;
    }

    // The control stays loaded: a changed registration no longer matters.
    registerHelpControl(helpDir + "\\missing.dll", REG_SZ);
    sendHelp(program, HELPINFO_WINDOW, IDC_QUERY, item(program, IDC_QUERY), POINT{1, 2});
    expect(helpRequests().size() == static_cast<size_t>(point) + 1, "the control is loaded once and kept");
    bringToFront(program);
    pressKeys({VK_MENU, 'B'});
    expect(waitForExit(program) == 0, "Alt+B ends the program with exit code 0");
    stopProgram(program);

    // A registration stored as an expandable string.
    DeleteFileA(helpLog().c_str());
    SetEnvironmentVariableA("QVX_HELP_DIR", helpDir.c_str());
    registerHelpControl("%QVX_HELP_DIR%\\help_stand_in.dll", REG_EXPAND_SZ);
    if (startDialog(program)) {
        sendHelp(program, HELPINFO_WINDOW, IDC_IP_ADDRESS, item(program, IDC_IP_ADDRESS), POINT{10, 20});
        lines = helpRequests();
        expect(lines.size() == 1 && field(lines[0], "text") == hexText(TEXT_HELP_IP_ADDRESS),
               "REG_EXPAND_SZ registration: environment variables expanded");
        bringToFront(program);
        pressKey(VK_ESCAPE);
        waitForExit(program);
    }
    stopProgram(program);

    // A registered control without HtmlHelpA: silent, and not tried again.
    DeleteFileA(helpLog().c_str());
    registerHelpControl(helpDir + "\\no_popup_control.dll", REG_SZ);
    if (startDialog(program)) {
        sendHelp(program, HELPINFO_WINDOW, IDC_QUERY, item(program, IDC_QUERY), POINT{10, 20});
        expect(findOwnedDialog(program.dialog) == nullptr && helpRequests().empty(),
               "without a usable control nothing is shown");
        registerHelpControl(standIn, REG_SZ);
        sendHelp(program, HELPINFO_WINDOW, IDC_QUERY, item(program, IDC_QUERY), POINT{10, 20});
        expect(helpRequests().empty(), "later requests do not load the control again");
        bringToFront(program);
        clickControl(item(program, IDC_EXIT));
        long code = waitForExit(program);
        expect(code == 0, "without help the dialog still works and ends with exit code 0", std::to_string(code));
    }
    stopProgram(program);
}

