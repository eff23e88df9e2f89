// What the engine keeps while it runs, in one record its caller owns and
// hands to each engine thread (runEngine): every check in flight, each
// thread's shard of them, and the sockets. Static in its owner: a run touches
// only the pages its checks in flight use.
#pragma once

#include <cstdint>

#include "check/check_steps.h"
#include "engine/pacing.h"
#include "engine/placement.h"
#include "engine/probe_deadlines.h"
#include "engine/sockets.h"
#include "snmp/exchange.h"

struct EngineFeed;

enum EngineFlightState : uint8_t { FLIGHT_FREE, FLIGHT_ASKING, FLIGHT_QUEUED, FLIGHT_WAITING };

// A flight's place in a list of them.
struct EngineFlightLinks {
    int32_t previous;
    int32_t next;
};

// A flight's links, one for each kind of list it can be in at the same time:
// the waits or the queue of attempts, and the queue of probes.
enum { FLIGHT_WAITS_OR_ATTEMPTS, FLIGHT_PROBES, FLIGHT_LINK_KINDS };

// One check in flight: its steps and the exchange of its question under way.
// A /16 has every check in flight at once, so each octet here counts 64 KiB.
struct EngineFlight {
    CheckSteps steps;
    SnmpExchange exchange;
    uint32_t id;
    // Its place in the list of waits while it waits, in the order they end, or
    // in the queue of attempts while it waits for its turn to send; and in the
    // queue of probes while they wait for a turn no attempt takes.
    EngineFlightLinks links[FLIGHT_LINK_KINDS];
    bool probesQueued;
    uint8_t probesInLastWait; // of its probes due, those its last attempt left waiting: the deadlines count them
    EngineFlightState state;
    uint8_t group;
    bool holdsNeighbour;      // on a directly attached network, and nothing has come from it yet
    uint8_t paced;            // datagrams that took their turn at the rate, for the feed
};

struct EngineFlightList {
    int32_t first;
    int32_t last;
    // Which of a flight's links the list goes through: an index, where a null
    // pointer to a member would be -1 and keep the room out of zeroed storage.
    int links;
};

// What one engine thread has: its part of the flights and of the placement,
// its groups, its lists and its pace.
struct EngineShard {
    const EngineFeed* feed;
    int thread;
    EngineFlight* flights;    // the room's, by index: the thread's own are a range of them
    EngineSockets* sockets;   // the room's
    int32_t* freeFlights;
    int freeCount;
    int inFlightCount;
    int groupCount;
    int nextGroup;            // where the search for a group begins, in turn
    int onLinkShare;          // this thread's share of the feed's onLinkWaiting
    int onLinkWaitingCount;   // its checks that hold a neighbour entry
    int openFailure;          // why not even one group opened (then every check fails with it)
    int openSystemError;
    Placement places;
    // Every wait has the same length, so the order they end in is the order
    // they began: a list, appended at its end, is sorted by deadline.
    EngineFlightList waits;
    EngineFlightList queue;   // attempts waiting for their turn to send
    // Probes of silent checks, which go in the turns no attempt takes, so that
    // every attempt leaves as early as the rate lets it, unless their
    // deadlines press.
    EngineFlightList probes;
    ProbeDeadlines deadlines;
    Pace pace;
    // The system had no room for a datagram: nothing more goes until then.
    int64_t sendingResumes;
    // A probe found no room last: a last attempt then goes without waiting for
    // its probes, or it would never try, nor its own wait for room begin.
    bool probeLacksRoom;
    const SnmpSettings* settings;
    // The datagram read last and the reply it decoded to, for whichever check
    // it was: a question that ends hands its reply to its steps at once.
    SnmpReplyRoom replyRoom;
    // The feed had no check yet: it is asked again once it wakes the wait.
    bool feedWaited;
    bool woken;
};

// Each thread has its own part of the placement's slots, at most half full.
enum { ENGINE_PLACE_SLOTS = 2 * ENGINE_CHECK_LIMIT };

struct EngineRoom {
    EngineFlight flights[ENGINE_CHECK_LIMIT];
    int32_t freeFlights[ENGINE_CHECK_LIMIT];
    int32_t placeSlots[ENGINE_PLACE_SLOTS];
    PlacedKeys placed;
    // Each thread's deadlines have a place for each of its flights.
    ProbeDeadline deadlineRings[ENGINE_CHECK_LIMIT];
    EngineShard shards[ENGINE_THREAD_LIMIT];
    EngineSockets sockets;
};
