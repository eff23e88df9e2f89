// How far a run has come: how many addresses are checked and suitable, the
// time elapsed, and about how long the rest takes.
#pragma once

#include <cstdint>

#include "engine/pacing.h"
#include "engine/probe_deadlines.h"
#include "snmp/settings.h"

struct ProgressCounts {
    uint32_t total;
    uint32_t checked;
    uint32_t suitable;
    uint64_t elapsedMilliseconds;
    int64_t leftMilliseconds;  // negative: no estimate yet
};

// When a check began and ended, in milliseconds from the run's start, and how
// many of its datagrams waited for their turn at the rate (those to a
// printer that had not answered yet: a refused check's every attempt, an
// answering one's first question).
enum : uint32_t { CHECK_IN_FLIGHT = ~uint32_t(0) };
struct CheckTimes {
    uint32_t started;
    uint32_t ended;  // CHECK_IN_FLIGHT until it has
    uint32_t paced;  // once it has ended
};

// What the sweep knows of its schedule. A check in flight is taken to stay
// silent: it sends what the check's steps and exchange send when nothing
// comes back (question 1 with each community, each attempt after a wait, the
// probes), each first question and later attempt in its turn by the
// engine's pace at `rate` datagrams a second (0: no pace), a later attempt
// before a check to come. The checks to come are silent or quick in the share
// of those begun, quick being those that ended within their first wait.
struct ProgressSchedule {
    const SnmpSettings* settings;  // the run's attempts, wait and communities
    const CheckTimes* checks;  // every check begun, in the order they began
    uint32_t begun;
    uint32_t waiting;          // not begun yet
    int jobs;                  // in flight at most
    int rate;
};

enum { PROGRESS_REPLAY_ROOM = 65536 };  // a run's addresses at most

// A wait of the replay: when it ends, which send of a silent check it
// follows, when the check really ended, if it has, and its place in the
// queue of probes while its probes are due.
struct ReplayWait {
    int64_t deadline;
    int64_t ended;
    int32_t send;
    uint32_t probes;
};

// The probes of a check, in the order they became due: how many are due, and
// whether its last wait has begun (the deadlines count them then).
struct ReplayProbes {
    uint8_t due;
    bool counted;
};

// Where the estimate replays a schedule, in microseconds: the asker's, one
// for each estimate made at a time (some 3 MB; a run touches the pages its
// checks in flight use). Every wait has the same length, so the waits end in
// the order they began: a ring, with room for one wait of every check. The
// quick checks to come each hold their place for the same time: a ring of
// the times they end. The probes are a ring too, a place for each check's,
// numbered on from the first (their place in the ring that number's rest).
struct ProgressReplay {
    ReplayWait waits[PROGRESS_REPLAY_ROOM];
    uint32_t firstWait;
    uint32_t waitCount;
    int64_t quickEnds[PROGRESS_REPLAY_ROOM];
    uint32_t firstQuick;
    uint32_t quickCount;
    ReplayProbes probes[PROGRESS_REPLAY_ROOM];
    uint32_t firstProbes;  // the first whose probes are due, if any
    uint32_t probesEnd;
    ProbeDeadline deadlineRing[PROGRESS_REPLAY_ROOM];
    ProbeDeadlines deadlines;
    Pace pace;
    bool paced;
};

// How long the rest of the run takes by that schedule, replayed in `replay`
// from the first check on; negative while no check has begun.
int64_t estimateTimeLeft(const ProgressSchedule& schedule, uint32_t now, ProgressReplay& replay);
