/*
 * Builds the summary line by sorting the run's addresses into action groups and open ones, then
 * joining the counts above zero with commas behind the total. It goes through the whole run at
 * each call and keeps nothing between calls.
 */
#include "site/site_summary.h"

#include "check/texts.h"
#include "site/row_texts.h"
#include "site/site_run.h"
#include "sweep/action_groups.h"
#include "ui/failure_text.h"
#include "ui/message_box.h"

namespace {

enum { WORDS_CAPACITY = 96, PART_CAPACITY = 160 };

void appendPart(char* text, int capacity, bool& first, unsigned count, const char* words) {
    if (count == 0) return;
    char part[PART_CAPACITY];
    const DWORD_PTR values[] = {count, reinterpret_cast<DWORD_PTR>(words)};
    formatString(IDS_SITE_SUMMARY_PART, values, part, sizeof part);
    const int length = lstrlenA(text);
    // `first` is cleared by a part that is written, not by a count of zero: counts of 0, 3, 0, 2
    // give one comma, between the 3 and the 2.
    if (!first && length + 1 < capacity) lstrcpynA(text + length, ",", capacity - length);
    first = false;
    const int joined = lstrlenA(text);
    lstrcpynA(text + joined, part, capacity - joined);
}

}  // namespace

void formatSiteSummary(const SiteRun& run, uint32_t hidden, char* text, int capacity) {
    text[0] = 0;
    if (run.total == 0) return;
    // By what to do, as the console's summary and page group them.
    unsigned byGroup[ACTION_GROUP_LIMIT] = {};
    unsigned open = 0;
    for (uint32_t index = 0; index < run.total; ++index) {
        const RowState state = rowState(run, index);
        if (state == ROW_PENDING) {
            ++open;
            continue;
        }
        CheckedAddress notChecked;
        // An address not checked has no result to group by, so a record is filled for it that
        // actionGroupOf can take. Any other state reaching this point must have a result, as
        // rowResult is dereferenced.
        if (state == ROW_NOT_CHECKED) sweepNotChecked(run.sweep, index, notChecked);
        const int group = actionGroupOf(state == ROW_NOT_CHECKED ? notChecked : *rowResult(run, index));
        if (group >= 0 && group < ACTION_GROUP_LIMIT) ++byGroup[group];
    }
    const DWORD_PTR values[] = {run.total};
    formatString(IDS_SITE_SUMMARY, values, text, capacity);
    bool first = true;
    for (int group = 0; group < actionGroupCount() && group < ACTION_GROUP_LIMIT; ++group)
        appendPart(text, capacity, first, byGroup[group], actionGroupGermanBrief(group));
    char words[WORDS_CAPACITY];
    loadString(IDS_SITE_SUMMARY_OPEN, nullptr, words, sizeof words);
    appendPart(text, capacity, first, open, words);
    if (hidden == 0) return;
    char part[PART_CAPACITY];
    const DWORD_PTR hiddenValues[] = {hidden};
    formatString(IDS_SITE_SUMMARY_HIDDEN, hiddenValues, part, sizeof part);
    const int length = lstrlenA(text);
    lstrcpynA(text + length, part, capacity - length);
}
