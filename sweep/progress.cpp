#include "sweep/progress.h"

#include <algorithm>

namespace {

enum : int64_t { NEVER = INT64_MAX };
enum { REPLAY_ROOM = 65536 };  // a run's addresses at most

// A wait of the replay: when it ends, which attempt of the check it follows
// (counted over all communities), and when the check really ended, if it has.
struct ReplayWait {
    int64_t deadline;
    int64_t ended;
    int attempt;
};

// The replay, in microseconds. Every wait has the same length, so the waits
// end in the order they began: a ring, with room for one wait of every check.
// The quick checks to come each hold their place for the same time: a ring of
// the times they end.
struct Replay {
    ReplayWait waits[REPLAY_ROOM];
    uint32_t firstWait;
    uint32_t waitCount;
    int64_t quickEnds[REPLAY_ROOM];
    uint32_t firstQuick;
    uint32_t quickCount;
    int64_t turn;      // between two datagrams at the rate
    int64_t sendable;  // when the pace lets the next datagram go
};

Replay replay;

// When `datagrams` due at `at` go, after those before them.
int64_t sendInTurn(int64_t at, int datagrams) {
    if (at < replay.sendable) at = replay.sendable;
    replay.sendable = at + datagrams * replay.turn;
    return at;
}

void appendWait(int64_t deadline, int64_t ended, int attempt) {
    replay.waits[(replay.firstWait + replay.waitCount++) % REPLAY_ROOM] = {deadline, ended, attempt};
}

ReplayWait takeWait() {
    const ReplayWait wait = replay.waits[replay.firstWait];
    replay.firstWait = (replay.firstWait + 1) % REPLAY_ROOM;
    --replay.waitCount;
    return wait;
}

int64_t microseconds(uint64_t milliseconds) { return static_cast<int64_t>(milliseconds) * 1000; }

}  // namespace

int64_t estimateTimeLeft(const ProgressSchedule& s, uint64_t nowMilliseconds) {
    if (s.begun == 0) return -1;
    const int64_t now = microseconds(nowMilliseconds);
    const int64_t wait = microseconds(static_cast<uint64_t>(s.timeoutMilliseconds));
    const int lastAttempt = s.attempts * s.communities - 1;

    uint32_t inFlight = 0, quick = 0;
    int64_t quickTime = 0;
    for (uint32_t i = 0; i < s.begun; ++i) {
        const CheckTimes& check = s.checks[i];
        if (check.ended == CHECK_IN_FLIGHT) {
            ++inFlight;
        } else if (microseconds(check.ended - check.started) < wait) {
            ++quick;
            quickTime += microseconds(check.ended - check.started);
        }
    }
    const int64_t quickLength = quick > 0 ? quickTime / quick : 0;
    // Of every `begun` checks to come, `begun - quick` are silent.
    uint32_t share = 0;

    replay.firstWait = replay.waitCount = replay.firstQuick = replay.quickCount = 0;
    replay.turn = s.rate > 0 ? 1000000 / s.rate : 0;
    replay.sendable = 0;
    int places = s.jobs - static_cast<int>(inFlight);
    uint32_t waiting = s.waiting;
    uint32_t next = 0;  // the next check begun to replay
    int64_t end = now;
    int64_t clock = now;  // the replay's, from now on
    for (;;) {
        // What comes next: a check that began, the first wait to end (the
        // check's next attempt then waits for its turn), a quick check's end,
        // or a check to come when none of those is due before it.
        const int64_t begins = next < s.begun ? microseconds(s.checks[next].started) : NEVER;
        int64_t waitOver = NEVER;
        if (replay.waitCount > 0) {
            const ReplayWait& w = replay.waits[replay.firstWait];
            const bool over = w.ended <= w.deadline || w.attempt == lastAttempt;
            waitOver = over || w.deadline > replay.sendable ? w.deadline : replay.sendable;
        }
        const int64_t quickOver = replay.quickCount > 0 ? replay.quickEnds[replay.firstQuick] : NEVER;
        int64_t comes = NEVER;
        if (waiting > 0 && places > 0) comes = std::max(replay.sendable, clock);
        const int64_t soonest = std::min(std::min(begins, waitOver), std::min(quickOver, comes));
        if (soonest == NEVER) break;
        if (soonest > clock) clock = soonest;
        if (begins == soonest) {
            const CheckTimes& check = s.checks[next++];
            const int64_t ended = check.ended == CHECK_IN_FLIGHT ? NEVER : microseconds(check.ended);
            // It went then, whatever the replay has waiting.
            sendInTurn(begins, 1);
            appendWait(begins + wait, ended, 0);
        } else if (waitOver == soonest) {
            const ReplayWait w = takeWait();
            if (w.ended <= w.deadline) continue;  // it ended before: nothing more
            if (w.attempt == lastAttempt) {
                if (w.deadline > end) end = w.deadline;
                if (w.ended == NEVER) ++places;
                continue;
            }
            const int attempt = w.attempt + 1;
            const int datagrams = attempt % s.attempts == 1 ? 1 + s.probes : 1;
            appendWait(sendInTurn(waitOver, datagrams) + wait, w.ended, attempt);
        } else if (quickOver == soonest) {
            replay.firstQuick = (replay.firstQuick + 1) % REPLAY_ROOM;
            --replay.quickCount;
            if (quickOver > end) end = quickOver;
            ++places;
        } else {
            --waiting;
            --places;
            const int64_t sent = sendInTurn(comes, 1);
            share += s.begun - quick;
            if (share >= s.begun) {
                share -= s.begun;
                appendWait(sent + wait, NEVER, 0);
            } else {
                replay.quickEnds[(replay.firstQuick + replay.quickCount++) % REPLAY_ROOM] = sent + quickLength;
            }
        }
    }
    return (end - now + 999) / 1000;
}
