// Queries as a user makes them: verdicts, colours, clipboard, message boxes, the ways out.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check/advice.h"
#include "check/check_results.h"
#include "check/findings.h"
#include "check/texts.h"
#include "snmp/settings.h"
#include "tests/window/checks.h"
#include "ui/resource.h"

namespace {

void checkSuccess(Program& program, Trigger trigger) {
    std::string when = std::string("query by ") + triggerNames[trigger];
    UINT otherFormat = RegisterClipboardFormatA("qvx window test");
    putClipboardText("vorher", otherFormat);
    enterAddress(program, options.sampleAddress);
    expect(windowText(item(program, IDC_IP_ADDRESS)) == options.sampleAddress, when + ": address typed",
           windowText(item(program, IDC_IP_ADDRESS)));
    pressQuery(program, trigger);
    if (!expect(waitForVerdict(program, TEXT_VERDICT_SUITABLE), when + ": green verdict appears", dialogState(program)))
        return;
    expectVerdict(program, true, when);
    expect(windowText(item(program, IDC_PRINTER_INFO)) == options.sampleLine, when + ": printer information shows the line",
           quoted(windowText(item(program, IDC_PRINTER_INFO))));
    expectClipboard(options.sampleLine, when);
    expect(findOwnedDialog(program.dialog) == nullptr, when + ": no message box");
    // Only the verdict has a colour of its own: the line is inked like the labels.
    HWND label = GetWindow(item(program, IDC_RESULT), GW_HWNDNEXT);
    while (label && static_cast<short>(GetDlgCtrlID(label)) != -1) label = GetWindow(label, GW_HWNDNEXT);
    DWORD lineInk = paintOf(item(program, IDC_PRINTER_INFO)).ink, labelInk = paintOf(label).ink;
    expect(lineInk == labelInk && lineInk != 0x00AA00, when + ": printer information in the labels' colour",
           hex(lineInk) + " against " + hex(labelInk));
}

// The detail line each failure's box shows, written out as the user reads it
// (code page 1252), by the name tests/window/run gives the failure and its
// question. "silent/v3" is silent after the dialog's three attempts of 5 s, with
// an answer to the SNMPv3 probe; Wine's codes follow the unreachable ones.
const struct {
    const char* finding;
    int question;
    const char* detail;
} expectedDetails[] = {
    {"empty", 4, "Einzelheiten: Frage 4 (Druckername): Der Drucker liefert einen leeren Wert."},
    {"empty", 5, "Einzelheiten: Frage 5 (Seriennummer): Der Drucker liefert einen leeren Wert."},
    {"empty", 7, "Einzelheiten: Frage 7 (MAC-Adresse der Schnittstelle 2): Der Drucker liefert einen leeren Wert."},
    {"silent/v3", 1,
     "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort nach 3 Versuchen mit je 5 s Wartezeit. Der Drucker "
     "antwortet auf SNMPv3, aber nicht auf SNMPv1 mit der Community \"public\". Schalten Sie am Drucker SNMPv1 mit "
     "der Lese-Community \"public\" ein."},
    {"error-status", 4,
     "Einzelheiten: Frage 4 (Druckername): Der Drucker kennt dieses Objekt nicht (noSuchName)."},
    {"refused", 1,
     "Einzelheiten: Frage 1 (Hersteller-MIB): Unter dieser Adresse nimmt kein SNMP-Dienst Anfragen an (Port 161 "
     "ist geschlossen)."},
    {"unreachable/network", 1,
     "Einzelheiten: Frage 1 (Hersteller-MIB): Das Netzwerk des Druckers ist nicht erreichbar: Dieser Computer hat "
     "keine Route in dieses Netzwerk (Fehler 10051)."},
    {"unreachable/host", 1,
     "Einzelheiten: Frage 1 (Hersteller-MIB): Der Drucker ist im Netzwerk nicht erreichbar: Es gibt keine Route "
     "zum Drucker (Fehler 10065)."},
    {"undecodable/wrong-request-id", 1,
     "Einzelheiten: Frage 1 (Hersteller-MIB): Die Antwort des Druckers ist fehlerhaft (falsche Anfragenummer)."},
    {"undecodable/bad-message", 1,
     "Einzelheiten: Frage 1 (Hersteller-MIB): Die Antwort des Druckers ist fehlerhaft (keine SNMP-Nachricht)."},
};

// The detail line written out for this failure; "?" for one the table lacks,
// which no box shows.
std::string expectedDetail(const Failure& failure) {
    for (const auto& row : expectedDetails) {
        if (failure.finding == row.finding && failure.question == row.question) return row.detail;
    }
    return "?";
}

// What the probes found, by the name after a silent finding's word.
const struct {
    const char* name;
    ProbeFinding probes;
} probeNames[] = {{"none", PROBES_UNANSWERED}, {"v2c", PROBES_V2C}, {"v3", PROBES_V3}, {"v2c+v3", PROBES_V2C_AND_V3}};

// The finding of this word at this question, as the dialog's recordings give
// it, for the advice it gets; false for a word no finding has. "silent/v3" is
// silent after the dialog's three attempts of 5 s, with what the probes found;
// error-status is noSuchName for the first object asked; "undecodable/NAME"
// names what did not decode as the console does (bad-message).
bool expectedFinding(const Failure& failure, CheckFinding& finding) {
    const size_t slash = failure.finding.find('/');
    const std::string word = failure.finding.substr(0, slash);
    for (int k = 0; k < findingKindCount(); ++k) {
        if (word != findingWord(findingKindAt(k))) continue;
        finding = CheckFinding{};
        finding.kind = findingKindAt(k);
        finding.question = failure.question;
        if (finding.kind == FINDING_SILENT) {
            finding.attempts = SNMP_ATTEMPTS;
            finding.timeoutMilliseconds = SNMP_TIMEOUT_MILLISECONDS;
            finding.communities = 1;
        }
        if (finding.kind == FINDING_ERROR_STATUS) {
            finding.errorStatus = 2;
            finding.errorIndex = 1;
        }
        for (int result = -1; result >= -20 && finding.kind == FINDING_UNDECODABLE; --result) {
            if (slash != std::string::npos && failure.finding.compare(slash + 1, std::string::npos,
                                                                      snmpResultName(result, true)) == 0)
                finding.snmpResult = result;
        }
        for (const auto& probe : probeNames) {
            if (slash != std::string::npos && failure.finding.compare(slash + 1, std::string::npos, probe.name) == 0)
                finding.probes = probe.probes;
        }
        return true;
    }
    return false;
}

// The advice the box ends with, from the table the dialog reads.
std::string expectedAdvice(const Failure& failure) {
    CheckFinding finding;
    if (!expectedFinding(failure, finding)) return "?";
    const FindingAdvice* advice = findAdvice(finding);
    return advice ? advice->german : "?";
}

void checkFailure(const Program& program, const Failure& failure, Trigger trigger, const char* screenshot) {
    const CheckResultRow* row = findCheckResult(failure.result);
    const std::string message = row != nullptr && row->message != nullptr ? row->message : "?";
    std::string when = failure.address + " (result " + std::to_string(failure.result) + ") by " + triggerNames[trigger];
    enterAddress(program, failure.address);
    pressQuery(program, trigger);
    HWND box = nullptr;
    if (!expect(waitFor([&] { return (box = findOwnedDialog(program.dialog)) != nullptr; }),
                when + ": a message box shows"))
        return;
    // While the box is up, the dialog must already show the outcome. A long
    // detail line makes the box tall enough to cover the verdict: it stands
    // aside while the verdict is read.
    RECT placed{};
    GetWindowRect(box, &placed);
    SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    waitFor([&] { return paintOfVerdict(program).ink == 0xFF0000; }, 5);
    expectVerdict(program, false, when + ", box up");
    SetWindowPos(box, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    expect(windowText(item(program, IDC_PRINTER_INFO)).empty(), when + ", box up: printer information empty",
           quoted(windowText(item(program, IDC_PRINTER_INFO))));
    expect(windowText(box) == TEXT_APP_TITLE, when + ": box caption", quoted(windowText(box)));
    std::string boxText = windowText(GetDlgItem(box, 0xFFFF));
    // The result's message first and whole, then the line that says what was
    // found, and what to do about it.
    const std::string detailStart = message + "\r\n\r\nEinzelheiten: ";
    expect(boxText.compare(0, detailStart.size(), detailStart) == 0 && boxText.size() > detailStart.size() + 10,
           when + ": box text is the message, then the detail line", quoted(boxText));
    if (failure.finding != "-")
        expect(boxText == message + "\r\n\r\n" + expectedDetail(failure) + "\r\n\r\n" + expectedAdvice(failure),
               when + ": the detail line tells " + failure.finding + " at question " + std::to_string(failure.question) +
                   ", the advice what to do",
               quoted(boxText));
    expect(GetDlgItem(box, IDOK) != nullptr && GetDlgItem(box, IDCANCEL) == nullptr, when + ": box has OK alone");
    RECT boxRect{};
    GetWindowRect(box, &boxRect);
    expect(iconShowsIn(LoadIconA(nullptr, IDI_WARNING), GetSystemMetrics(SM_CXICON), boxRect),
           when + ": box shows the warning icon");
    // Each failure's box, for a look; the first one's for the documents too.
    std::string shot = "box-" + failure.address;
    saveScreenshot(program, shot.c_str());
    if (screenshot != nullptr) saveScreenshot(program, screenshot);
    expectClipboard(options.sampleLine, when + ", after an earlier success");
    SetForegroundWindow(box);
    pressKey(VK_RETURN);
    expect(waitFor([&] { return !IsWindow(box); }), when + ": Enter closes the box");
    expect(windowText(item(program, IDC_IP_ADDRESS)) == failure.address, when + ": the address stays in its field");
}

// Another program holding the clipboard open: the green verdict appears all the same.
void checkHeldClipboard(Program& program) {
    putClipboardText("vorher", 0);
    HWND holder = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    expect(OpenClipboard(holder) != 0, "held clipboard: opened by the test");
    enterAddress(program, options.sampleAddress);
    pressQuery(program, BY_CLICK);
    expect(waitForVerdict(program, TEXT_VERDICT_SUITABLE), "held clipboard: green verdict appears", dialogState(program));
    expect(windowText(item(program, IDC_PRINTER_INFO)) == options.sampleLine, "held clipboard: printer information shows the line");
    expect(findOwnedDialog(program.dialog) == nullptr, "held clipboard: no message");
    CloseClipboard();
    DestroyWindow(holder);
    expectClipboard("vorher", "held clipboard: released");
}

// Puts a UTF-16 text on the clipboard, as a document or a web page leaves it.
void putClipboardUnicode(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    const size_t size = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), text.c_str(), size);
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

// What a paste brings after the address's last number: a blank is dropped
// as the console program drops it, and the printer is checked; any other
// character no address holds is named, and nothing is checked.
void checkPastedAfterAddress(Program& program) {
    const struct {
        const char* name;
        wchar_t character;
        bool blank;
    } pasted[] = {
        {"no-break space", 0x00A0, true},       {"figure space", 0x2007, true},
        {"narrow no-break space", 0x202F, true}, {"ideographic space", 0x3000, true},
        {"byte-order mark", 0xFEFF, true},       {"next line U+0085", 0x0085, false},
        {"variation selector U+FE0F", 0xFE0F, false}, {"Greek question mark U+037E", 0x037E, false},
    };
    HWND field = item(program, IDC_IP_ADDRESS);
    for (const auto& paste : pasted) {
        const std::string when = std::string("pasted ") + paste.name + " after the address";
        SetWindowTextA(item(program, IDC_RESULT), "");
        enterAddress(program, options.sampleAddress);
        putClipboardUnicode(std::wstring(1, paste.character));
        // Pasted as the edit's context menu does (the field takes no Ctrl+V
        // under Wine): into the last number's edit, the rightmost one, at its end.
        HWND last = nullptr;
        RECT lastRect{};
        for (HWND edit = GetWindow(field, GW_CHILD); edit; edit = GetWindow(edit, GW_HWNDNEXT)) {
            RECT rect{};
            GetWindowRect(edit, &rect);
            if (last == nullptr || rect.left > lastRect.left) last = edit, lastRect = rect;
        }
        SendMessageA(last, EM_SETSEL, 3, 3);
        SendMessageA(last, WM_PASTE, 0, 0);
        wchar_t shown[64] = {};
        GetWindowTextW(field, shown, 64);
        const std::wstring text = shown;
        expect(!text.empty() && text.back() == paste.character, when + ": the field holds it");
        pressQuery(program, BY_ENTER);
        if (paste.blank) {
            expect(waitForVerdict(program, TEXT_VERDICT_SUITABLE), when + ": checked, green verdict",
                   dialogState(program));
            expect(findOwnedDialog(program.dialog) == nullptr, when + ": no message box");
            continue;
        }
        HWND box = nullptr;
        if (!expect(waitFor([&] { return (box = findOwnedDialog(program.dialog)) != nullptr; }, 10),
                    when + ": a message box shows", dialogState(program)))
            break;
        std::string expected = TEXT_ADDRESS_STRAY_CHARACTER;
        char named[16];
        std::snprintf(named, sizeof named, "U+%04X", static_cast<unsigned>(paste.character));
        expected.replace(expected.find("%1"), 2, named);
        expect(windowText(GetDlgItem(box, 0xFFFF)) == expected, when + ": the box names the character",
               quoted(windowText(GetDlgItem(box, 0xFFFF))));
        expect(windowText(item(program, IDC_RESULT)).empty(), when + ": not checked", dialogState(program));
        SetForegroundWindow(box);
        pressKey(VK_RETURN);
        expect(waitFor([&] { return !IsWindow(box); }), when + ": Enter closes the box");
    }
}

// An address with a blank part is not checked: typing a host name leaves only
// its digits ("drucker-3" gives "3 . . ."), and a field left blank reads as 0.
// The box says so, the verdict of the check before goes, and no datagram is
// sent: a socket at 127.0.0.1:161 hears nothing when 127 . . 0 . 1 is asked.
void checkIncompleteAddress(Program& program) {
    WSADATA winsock;
    WSAStartup(0x0202, &winsock);
    SOCKET listener = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(161);
    at.sin_addr.s_addr = htonl(0x7F000001);
    expect(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0, "blank part: listening at 127.0.0.1:161");
    u_long nonBlocking = 1;
    ioctlsocket(listener, FIONBIO, &nonBlocking);
    HWND field = item(program, IDC_IP_ADDRESS);
    for (int blankPart : {-1, 1}) {
        std::string when = "blank part, typed drucker-3";
        if (blankPart < 0) {
            enterAddress(program, "drucker-3");
        } else {
            when = "blank part, 127.0.0.1 with its second number deleted";
            enterAddress(program, "127.0.0.1");
            SendMessageA(field, IPM_SETFOCUS, blankPart, 0);
            pressKey(VK_DELETE);
        }
        DWORD packed = 0;
        const LRESULT filled = SendMessageA(field, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&packed));
        expect(filled < 4, when + ": a part of the address is blank", std::to_string(filled) + " parts filled");
        pressQuery(program, BY_ENTER);
        HWND box = nullptr;
        if (!expect(waitFor([&] { return (box = findOwnedDialog(program.dialog)) != nullptr; }, 20),
                    when + ": a message box shows", dialogState(program)))
            break;
        expect(windowText(GetDlgItem(box, 0xFFFF)) == TEXT_ADDRESS_INCOMPLETE, when + ": the box asks for four numbers",
               quoted(windowText(GetDlgItem(box, 0xFFFF))));
        expect(windowText(item(program, IDC_RESULT)).empty() && windowText(item(program, IDC_PRINTER_INFO)).empty(),
               when + ": no verdict, no printer information", dialogState(program));
        SetForegroundWindow(box);
        pressKey(VK_RETURN);
        expect(waitFor([&] { return !IsWindow(box); }), when + ": Enter closes the box");
        char datagram[1500];
        expect(recv(listener, datagram, sizeof datagram, 0) == SOCKET_ERROR, when + ": no datagram sent");
    }
    closesocket(listener);
    WSACleanup();
}

void clickCloseBox(const Program& program) {
    RECT rect{};
    GetWindowRect(program.dialog, &rect);
    int y = rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = rect.right - 2; x > rect.right - 80; --x) {
        LRESULT hit = SendMessageA(program.dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y));
        if (hit == HTCLOSE) {
            bringToFront(program);
            clickAt(POINT{x - 3, y});
            return;
        }
    }
    expect(false, "the caption has a close box");
}


}  // namespace

void checkQueries() {
    std::printf("-- queries\n");
    Program program;
    if (!startDialog(program)) return stopProgram(program);
    checkSuccess(program, BY_CLICK);
    saveScreenshot(program, "dialog-suitable");
    for (size_t i = 0; i < options.failures.size(); ++i) {
        Trigger trigger = i % 2 ? BY_ALT_A : BY_ENTER;
        checkFailure(program, options.failures[i], trigger, i == 0 ? "dialog-unsuitable" : nullptr);
    }
    checkSuccess(program, BY_ENTER);
    checkSuccess(program, BY_ALT_A);
    checkHeldClipboard(program);
    checkPastedAfterAddress(program);
    checkIncompleteAddress(program);
    clickCloseBox(program);
    long code = waitForExit(program);
    expect(code == 0, "the close box ends the program with exit code 0", dialogState(program));
    stopProgram(program);

    if (!startDialog(program)) return stopProgram(program);
    bringToFront(program);
    clickControl(item(program, IDC_EXIT));
    code = waitForExit(program);
    expect(code == 0, "the exit button ends the program with exit code 0", dialogState(program));
    stopProgram(program);
}

void checkSystemColourChange(const std::string& helpDir) {
    std::printf("-- system colour change\n");
    const DWORD changed = 0xC8DCF0;
    SetEnvironmentVariableA("QVX_BUTTON_FACE", "C8DCF0");
    registerHelpControl(helpDir + "\\colour_change_control.dll", REG_SZ);

    Program program;
    if (startDialog(program)) {
        enterAddress(program, options.sampleAddress);
        pressQuery(program, BY_CLICK);
        expect(waitForVerdict(program, TEXT_VERDICT_SUITABLE), "colour change: green verdict before",
               dialogState(program));
        VerdictPaint before = paintOfVerdict(program);
        sendHelp(program, HELPINFO_WINDOW, IDC_RESULT, item(program, IDC_RESULT), POINT{0, 0});
        RedrawWindow(program.dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        VerdictPaint after;
        waitFor([&] {
            after = paintOfVerdict(program);
            return after.background == changed && after.inkPixels > 20;
        }, 5);
        expect(before.background != changed && after.background == changed,
               "colour change: verdict repainted on the new button face",
               hex(before.background) + " before, " + hex(after.background) + " after");
        expect(after.ink == 0x00AA00 && after.inkPixels > 20, "colour change: verdict still green", hex(after.ink));
        bringToFront(program);
        pressKey(VK_ESCAPE);
        expect(waitForExit(program) == 0, "colour change: program ends with exit code 0");
    }
    stopProgram(program);
    // Wine keeps a change by SetSysColors in a volatile key that later processes read.
    HKEY changes;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Temporary System Parameters\\Control Panel\\Colors", 0,
                      KEY_SET_VALUE, &changes) == ERROR_SUCCESS) {
        RegDeleteValueA(changes, "ButtonFace");
        RegCloseKey(changes);
    }
}

