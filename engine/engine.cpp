#include "engine/engine.h"

#include <cstring>

#include "engine/pacing.h"
#include "engine/placement.h"
#include "engine/probe_deadlines.h"
#include "engine/sockets.h"
#include "snmp/exchange.h"

namespace {

// A list of flights through their links of the list's kind, a flight in at
// most one list of each kind at a time.
void appendFlight(EngineFlight* flights, EngineFlightList& list, int32_t index) {
    EngineFlightLinks& links = flights[index].links[list.links];
    links.previous = list.last;
    links.next = -1;
    if (list.last >= 0) {
        flights[list.last].links[list.links].next = index;
    } else {
        list.first = index;
    }
    list.last = index;
}

void prependFlight(EngineFlight* flights, EngineFlightList& list, int32_t index) {
    EngineFlightLinks& links = flights[index].links[list.links];
    links.previous = -1;
    links.next = list.first;
    if (list.first >= 0) {
        flights[list.first].links[list.links].previous = index;
    } else {
        list.last = index;
    }
    list.first = index;
}

void removeFlight(EngineFlight* flights, EngineFlightList& list, int32_t index) {
    const EngineFlightLinks& links = flights[index].links[list.links];
    if (links.previous >= 0) {
        flights[links.previous].links[list.links].next = links.next;
    } else {
        list.first = links.next;
    }
    if (links.next >= 0) {
        flights[links.next].links[list.links].previous = links.previous;
    } else {
        list.last = links.previous;
    }
}

void emptyList(EngineFlightList& list, int links) {
    list.first = list.last = -1;
    list.links = links;
}

// Out of the list it is in, if any.
void leaveLists(EngineShard& e, int32_t index) {
    EngineFlight& flight = e.flights[index];
    if (flight.state == FLIGHT_WAITING) removeFlight(e.flights, e.waits, index);
    if (flight.state == FLIGHT_QUEUED) removeFlight(e.flights, e.queue, index);
    flight.state = FLIGHT_ASKING;
}

// Something came from the printer (or about it): its neighbour entry is
// resolved, or has failed and can be collected.
void releaseNeighbour(EngineShard& e, EngineFlight& flight) {
    if (!flight.holdsNeighbour) return;
    flight.holdsNeighbour = false;
    --e.onLinkWaitingCount;
}

// The check's next question.
SnmpExchangeStep beginQuestion(EngineShard& e, EngineFlight& flight) {
    SnmpQuestion question;
    checkNextRequest(flight.steps, *e.settings, question);
    return snmpExchangeBegin(flight.exchange, question);
}

void actOnExchangeStep(EngineShard& e, int32_t index, int64_t now);

// A datagram of the flight's takes its turn at the rate.
void takeTurn(EngineShard& e, EngineFlight& flight) {
    paceTake(e.pace, 1);
    if (flight.paced < UINT8_MAX) ++flight.paced;
}

int probesDue(const SnmpExchange& x) {
    int due = 0;
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which) due += snmpExchangeProbeDue(x, which) ? 1 : 0;
    return due;
}

// One probe of the first flight in the probe queue that has one due, in a
// turn of the pace; false when none has. A flight leaves the queue once none
// of its probes is due.
bool sendNextProbe(EngineShard& e, int64_t now) {
    while (e.probes.first >= 0) {
        const int32_t index = e.probes.first;
        EngineFlight& flight = e.flights[index];
        SnmpExchange& x = flight.exchange;
        int which = 0;
        while (which < SNMP_PROBE_KINDS && !snmpExchangeProbeDue(x, which)) ++which;
        if (which == SNMP_PROBE_KINDS) {
            removeFlight(e.flights, e.probes, index);
            flight.probesQueued = false;
            continue;
        }
        takeTurn(e, flight);
        uint8_t probe[SNMP_PROBE_SIZE];
        const int32_t length = snmpExchangeProbe(x, which, probe);
        const int sent = length == 0 ? UDP_FAILED
                                     : engineSendProbe(*e.sockets, e.thread, flight.group, which, snmpAgentAddress(x.agent), probe,
                                                       length);
        e.probeLacksRoom = sent == UDP_NO_ROOM;
        if (sent == 1) {
            snmpExchangeProbeSent(x, which);
        } else {
            snmpExchangeProbeNotSent(x, which, sent, now, udpSystemError());
            if (sent == UDP_NO_ROOM) {
                e.sendingResumes = now + SNMP_NO_ROOM_PAUSE_MICROSECONDS;
                return true;
            }
        }
        if (flight.probesInLastWait > 0) {
            --flight.probesInLastWait;
            probeDeadlinesSent(e.deadlines);
        }
        return true;
    }
    return false;
}

bool maySend(const EngineShard& e, int64_t now) { return paceAllows(e.pace) && now >= e.sendingResumes; }

// One attempt, paced by the caller.
void sendAttempt(EngineShard& e, int32_t index, int64_t now) {
    EngineFlight& flight = e.flights[index];
    SnmpExchange& x = flight.exchange;
    flight.state = FLIGHT_ASKING;
    uint8_t request[SNMP_REQUEST_SIZE];
    const int32_t length = snmpExchangeRequest(x, request);
    if (length == 0) return actOnExchangeStep(e, index, now);
    if (e.openFailure != 0) {
        snmpExchangeFailed(x, SNMP_STAGE_OPEN, e.openFailure, e.openSystemError);
        return actOnExchangeStep(e, index, now);
    }
    const sockaddr_in agent = snmpAgentAddress(x.agent);
    const int sent = engineSendQuestion(*e.sockets, e.thread, index, flight.group, agent, request, length);
    if (sent == UDP_NO_ROOM) {
        snmpExchangeNoRoom(x, now, udpSystemError());
        if (x.waitingForRoom) {
            // The same attempt goes first when there is room, and nothing before it.
            flight.state = FLIGHT_QUEUED;
            prependFlight(e.flights, e.queue, index);
            e.sendingResumes = now + SNMP_NO_ROOM_PAUSE_MICROSECONDS;
            return;
        }
    } else if (sent != 1) {
        snmpExchangeFailed(x, SNMP_STAGE_SEND, sent, udpSystemError());
    } else {
        snmpExchangeSent(x, udpNowMicroseconds());
        const int due = flight.probesQueued ? probesDue(x) : 0;
        if (due > 0 && x.attempt == x.settings->attempts) {
            flight.probesInLastWait = static_cast<uint8_t>(due);
            probeDeadlinesAdd(e.deadlines, due, x.deadline);
        }
    }
    actOnExchangeStep(e, index, now);
}

// The question has ended: the steps take what it gave, and the check asks its
// next question or ends.
void endQuestion(EngineShard& e, int32_t index, int64_t now) {
    EngineFlight& flight = e.flights[index];
    engineQuestionEnded(*e.sockets, e.thread, index);
    if (flight.probesQueued) {
        if (flight.probesInLastWait > 0)
            probeDeadlinesDropped(e.deadlines, flight.probesInLastWait, e.probes.first == index);
        flight.probesInLastWait = 0;
        removeFlight(e.flights, e.probes, index);
        flight.probesQueued = false;
    }
    takeAnswer(flight.steps, *e.settings, flight.exchange.result, snmpExchangeNote(flight.exchange, e.replyRoom.reply),
               e.replyRoom.reply.store);
    if (flight.steps.question != 0) {
        beginQuestion(e, flight);
        return actOnExchangeStep(e, index, now);
    }
    engineCheckEnded(*e.sockets, e.thread, index);
    e.feed->ended(e.feed->context, flight.id, *flight.steps.record, flight.paced);
    releaseNeighbour(e, flight);
    placementRemove(e.places, index);
    flight.state = FLIGHT_FREE;
    e.freeFlights[e.freeCount++] = index;
    --e.inFlightCount;
}

// Does what the exchange says next. A question that follows an answer goes at
// once; first questions (question 1 with the next community too), repeated
// attempts and the probes wait for their turn to send, the probes after
// every attempt due.
void actOnExchangeStep(EngineShard& e, int32_t index, int64_t now) {
    EngineFlight& flight = e.flights[index];
    SnmpExchange& x = flight.exchange;
    if (x.step == SNMP_EXCHANGE_SEND_PROBES) {
        snmpExchangeProbesLater(x);
        flight.probesQueued = true;
        appendFlight(e.flights, e.probes, index);
    }
    switch (x.step) {
        case SNMP_EXCHANGE_SEND:
            if (x.attempt == 1 && flight.steps.question != ASK_ENTERPRISES) return sendAttempt(e, index, now);
            flight.state = FLIGHT_QUEUED;
            appendFlight(e.flights, e.queue, index);
            return;
        case SNMP_EXCHANGE_SEND_PROBES: return;  // left for later above
        case SNMP_EXCHANGE_WAIT:
            flight.state = FLIGHT_WAITING;
            appendFlight(e.flights, e.waits, index);
            return;
        case SNMP_EXCHANGE_END: return endQuestion(e, index, now);
    }
}

// Starts a check in a group where its printer has none in flight; false when
// it has one in every group, or when it is on a directly attached network
// and this thread's share of addresses waiting there is taken.
bool startCheck(EngineShard& e, uint32_t id, uint32_t address, CheckRecord& record, int64_t now) {
    const bool onLink = e.feed->onLink != nullptr && e.feed->onLink(e.feed->context, address);
    if (onLink && e.onLinkWaitingCount >= e.onLinkShare) return false;
    const uint32_t networkAddress = htonl(address);
    // Without a group open every check fails at once, in the one it would have.
    const int groups = e.groupCount > 0 ? e.groupCount : 1;
    int group = -1;
    for (int tried = 0; tried < groups && group < 0; ++tried) {
        const int candidate = (e.nextGroup + tried) % groups;
        if (placementFind(e.places, networkAddress, candidate) < 0) group = candidate;
    }
    if (group < 0) return false;
    e.nextGroup = (group + 1) % groups;
    const int32_t index = e.freeFlights[--e.freeCount];
    ++e.inFlightCount;
    EngineFlight& flight = e.flights[index];
    flight.id = id;
    flight.group = static_cast<uint8_t>(group);
    flight.holdsNeighbour = onLink;
    flight.paced = 0;
    flight.probesQueued = false;
    flight.probesInLastWait = 0;
    if (onLink) ++e.onLinkWaitingCount;
    placementAdd(e.places, index, networkAddress, group);
    beginCheckSteps(flight.steps, address, record);
    // A question that ends at once has nothing to send.
    if (beginQuestion(e, flight) == SNMP_EXCHANGE_END) {
        endQuestion(e, index, now);
    } else {
        takeTurn(e, flight);
        sendAttempt(e, index, now);
    }
    return true;
}

// What came to a socket: a datagram or a report of the network's for the check
// it concerns; anything for no check in flight is dropped.
void arrive(void* shard, const EngineArrival& arrival) {
    EngineShard& e = *static_cast<EngineShard*>(shard);
    int32_t index = arrival.flight;
    if (index < 0 && arrival.from.sin_family == AF_INET)
        index = placementFind(e.places, arrival.from.sin_addr.s_addr, arrival.group);
    if (index < 0 || e.flights[index].state == FLIGHT_FREE) return;
    releaseNeighbour(e, e.flights[index]);
    SnmpExchange& x = e.flights[index].exchange;
    if (arrival.kind != ENGINE_QUESTION_SOCKET) {
        if (arrival.received >= 0)
            snmpExchangeProbeDatagram(x, arrival.kind == ENGINE_PROBE_V2C_SOCKET ? SNMP_PROBE_V2C : SNMP_PROBE_V3,
                                      arrival.from, arrival.datagram, arrival.received);
        return;
    }
    if (arrival.received == UDP_ROUTER_NET_UNREACHABLE || arrival.received == UDP_ROUTER_HOST_UNREACHABLE) {
        snmpExchangeRouterReport(x, arrival.received, arrival.router);
        return;
    }
    const int64_t now = udpNowMicroseconds();
    const SnmpExchangeStep before = x.step;
    const SnmpExchangeStep after =
        arrival.received >= 0
            ? snmpExchangeDatagram(x, e.replyRoom.reply, arrival.from, arrival.datagram, arrival.received, now)
            : snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, arrival.received, arrival.systemError);
    if (after == before) return;
    leaveLists(e, index);
    actOnExchangeStep(e, index, now);
}

// Up to `left` microseconds (-1: no limit) for what comes, and for the feed's wake.
void waitOnSockets(EngineShard& e, int64_t left) {
    if (engineWait(*e.sockets, e.thread, left, e.replyRoom.datagram, arrive, &e)) e.woken = true;
}

void endWaitsDue(EngineShard& e, int64_t now) {
    if (e.waits.first < 0 || e.flights[e.waits.first].exchange.deadline > now) return;
    // What has come until now counts, as a single check's last look at its
    // sockets does.
    waitOnSockets(e, 0);
    while (e.waits.first >= 0 && e.flights[e.waits.first].exchange.deadline <= now) {
        const int32_t index = e.waits.first;
        leaveLists(e, index);
        snmpExchangeFailed(e.flights[index].exchange, SNMP_STAGE_RECEIVE, UDP_TIMED_OUT, 0);
        actOnExchangeStep(e, index, now);
    }
}

}  // namespace

int engineThreads(int inFlight, int rate) {
    // Each takes a share of the checks in flight and of the rate: a few dozen
    // checks and a hundred datagrams a second at least.
    int threads = ENGINE_THREAD_LIMIT;
    while (threads > 1 && (inFlight < threads * 32 || rate < threads * 100)) threads /= 2;
    return threads;
}

int engineShare(int thread, int threads, int inFlight) {
    if (inFlight > ENGINE_CHECK_LIMIT) inFlight = ENGINE_CHECK_LIMIT;
    const int share = (inFlight + threads - 1) / threads;
    const int first = thread * share;
    if (first >= inFlight) return 0;
    return inFlight - first < share ? inFlight - first : share;
}

void runEngine(EngineRoom& room, int thread, int threads, int inFlight, int rate, const EngineFeed& checks,
               const SnmpSettings& settings) {
    EngineShard& e = room.shards[thread];
    e.flights = room.flights;
    e.sockets = &room.sockets;
    e.feed = &checks;
    e.settings = &settings;
    e.thread = thread;
    if (inFlight > ENGINE_CHECK_LIMIT) inFlight = ENGINE_CHECK_LIMIT;
    const int first = thread * ((inFlight + threads - 1) / threads);
    const int count = engineShare(thread, threads, inFlight);
    const int region = ENGINE_PLACE_SLOTS / threads;
    placementReset(e.places, room.placeSlots + thread * region, region, room.placed);
    emptyList(e.waits, FLIGHT_WAITS_OR_ATTEMPTS);
    emptyList(e.queue, FLIGHT_WAITS_OR_ATTEMPTS);
    emptyList(e.probes, FLIGHT_PROBES);
    e.inFlightCount = 0;
    // At least one each, or a thread could never start its next such check.
    e.onLinkShare = checks.onLinkWaiting / threads > 0 ? checks.onLinkWaiting / threads : 1;
    e.onLinkWaitingCount = 0;
    e.nextGroup = 0;
    e.openFailure = 0;
    e.groupCount = engineOpenGroups(room.sockets, thread, count < ENGINE_GROUP_LIMIT ? count : ENGINE_GROUP_LIMIT,
                                    settings.timeoutMilliseconds, e.openFailure, e.openSystemError);
    e.freeFlights = room.freeFlights + first;
    e.freeCount = 0;
    for (int32_t i = first + count - 1; i >= first; --i) {
        e.flights[i].state = FLIGHT_FREE;
        e.freeFlights[e.freeCount++] = i;
    }
    paceStart(e.pace, static_cast<double>(rate) / threads, udpNowMicroseconds());
    probeDeadlinesStart(e.deadlines, room.deadlineRings + first, static_cast<uint32_t>(count > 0 ? count : 1),
                        static_cast<double>(rate) / threads, static_cast<int64_t>(settings.timeoutMilliseconds) * 1000);
    e.sendingResumes = 0;
    e.probeLacksRoom = false;
    e.feedWaited = e.woken = false;
    // A check taken from the feed whose printer has one in flight in every group
    // waits here for one of them to end.
    bool holding = false;
    uint32_t heldId = 0, heldAddress = 0;
    CheckRecord* heldRecord = nullptr;
    bool more = count > 0;
    for (;;) {
        if (checks.stopped != nullptr && checks.stopped(checks.context)) {
            // Nothing more of the checks in flight is listened for, nor told.
            for (int32_t i = first; i < first + count; ++i)
                if (e.flights[i].state != FLIGHT_FREE) engineCheckEnded(room.sockets, thread, i);
            break;
        }
        int64_t now = udpNowMicroseconds();
        endWaitsDue(e, now);
        if (e.woken) e.feedWaited = e.woken = false;
        paceRefill(e.pace, now);
        // Attempts first, but a probe whose deadline presses goes before them,
        // and a last attempt waits for its own probes that could not go in its wait.
        while (maySend(e, now)) {
            if (probeDeadlinesPress(e.deadlines, now) && sendNextProbe(e, now)) continue;
            if (e.queue.first < 0) break;
            const int32_t index = e.queue.first;
            const SnmpExchange& x = e.flights[index].exchange;
            if (e.flights[index].probesQueued && x.attempt == x.settings->attempts && !e.probeLacksRoom &&
                probeDeadlinesHoldLast(e.deadlines, probesDue(x)) && sendNextProbe(e, now))
                continue;
            takeTurn(e, e.flights[index]);
            removeFlight(e.flights, e.queue, index);
            sendAttempt(e, index, now);
        }
        bool blocked = false;
        while (e.queue.first < 0 && e.freeCount > 0 && maySend(e, now)) {
            if (!holding) {
                if (!more || e.feedWaited) break;
                const EngineFeedAnswer answer = e.feed->next(e.feed->context, thread, heldId, heldAddress, heldRecord);
                more = answer != FEED_NONE;
                e.feedWaited = answer == FEED_NOT_YET;
                if (answer != FEED_CHECK) break;
                holding = true;
            }
            if (!startCheck(e, heldId, heldAddress, *heldRecord, now)) {
                blocked = true;
                break;
            }
            holding = false;
        }
        if (e.queue.first < 0)
            while (maySend(e, now) && sendNextProbe(e, now)) {
            }
        if (!more && !holding && e.inFlightCount == 0) break;
        // Until the first wait ends, or until the next datagram may go.
        int64_t until = e.waits.first >= 0 ? e.flights[e.waits.first].exchange.deadline : 0;
        const int64_t look = engineNextLook(room.sockets, thread);
        if (look != 0 && (until == 0 || look < until)) until = look;
        const bool feedable = holding || (more && !e.feedWaited);
        e.pace.backlogged =
            e.queue.first >= 0 || e.probes.first >= 0 || (!blocked && feedable && e.freeCount > 0);
        if (e.pace.backlogged) {
            int64_t credit = paceNextAt(e.pace);
            if (credit < e.sendingResumes) credit = e.sendingResumes;
            if (until == 0 || credit < until) until = credit;
        }
        int64_t left = -1;
        if (until != 0) {
            left = until - udpNowMicroseconds();
            if (left < 0) left = 0;
        }
        if (checks.stopped != nullptr && (left < 0 || left > ENGINE_STOP_LOOK_MICROSECONDS))
            left = ENGINE_STOP_LOOK_MICROSECONDS;
    waitOnSockets(e, left);
    }
    engineCloseGroups(room.sockets, thread);
}
