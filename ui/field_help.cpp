#include "ui/field_help.h"

#include <htmlhelp.h>

#include "check/texts.h"
#include "ui/html_help.h"
#include "ui/program_instance.h"
#include "ui/resource.h"

namespace {

struct FieldHelp {
    int controlId;
    int stringId;
};

const FieldHelp fieldHelps[] = {
    {IDC_QUERY, IDS_HELP_QUERY},
    {IDC_PRINTER_INFO, IDS_HELP_PRINTER_INFO},
    {IDC_EXIT, IDS_HELP_EXIT},
    {IDC_LOGO, IDS_HELP_LOGO},
    {IDC_IP_ADDRESS, IDS_HELP_IP_ADDRESS},
    {IDC_RESULT, IDS_HELP_RESULT},
};

enum { HELP_TEXT_CAPACITY = 2048 };

int findHelpString(int controlId) {
    for (const FieldHelp& row : fieldHelps) {
        if (row.controlId == controlId) return row.stringId;
    }
    return IDS_HELP_DEFAULT;
}

}  // namespace

bool showFieldHelp(int stringId, HWND dialog, int x, int y) {
    char text[HELP_TEXT_CAPACITY];
    LoadStringA(programInstance, stringId, text, sizeof text);

    HH_POPUP popup = {};
    popup.cbStruct = sizeof popup;
    popup.hinst = programInstance;
    popup.idString = 0;
    popup.pszText = text;
    popup.pt.x = x;
    popup.pt.y = y;
    popup.clrForeground = static_cast<COLORREF>(-1);
    popup.clrBackground = static_cast<COLORREF>(-1);
    popup.rcMargins.left = -1;
    popup.rcMargins.top = -1;
    popup.rcMargins.right = -1;
    popup.rcMargins.bottom = -1;
    popup.pszFont = "";
    return callHtmlHelp(dialog, nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup)) != nullptr;
}

INT_PTR handleFieldHelp(HWND dialog, const HELPINFO* request) {
    // Help for a menu item (F1 in the open system menu) has no popup of ours.
    if (request->iContextType != HELPINFO_WINDOW) return FALSE;
    showFieldHelp(findHelpString(request->iCtrlId), dialog, request->MousePos.x, request->MousePos.y);
    return FALSE;
}
