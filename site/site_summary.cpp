#include "site/site_summary.h"

#include "check/check_results.h"
#include "check/texts.h"
#include "site/row_texts.h"
#include "site/site_run.h"
#include "ui/failure_text.h"
#include "ui/message_box.h"

namespace {

enum { WORDS_CAPACITY = 64, PART_CAPACITY = 128 };

void appendPart(char* text, int capacity, bool& first, unsigned count, int wordsId) {
    if (count == 0) return;
    char words[WORDS_CAPACITY];
    loadString(wordsId, nullptr, words, sizeof words);
    char part[PART_CAPACITY];
    const DWORD_PTR values[] = {count, reinterpret_cast<DWORD_PTR>(words)};
    formatString(IDS_SITE_SUMMARY_PART, values, part, sizeof part);
    const int length = lstrlenA(text);
    if (!first && length + 1 < capacity) lstrcpynA(text + length, ",", capacity - length);
    first = false;
    const int joined = lstrlenA(text);
    lstrcpynA(text + joined, part, capacity - joined);
}

}  // namespace

void formatSiteSummary(uint32_t hidden, char* text, int capacity) {
    const SiteRun& run = siteRun();
    text[0] = 0;
    if (run.total == 0) return;
    unsigned byResult[16] = {};
    unsigned notChecked = 0, open = 0;
    for (uint32_t index = 0; index < run.total; ++index) {
        const RowState state = rowState(index);
        if (state == ROW_NOT_CHECKED) ++notChecked;
        if (state == ROW_PENDING) ++open;
        if (state != ROW_SUITABLE && state != ROW_UNSUITABLE) continue;
        for (int row = 0; row < checkResultCount() && row < 16; ++row)
            if (checkResultRow(row).result == rowResult(index)->record.result) ++byResult[row];
    }
    const DWORD_PTR values[] = {run.total};
    formatString(IDS_SITE_SUMMARY, values, text, capacity);
    bool first = true;
    for (int row = 0; row < checkResultCount() && row < 16; ++row)
        appendPart(text, capacity, first, byResult[row], checkResultRow(row).germanStringId);
    appendPart(text, capacity, first, notChecked, IDS_SITE_NOT_CHECKED);
    appendPart(text, capacity, first, open, IDS_SITE_SUMMARY_OPEN);
    if (hidden == 0) return;
    char part[PART_CAPACITY];
    const DWORD_PTR hiddenValues[] = {hidden};
    formatString(IDS_SITE_SUMMARY_HIDDEN, hiddenValues, part, sizeof part);
    const int length = lstrlenA(text);
    lstrcpynA(text + length, part, capacity - length);
}
