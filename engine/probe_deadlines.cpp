#include "engine/probe_deadlines.h"

namespace {

int64_t turns(const ProbeDeadlines& d, uint32_t probes) { return static_cast<int64_t>(probes * d.turn); }

ProbeDeadline& back(ProbeDeadlines& d) { return d.ring[(d.first + d.count - 1) % d.room]; }

// With none due, nothing stands before a check that comes next.
void forgetWhenNoneDue(ProbeDeadlines& d) {
    if (d.due > 0) return;
    d.first = d.count = 0;
    d.gone = d.added;
}

// An empty ring starts again at its beginning, so that a run whose checks
// keep one or two entries touches no more of it.
void shrink(ProbeDeadlines& d) {
    --d.count;
    if (d.count == 0) d.first = 0;
}

}  // namespace

void probeDeadlinesStart(ProbeDeadlines& d, ProbeDeadline* ring, uint32_t room, double rate,
                         int64_t waitMicroseconds) {
    d.ring = ring;
    d.room = room;
    d.first = d.count = 0;
    d.added = d.gone = 0;
    d.due = 0;
    d.turn = rate > 0 ? 1e6 / rate : 0;
    d.wait = waitMicroseconds;
    // A hundredth of the wait for an answer, and a turn for the engine's own
    // lateness in waking.
    d.margin = waitMicroseconds / 100 + static_cast<int64_t>(d.turn);
}

void probeDeadlinesAdd(ProbeDeadlines& d, int probes, int64_t ends) {
    d.added += static_cast<uint32_t>(probes);
    d.due += probes;
    const ProbeDeadline entry = {ends - d.margin - turns(d, d.added), d.added};
    // One that presses no later than those before it makes them count no more.
    while (d.count > 0 && back(d).latest >= entry.latest) shrink(d);
    // Full only of checks whose probes have been dropped from among the
    // others': this one then counts only after every one of those.
    if (d.count == d.room) return;
    ++d.count;
    back(d) = entry;
}

void probeDeadlinesSent(ProbeDeadlines& d) {
    --d.due;
    ++d.gone;
    forgetWhenNoneDue(d);
}

void probeDeadlinesDropped(ProbeDeadlines& d, int probes, bool first) {
    d.due -= probes;
    // From among the others, its probes still stand before those after it:
    // they then press sooner than they need to.
    if (first) d.gone += static_cast<uint32_t>(probes);
    forgetWhenNoneDue(d);
}

bool probeDeadlinesPress(ProbeDeadlines& d, int64_t now) {
    while (d.count > 0 && d.ring[d.first].through <= d.gone) {
        d.first = (d.first + 1) % d.room;
        shrink(d);
    }
    if (d.count == 0 || d.turn == 0) return false;
    return now > d.ring[d.first].latest + turns(d, d.gone);
}

bool probeDeadlinesHoldLast(const ProbeDeadlines& d, int probes) {
    return d.turn > 0 && turns(d, static_cast<uint32_t>(d.due + probes)) > d.wait - d.margin;
}
