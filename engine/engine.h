// Many checks in flight at once on a few threads. Each thread keeps its checks'
// steps (check/check_steps.h) and the exchange of each one's question
// (snmp/exchange.h), the same that the single check runs one at a time: the
// same requests, request-ids, attempts and waits, and a reply accepted by the
// same rules. It sends from the platform's sockets (engine/sockets.h), waits
// once for all of them, ends the attempts' waits from one list in the order
// they end, and paces its sending to its share of a rate (engine/pacing.h).
// All it keeps is in an EngineRoom (engine/room.h) of its caller's.
#pragma once

#include <cstdint>

#include "check/check_steps.h"
#include "engine/room.h"
#include "engine/sockets.h"

// What the feed has for an engine thread that asks for its next check.
enum EngineFeedAnswer {
    FEED_CHECK,    // one to start
    FEED_NOT_YET,  // none now, maybe later (a host name still resolving): the feed
                   // wakes the thread's wait (engineWake, with the room's sockets)
                   // when it may have one
    FEED_NONE,     // none is left to start
};

// Where the checks come from and where they go. Each function gets `context`.
struct EngineFeed {
    void* context;
    // The next check for engine thread `thread` to start: an id of the feed's,
    // the printer's IPv4 address (the first number in the highest octet) and
    // the record its steps fill in.
    EngineFeedAnswer (*next)(void* context, int thread, uint32_t& id, uint32_t& address, CheckRecord*& record);
    // A check has its result, in its record; `paced`: how many of its
    // datagrams took their turn at the rate.
    void (*ended)(void* context, uint32_t id, const CheckRecord& record, int paced);
    // Whether a printer lies on a directly attached network, where each
    // address that waits for its first answer takes an entry in the kernel's
    // neighbour table (null: none does), and how many such addresses may wait
    // at once, of all threads together. A check of one more waits to start.
    bool (*onLink)(void* context, uint32_t address);
    int onLinkWaiting;
    // Whether the run is to end now (null: never). The thread then drops its
    // checks in flight without ending them, within ENGINE_STOP_LOOK_MICROSECONDS.
    bool (*stopped)(void* context);
};

// How long a thread whose feed can stop it waits at most before it asks.
enum { ENGINE_STOP_LOOK_MICROSECONDS = 50000 };

// The checks in flight are shared out among up to ENGINE_THREAD_LIMIT threads,
// each with its own sockets and wait: how many a run of `inFlight` at `rate`
// takes (a power of two), and how many of them thread `thread` keeps at once.
int engineThreads(int inFlight, int rate);
int engineShare(int thread, int threads, int inFlight);

// Runs thread `thread` (0 to threads - 1) of the engine in `room`, one room
// for all the threads of a run and for no other run meanwhile: it takes
// checks from the feed until the feed has none left, waiting on its sockets
// meanwhile when the feed has none yet, its share of `inFlight` (1 to
// ENGINE_CHECK_LIMIT) at once, and returns once its last has ended. The feed
// is called from every thread. `rate` bounds the datagrams a second, of all
// threads together, sent to printers that have not answered the check's last
// question: first questions and repeated attempts; a question that follows an
// answer goes at once. Every question is asked as `settings` say.
void runEngine(EngineRoom& room, int thread, int threads, int inFlight, int rate, const EngineFeed& feed,
               const SnmpSettings& settings);
