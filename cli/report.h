// What qvxcheck-cli writes about each address on stdout, and the summary.
#pragma once

#include <cstdio>

#include "check/printer_check.h"
#include "cli/options.h"

enum { REPORT_LINE_CAPACITY = 256, DOTTED_CAPACITY = 16 };

// One address as it was checked.
struct CheckedAddress {
    const char* text;            // as typed; nullptr for a member of a block or range
    bool hostName;               // the text was a name, not four numbers
    bool asked;                  // the text named an address, which was asked
    char dotted[DOTTED_CAPACITY];  // the IPv4 address asked, when asked
    CheckResult result;
    char line[REPORT_LINE_CAPACITY];  // the identification line, when the printer passed
    CheckFinding finding;             // why it failed
    int communityUsed;                // which community question 1 was answered with; 0 none
    int64_t slowestAnswerMicroseconds;
};

// Writes the result's line (TSV) or lines (text) to stdout: in TSV the address,
// the code, the identification line, the address asked, the failure message and
// the finding.
void writeReport(OutputFormat format, const CheckedAddress& checked);

// Counts results for the summary.
void countForSummary(const CheckedAddress& checked);
// How many were checked, suitable, and not suitable by result and by finding
// (text format).
void writeSummary();
// One line per result code and what it means, and the findings' words, for --help.
void writeResultMeanings(std::FILE* stream);
