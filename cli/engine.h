// Many checks in flight on one thread: each check's steps (check/check_steps.h)
// with its question under way on a few sockets that all checks share (on
// Windows, a connected socket of each check's own), one wait for all of them,
// a list of the attempts' waits in the order they end, and sending paced to a
// rate. Each check asks what the single check asks (the same requests,
// request-ids, attempts and waits) and accepts a reply by the same rules.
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

// Runs every check the feed gives, at most `inFlight` at once (1 to
// ENGINE_CHECK_LIMIT), and returns once the last has ended. `rate` bounds the
// datagrams a second sent to printers that have not answered the check's last
// question: first questions and repeated attempts; a question that follows an
// answer goes at once.
void runEngine(int inFlight, int rate, const EngineFeed& feed);
