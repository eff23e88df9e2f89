// What a sweep's results come to: every result counted, written or left out
// by --only, by result (the rows of check/check_results.h), by finding kind and
// by the question it came at, and every address by what to do about it, those
// an interruption left out among them. The text summary and the page read it.
#pragma once

#include "check/questions.h"
#include "sweep/action_groups.h"
#include "sweep/checked_address.h"

enum { SUMMARY_RESULTS = 16, SUMMARY_KINDS = 16, SUMMARY_QUESTIONS = CHECK_QUESTIONS + 1 };
struct SummaryCounts {
    unsigned byResult[SUMMARY_RESULTS];
    unsigned byFinding[SUMMARY_RESULTS][SUMMARY_KINDS][SUMMARY_QUESTIONS];
    ActionGroups groups;
};

// Counts a result into the caller's counts (400 KB: static, never on a
// stack); zero counts are none. An address left out is only grouped.
void countForSummary(SummaryCounts& counts, const CheckedAddress& checked);
// Zero counts, for another run, without a copy of them on the stack.
void clearSummary(SummaryCounts& counts);
unsigned summaryChecked(const SummaryCounts& counts);
unsigned summarySuitable(const SummaryCounts& counts);
// The result's place among the counts, or -1 for a value that is no CheckResult.
int summaryResultIndex(CheckResult result);
