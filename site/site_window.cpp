/*
 * Runs the site window as a dialog procedure whose whole state is one SiteWindowState, handed in
 * at WM_INITDIALOG and kept in DWLP_USER. A check reads the fields, starts the sweep and then
 * lives on messages: WM_SITE_KNOWN brings results into the table, a timer renews progress and
 * summary, and WM_SITE_ENDED closes the run. A printer search works the same way with
 * WM_SITE_FOUND, and neither starts while the other goes on, since both keep their communities in
 * the same place. site.indexes is scratch room used by several steps, so its contents do not
 * outlast the next step that fills it.
 */
#include "site/site_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include "check/address_text.h"
#include "check/texts.h"
#include "site/address_input.h"
#include "site/network_search.h"
#include "site/result_table.h"
#include "site/row_texts.h"
#include "site/run_settings.h"
#include "site/site_help.h"
#include "site/site_resource.h"
#include "site/site_run.h"
#include "site/site_save.h"
#include "site/site_summary.h"
#include "site/window_layout.h"
#include "site/window_state.h"
#include "ui/clipboard.h"
#include "ui/message_box.h"
#include "ui/program_instance.h"
#include "ui/resource.h"

namespace {

enum {
    PROGRESS_TIMER = 1,
    PROGRESS_MILLISECONDS = 250,
    MESSAGE_CAPACITY = 1024,
    LINE_CAPACITY = 256,
    DETAIL_CAPACITY = 2048,
    FILTER_CAPACITY = 256,
    // Below this an estimate reads in seconds, above it in minutes.
    SECONDS_SHOWN = 120,
};

HWND control(HWND window, int id) { return GetDlgItem(window, id); }
HWND table(HWND window) { return control(window, IDC_SITE_TABLE); }

void tell(HWND window, const char* message) { showWarning(window, IDS_SITE_APP_TITLE, message); }

// While a run or a search goes on, nothing starts another.
void showState(const SiteWindowState& site, HWND window) {
    const SiteRun& run = site.run;
    // After a stop, threadsRunning stays true until WM_SITE_ENDED, so for that while neither the
    // check nor the stop button can be pressed.
    const bool busy = run.threadsRunning || site.searching;
    EnableWindow(control(window, IDC_SITE_CHECK), !busy);
    EnableWindow(control(window, IDC_SITE_STOP), run.state == RUN_GOING);
    EnableWindow(control(window, IDC_SITE_THIS_NETWORK), !busy);
    EnableWindow(control(window, IDC_SITE_FIND_PRINTERS), !busy);
    EnableWindow(control(window, IDC_SITE_OPEN_LIST), !busy);
}

void showProgress(SiteRun& run, HWND window) {
    char line[LINE_CAPACITY];
    uint32_t checked = run.knownCount;
    if (run.state == RUN_GOING) {
        const ProgressCounts counts = readSweepProgress(run.sweep);
        checked = counts.checked;
        // Both roundings go up, so time left never reads as zero: 1 ms gives 1 second, and 121
        // seconds give (121 + 59) / 60 = 3 minutes. A negative estimate means there is none, and
        // the text without a time is chosen below.
        const int64_t seconds = (counts.leftMilliseconds + 999) / 1000;
        const bool minutes = seconds > SECONDS_SHOWN;
        const DWORD_PTR values[] = {counts.checked, counts.total,
                                    static_cast<DWORD_PTR>(minutes ? (seconds + 59) / 60 : seconds)};
        formatString(counts.leftMilliseconds < 0 ? IDS_SITE_PROGRESS
                     : minutes                  ? IDS_SITE_PROGRESS_MINUTES
                                                : IDS_SITE_PROGRESS_SECONDS,
                     values, line, sizeof line);
    } else {
        // The time taken is rounded to the nearest second: 1499 ms read as 1, 1500 ms as 2.
        const DWORD_PTR values[] = {run.knownCount, run.total,
                                    static_cast<DWORD_PTR>((run.endedAt - run.startedAt + 500) / 1000)};
        formatString(run.state == RUN_STOPPED ? IDS_SITE_PROGRESS_STOPPED : IDS_SITE_PROGRESS_DONE, values, line,
                     sizeof line);
    }
    SetDlgItemTextA(window, IDC_SITE_PROGRESS_TEXT, line);
    SendDlgItemMessageA(window, IDC_SITE_PROGRESS, PBM_SETPOS, checked, 0);
}

void showSummary(const SiteRun& run, const TableView& view, HWND window) {
    char line[MESSAGE_CAPACITY];
    // The subtraction is unsigned, so the table must already belong to this run: 10 addresses with
    // 50 rows still shown from the last one would wrap to a huge number. This is why startCheck
    // calls resetTable first.
    formatSiteSummary(run, run.total - shownRowCount(view), line, sizeof line);
    SetDlgItemTextA(window, IDC_SITE_SUMMARY, line);
}

// The focused row's words, or the first selected one's.
void showDetail(SiteWindowState& site, HWND window) {
    HWND list = table(window);
    const int focusedRow = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    int64_t index = -1;
    // The focus can rest on a row that is not selected, for instance after Ctrl and a click; then
    // the selection decides.
    if (focusedRow >= 0 && ListView_GetItemState(list, focusedRow, LVIS_SELECTED) != 0) {
        index = focusedIndex(site.table, list);
    } else if (selectedIndexes(site.table, list, site.indexes) > 0) {
        index = site.indexes[0];
    }
    char detail[DETAIL_CAPACITY] = "";
    if (index >= 0) rowDetail(site.run, static_cast<uint32_t>(index), detail, sizeof detail);
    SetDlgItemTextA(window, IDC_SITE_DETAIL, detail);
}

void takeResults(SiteWindowState& site, HWND window) {
    uint32_t* indexes = site.indexes;
    const uint32_t count = takeKnownResults(site.run, indexes);
    if (count == 0) return;
    tableRowsChanged(site.table, site.run, table(window), indexes, count);
    // The words below the table change only with the row they are of.
    const int64_t focused = focusedIndex(site.table, table(window));
    for (uint32_t i = 0; i < count; ++i) {
        if (indexes[i] != focused) continue;
        // showDetail may fill site.indexes anew, the same array this loop reads, so the loop must
        // end after it.
        showDetail(site, window);
        break;
    }
}

// The title as typed, in UTF-8 as the writers take it; nullptr when there is none.
const char* readTitle(HWND window, char (&runTitle)[3 * TITLE_CHARACTERS]) {
    wchar_t wide[TITLE_CHARACTERS];
    GetDlgItemTextW(window, IDC_SITE_TITLE, wide, TITLE_CHARACTERS);
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, runTitle, sizeof runTitle, nullptr, nullptr) == 0) runTitle[0] = 0;
    size_t length;
    // The blanks are cut inside the caller's buffer, and the pointer returned leads into it.
    // startCheck therefore passes site.runTitle, which is still there when the results are saved
    // later.
    char* start = const_cast<char*>(skipBlanksAround(runTitle, length));
    start[length] = 0;
    return length > 0 ? start : nullptr;
}

void startCheck(SiteWindowState& site, HWND window) {
    SiteRun& run = site.run;
    // The fields are read into run.addresses and site.communities, which a sweep or search still
    // going on may be using.
    if (run.threadsRunning || site.searching) return;
    char message[MESSAGE_CAPACITY];
    SweepSettings settings;
    if (!readAddressField(site.input, control(window, IDC_SITE_ADDRESSES), run.addresses, message, sizeof message) ||
        !readRunSettings(window, run.addresses, site.communities, settings, message, sizeof message))
        return tell(window, message);
    // Results can become known before the table is ready for them. They wait in the queue, because
    // WM_SITE_KNOWN is posted and is not handled before this function has returned to the message
    // loop.
    const SweepStart start = startSiteRun(run, window, settings);
    if (start != SWEEP_STARTED) {
        formatString(start == SWEEP_SETTINGS_REFUSED ? IDS_SITE_ERROR_COMMUNITY : IDS_SITE_ERROR_NO_THREAD, nullptr,
                     message, sizeof message);
        return tell(window, message);
    }
    // Kept for saving: the report names the settings this run was started with, even if the fields
    // are changed afterwards.
    ReportSettings& runReport = site.runReport;
    runReport = ReportSettings{};
    runReport.attempts = settings.attempts;
    runReport.timeoutMilliseconds = settings.timeoutMilliseconds;
    // An empty community field gives a count of 0 but still asks with one, "public".
    runReport.communityCount = settings.communityCount > 0 ? settings.communityCount : 1;
    runReport.title = readTitle(window, site.runTitle);
    resetTable(site.table, run, table(window));
    SendDlgItemMessageA(window, IDC_SITE_PROGRESS, PBM_SETRANGE32, 0, run.total);
    SetTimer(window, PROGRESS_TIMER, PROGRESS_MILLISECONDS, nullptr);
    showProgress(run, window);
    showSummary(run, site.table, window);
    showDetail(site, window);
    showState(site, window);
    SetFocus(table(window));
}

void stopCheck(SiteWindowState& site, HWND window) {
    if (site.run.state != RUN_GOING) return;
    // The stop comes before the results are taken: once the state is RUN_STOPPED, takeKnownResults
    // no longer turns it into RUN_DONE, even if the last result is among those waiting.
    stopSiteRun(site.run);
    // What came before the stop is kept; every other row now reads "nicht geprüft".
    takeResults(site, window);
    tableAllChanged(site.table, site.run, table(window));
    refreshTable(site.table, site.run, table(window), true);
    showProgress(site.run, window);
    showSummary(site.run, site.table, window);
    showDetail(site, window);
    showState(site, window);
}

void runEnded(SiteWindowState& site, HWND window) {
    // The waiting thread posts WM_SITE_ENDED as its last step, so this wait is short. It also
    // clears threadsRunning, without which showState below would leave the buttons disabled. No
    // result can be added after it, so the takeResults that follows gets all that remain and can
    // set RUN_DONE before the final progress is shown.
    endSiteRun(site.run);
    takeResults(site, window);
    KillTimer(window, PROGRESS_TIMER);
    refreshTable(site.table, site.run, table(window), true);
    showProgress(site.run, window);
    showSummary(site.run, site.table, window);
    showDetail(site, window);
    showState(site, window);
}

void openList(AddressInput& input, HWND window) {
    char filter[FILTER_CAPACITY];
    formatString(IDS_SITE_OPEN_FILTER, nullptr, filter, sizeof filter - 1);
    // The step to the next character comes before the test, so a zero just written does not end
    // the loop.
    for (char* c = filter; *c; ++c)
        if (*c == '|') *c = 0;
    char path[MAX_PATH] = "";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Cancelling also returns FALSE, so nothing is said.
    if (!GetOpenFileNameA(&dialog)) return;
    char message[MESSAGE_CAPACITY];
    if (!appendListFile(input, control(window, IDC_SITE_ADDRESSES), path, message, sizeof message))
        tell(window, message);
}

void fillThisNetwork(SiteWindowState& site, HWND window) {
    char told[SEARCH_TEXT_CAPACITY];
    if (!putThisNetwork(site.search, site.input, control(window, IDC_SITE_ADDRESSES), told, sizeof told))
        return tell(window, told);
    SetDlgItemTextA(window, IDC_SITE_SUMMARY, told);
}

void findPrinters(SiteWindowState& site, HWND window) {
    if (site.run.threadsRunning || site.searching) return;
    char message[MESSAGE_CAPACITY];
    SweepSettings settings;
    if (!readRunSettings(window, site.run.addresses, site.communities, settings, message, sizeof message))
        return tell(window, message);
    // `message` serves both outcomes: the reason when the search does not start, else the text for
    // the summary line.
    if (!startPrinterSearch(site.search, window, settings, message, sizeof message)) return tell(window, message);
    site.searching = true;
    SetDlgItemTextA(window, IDC_SITE_SUMMARY, message);
    showState(site, window);
}

void printersFound(SiteWindowState& site, HWND window, int outcome) {
    // Cleared whatever the outcome, and the buttons are set before any warning, since the message
    // box holds this function until it is closed.
    site.searching = false;
    char told[SEARCH_TEXT_CAPACITY];
    const bool fine =
        takeFoundPrinters(site.search, site.input, control(window, IDC_SITE_ADDRESSES), outcome, told, sizeof told);
    showState(site, window);
    if (!fine) return tell(window, told);
    SetDlgItemTextA(window, IDC_SITE_SUMMARY, told);
}

// Each line as the dialog puts it on the clipboard, one a line: of the rows
// selected, or of every suitable printer when none is.
void copyLines(SiteWindowState& site, HWND window) {
    uint32_t* indexes = site.indexes;
    char* copiedLines = site.copiedLines;
    uint32_t count = selectedIndexes(site.table, table(window), indexes);
    // Only an empty selection stands for the whole run. If rows are selected but none is suitable,
    // the message below comes up and the clipboard keeps what it has.
    if (count == 0) {
        for (uint32_t index = 0; index < site.run.total; ++index) indexes[count++] = index;
    }
    int used = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (rowState(site.run, indexes[i]) != ROW_SUITABLE) continue;
        // The line break goes between lines, not after the last: two lines of 40 characters make
        // 82.
        if (used > 0) {
            copiedLines[used++] = '\r';
            copiedLines[used++] = '\n';
        }
        composeIdentificationLine(rowResult(site.run, indexes[i])->record, copiedLines + used);
        used += lstrlenA(copiedLines + used);
    }
    copiedLines[used] = 0;
    if (used == 0) {
        char message[MESSAGE_CAPACITY];
        formatString(IDS_SITE_NOTHING_TO_COPY, nullptr, message, sizeof message);
        return tell(window, message);
    }
    copyTextToClipboard(window, copiedLines);
}

INT_PTR initialise(SiteWindowState& site, HWND window) {
    HICON icon = LoadIconA(programInstance, MAKEINTRESOURCEA(IDI_PROGRAM));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendDlgItemMessageW(window, IDC_SITE_ADDRESSES, EM_SETLIMITTEXT, ADDRESS_FIELD_CAPACITY - 1, 0);
    setUpTable(site.table, table(window));
    showDefaultSettings(window);
    noteLayout(site.layout, window);
    showState(site, window);
    SetFocus(control(window, IDC_SITE_ADDRESSES));
    // FALSE keeps the focus set above; with TRUE the system would give it to its own choice of
    // control.
    return FALSE;
}

void exitWindow(SiteRun& run, HWND window) {
    // This interrupts the sweep but does not wait for its threads, which still use the run's
    // record. The SiteWindowState must therefore outlive the dialog until they have returned.
    stopSiteRun(run);
    KillTimer(window, PROGRESS_TIMER);
    EndDialog(window, IDC_SITE_EXIT);
}

INT_PTR handleCommand(SiteWindowState& site, HWND window, WPARAM wParam) {
    // The notification code in the high word is not looked at; messages such as an edit field's
    // changes end in the default case by their control number.
    switch (LOWORD(wParam)) {
        case IDC_SITE_CHECK: startCheck(site, window); break;
        case IDC_SITE_STOP: stopCheck(site, window); break;
        // Escape stops a run; it never throws away what the table holds.
        case IDCANCEL: stopCheck(site, window); break;
        case IDC_SITE_EXIT: exitWindow(site.run, window); break;
        case IDC_SITE_OPEN_LIST: openList(site.input, window); break;
        case IDC_SITE_THIS_NETWORK: fillThisNetwork(site, window); break;
        case IDC_SITE_FIND_PRINTERS: findPrinters(site, window); break;
        case IDC_SITE_COPY: copyLines(site, window); break;
        case IDC_SITE_SAVE: saveResults(window, site.run, site.runReport, site.savedCounts); break;
        case IDC_SITE_ONLY_NEEDING:
            setOnlyNeeding(site.table, site.run, table(window),
                           IsDlgButtonChecked(window, IDC_SITE_ONLY_NEEDING) == BST_CHECKED);
            showSummary(site.run, site.table, window);
            showDetail(site, window);
            break;
        default: break;
    }
    return TRUE;
}

INT_PTR handleNotify(SiteWindowState& site, HWND window, const NMHDR* header) {
    if (header->idFrom != IDC_SITE_TABLE) return FALSE;
    LRESULT result = 0;
    if (handleTableNotify(site.table, site.run, header->hwndFrom, header, result)) {
        if (header->code == LVN_COLUMNCLICK) showDetail(site, window);
        // A dialog procedure's return value says only whether the message was handled; the table
        // reads its answer from DWLP_MSGRESULT. It is set last, as another message handled in
        // between could overwrite it.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
        return TRUE;
    }
    // A table that asks for its rows' texts reports a range selected with Shift by
    // LVN_ODSTATECHANGED instead of row by row.
    if (header->code == LVN_ITEMCHANGED || header->code == LVN_ODSTATECHANGED) showDetail(site, window);
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK siteWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stored before initialise, because setting up the controls can already send messages to
        // this procedure.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        return initialise(*reinterpret_cast<SiteWindowState*>(lParam), window);
    }
    SiteWindowState* state = reinterpret_cast<SiteWindowState*>(GetWindowLongPtrA(window, DWLP_USER));
    // The frame is sized before WM_INITDIALOG: there is nothing to place yet.
    if (state == nullptr) return message == WM_SIZE || message == WM_GETMINMAXINFO;
    SiteWindowState& site = *state;
    switch (message) {
        case WM_COMMAND: return handleCommand(site, window, wParam);
        case WM_NOTIFY: return handleNotify(site, window, reinterpret_cast<const NMHDR*>(lParam));
        case WM_HELP: return handleSiteHelp(window, reinterpret_cast<const HELPINFO*>(lParam));
        case WM_SITE_KNOWN:
            takeResults(site, window);
            return TRUE;
        case WM_SITE_ENDED:
            runEnded(site, window);
            return TRUE;
        case WM_SITE_FOUND:
            printersFound(site, window, static_cast<int>(wParam));
            return TRUE;
        case WM_TIMER:
            if (wParam != PROGRESS_TIMER) return FALSE;
            refreshTable(site.table, site.run, table(window), false);
            showProgress(site.run, window);
            showSummary(site.run, site.table, window);
            return TRUE;
        case WM_SIZE: placeControls(site.layout, window); return TRUE;
        case WM_GETMINMAXINFO: keepMinimumSize(site.layout, *reinterpret_cast<MINMAXINFO*>(lParam)); return TRUE;
        // Left to the system, WM_CLOSE would arrive as IDCANCEL, which here only stops a run and
        // leaves the window open.
        case WM_CLOSE: exitWindow(site.run, window); return TRUE;
        default: return FALSE;
    }
}
