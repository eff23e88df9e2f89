// When the probes of silent checks go ahead of the attempts. They take the
// turns of the pace that no attempt takes, so that every attempt leaves as
// early as the rate lets it; but a probe must go before its question ends,
// and where the attempts take every turn (a low rate) it would not. So a
// probe goes first once, were an attempt to take the next turn, some probe of
// a check in its last wait could no longer go in time, the probes taking
// every turn after it: a margin before its question ends. And a check's last
// attempt waits while its own probes could then not go in time.
//
// The checks in their last wait with probes due are those whose last attempt
// went first: their deadlines come in the order the probes go, each one the
// more pressing the more probes stand before it. Of those deadlines, less the
// turns of the probes before each, only the least counts; a ring keeps the
// ones that can still become the least (the engine's threads and the
// progress estimate each have one).
#pragma once

#include <cstdint>

struct ProbeDeadline {
    int64_t latest;   // the last moment its probes may go, less the turns of every probe added up to them
    uint32_t through; // the probes added up to them
};

struct ProbeDeadlines {
    ProbeDeadline* ring;
    uint32_t room;
    uint32_t first;
    uint32_t count;
    uint32_t added;      // probes of checks in their last wait, ever
    uint32_t gone;       // of those, how many went or were dropped ahead of the rest
    int32_t due;         // of those, how many are due now
    double turn;         // microseconds between two datagrams of the pace; 0 unpaced
    int64_t wait;        // the length of a wait
    int64_t margin;      // what is left of the question at least when its last probe goes
};

// `room` entries (one for each check in flight at most), a pace of `rate`
// datagrams a second (0: none) and waits of `waitMicroseconds`.
void probeDeadlinesStart(ProbeDeadlines& d, ProbeDeadline* ring, uint32_t room, double rate,
                         int64_t waitMicroseconds);
// A check's last attempt went with `probes` of its probes due; its question ends at `ends`.
void probeDeadlinesAdd(ProbeDeadlines& d, int probes, int64_t ends);
// One of them went, or could not go and was given up.
void probeDeadlinesSent(ProbeDeadlines& d);
// A check's question ended with `probes` of them still due; `first`: no other
// check in its last wait had probes before its own.
void probeDeadlinesDropped(ProbeDeadlines& d, int probes, bool first);
// Whether a probe takes the turn at `now` before any attempt.
bool probeDeadlinesPress(ProbeDeadlines& d, int64_t now);
// Whether a check's last attempt, with `probes` of its probes due, waits for
// them (a probe takes its turn).
bool probeDeadlinesHoldLast(const ProbeDeadlines& d, int probes);
