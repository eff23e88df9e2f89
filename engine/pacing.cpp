#include "engine/pacing.h"

void paceStart(Pace& pace, double rate, int64_t now) {
    pace.perMicrosecond = rate / 1e6;
    pace.limit = rate / 100.0 > 1 ? rate / 100.0 : 1;
    pace.time = now;
    pace.credit = 1;
    pace.backlogged = false;
}

void paceRefill(Pace& pace, int64_t now) {
    pace.credit += static_cast<double>(now - pace.time) * pace.perMicrosecond;
    const double limit = pace.backlogged ? pace.perMicrosecond * 1e6 : pace.limit;
    if (pace.credit > limit) pace.credit = limit;
    pace.time = now;
}

bool paceAllows(const Pace& pace) { return pace.credit >= 1; }

void paceTake(Pace& pace, int datagrams) { pace.credit -= datagrams; }

int64_t paceNextAt(const Pace& pace) {
    if (pace.credit >= 1) return pace.time;
    return pace.time + static_cast<int64_t>((1 - pace.credit) / pace.perMicrosecond) + 1;
}
