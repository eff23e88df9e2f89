/*
 * Answers a help request by looking up the control's text number in a table and showing that text
 * as a popup, or in a message box when the popup cannot be shown. A control without a row in the
 * table gets the default text.
 */
#include "site/site_help.h"

#include "check/texts.h"
#include "site/site_resource.h"
#include "ui/field_help.h"
#include "ui/message_box.h"
#include "ui/program_instance.h"

namespace {

struct SiteHelp {
    int controlId;
    int stringId;
};

const SiteHelp siteHelps[] = {
    {IDC_SITE_ADDRESSES, IDS_SITE_HELP_ADDRESSES},
    {IDC_SITE_OPEN_LIST, IDS_SITE_HELP_OPEN_LIST},
    {IDC_SITE_THIS_NETWORK, IDS_SITE_HELP_THIS_NETWORK},
    {IDC_SITE_FIND_PRINTERS, IDS_SITE_HELP_FIND_PRINTERS},
    {IDC_SITE_TITLE, IDS_SITE_HELP_TITLE},
    {IDC_SITE_COMMUNITY, IDS_SITE_HELP_COMMUNITY},
    {IDC_SITE_TIMEOUT, IDS_SITE_HELP_TIMEOUT},
    {IDC_SITE_ATTEMPTS, IDS_SITE_HELP_ATTEMPTS},
    {IDC_SITE_CHECK, IDS_SITE_HELP_CHECK},
    {IDC_SITE_STOP, IDS_SITE_HELP_STOP},
    {IDC_SITE_TABLE, IDS_SITE_HELP_TABLE},
    {IDC_SITE_ONLY_NEEDING, IDS_SITE_HELP_ONLY_NEEDING},
    {IDC_SITE_SUMMARY, IDS_SITE_HELP_SUMMARY},
    {IDC_SITE_DETAIL, IDS_SITE_HELP_DETAIL},
    {IDC_SITE_COPY, IDS_SITE_HELP_COPY},
    {IDC_SITE_SAVE, IDS_SITE_HELP_SAVE},
    {IDC_SITE_EXIT, IDS_SITE_HELP_EXIT},
};

enum { HELP_TEXT_CAPACITY = 2048 };

int findSiteHelp(int controlId) {
    for (const SiteHelp& row : siteHelps)
        if (row.controlId == controlId) return row.stringId;
    return IDS_SITE_HELP_DEFAULT;
}

}  // namespace

INT_PTR handleSiteHelp(HWND window, const HELPINFO* request) {
    // A request can also come from a menu; iCtrlId is then a menu item's number and must not be
    // looked up as a control's.
    if (request->iContextType != HELPINFO_WINDOW) return TRUE;
    const int stringId = findSiteHelp(request->iCtrlId);
    if (showFieldHelp(stringId, window, request->MousePos.x, request->MousePos.y)) return TRUE;
    char text[HELP_TEXT_CAPACITY];
    // LoadStringA cuts a longer text to the buffer and still ends it with a zero.
    LoadStringA(programInstance, stringId, text, sizeof text);
    showInformation(window, IDS_SITE_APP_TITLE, text);
    return TRUE;
}
