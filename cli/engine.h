// Many checks in flight at once on a few threads. Each thread keeps its checks'
// steps (check/check_steps.h), asks their questions from a few sockets they
// share (on Windows each check's question has a connected socket of its own),
// waits once for all of them, ends the attempts' waits from one list in the
// order they end, and paces its sending to its share of a rate. Each check
// asks what the single check asks (the same requests, request-ids, attempts
// and waits) and accepts a reply by the same rules.
#pragma once

#include <cstdint>

#include "check/check_steps.h"

#ifdef _WIN32
// Each check in flight has a socket of its own there, and WSAPoll looks at every
// socket of its set each time: a bounded set.
enum { ENGINE_CHECK_LIMIT = 16384 };
#else
enum { ENGINE_CHECK_LIMIT = 65536 };
#endif

// Where the checks come from and where they go.
struct EngineFeed {
    // The next check to start: an id of the feed's, the printer's IPv4 address
    // (the first number in the highest octet) and CHECK_LINE_CAPACITY octets for
    // its line; false when none is left to start.
    bool (*next)(uint32_t& id, uint32_t& address, char*& line);
    // A check has its result; the steps hold it until the call returns.
    void (*ended)(uint32_t id, const CheckSteps& steps);
};

// The checks in flight are shared out among up to ENGINE_THREAD_LIMIT threads,
// each with its own sockets and wait: how many a run of `inFlight` at `rate`
// takes (a power of two).
enum { ENGINE_THREAD_LIMIT = 4 };
int engineThreads(int inFlight, int rate);

// Runs thread `thread` (0 to threads - 1) of the engine: it takes checks from
// the feed until none is left, its share of `inFlight` (1 to
// ENGINE_CHECK_LIMIT) at once, and returns once its last has ended. The feed
// is called from every thread. `rate` bounds the datagrams a second, of all
// threads together, sent to printers that have not answered the check's last
// question: first questions and repeated attempts; a question that follows an
// answer goes at once.
void runEngine(int thread, int threads, int inFlight, int rate, const EngineFeed& feed);
