#include "ui/printer_check_dialog.h"

#include <commctrl.h>

#include "check/address_text.h"
#include "check/advice.h"
#include "check/check_results.h"
#include "check/findings.h"
#include "check/printer_check.h"
#include "check/texts.h"
#include "ui/clipboard.h"
#include "ui/failure_text.h"
#include "ui/field_help.h"
#include "ui/message_box.h"
#include "ui/program_instance.h"
#include "ui/resource.h"

namespace {

// The verdicts are far shorter than their buffer; the box holds the message,
// the detail line and the advice, a blank line between them.
enum {
    VERDICT_CAPACITY = 128,
    MESSAGE_CAPACITY = 256,
    BOX_CAPACITY = MESSAGE_CAPACITY + FINDING_TEXT_CAPACITY + ADVICE_TEXT_CAPACITY + 8,
};

const COLORREF verdictRed = RGB(255, 0, 0);
const COLORREF verdictGreen = RGB(0, 170, 0);

HFONT titleFont;
// Kept to the end of the process: the verdict control may still paint with it.
HBRUSH resultBackgroundBrush;
COLORREF resultTextColor = 0;

INT_PTR initialiseDialog(HWND dialog) {
    titleFont = CreateFontA(24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_OUTLINE_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "");
    SendDlgItemMessageA(dialog, IDC_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(titleFont), TRUE);

    HICON icon = LoadIconA(programInstance, MAKEINTRESOURCEA(IDI_PROGRAM));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));

    resultBackgroundBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    SetFocus(GetDlgItem(dialog, IDC_IP_ADDRESS));
    return FALSE;  // the focus stays where it was just put
}

void showVerdict(HWND dialog, COLORREF color, int verdictId) {
    // The colour first, so the new text paints in it.
    resultTextColor = color;
    char verdict[VERDICT_CAPACITY];
    LoadStringA(programInstance, verdictId, verdict, sizeof verdict);
    SetDlgItemTextA(dialog, IDC_RESULT, verdict);
}

// A message box with one of the string table's texts, %1 in it filled in,
// under the program's title.
void showMessage(HWND dialog, int messageId, const char* filling = "") {
    char message[MESSAGE_CAPACITY];
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(filling)};
    formatString(messageId, values, message, sizeof message);
    showWarning(dialog, IDS_APP_TITLE, message);
}

// The address field's text as the check reads it: in UTF-16, since a number
// may come with what a paste brought (a no-break space, a control character),
// which the ANSI code page would turn into other characters; then in UTF-8,
// the blanks around it dropped. Returns the first character in it that no
// address holds, 0 when there is none.
uint32_t readAddressField(HWND dialog, char* address) {
    wchar_t wide[ADDRESS_TEXT_CAPACITY];
    GetDlgItemTextW(dialog, IDC_IP_ADDRESS, wide, ADDRESS_TEXT_CAPACITY);
    char typed[ADDRESS_TEXT_CAPACITY * 3];
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, typed, sizeof typed, nullptr, nullptr) == 0) typed[0] = 0;
    size_t length;
    const char* start = skipBlanksAround(typed, length);
    if (length >= ADDRESS_TEXT_CAPACITY) length = ADDRESS_TEXT_CAPACITY - 1;
    lstrcpynA(address, start, static_cast<int>(length) + 1);
    return findStrayCharacter(address);
}

// No verdict, no line: what stands there was said of another address.
void clearOutcome(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_RESULT, "");
    SetDlgItemTextA(dialog, IDC_PRINTER_INFO, "");
}

INT_PTR runQuery(HWND dialog) {
    // A field left blank reads as 0 (typing "drucker-3" leaves "3 . . ."):
    // such an address is no printer the user meant, and nothing is sent to it.
    DWORD typed = 0;
    if (SendDlgItemMessageA(dialog, IDC_IP_ADDRESS, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&typed)) < 4) {
        clearOutcome(dialog);
        showMessage(dialog, IDS_ADDRESS_INCOMPLETE);
        return FALSE;
    }
    char address[ADDRESS_TEXT_CAPACITY];
    if (const uint32_t stray = readAddressField(dialog, address)) {
        clearOutcome(dialog);
        char named[16];
        wsprintfA(named, "U+%04X", static_cast<unsigned>(stray));
        showMessage(dialog, IDS_ADDRESS_STRAY_CHARACTER, named);
        return FALSE;
    }

    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    CheckResult result = runPrinterCheck(address);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));

    if (result == CHECK_OK) {
        const char* line = getIdentificationLine();
        SetDlgItemTextA(dialog, IDC_PRINTER_INFO, line);
        copyTextToClipboard(dialog, line);
        showVerdict(dialog, verdictGreen, IDS_VERDICT_SUITABLE);
        return FALSE;
    }
    showVerdict(dialog, verdictRed, IDS_VERDICT_UNSUITABLE);
    SetDlgItemTextA(dialog, IDC_PRINTER_INFO, "");
    const CheckResultRow* failure = findCheckResult(result);
    if (failure != nullptr && failure->stringId != 0)
        showCheckFailure(failure->stringId, getCheckRecord().finding, dialog);
    return FALSE;
}

INT_PTR exitDialog(HWND dialog) {
    DeleteObject(titleFont);
    EndDialog(dialog, IDC_EXIT);
    return FALSE;
}

INT_PTR handleCommand(HWND dialog, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDC_QUERY:
        return runQuery(dialog);
    case IDC_EXIT:
    case IDCANCEL:
        return exitDialog(dialog);
    default:
        return FALSE;
    }
}

INT_PTR replaceBackgroundBrush() {
    DeleteObject(resultBackgroundBrush);
    resultBackgroundBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return FALSE;
}

// Only the verdict has colours of its own; every other control keeps the system's.
INT_PTR colorControl(HWND dialog, HDC context, HWND control) {
    if (control != GetDlgItem(dialog, IDC_RESULT)) return FALSE;
    SetTextColor(context, resultTextColor);
    SetBkColor(context, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(resultBackgroundBrush);
}

}  // namespace

void showCheckFailure(int messageId, const CheckFinding& finding, HWND dialog) {
    char box[BOX_CAPACITY];
    composeCheckFailure(messageId, finding, box, sizeof box);
    showWarning(dialog, IDS_APP_TITLE, box);
}

INT_PTR CALLBACK printerCheckDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return initialiseDialog(dialog);
    case WM_COMMAND:
        return handleCommand(dialog, wParam);
    case WM_HELP:
        return handleFieldHelp(dialog, reinterpret_cast<const HELPINFO*>(lParam));
    case WM_SYSCOLORCHANGE:
        return replaceBackgroundBrush();
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return colorControl(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    default:
        return FALSE;
    }
}
