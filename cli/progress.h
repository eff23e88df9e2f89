// The progress line of a run, on stderr when that is a terminal: how many
// addresses are checked and suitable, the time elapsed and about how long the
// rest takes. Drawn over itself; the caller decides how often.
#pragma once

#include <cstddef>
#include <cstdint>

enum { PROGRESS_LINE_CAPACITY = 128 };

struct ProgressCounts {
    uint32_t total;
    uint32_t checked;
    uint32_t suitable;
    uint64_t elapsedMilliseconds;
    int64_t leftMilliseconds;  // negative: no estimate yet
};

// "checked 1,200 of 65,534, 3 suitable, 2:10 elapsed, about 58 min left"
void formatProgress(const ProgressCounts& counts, char* line, size_t capacity);

// What is left of a run if each check to come takes as long as the mean of the
// `done` ones (together `doneMilliseconds`): the `running` ones (together
// `runningAgeMilliseconds` old) end after the mean less their mean age, and
// the `waiting` ones follow, `jobs` at a time. Negative while none is done.
int64_t estimateTimeLeft(uint32_t done, uint64_t doneMilliseconds, uint32_t running,
                         uint64_t runningAgeMilliseconds, uint32_t waiting, int jobs);

// Writes the line over the one shown.
void drawProgress(const char* line);
// Blanks the line shown, if any, and leaves the cursor at its start.
void eraseProgress();
