// The line under the table: how many addresses the run has and how many of
// them ask each thing to do (the console's groups, sweep/action_groups.h),
// those not checked and those still open among them.
#pragma once

#include <cstdint>

struct SiteRun;

// `hidden`: the rows the table leaves out.
void formatSiteSummary(const SiteRun& run, uint32_t hidden, char* text, int capacity);
