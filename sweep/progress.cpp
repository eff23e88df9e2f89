#include "sweep/progress.h"

#include <algorithm>
#include <cstdio>

#include "check/check_steps.h"
#include "engine/pacing.h"

namespace {

enum : int64_t { NEVER = INT64_MAX };
enum { REPLAY_ROOM = 65536 };  // a run's addresses at most
// What a check that stays silent sends: its attempts with every community,
// each followed by a wait. Its probes go in the turns that no attempt takes,
// so they hold back nothing that the estimate counts.
struct SilentPlan {
    int sends;
    int64_t wait;
};

// The check's own steps and exchange, run with the run's settings (untraced)
// on a clock of the replay's with no datagram ever coming, tell what a silent
// check sends. A check asks at most 16 communities 10 times each.
SilentPlan planSilentCheck(const SnmpSettings& runSettings) {
    SilentPlan plan;
    plan.sends = 0;
    plan.wait = 0;
    SnmpSettings settings = runSettings;
    settings.tracer = SnmpTracer{};
    CheckRecord record{};
    SnmpReply reply{};
    CheckSteps steps;
    beginCheckSteps(steps, 0, record);
    int64_t clock = 1;
    while (steps.question != 0) {
        SnmpQuestion question;
        checkNextRequest(steps, settings, question);
        SnmpExchange x;
        for (SnmpExchangeStep step = snmpExchangeBegin(x, question); step != SNMP_EXCHANGE_END;) {
            if (step == SNMP_EXCHANGE_SEND) {
                ++plan.sends;
                step = snmpExchangeSent(x, clock);
            } else if (step == SNMP_EXCHANGE_WAIT) {
                plan.wait = x.deadline - clock;
                clock = x.deadline;
                step = snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, UDP_TIMED_OUT, 0);
            } else {
                step = snmpExchangeProbesLater(x);
            }
        }
        takeAnswer(steps, settings, x.result, snmpExchangeNote(x, reply), reply.store);
    }
    return plan;
}

// A wait of the replay: when it ends, which send of the plan it follows, and
// when the check really ended, if it has.
struct ReplayWait {
    int64_t deadline;
    int64_t ended;
    int send;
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
    Pace pace;
    bool paced;
};

Replay replay;

// When a datagram due at `due` may go by the pace: then, or when it has credit.
int64_t turnAt(int64_t due) {
    if (!replay.paced) return due;
    Pace pace = replay.pace;
    pace.backlogged = false;
    if (due > pace.time) paceRefill(pace, due);
    if (paceAllows(pace)) return due > pace.time ? due : pace.time;
    return paceNextAt(pace);
}

// `datagrams` go at `at`, a turn of the pace's; a datagram that went later
// than it was due (`due`) waited in its queue meanwhile.
void takeTurn(int64_t due, int64_t at, int datagrams) {
    if (!replay.paced) return;
    Pace& pace = replay.pace;
    pace.backlogged = false;
    if (due > pace.time) paceRefill(pace, due);
    pace.backlogged = true;
    if (at > pace.time) paceRefill(pace, at);
    paceTake(pace, datagrams);
}

void appendWait(int64_t deadline, int64_t ended, int send) {
    replay.waits[(replay.firstWait + replay.waitCount++) % REPLAY_ROOM] = {deadline, ended, send};
}

ReplayWait takeWait() {
    const ReplayWait wait = replay.waits[replay.firstWait];
    replay.firstWait = (replay.firstWait + 1) % REPLAY_ROOM;
    --replay.waitCount;
    return wait;
}

int64_t microseconds(uint32_t milliseconds) { return static_cast<int64_t>(milliseconds) * 1000; }

// Ended within its first wait.
bool isQuick(const CheckTimes& check, const SilentPlan& plan) {
    return check.ended != CHECK_IN_FLIGHT && microseconds(check.ended - check.started) < plan.wait;
}

}  // namespace

int64_t estimateTimeLeft(const ProgressSchedule& s, uint32_t nowMilliseconds) {
    if (s.begun == 0) return -1;
    const SilentPlan plan = planSilentCheck(*s.settings);
    if (plan.sends == 0) return 0;
    const int64_t now = microseconds(nowMilliseconds);

    uint32_t inFlight = 0, quick = 0;
    int64_t quickTime = 0, quickPaced = 0;
    for (uint32_t i = 0; i < s.begun; ++i) {
        const CheckTimes& check = s.checks[i];
        if (check.ended == CHECK_IN_FLIGHT) {
            ++inFlight;
        } else if (isQuick(check, plan)) {
            ++quick;
            quickTime += microseconds(check.ended - check.started);
            quickPaced += check.paced;
        }
    }
    const int64_t quickLength = quick > 0 ? quickTime / quick : 0;
    const int quickDatagrams = quick > 0 ? static_cast<int>((quickPaced + quick / 2) / quick) : 0;
    // Of every `begun` checks to come, `begun - quick` are silent.
    uint32_t share = 0;

    replay.firstWait = replay.waitCount = replay.firstQuick = replay.quickCount = 0;
    replay.paced = s.rate > 0;
    if (replay.paced) paceStart(replay.pace, s.rate, microseconds(s.checks[0].started));
    int places = s.jobs - static_cast<int>(inFlight);
    uint32_t waiting = s.waiting;
    uint32_t next = 0;  // the next check begun to replay
    int64_t end = now;
    int64_t clock = now;  // the replay's, from now on
    const int last = plan.sends - 1;
    for (;;) {
        // What comes next: a check that began, the first wait to end (the
        // check's next send then waits for its turn), a quick check's end,
        // or a check to come when none of those is due before it.
        const int64_t begins = next < s.begun ? microseconds(s.checks[next].started) : NEVER;
        int64_t waitOver = NEVER;
        if (replay.waitCount > 0) {
            const ReplayWait& w = replay.waits[replay.firstWait];
            const bool over = w.ended <= w.deadline || w.send == last;
            waitOver = over ? w.deadline : turnAt(w.deadline);
        }
        const int64_t quickOver = replay.quickCount > 0 ? replay.quickEnds[replay.firstQuick] : NEVER;
        const int64_t comes = waiting > 0 && places > 0 ? turnAt(clock) : NEVER;
        const int64_t soonest = std::min(std::min(begins, waitOver), std::min(quickOver, comes));
        if (soonest == NEVER) break;
        if (soonest > clock) clock = soonest;
        if (begins == soonest) {
            const CheckTimes& check = s.checks[next++];
            const int64_t ended = check.ended == CHECK_IN_FLIGHT ? NEVER : microseconds(check.ended);
            // It went then, whatever the replay has waiting; a quick one took
            // its turns then too, as its later attempts go before any check to come.
            if (isQuick(check, plan)) {
                takeTurn(begins, begins, static_cast<int>(check.paced));
                continue;
            }
            takeTurn(begins, begins, 1);
            appendWait(begins + plan.wait, ended, 0);
        } else if (waitOver == soonest) {
            const ReplayWait w = takeWait();
            if (w.ended <= w.deadline) continue;  // it ended before: nothing more
            if (w.send == last) {
                if (w.deadline > end) end = w.deadline;
                if (w.ended == NEVER) ++places;
                continue;
            }
            takeTurn(w.deadline, waitOver, 1);
            appendWait(waitOver + plan.wait, w.ended, w.send + 1);
        } else if (quickOver == soonest) {
            replay.firstQuick = (replay.firstQuick + 1) % REPLAY_ROOM;
            --replay.quickCount;
            if (quickOver > end) end = quickOver;
            ++places;
        } else {
            --waiting;
            --places;
            share += s.begun - quick;
            if (share >= s.begun) {
                share -= s.begun;
                takeTurn(clock, comes, 1);
                appendWait(comes + plan.wait, NEVER, 0);
            } else {
                takeTurn(clock, comes, quickDatagrams);
                replay.quickEnds[(replay.firstQuick + replay.quickCount++) % REPLAY_ROOM] = comes + quickLength;
            }
        }
    }
    return (end - now + 999) / 1000;
}
