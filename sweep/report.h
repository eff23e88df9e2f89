// What a sweep's results are written as, to a stream of the front end's (the
// console's stdout, a file the user chose), and the summary. On Windows the
// stream is in text mode, as stdout is: the C runtime puts a CR before each LF.
#pragma once

#include <cstdint>
#include <cstdio>

#include "check/printer_check.h"

enum OutputFormat { FORMAT_TEXT, FORMAT_TSV, FORMAT_CSV, FORMAT_JSON, FORMAT_HTML };
// Which results are written; the summary counts every one.
enum OnlyRows { ONLY_ALL, ONLY_SUITABLE, ONLY_ANSWERING };

struct ReportSettings {
    OutputFormat format;
    char separator;           // between CSV fields
    bool header;              // a header row for TSV (CSV always has one)
    OnlyRows only;
    // The run's, for the page's head and the text's community line.
    int attempts;
    int timeoutMilliseconds;
    int communityCount;
};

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

// Every result counted, written or left out by --only: by result (the rows of
// check/check_results.h), by finding kind and by the question it came at.
enum { SUMMARY_RESULTS = 16, SUMMARY_KINDS = 16, SUMMARY_QUESTIONS = CHECK_QUESTIONS + 1 };
struct SummaryCounts {
    unsigned byResult[SUMMARY_RESULTS];
    unsigned byFinding[SUMMARY_RESULTS][SUMMARY_KINDS][SUMMARY_QUESTIONS];
};
unsigned summaryChecked(const SummaryCounts& counts);
unsigned summarySuitable(const SummaryCounts& counts);

// What the output begins with: a CSV's byte-order mark and header, TSV's
// header when asked for, the page's head.
void writeReportStart(std::FILE* out, const ReportSettings& settings, uint32_t total);
// Writes the result's line (TSV, CSV, JSON), lines (text) or row (html),
// unless `only` leaves it out: in TSV the address, the code, the
// identification line, the address asked, the failure message and the finding.
void writeReport(std::FILE* out, const ReportSettings& settings, const CheckedAddress& checked);
// Counts a result for the summary; zero counts are none.
void countForSummary(SummaryCounts& counts, const CheckedAddress& checked);
// What ends the output: with text, for more than one address, how many were
// checked, suitable, and not suitable by result and by finding, and how many
// an interruption left out; the page's summary and end.
void writeReportEnd(std::FILE* out, const ReportSettings& settings, const SummaryCounts& counts, uint32_t total,
                    uint32_t leftOut);
// One line per result code and what it means, and the findings' words, for --help.
void writeResultMeanings(std::FILE* stream);
