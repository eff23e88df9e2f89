#include "site/site_save.h"

#include <commdlg.h>

#include <cstdio>

#include "check/texts.h"
#include "site/site_run.h"
#include "ui/message_box.h"

namespace {

enum { FILTER_CAPACITY = 256, MESSAGE_CAPACITY = 512 };
// The file dialog's types, in the filter's order (1-based).
enum { TYPE_CSV = 1, TYPE_HTML = 2 };

// A filter from the string table: its | stand for the zeros the dialog asks for.
void loadFilter(int stringId, char* filter, int capacity) {
    formatString(stringId, nullptr, filter, capacity - 1);
    const int length = lstrlenA(filter);
    for (int i = 0; i < length; ++i)
        if (filter[i] == '|') filter[i] = 0;
    filter[length] = 0;
    filter[length + 1 < capacity ? length + 1 : length] = 0;
}

bool endsWith(const char* text, const char* ending) {
    const int length = lstrlenA(text);
    const int endingLength = lstrlenA(ending);
    return length >= endingLength && lstrcmpiA(text + length - endingLength, ending) == 0;
}

// Writes the results to the file named in the ANSI code page; false when it
// cannot be written.
bool writeResultsFile(const SiteRun& run, const char* path, const ReportSettings& settings, SummaryCounts& counts) {
    // Text mode, as stdout's: each line of the CSV ends in CR LF, as the console's does.
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) return false;
    clearSummary(counts);
    uint32_t leftOut = 0;
    writeReportStart(out, settings, run.total);
    // An address not checked to the end has a row that says so, as the
    // console's after Ctrl-C, so that rows and addresses match.
    for (uint32_t index = 0; index < run.total; ++index) {
        const CheckedAddress* checked = run.results[index];
        if (checked != nullptr) {
            writeReport(out, settings, *checked);
            countForSummary(counts, *checked);
            continue;
        }
        CheckedAddress notChecked;
        sweepNotChecked(run.sweep, index, notChecked);
        writeReport(out, settings, notChecked);
        countForSummary(counts, notChecked);
        ++leftOut;
    }
    writeReportEnd(out, settings, counts, run.total, leftOut);
    const bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written;
}

}  // namespace

void saveResults(HWND window, const SiteRun& run, const ReportSettings& runReport, SummaryCounts& counts) {
    char filter[FILTER_CAPACITY];
    loadFilter(IDS_SITE_SAVE_FILTER, filter, sizeof filter);
    char path[MAX_PATH] = "";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = TYPE_CSV;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&dialog)) return;
    ReportSettings settings = runReport;
    // The type the name ends in, or else the one chosen, whose ending it gets.
    bool page = endsWith(path, ".html") || endsWith(path, ".htm");
    if (!page && !endsWith(path, ".csv")) {
        page = dialog.nFilterIndex == TYPE_HTML;
        const int length = lstrlenA(path);
        lstrcpynA(path + length, page ? ".html" : ".csv", static_cast<int>(sizeof path) - length);
    }
    settings.format = page ? FORMAT_HTML : FORMAT_CSV;
    settings.separator = ';';
    if (writeResultsFile(run, path, settings, counts)) return;
    char message[MESSAGE_CAPACITY];
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(path)};
    formatString(IDS_SITE_ERROR_SAVE, values, message, sizeof message);
    showWarning(window, IDS_SITE_APP_TITLE, message);
}
