// What the window test sessions share: the tally, the options, and the ways
// to look at and work the dialog of a started qvxcheck.exe.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/window/window_access.h"

// Counts and prints one check; returns the condition.
bool expect(bool condition, const std::string& what, const std::string& detail = "");
int passedChecks();
int failedChecks();

std::string hex(DWORD value);
std::string quoted(const std::string& text);

struct Failure {
    std::string address;
    int result;
    std::string finding;  // the finding's word, or "-": any detail line
    int question;
};

struct Options {
    std::string program, workDir, sampleAddress, sampleLine, screenshotDir;
    // The site window, and a failing printer of its site that the dialog asks too.
    std::string siteProgram, siteFailing;
    std::vector<Failure> failures;
};

extern Options options;

HWND item(const Program& program, int id);
bool startDialog(Program& program);
void bringToFront(const Program& program);
HWND focusOf(const Program& program);
void enterAddress(const Program& program, const std::string& address);
void saveScreenshot(const Program& program, const char* name);

// A control's text as the user sees it: the most frequent colour other than the
// background inside the control, and the background itself.
struct VerdictPaint {
    DWORD ink = 0, background = 0;
    int inkPixels = 0;
};
VerdictPaint paintOf(HWND control);
VerdictPaint paintOfVerdict(const Program& program);
void expectVerdict(const Program& program, bool suitable, const std::string& when);
void expectClipboard(const std::string& expected, const std::string& when);
bool waitForVerdict(const Program& program, const char* text);
std::string dialogState(Program& program);  // for a failure's detail

enum Trigger { BY_CLICK, BY_ENTER, BY_ALT_A };
extern const char* const triggerNames[];
void pressQuery(const Program& program, Trigger trigger);

// The HTML Help control's registration, which the tests point at their stand-ins.
struct RegistryValue {
    bool present = false;
    DWORD type = 0;
    std::vector<BYTE> data;
};
RegistryValue readHelpRegistration();
void writeHelpRegistration(const RegistryValue& value);
void registerHelpControl(const std::string& path, DWORD type);
void sendHelp(const Program& program, int contextType, int controlId, HWND item, POINT mouse);

// The sessions, each starting qvxcheck.exe afresh.
void checkResources();
void checkFreshDialog();
void checkQueries();
void checkSystemColourChange(const std::string& helpDir);
void checkFieldHelp(const std::string& helpDir);
void checkSiteHelp(const std::string& helpDir);
void checkSiteWindow();
void reportSiteNetwork();
void checkSiteResources();
