// The html page: one self-contained page in German for the installer and the
// customer, with nothing it loads, runs or needs from elsewhere.
#pragma once

#include <cstdint>

#include "cli/options.h"
#include "sweep/checked_address.h"
#include "sweep/result_fields.h"

// The head: how many addresses, when, with which options; then the table's start.
void writePageStart(const ConsoleOptions& options, uint32_t total);
// One row of the table.
void writePageRow(const CheckedAddress& checked, const Fields& fields);
// The table's end, the summary with its chart (shown above the table), what an
// interruption left out, and the page's end.
void writePageEnd(uint32_t total, uint32_t leftOut);
