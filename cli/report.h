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
    bool answered;                    // the printer answered any question
    int communityUsed;                // which community question 1 was answered with; 0 none
    int64_t slowestAnswerMicroseconds;
    int32_t enterpriseNumber;         // after a pass: the line's parts
    int nameLength;
    int serialLength;
};

// What stdout begins with: a CSV's byte-order mark and header, TSV's header
// when asked for.
void writeReportStart(const ConsoleOptions& options);
// Writes the result's line (TSV, CSV, JSON) or lines (text) to stdout, unless
// --only leaves it out: in TSV the address, the code, the identification line,
// the address asked, the failure message and the finding.
void writeReport(const ConsoleOptions& options, const CheckedAddress& checked);

// Counts results for the summary.
void countForSummary(const CheckedAddress& checked);
// How many were checked, suitable, and not suitable by result and by finding
// (text format).
void writeSummary();
// One line per result code and what it means, and the findings' words, for --help.
void writeResultMeanings(std::FILE* stream);
