#include "sweep/progress.h"

#include <algorithm>
#include <cstdio>

#include "check/check_steps.h"

namespace {

enum : int64_t { NEVER = INT64_MAX };
// A check asks at most 16 communities 10 times each.
enum { PLAN_ROOM = 16 * 10 };
// What a check that stays silent sends: its attempts with every community,
// each followed by a wait, and, once the first wait of a question that
// probes has ended, its probes, due until that question's last wait ends.
struct SilentPlan {
    int sends;
    int64_t wait;
    bool probesAfter[PLAN_ROOM];   // the probes are due once this send's wait ends
    bool lastProbed[PLAN_ROOM];    // the last attempt of a question with probes
};

// The check's own steps and exchange, run with the run's settings (untraced)
// on a clock of the replay's with no datagram ever coming, tell what a silent
// check sends.
SilentPlan planSilentCheck(const SnmpSettings& runSettings) {
    SilentPlan plan{};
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
        bool probed = false;
        for (SnmpExchangeStep step = snmpExchangeBegin(x, question); step != SNMP_EXCHANGE_END;) {
            if (step == SNMP_EXCHANGE_SEND) {
                ++plan.sends;
                step = snmpExchangeSent(x, clock);
            } else if (step == SNMP_EXCHANGE_WAIT) {
                plan.wait = x.deadline - clock;
                clock = x.deadline;
                step = snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, UDP_TIMED_OUT, 0);
            } else {
                plan.probesAfter[plan.sends - 1] = probed = true;
                step = snmpExchangeProbesLater(x);
            }
        }
        if (probed) plan.lastProbed[plan.sends - 1] = true;
        takeAnswer(steps, settings, x.result, snmpExchangeNote(x, reply), reply.store);
    }
    return plan;
}

// A wait whose check has no probes in the queue.
enum : uint32_t { NO_PROBES = ~uint32_t(0) };

// When a datagram due at `due` may go by the pace: then, or when it has credit.
int64_t turnAt(const ProgressReplay& replay, int64_t due) {
    if (!replay.paced) return due;
    Pace pace = replay.pace;
    pace.backlogged = false;
    if (due > pace.time) paceRefill(pace, due);
    if (paceAllows(pace)) return due > pace.time ? due : pace.time;
    return paceNextAt(pace);
}

// `datagrams` go at `at`, a turn of the pace's; a datagram that went later
// than it was due (`due`) waited in its queue meanwhile.
void takeTurn(ProgressReplay& replay, int64_t due, int64_t at, int datagrams) {
    if (!replay.paced) return;
    Pace& pace = replay.pace;
    pace.backlogged = false;
    if (due > pace.time) paceRefill(pace, due);
    pace.backlogged = true;
    if (at > pace.time) paceRefill(pace, at);
    paceTake(pace, datagrams);
}

void appendWait(ProgressReplay& replay, int64_t deadline, int64_t ended, int send, uint32_t probes) {
    replay.waits[(replay.firstWait + replay.waitCount++) % PROGRESS_REPLAY_ROOM] = {deadline, ended, send, probes};
}

ReplayWait takeWait(ProgressReplay& replay) {
    const ReplayWait wait = replay.waits[replay.firstWait];
    replay.firstWait = (replay.firstWait + 1) % PROGRESS_REPLAY_ROOM;
    --replay.waitCount;
    return wait;
}

ReplayProbes& probesAt(ProgressReplay& replay, uint32_t place) { return replay.probes[place % PROGRESS_REPLAY_ROOM]; }

// Whether any probe is due; the first with one due is then at firstProbes.
bool probesDue(ProgressReplay& replay) {
    while (replay.firstProbes != replay.probesEnd && probesAt(replay, replay.firstProbes).due == 0)
        ++replay.firstProbes;
    return replay.firstProbes != replay.probesEnd;
}

// A check's two probes are due, after those due already (none when the ring is full).
uint32_t addProbes(ProgressReplay& replay) {
    probesDue(replay);
    if (replay.probesEnd - replay.firstProbes == PROGRESS_REPLAY_ROOM) return NO_PROBES;
    probesAt(replay, replay.probesEnd) = {SNMP_PROBE_KINDS, false};
    return replay.probesEnd++;
}

int probesDueOf(ProgressReplay& replay, const ReplayWait& w) {
    return w.probes == NO_PROBES || w.probes < replay.firstProbes ? 0 : probesAt(replay, w.probes).due;
}

// Its question has ended: what of its probes is due is given up.
void dropProbes(ProgressReplay& replay, ReplayWait& w) {
    const int due = probesDueOf(replay, w);
    if (due > 0) {
        ReplayProbes& probes = probesAt(replay, w.probes);
        if (probes.counted) probeDeadlinesDropped(replay.deadlines, due, w.probes == replay.firstProbes);
        probes.due = 0;
    }
    w.probes = NO_PROBES;
}

// The first probe due takes the turn at `at`.
void sendProbe(ProgressReplay& replay, int64_t due, int64_t at) {
    probesDue(replay);
    ReplayProbes& probes = probesAt(replay, replay.firstProbes);
    takeTurn(replay, due, at, 1);
    --probes.due;
    if (probes.counted) probeDeadlinesSent(replay.deadlines);
}

int64_t microseconds(uint32_t milliseconds) { return static_cast<int64_t>(milliseconds) * 1000; }

// Ended within its first wait.
bool isQuick(const CheckTimes& check, const SilentPlan& plan) {
    return check.ended != CHECK_IN_FLIGHT && microseconds(check.ended - check.started) < plan.wait;
}

}  // namespace

int64_t estimateTimeLeft(const ProgressSchedule& s, uint32_t nowMilliseconds, ProgressReplay& replay) {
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
    replay.firstProbes = replay.probesEnd = 0;
    replay.paced = s.rate > 0;
    int64_t time = microseconds(s.checks[0].started);  // the replay's, from the first check on
    if (replay.paced) paceStart(replay.pace, s.rate, time);
    probeDeadlinesStart(replay.deadlines, replay.deadlineRing, PROGRESS_REPLAY_ROOM, s.rate, plan.wait);
    int places = s.jobs - static_cast<int>(inFlight);
    uint32_t waiting = s.waiting;
    uint32_t next = 0;  // the next check begun to replay
    int64_t end = now;
    const int last = plan.sends - 1;
    for (;;) {
        // What comes next: a check that began, the first wait to end (the
        // check's next send then waits for its turn), a quick check's end, a
        // check to come when none of those is due before it (from now on),
        // or a probe in a turn none of them takes.
        const int64_t begins = next < s.begun ? microseconds(s.checks[next].started) : NEVER;
        int64_t waitOver = NEVER;
        if (replay.waitCount > 0) {
            const ReplayWait& w = replay.waits[replay.firstWait];
            const bool over = w.ended <= w.deadline || w.send == last;
            waitOver = over ? w.deadline : turnAt(replay, w.deadline);
        }
        const int64_t quickOver = replay.quickCount > 0 ? replay.quickEnds[replay.firstQuick] : NEVER;
        const int64_t comes = waiting > 0 && places > 0 ? turnAt(replay, std::max(time, now)) : NEVER;
        const int64_t spare = probesDue(replay) ? turnAt(replay, time) : NEVER;
        const int64_t soonest =
            std::min(std::min(std::min(begins, waitOver), std::min(quickOver, comes)), spare);
        if (soonest == NEVER) break;
        if (soonest > time) time = soonest;
        if (begins == soonest) {
            const CheckTimes& check = s.checks[next++];
            const int64_t ended = check.ended == CHECK_IN_FLIGHT ? NEVER : microseconds(check.ended);
            // It went then, whatever the replay has waiting; a quick one took
            // its turns then too, as its later attempts go before any check to come.
            if (isQuick(check, plan)) {
                takeTurn(replay, begins, begins, static_cast<int>(check.paced));
                continue;
            }
            takeTurn(replay, begins, begins, 1);
            appendWait(replay, begins + plan.wait, ended, 0, NO_PROBES);
        } else if (waitOver == soonest) {
            ReplayWait& w = replay.waits[replay.firstWait];
            if (plan.lastProbed[w.send] || w.ended <= w.deadline) dropProbes(replay, w);  // its question has ended
            if (w.ended <= w.deadline) {  // it ended before: nothing more
                takeWait(replay);
                continue;
            }
            if (w.send == last) {
                if (w.deadline > end) end = w.deadline;
                if (w.ended == NEVER) ++places;
                takeWait(replay);
                continue;
            }
            if (plan.probesAfter[w.send] && w.probes == NO_PROBES) w.probes = addProbes(replay);
            // The next send goes, unless a probe's deadline presses or it is
            // the last attempt and its own probes could not go in its wait.
            const int send = w.send + 1;
            const int due = plan.lastProbed[send] ? probesDueOf(replay, w) : 0;
            if (probesDue(replay) && (probeDeadlinesPress(replay.deadlines, waitOver) ||
                                      (due > 0 && probeDeadlinesHoldLast(replay.deadlines, due)))) {
                sendProbe(replay, waitOver, waitOver);
                continue;
            }
            const ReplayWait sent = takeWait(replay);
            takeTurn(replay, sent.deadline, waitOver, 1);
            appendWait(replay, waitOver + plan.wait, sent.ended, send, sent.probes);
            if (due > 0) {
                probesAt(replay, sent.probes).counted = true;
                probeDeadlinesAdd(replay.deadlines, due, waitOver + plan.wait);
            }
        } else if (quickOver == soonest) {
            replay.firstQuick = (replay.firstQuick + 1) % PROGRESS_REPLAY_ROOM;
            --replay.quickCount;
            if (quickOver > end) end = quickOver;
            ++places;
        } else if (comes == soonest && !(probesDue(replay) && probeDeadlinesPress(replay.deadlines, comes))) {
            --waiting;
            --places;
            share += s.begun - quick;
            if (share >= s.begun) {
                share -= s.begun;
                takeTurn(replay, comes, comes, 1);
                appendWait(replay, comes + plan.wait, NEVER, 0, NO_PROBES);
            } else {
                takeTurn(replay, comes, comes, quickDatagrams);
                const uint32_t place = (replay.firstQuick + replay.quickCount++) % PROGRESS_REPLAY_ROOM;
                replay.quickEnds[place] = comes + quickLength;
            }
        } else {
            sendProbe(replay, soonest, soonest);
        }
    }
    return (end - now + 999) / 1000;
}
