// The progress line of a run, on stderr when that is a terminal: how many
// addresses are checked and suitable, the time elapsed and about how long the
// rest takes. Drawn over itself; the caller decides how often.
#pragma once

#include <cstddef>

#include "sweep/progress.h"

enum { PROGRESS_LINE_CAPACITY = 128 };

// "checked 1,200 of 65,534, 3 suitable, 2:10 elapsed, about 58 min left"
void formatProgress(const ProgressCounts& counts, char* line, size_t capacity);

// The line on the terminal now: its width, 0 when none is shown.
struct ProgressLine {
    int shownWidth;
};

// Writes the line over the one shown.
void drawProgress(ProgressLine& shown, const char* line);
// Blanks the line shown, if any, and leaves the cursor at its start.
void eraseProgress(ProgressLine& shown);
