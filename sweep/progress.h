// How far a run has come: how many addresses are checked and suitable, the
// time elapsed, and about how long the rest takes.
#pragma once

#include <cstdint>

struct ProgressCounts {
    uint32_t total;
    uint32_t checked;
    uint32_t suitable;
    uint64_t elapsedMilliseconds;
    int64_t leftMilliseconds;  // negative: no estimate yet
};

// When a check began and ended, in the sweep's milliseconds.
enum : uint64_t { CHECK_IN_FLIGHT = ~uint64_t(0) };
struct CheckTimes {
    uint64_t started;
    uint64_t ended;  // CHECK_IN_FLIGHT until it has
};

// What the sweep knows of its schedule. A check in flight is taken to stay
// silent: question 1 asked with each community, `attempts` times each, a wait
// of `timeoutMilliseconds` after each, `probes` datagrams more beside the
// second attempt.
// Each first question and each later attempt waits for its turn at `rate`
// datagrams a second (0: no pace), a later attempt before a first question.
// The checks to come are silent or quick in the share of those begun, quick
// being those that ended within their first wait.
struct ProgressSchedule {
    const CheckTimes* checks;  // every check begun, in the order they began
    uint32_t begun;
    uint32_t waiting;          // not begun yet
    int jobs;                  // in flight at most
    int rate;
    int attempts;
    int timeoutMilliseconds;
    int communities;
    int probes;
};

// How long the rest of the run takes by that schedule, replayed from the
// first check on; negative while no check has begun.
int64_t estimateTimeLeft(const ProgressSchedule& schedule, uint64_t now);
