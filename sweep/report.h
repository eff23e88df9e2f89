// What a sweep's results are written as, to a stream of the front end's (the
// console's stdout, a file the user chose), and the summary. On Windows the
// stream is in text mode, as stdout is: the C runtime puts a CR before each LF.
#pragma once

#include <cstdint>
#include <cstdio>

#include "sweep/checked_address.h"
#include "sweep/summary.h"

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
    const char* title;        // the customer, site or ticket (UTF-8, as typed); nullptr: none
};

// What the output begins with: a CSV's byte-order mark and header, TSV's
// header when asked for, the page's head.
void writeReportStart(std::FILE* out, const ReportSettings& settings, uint32_t total);
// Writes the result's line (TSV, CSV, JSON), lines (text) or row (html),
// unless `only` leaves it out: in TSV the address, the code, the
// identification line, the address asked, the failure message and the finding.
void writeReport(std::FILE* out, const ReportSettings& settings, const CheckedAddress& checked);
// What ends the output: with text, for more than one address, how many were
// checked, suitable, and not suitable by result and by finding (`counts`, the
// caller's), and how many an interruption left out; the page's summary and end.
void writeReportEnd(std::FILE* out, const ReportSettings& settings, const SummaryCounts& counts, uint32_t total,
                    uint32_t leftOut);
// One line per result code and what it means, and the findings' words, for --help.
void writeResultMeanings(std::FILE* stream);
