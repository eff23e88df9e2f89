#include "sweep/summary.h"

#include <cstring>

int summaryResultIndex(CheckResult result) {
    for (int i = 0; i < checkResultCount() && i < SUMMARY_RESULTS; ++i) {
        if (checkResultRow(i).result == result) return i;
    }
    return -1;
}

void countForSummary(SummaryCounts& counts, const CheckedAddress& checked) {
    addToActionGroup(counts.groups, checked);
    if (checked.leftOut) return;
    const int index = summaryResultIndex(checked.record.result);
    if (index < 0) return;
    ++counts.byResult[index];
    const int kind = static_cast<int>(checked.record.finding.kind);
    const int question = checked.record.finding.question;
    if (kind < SUMMARY_KINDS && question >= 0 && question < SUMMARY_QUESTIONS)
        ++counts.byFinding[index][kind][question];
}

void clearSummary(SummaryCounts& counts) { std::memset(&counts, 0, sizeof counts); }

unsigned summaryChecked(const SummaryCounts& counts) {
    unsigned checked = 0;
    for (int i = 0; i < SUMMARY_RESULTS; ++i) checked += counts.byResult[i];
    return checked;
}

unsigned summarySuitable(const SummaryCounts& counts) { return counts.byResult[summaryResultIndex(CHECK_OK)]; }
