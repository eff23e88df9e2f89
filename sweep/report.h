// What qvxcheck-cli writes about each address on stdout, and the summary.
#pragma once

#include <cstdint>
#include <cstdio>

#include "cli/options.h"
#include "sweep/checked_address.h"

// What stdout begins with: a CSV's byte-order mark and header, TSV's header
// when asked for, the page's head.
void writeReportStart(const ConsoleOptions& options, uint32_t total);
// Writes the result's line (TSV, CSV, JSON), lines (text) or row (html) to
// stdout, unless --only leaves it out: in TSV the address, the code, the
// identification line, the address asked, the failure message and the finding.
void writeReport(const ConsoleOptions& options, const CheckedAddress& checked);
// What ends stdout: with text, for more than one address, how many were
// checked, suitable, and not suitable by result and by finding, and how many
// an interruption left out; the page's summary and end.
void writeReportEnd(const ConsoleOptions& options, uint32_t total, uint32_t leftOut);
// One line per result code and what it means, and the findings' words, for --help.
void writeResultMeanings(std::FILE* stream);
