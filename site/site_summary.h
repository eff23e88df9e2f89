// The line under the table: how many addresses the run has and how many of
// them came to each result, those not checked among them.
#pragma once

#include <cstdint>

void formatSiteSummary(uint32_t hidden, char* text, int capacity);
