// The progress line of a long run: its counts, the time elapsed, and the
// estimate of what is left.
#include <gtest/gtest.h>

#include <string>

#include "cli/progress.h"

namespace {

std::string line(uint32_t checked, uint32_t total, uint32_t suitable, uint64_t elapsedSeconds,
                 int64_t leftMilliseconds) {
    ProgressCounts counts = {total, checked, suitable, elapsedSeconds * 1000 + 999, leftMilliseconds};
    char text[PROGRESS_LINE_CAPACITY];
    formatProgress(counts, text, sizeof text);
    return text;
}

TEST(Progress, LineTellsCountsTimeAndWhatIsLeft) {
    const struct {
        std::string expected;
        std::string shown;
    } cases[] = {
        {"checked 1,200 of 65,534, 3 suitable, 2:10 elapsed, about 58 min left",
         line(1200, 65534, 3, 130, 58 * 60000 + 10000)},
        {"checked 0 of 2, 0 suitable, 0:00 elapsed", line(0, 2, 0, 0, -1)},
        {"checked 999 of 1,000, 1,000 suitable, 0:59 elapsed, about 1 s left", line(999, 1000, 1000, 59, 0)},
        {"checked 65,536 of 65,536, 0 suitable, 59:59 elapsed, about 1 s left", line(65536, 65536, 0, 3599, 1)},
        {"checked 1 of 3, 0 suitable, 1:00:00 elapsed, about 59 s left", line(1, 3, 0, 3600, 58001)},
        {"checked 1 of 3, 0 suitable, 10:04:05 elapsed, about 1 min left", line(1, 3, 0, 36245, 59001)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 1 min left", line(1, 3, 0, 0, 89000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 2 min left", line(1, 3, 0, 0, 90000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 59 min left", line(1, 3, 0, 0, 3569000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 1 h left", line(1, 3, 0, 0, 3570000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 1 h 5 min left", line(1, 3, 0, 0, 3900000)},
        {"checked 1 of 3, 0 suitable, 0:00 elapsed, about 1820 h 25 min left", line(1, 3, 0, 0, 6553500000)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST(Progress, EstimateFromTheChecksDoneAndTheJobs) {
    const struct {
        const char* what;
        uint32_t done;
        uint64_t doneMilliseconds;
        uint32_t running;
        uint64_t runningAgeMilliseconds;
        uint32_t waiting;
        int jobs;
        int64_t left;
    } cases[] = {
        {"nothing done yet", 0, 0, 256, 256 * 4000, 1000, 256, -1},
        // A /16 of silent addresses at 256 jobs, 15 s each: 255 rounds to go
        // after the first, and the round under way just begun.
        {"first round done", 256, 256 * 15000, 256, 0, 65534 - 512, 256, 65022LL * 15000 / 256 + 15000},
        {"running half done", 10, 10 * 1000, 4, 4 * 500, 0, 4, 500},
        {"running past the mean", 10, 10 * 1000, 2, 2 * 3000, 0, 4, 0},
        {"one job", 3, 3 * 2000, 1, 0, 7, 1, 7 * 2000 + 2000},
        {"every check done", 5, 5 * 100, 0, 0, 0, 8, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(estimateTimeLeft(c.done, c.doneMilliseconds, c.running, c.runningAgeMilliseconds, c.waiting,
                                   c.jobs),
                  c.left)
            << c.what;
}

}  // namespace
