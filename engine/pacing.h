// The pace of one engine thread's sending: datagrams that may go now, refilled
// at the thread's share of the rate. After a pause at most a hundredth of a
// second's worth (at least one) is saved up, so that the queue never goes out
// in a burst; while datagrams wait for their turn, a wait that took longer
// (WSAPoll over thousands of sockets under Wine takes tens of milliseconds)
// leaves its whole time's worth, up to a second's, so that the pace holds on
// average.
#pragma once

#include <cstdint>

struct Pace {
    double credit;
    double limit;
    double perMicrosecond;
    int64_t time;
    bool backlogged;
};

// `rate` datagrams a second, from `now`, with one that may go at once.
void paceStart(Pace& pace, double rate, int64_t now);
void paceRefill(Pace& pace, int64_t now);
bool paceAllows(const Pace& pace);
void paceTake(Pace& pace, int datagrams);
// When the next datagram may go, after paceRefill.
int64_t paceNextAt(const Pace& pace);
