#include "cli/engine.h"

#include <cstring>

#include "snmp/snmp_client.h"
#include "snmp/udp.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/epoll.h>
#include <unistd.h>
#endif

namespace {

enum FlightState { FLIGHT_FREE, FLIGHT_QUEUED, FLIGHT_WAITING };

// The checks share a few groups of sockets bound to no printer. A printer has at
// most one check in flight in each group: what comes to a group's socket from a
// printer's port 161 is that check's. A single check asks each question from a
// socket of its own, so that an answer to the one before never counts for the
// next: a check here asks its questions in turn from the group's two question
// sockets, and the probes go from a socket of their own each, so that no
// answer to a probe reaches a question's socket. A socket is known to the wait
// as its group times SOCKETS_PER_GROUP plus which.
#ifdef _WIN32
// Wine tells an ICMP report only to a socket connected to the printer, as its
// error: there each question has a connected socket of its own, as in a single
// check, and the groups hold the probes' sockets only.
enum { QUESTION_SOCKETS = 0 };
#else
enum { QUESTION_SOCKETS = 2 };
#endif
// Each engine thread has up to GROUP_LIMIT groups.
enum { SOCKETS_PER_GROUP = QUESTION_SOCKETS + SNMP_PROBE_KINDS, GROUP_LIMIT = 16 };

// One check in flight: its steps and the exchange of its question under way.
// A /16 has every check in flight at once, so each octet here counts 64 KiB.
struct Flight {
    CheckSteps steps;
    SnmpProbeNote probes;     // what the probes beside question 1 found
    int64_t firstSent;        // the question's first send, or 0
    int64_t deadline;         // when the attempt under way stops waiting
    uint32_t id;
    uint32_t address;         // the printer's, in network order
    // Its place in the list of waits while it waits, in the order they end, or
    // in the queue of attempts while it waits for its turn to send.
    int32_t previous;
    int32_t next;
    int32_t systemError;      // the system's code for the last attempt that failed
    uint16_t nextRequestId;   // the next question's
    uint16_t requestId;       // the question's under way, the same in each attempt
    int8_t failure;           // the UdpFailure of the last attempt that failed, else UDP_TIMED_OUT
    uint8_t state;
    uint8_t group;
    uint8_t attempt;          // attempts begun of the question
    uint8_t questionSocket;   // which of the group's the question under way is asked from
    bool probesDue;           // attempt 1 of question 1 was silent: the probes go with attempt 2
    bool probeWaiting[SNMP_PROBE_KINDS];
#ifdef _WIN32
    bool open;                // the question's own socket
    UdpSocket socket;
    int32_t pollIndex;        // its place in the poll set
    int8_t lookStage;         // which look at the socket's error comes next, or -1
    int32_t lookPrevious;
    int32_t lookNext;
#endif
};

Flight flights[ENGINE_CHECK_LIMIT];

#ifdef _WIN32
// WSAPoll over the groups' sockets, then those of the checks in flight, kept
// dense. A check's own socket is known as OWN_SOCKET_KEYS plus its index.
enum { OWN_SOCKET_KEYS = GROUP_LIMIT * SOCKETS_PER_GROUP, LOOK_STAGES = 4 };
#endif

// Which check of a group a printer has: open addressing on (address, group),
// each thread in its own part of the table, at most half full.
enum { PLACE_SLOTS = 2 * ENGINE_CHECK_LIMIT };
int32_t places[PLACE_SLOTS];
int32_t freeFlights[ENGINE_CHECK_LIMIT];

struct FlightList {
    int32_t first;
    int32_t last;
};

// What one engine thread has: its part of the flights and of the table, its
// groups, its lists, its pace and its wait.
struct Shard {
    const EngineFeed* feed;
    int32_t* freeFlights;
    int freeCount;
    int inFlightCount;
    UdpSocket groupSockets[GROUP_LIMIT][SOCKETS_PER_GROUP];
    int groupCount;
    int nextGroup;            // where the search for a group begins, in turn
    int openFailure;          // why not even one group opened (then every check fails with it)
    int openSystemError;
    int32_t* places;
    uint32_t placeMask;
    // Every wait has the same length, so the order they end in is the order
    // they began: a list, appended at its end, is sorted by deadline.
    FlightList waits;
    FlightList queue;         // attempts waiting for their turn to send
    int attempts;
    int64_t waitMicroseconds;
    // Pacing: datagrams that may go now, refilled at the thread's share of the
    // rate up to a hundredth of a second's worth after a pause. While datagrams
    // wait for their turn, a wait that took longer (WSAPoll over thousands of
    // sockets under Wine takes tens of milliseconds) leaves its whole time's
    // worth, so that the pace holds on average.
    bool backlogged;
    double sendCredit;
    double creditLimit;
    double creditPerMicrosecond;
    int64_t creditTime;
    // The system had no room for a datagram: nothing more goes until then.
    int64_t sendingResumes;
#ifdef _WIN32
    WSAPOLLFD pollSet[OWN_SOCKET_KEYS + ENGINE_CHECK_LIMIT];
    int32_t pollKey[OWN_SOCKET_KEYS + ENGINE_CHECK_LIMIT];
    int pollCount;
    int32_t looksFirst[LOOK_STAGES];
    int32_t looksLast[LOOK_STAGES];
#else
    int pollDescriptor;
    epoll_event readyEvents[GROUP_LIMIT * SOCKETS_PER_GROUP];
#endif
};

Shard shards[ENGINE_THREAD_LIMIT];

uint32_t placeHash(const Shard& e, uint32_t address, int group) {
    uint32_t h = (address ^ (static_cast<uint32_t>(group) * 0x9E3779B1u)) * 0x85EBCA6Bu;
    h ^= h >> 15;
    return h & e.placeMask;
}

int32_t placedCheck(Shard& e, uint32_t address, int group) {
    for (uint32_t slot = placeHash(e, address, group);; slot = (slot + 1) & e.placeMask) {
        const int32_t index = e.places[slot];
        if (index < 0) return -1;
        if (flights[index].address == address && flights[index].group == group) return index;
    }
}

void place(Shard& e, int32_t index) {
    uint32_t slot = placeHash(e, flights[index].address, flights[index].group);
    while (e.places[slot] >= 0) slot = (slot + 1) & e.placeMask;
    e.places[slot] = index;
}

// Linear probing's deletion: the entries after the hole that may move into it do.
void unplace(Shard& e, int32_t index) {
    uint32_t hole = placeHash(e, flights[index].address, flights[index].group);
    while (e.places[hole] != index) hole = (hole + 1) & e.placeMask;
    for (uint32_t slot = (hole + 1) & e.placeMask; e.places[slot] >= 0; slot = (slot + 1) & e.placeMask) {
        const Flight& other = flights[e.places[slot]];
        const uint32_t home = placeHash(e, other.address, other.group);
        // It may move when its home does not lie after the hole, up to it.
        if (((slot - home) & e.placeMask) >= ((slot - hole) & e.placeMask)) {
            e.places[hole] = e.places[slot];
            hole = slot;
        }
    }
    e.places[hole] = -1;
}

enum { SEND_PAUSE_MICROSECONDS = 1000 };

void refillCredit(Shard& e, int64_t now) {
    e.sendCredit += static_cast<double>(now - e.creditTime) * e.creditPerMicrosecond;
    const double limit = e.backlogged ? e.creditPerMicrosecond * 1e6 : e.creditLimit;
    if (e.sendCredit > limit) e.sendCredit = limit;
    e.creditTime = now;
}

#ifdef _WIN32

void watch(Shard& e, int32_t key, UdpSocket socket) {
    e.pollSet[e.pollCount].fd = socket;
    e.pollSet[e.pollCount].events = POLLRDNORM;
    e.pollSet[e.pollCount].revents = 0;
    e.pollKey[e.pollCount] = key;
    if (key >= OWN_SOCKET_KEYS) flights[key - OWN_SOCKET_KEYS].pollIndex = e.pollCount;
    ++e.pollCount;
}

void watchSocket(Shard& e, int group, int which, UdpSocket socket) { watch(e, group * SOCKETS_PER_GROUP + which, socket); }

// The groups' sockets come first and stay: the last socket of the set, which
// moves into the place left, is always a check's own.
void unwatchOwnSocket(Shard& e, int32_t index) {
    const int32_t place = flights[index].pollIndex;
    --e.pollCount;
    e.pollSet[place] = e.pollSet[e.pollCount];
    e.pollKey[place] = e.pollKey[e.pollCount];
    flights[e.pollKey[place] - OWN_SOCKET_KEYS].pollIndex = place;
}

void closePoll(Shard& e) { e.pollCount = 0; }

// Wine keeps an ICMP report only as the socket's error and does not wake
// WSAPoll for it: the engine looks at each waiting socket's error as
// udpReceive does, early and a few times after the send. The looks of each
// stage come in the order of the sends, so each stage is a list.
const int lookAfterMicroseconds[LOOK_STAGES] = {2000, 10000, 50000, 250000};

void appendLook(Shard& e, int32_t index, int stage) {
    Flight& flight = flights[index];
    flight.lookStage = static_cast<int8_t>(stage);
    flight.lookPrevious = e.looksLast[stage];
    flight.lookNext = -1;
    if (e.looksLast[stage] >= 0) {
        flights[e.looksLast[stage]].lookNext = index;
    } else {
        e.looksFirst[stage] = index;
    }
    e.looksLast[stage] = index;
}

void removeLook(Shard& e, int32_t index) {
    Flight& flight = flights[index];
    const int stage = flight.lookStage;
    if (stage < 0) return;
    if (flight.lookPrevious >= 0) {
        flights[flight.lookPrevious].lookNext = flight.lookNext;
    } else {
        e.looksFirst[stage] = flight.lookNext;
    }
    if (flight.lookNext >= 0) {
        flights[flight.lookNext].lookPrevious = flight.lookPrevious;
    } else {
        e.looksLast[stage] = flight.lookPrevious;
    }
    flight.lookStage = -1;
}

void closeOwnSocket(Shard& e, int32_t index) {
    Flight& flight = flights[index];
    if (!flight.open) return;
    unwatchOwnSocket(e, index);
    udpClose(flight.socket);
    flight.open = false;
}

#else


void watchSocket(Shard& e, int group, int which, UdpSocket socket) {
    if (e.pollDescriptor < 0) e.pollDescriptor = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event;
    std::memset(&event, 0, sizeof event);
    event.events = EPOLLIN;
    event.data.u32 = static_cast<uint32_t>(group * SOCKETS_PER_GROUP + which);
    epoll_ctl(e.pollDescriptor, EPOLL_CTL_ADD, socket, &event);
}

void closePoll(Shard& e) {
    if (e.pollDescriptor >= 0) close(e.pollDescriptor);
    e.pollDescriptor = -1;
}

#endif

// As many groups as checks in flight, up to GROUP_LIMIT and as far as the
// system lets the process open sockets.
void openGroups(Shard& e, int inFlight) {
    e.groupCount = 0;
    e.nextGroup = 0;
    e.openFailure = 0;
    const int wanted = inFlight < GROUP_LIMIT ? inFlight : GROUP_LIMIT;
    while (e.groupCount < wanted) {
        int opened = 0;
        int which = 0;
        for (; which < SOCKETS_PER_GROUP; ++which) {
            opened = udpOpenShared(e.groupSockets[e.groupCount][which]);
            if (opened != 0) break;
        }
        if (opened != 0) {
            for (int w = 0; w < which; ++w) udpClose(e.groupSockets[e.groupCount][w]);
            if (e.groupCount == 0) {
                e.openFailure = opened;
                e.openSystemError = udpSystemError();
            }
            return;
        }
        for (which = 0; which < SOCKETS_PER_GROUP; ++which)
            watchSocket(e, e.groupCount, which, e.groupSockets[e.groupCount][which]);
        ++e.groupCount;
    }
}

void closeGroups(Shard& e) {
    closePoll(e);
    for (int group = 0; group < e.groupCount; ++group)
        for (int which = 0; which < SOCKETS_PER_GROUP; ++which) udpClose(e.groupSockets[group][which]);
    e.groupCount = 0;
}

sockaddr_in agentOf(const Flight& flight) {
    sockaddr_in agent;
    std::memset(&agent, 0, sizeof agent);
    agent.sin_family = AF_INET;
    agent.sin_port = htons(161);
    agent.sin_addr.s_addr = flight.address;
    return agent;
}

// A list of flights through their links, a flight in at most one at a time.
void appendFlight(FlightList& list, int32_t index) {
    Flight& flight = flights[index];
    flight.previous = list.last;
    flight.next = -1;
    if (list.last >= 0) {
        flights[list.last].next = index;
    } else {
        list.first = index;
    }
    list.last = index;
}

void prependFlight(FlightList& list, int32_t index) {
    Flight& flight = flights[index];
    flight.previous = -1;
    flight.next = list.first;
    if (list.first >= 0) {
        flights[list.first].previous = index;
    } else {
        list.last = index;
    }
    list.first = index;
}

void removeFlight(FlightList& list, int32_t index) {
    Flight& flight = flights[index];
    if (flight.previous >= 0) {
        flights[flight.previous].next = flight.next;
    } else {
        list.first = flight.next;
    }
    if (flight.next >= 0) {
        flights[flight.next].previous = flight.previous;
    } else {
        list.last = flight.previous;
    }
}

void removeWait(Shard& e, int32_t index) {
#ifdef _WIN32
    removeLook(e, index);
#endif
    removeFlight(e.waits, index);
}

void queueAttempt(Shard& e, int32_t index) {
    flights[index].state = FLIGHT_QUEUED;
    appendFlight(e.queue, index);
}

// An attempt the system had no room for goes first when sending resumes.
void queueAttemptFirst(Shard& e, int32_t index) {
    flights[index].state = FLIGHT_QUEUED;
    prependFlight(e.queue, index);
}

// The probes' id: question 1's request-id plus the offset, as in a single check.
int32_t probeId(const Flight& flight) { return SNMP_PROBE_ID_OFFSET + flight.requestId; }

// Once each, from the group's probe sockets; returns how many went.
int sendProbes(Shard& e, Flight& flight) {
    const CheckQuestion& question = checkQuestion(flight.steps.question);
    const sockaddr_in agent = agentOf(flight);
    int sent = 0;
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which) {
        uint8_t probe[SNMP_PROBE_SIZE];
        const int32_t length = snmpBuildProbe(probe, which, probeId(flight), question.oid, question.count);
        if (length == 0 || udpSendTo(e.groupSockets[flight.group][QUESTION_SOCKETS + which], agent, probe, length) != 1)
            continue;
        flight.probeWaiting[which] = true;
        flight.probes.sent = true;
        ++sent;
    }
    return sent;
}

// Question 1 has ended: what came to the probes until now counts; an answer to
// the question drops it.
void endProbes(Flight& flight, bool answered) {
    flight.probeWaiting[0] = flight.probeWaiting[1] = false;
    if (answered) std::memset(&flight.probes, 0, sizeof flight.probes);
}

void beginQuestion(Flight& flight) {
#ifndef _WIN32
    flight.questionSocket = static_cast<uint8_t>((flight.questionSocket + 1) % QUESTION_SOCKETS);
#endif
    flight.requestId = flight.nextRequestId;
    flight.nextRequestId = static_cast<uint16_t>(flight.nextRequestId + 1);
    flight.attempt = 0;
    flight.firstSent = 0;
    flight.failure = UDP_TIMED_OUT;
    flight.systemError = 0;
    std::memset(&flight.probes, 0, sizeof flight.probes);
    flight.probesDue = false;
}

void sendAttempt(Shard& e, int32_t index, int64_t now);


// The question has ended, with the reply accepted or with none after every
// attempt: the steps take it, and the check asks its next question at once
// (it follows an answer) or ends.
void endQuestion(Shard& e, int32_t index, const uint8_t* reply, int32_t length, int64_t now) {
    Flight& flight = flights[index];
#ifdef _WIN32
    closeOwnSocket(e, index);
#endif
    endProbes(flight, reply != nullptr);
    CheckSteps& steps = flight.steps;
    const CheckQuestion& question = checkQuestion(steps.question);
    snmpSession.lastBuiltRequestId = flight.requestId;
    if (reply != nullptr) prepareStoreForReply(steps);
    SnmpAttemptsMet met;
    met.attemptsMade = flight.attempt;
    met.failure = flight.failure;
    met.systemError = flight.systemError;
    met.answerMicroseconds = reply != nullptr ? now - flight.firstSent : 0;
    met.probes = flight.probes;
    const int exchanged = snmpEndExchange(met, reply, length);
    takeAnswer(steps, questionIsGetNext(question.number)
                          ? snmpJudgeGetNext(exchanged, question.oid, question.count)
                          : exchanged);
    if (steps.question == 1) {
        // Silent to one community: question 1 again with the next, request-ids
        // from 1, paced as a first question.
        flight.nextRequestId = 1;
        beginQuestion(flight);
        queueAttempt(e, index);
        return;
    }
    if (steps.question != 0) {
        beginQuestion(flight);
        sendAttempt(e, index, now);
        return;
    }
    e.feed->ended(flight.id, steps);
    unplace(e, index);
    flight.state = FLIGHT_FREE;
    e.freeFlights[e.freeCount++] = index;
    --e.inFlightCount;
}

// The attempt failed or its wait ended: the next one waits for its turn to
// send, or the question ends without a reply.
void attemptFailed(Shard& e, int32_t index, int failure, int systemError, int64_t now) {
    Flight& flight = flights[index];
    flight.failure = static_cast<int8_t>(failure);
    flight.systemError = systemError;
    flight.probesDue = flight.steps.question == 1 && flight.attempt == 1 && failure == UDP_TIMED_OUT;
    if (flight.attempt < e.attempts) {
        queueAttempt(e, index);
    } else {
        endQuestion(e, index, nullptr, 0, now);
    }
}

// Sends the question's request to the printer: 1, or a UdpFailure
// (UDP_TIMED_OUT: the system has no room for it now).
int sendRequest(Shard& e, int32_t index, const uint8_t* request, int32_t length) {
    Flight& flight = flights[index];
#ifdef _WIN32
    if (!flight.open) {
        // Opened again only when opening failed.
        const int opened = udpOpenNonBlocking(flight.socket, agentOf(flight));
        if (opened != 0) return opened;
        flight.open = true;
        watch(e, OWN_SOCKET_KEYS + index, flight.socket);
    }
    return udpSend(flight.socket, request, length);
#else
    return udpSendTo(e.groupSockets[flight.group][flight.questionSocket], agentOf(flight), request, length);
#endif
}

// One attempt: the request with the question's request-id, and the wait.
void sendAttempt(Shard& e, int32_t index, int64_t now) {
    Flight& flight = flights[index];
    snmpUseCommunity(flight.steps.community);
    if (flight.probesDue) {
        // Before attempt 2, as a single check sends them; they count for the pace.
        flight.probesDue = false;
        e.sendCredit -= sendProbes(e, flight);
    }
    flight.attempt += 1;
    if (e.openFailure != 0) return attemptFailed(e, index, e.openFailure, e.openSystemError, now);
    const CheckQuestion& question = checkQuestion(flight.steps.question);
    uint8_t request[SNMP_REQUEST_SIZE];
    snmpSession.requestId = flight.requestId;
    const int32_t length = snmpBuildRequest(
        request, questionIsGetNext(question.number) ? SNMP_GET_NEXT_REQUEST : SNMP_GET_REQUEST, question.oid,
        question.count);
    const int sent = length == 0 ? UDP_FAILED : sendRequest(e, index, request, length);
    if (sent == UDP_TIMED_OUT) {
        // No room for it now: it is sent again, as the same attempt, when there is.
        flight.attempt -= 1;
        queueAttemptFirst(e, index);
        e.sendingResumes = now + SEND_PAUSE_MICROSECONDS;
        return;
    }
    if (sent != 1) return attemptFailed(e, index, sent, udpSystemError(), now);
    const int64_t sentAt = udpNowMicroseconds();
    if (flight.firstSent == 0) flight.firstSent = sentAt;
    flight.deadline = sentAt + e.waitMicroseconds;
    flight.state = FLIGHT_WAITING;
    appendFlight(e.waits, index);
#ifdef _WIN32
    appendLook(e, index, 0);
#endif
}

// Starts a check in a group where its printer has none in flight; false when
// it has one in every group.
bool startCheck(Shard& e, uint32_t id, uint32_t address, char* line, int64_t now) {
    const uint32_t networkAddress = htonl(address);
    // Without a group open every check fails at once, in the one it would have.
    const int groups = e.groupCount > 0 ? e.groupCount : 1;
    int group = -1;
    for (int tried = 0; tried < groups && group < 0; ++tried) {
        const int candidate = (e.nextGroup + tried) % groups;
        if (placedCheck(e, networkAddress, candidate) < 0) group = candidate;
    }
    if (group < 0) return false;
    e.nextGroup = (group + 1) % groups;
    const int32_t index = e.freeFlights[--e.freeCount];
    ++e.inFlightCount;
    Flight& flight = flights[index];
    flight.id = id;
    flight.address = networkAddress;
    flight.group = static_cast<uint8_t>(group);
    place(e, index);
    flight.probeWaiting[0] = flight.probeWaiting[1] = false;
    flight.nextRequestId = 1;
#ifdef _WIN32
    flight.open = false;
    flight.lookStage = -1;
#else
    flight.questionSocket = 0;
#endif
    flight.steps.record.asked = true;
    flight.steps.record.askedAddress = address;
    beginCheckSteps(flight.steps, line);
    beginQuestion(flight);
    sendAttempt(e, index, now);
    return true;
}

// What came to a question socket from the printer: the first datagram is the
// answer (to this attempt or an earlier one), and an error the network
// reported ends the attempt.
void takeQuestionDatagram(Shard& e, int32_t index, int received) {
    Flight& flight = flights[index];
    const int64_t now = udpNowMicroseconds();
    const bool waiting = flight.state == FLIGHT_WAITING;
    if (received < 0) {
        // Reported while the next attempt waits for its turn, it is about an
        // attempt that has failed already.
        if (!waiting) return;
        removeWait(e, index);
        return attemptFailed(e, index, received, udpSystemError(), now);
    }
    // A late answer to an earlier attempt while the next one waits for its turn.
    if (waiting) {
        removeWait(e, index);
    } else {
        removeFlight(e.queue, index);
    }
    endQuestion(e, index, snmpSession.receiveBuffer, received, now);
}

// A probe's answer counts while question 1 goes on; anything else to a probe
// socket is dropped.
void takeProbeDatagram(int32_t index, int which, int received) {
    Flight& flight = flights[index];
    if (received < 0 || !flight.probeWaiting[which]) return;
    if (snmpTakeProbeAnswer(which, snmpSession.receiveBuffer, received, probeId(flight), flight.probes))
        flight.probeWaiting[which] = false;
}

#ifdef _WIN32
bool fromAgent(const sockaddr_in& from, const Flight& flight) {
    return from.sin_family == AF_INET && from.sin_port == htons(161) && from.sin_addr.s_addr == flight.address;
}

// The check's own socket has something: datagrams from elsewhere are dropped.
void receiveOwn(Shard& e, int32_t index) {
    Flight& flight = flights[index];
    while (flight.state != FLIGHT_FREE && flight.open) {
        sockaddr_in from;
        std::memset(&from, 0, sizeof from);
        const int received = udpReceiveNow(flight.socket, snmpSession.receiveBuffer, SNMP_RECEIVE_SIZE, from);
        if (received == UDP_TIMED_OUT) return;
        if (received >= 0 && !fromAgent(from, flight)) continue;
        takeQuestionDatagram(e, index, received);
        return;
    }
}

// The looks due: a socket with an error ends its attempt in receiveOwn(e).
void lookWhenDue(Shard& e, int64_t now) {
    for (int stage = 0; stage < LOOK_STAGES; ++stage) {
        while (e.looksFirst[stage] >= 0 &&
               flights[e.looksFirst[stage]].deadline - e.waitMicroseconds + lookAfterMicroseconds[stage] <= now) {
            const int32_t index = e.looksFirst[stage];
            removeLook(e, index);
            if (stage + 1 < LOOK_STAGES) appendLook(e, index, stage + 1);
            receiveOwn(e, index);
        }
    }
}

// When the next look is due, or 0.
int64_t nextLook(Shard& e) {
    int64_t soonest = 0;
    for (int stage = 0; stage < LOOK_STAGES; ++stage) {
        if (e.looksFirst[stage] < 0) continue;
        const int64_t due = flights[e.looksFirst[stage]].deadline - e.waitMicroseconds + lookAfterMicroseconds[stage];
        if (soonest == 0 || due < soonest) soonest = due;
    }
    return soonest;
}
#endif

// A socket of the wait has something: datagrams from anyone but a printer in
// flight in its group are dropped. A few at a time, so that no socket keeps the
// others waiting.
enum { READS_PER_WAKE = 64 };

void receive(Shard& e, int32_t socketKey, bool reported) {
#ifdef _WIN32
    if (socketKey >= OWN_SOCKET_KEYS) return receiveOwn(e, socketKey - OWN_SOCKET_KEYS);
#endif
    const int group = socketKey / SOCKETS_PER_GROUP;
    const int which = socketKey % SOCKETS_PER_GROUP;
    const UdpSocket socket = e.groupSockets[group][which];
    const uint16_t agentPort = htons(161);
    for (int read = 0; read < READS_PER_WAKE; ++read) {
        sockaddr_in from;
        std::memset(&from, 0, sizeof from);
        // One datagram at a time is decoded, in the engine thread's client's
        // buffer, not in each check's.
        const int received = udpReceiveAny(socket, snmpSession.receiveBuffer, SNMP_RECEIVE_SIZE, from, reported);
        if (received == UDP_TIMED_OUT) return;
        if (from.sin_family != AF_INET || from.sin_port != agentPort) continue;
        const int32_t index = placedCheck(e, from.sin_addr.s_addr, group);
        if (index < 0 || flights[index].state == FLIGHT_FREE) continue;
        if (which >= QUESTION_SOCKETS) {
            takeProbeDatagram(index, which - QUESTION_SOCKETS, received);
        } else if (which == flights[index].questionSocket) {
            takeQuestionDatagram(e, index, received);
        }
    }
}

// Takes what the sockets have, waiting up to `left` microseconds (-1: no limit)
// for something to come.
void receiveReady(Shard& e, int64_t left) {
#ifdef _WIN32
    const int milliseconds = left < 0 ? -1 : static_cast<int>((left + 999) / 1000);
    if (e.pollCount == 0) {
        Sleep(milliseconds < 0 ? 1000 : static_cast<DWORD>(milliseconds));
        return;
    }
    const int ready = WSAPoll(e.pollSet, static_cast<ULONG>(e.pollCount), milliseconds);
    if (ready <= 0) return;
    // Backwards: a socket closed on the way moves the last one into its place.
    for (int place = e.pollCount - 1; place >= 0; --place) {
        if (place >= e.pollCount || e.pollSet[place].revents == 0) continue;
        e.pollSet[place].revents = 0;
        receive(e, e.pollKey[place], false);
    }
#else
    timespec wait;
    wait.tv_sec = left < 0 ? 0 : static_cast<time_t>(left / 1000000);
    wait.tv_nsec = left < 0 ? 0 : static_cast<long>(left % 1000000) * 1000;
    const int ready = epoll_pwait2(e.pollDescriptor, e.readyEvents, GROUP_LIMIT * SOCKETS_PER_GROUP,
                                   left < 0 ? nullptr : &wait, nullptr);
    for (int i = 0; i < ready; ++i)
        receive(e, static_cast<int32_t>(e.readyEvents[i].data.u32), (e.readyEvents[i].events & EPOLLERR) != 0);
#endif
}

void endWaitsDue(Shard& e, int64_t now) {
    if (e.waits.first < 0 || flights[e.waits.first].deadline > now) return;
    // What has come until now counts, as a single check's last look at its
    // sockets does.
    receiveReady(e, 0);
    while (e.waits.first >= 0 && flights[e.waits.first].deadline <= now) {
        const int32_t index = e.waits.first;
        removeWait(e, index);
        attemptFailed(e, index, UDP_TIMED_OUT, 0, now);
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

void runEngine(int thread, int threads, int inFlight, int rate, const EngineFeed& checks) {
    Shard& e = shards[thread];
    e.feed = &checks;
    if (inFlight > ENGINE_CHECK_LIMIT) inFlight = ENGINE_CHECK_LIMIT;
    const int share = (inFlight + threads - 1) / threads;
    const int first = thread * share;
    const int count = inFlight - first < share ? inFlight - first : share;
    e.attempts = snmpAttempts();
    e.waitMicroseconds = static_cast<int64_t>(snmpTimeoutMilliseconds()) * 1000;
    const int region = PLACE_SLOTS / threads;
    e.places = places + thread * region;
    e.placeMask = static_cast<uint32_t>(region - 1);
    std::memset(e.places, 0xff, sizeof places[0] * static_cast<size_t>(region));
    e.waits.first = e.waits.last = e.queue.first = e.queue.last = -1;
    e.inFlightCount = 0;
#ifdef _WIN32
    e.pollCount = 0;
    for (int stage = 0; stage < LOOK_STAGES; ++stage) e.looksFirst[stage] = e.looksLast[stage] = -1;
#else
    e.pollDescriptor = -1;
#endif
    openGroups(e, count);
    e.freeFlights = freeFlights + first;
    e.freeCount = 0;
    for (int32_t i = first + count - 1; i >= first; --i) e.freeFlights[e.freeCount++] = i;
    const double threadRate = static_cast<double>(rate) / threads;
    e.creditPerMicrosecond = threadRate / 1e6;
    e.creditLimit = threadRate / 100.0 > 1 ? threadRate / 100.0 : 1;
    e.creditTime = udpNowMicroseconds();
    e.sendCredit = 1;
    e.backlogged = false;
    e.sendingResumes = 0;
    // A check taken from the feed whose printer has one in flight in every group
    // waits here for one of them to end.
    bool holding = false;
    uint32_t heldId = 0, heldAddress = 0;
    char* heldLine = nullptr;
    bool more = true;
    for (;;) {
        int64_t now = udpNowMicroseconds();
#ifdef _WIN32
        lookWhenDue(e, now);
#endif
        endWaitsDue(e, now);
        refillCredit(e, now);
        while (e.queue.first >= 0 && e.sendCredit >= 1 && now >= e.sendingResumes) {
            e.sendCredit -= 1;
            const int32_t index = e.queue.first;
            removeFlight(e.queue, index);
            sendAttempt(e, index, now);
        }
        bool blocked = false;
        while (e.queue.first < 0 && e.freeCount > 0 && e.sendCredit >= 1 && now >= e.sendingResumes) {
            if (!holding) {
                if (!more || !(more = e.feed->next(heldId, heldAddress, heldLine))) break;
                holding = true;
            }
            if (!startCheck(e, heldId, heldAddress, heldLine, now)) {
                blocked = true;
                break;
            }
            holding = false;
            e.sendCredit -= 1;
        }
        if (!more && !holding && e.inFlightCount == 0) break;
        // Until the first wait ends, or until the next datagram may go.
        int64_t until = e.waits.first >= 0 ? flights[e.waits.first].deadline : 0;
#ifdef _WIN32
        const int64_t look = nextLook(e);
        if (look != 0 && (until == 0 || look < until)) until = look;
#endif
        e.backlogged = e.queue.first >= 0 || (!blocked && (more || holding) && e.freeCount > 0);
        if (e.backlogged) {
            int64_t credit = e.creditTime + static_cast<int64_t>((1 - e.sendCredit) / e.creditPerMicrosecond) + 1;
            if (credit < e.sendingResumes) credit = e.sendingResumes;
            if (until == 0 || credit < until) until = credit;
        }
        int64_t left = -1;
        if (until != 0) {
            left = until - udpNowMicroseconds();
            if (left < 0) left = 0;
        }
        receiveReady(e, left);
    }
    closeGroups(e);
}
