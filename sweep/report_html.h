// The html page: one self-contained page in German for the installer and the
// customer, with nothing it loads, runs or needs from elsewhere.
#pragma once

#include <cstdint>

#include "sweep/checked_address.h"
#include "sweep/report.h"
#include "sweep/result_fields.h"

// The head: how many addresses, when, with which options; then the table's start.
void writePageStart(std::FILE* out, const ReportSettings& settings, uint32_t total);
// One row of the table.
void writePageRow(std::FILE* out, const CheckedAddress& checked, const Fields& fields);
// The table's end; what to do, group by group, with what an interruption left
// out; the summary with its chart (both shown above the table); the page's end.
void writePageEnd(std::FILE* out, const SummaryCounts& counts, uint32_t total, uint32_t leftOut);
