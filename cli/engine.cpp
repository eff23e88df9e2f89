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

// A check's sockets: its question's, and question 1's two probes'. A socket is
// known to the wait as its check's index times SOCKETS_PER_FLIGHT plus which.
enum { QUESTION_SOCKET, SOCKETS_PER_FLIGHT = 1 + SNMP_PROBE_KINDS };

// One check in flight: its steps and the exchange of its question under way.
struct Flight {
    CheckSteps steps;
    uint32_t id;
    sockaddr_in agent;
    UdpSocket socket;
    bool open;
    uint8_t state;
    bool probesDue;           // attempt 1 of question 1 was silent: the probes go with attempt 2
    bool probeOpen[SNMP_PROBE_KINDS];
    UdpSocket probeSockets[SNMP_PROBE_KINDS];
    uint16_t nextRequestId;   // the next question's
    uint16_t requestId;       // the question's under way, the same in each attempt
    int attempt;              // attempts begun of the question
    SnmpAttemptsMet met;
    int64_t firstSent;        // the question's first send, or 0
    int64_t deadline;         // when the attempt under way stops waiting
    int32_t waitPrevious;     // the list of waits, in the order they end
    int32_t waitNext;
    int32_t queueNext;        // the queue of attempts waiting for their turn to send
    int32_t pollIndex[SOCKETS_PER_FLIGHT];  // Windows: each socket's place in the poll set
    int8_t lookStage;         // Windows: which look at the socket's error comes next, or -1
    int32_t lookPrevious;
    int32_t lookNext;
};

Flight flights[ENGINE_CHECK_LIMIT];
int32_t freeFlights[ENGINE_CHECK_LIMIT];
int freeCount;
int inFlightCount;

// Every wait has the same length, so the order they end in is the order they
// began: a list, appended at its end, is sorted by deadline.
int32_t waitsFirst = -1;
int32_t waitsLast = -1;
int32_t queueFirst = -1;
int32_t queueLast = -1;

// One datagram at a time is decoded; it is the engine's, not each check's.
uint8_t receiveBuffer[SNMP_RECEIVE_SIZE];

int attempts;
int64_t waitMicroseconds;

// Pacing: datagrams that may go now, refilled at `rate` a second up to a
// hundredth of a second's worth.
double sendCredit;
double creditLimit;
double creditPerMicrosecond;
int64_t creditTime;

void refillCredit(int64_t now) {
    sendCredit += static_cast<double>(now - creditTime) * creditPerMicrosecond;
    if (sendCredit > creditLimit) sendCredit = creditLimit;
    creditTime = now;
}

#ifdef _WIN32

// WSAPoll over the sockets of the checks in flight, kept dense.
WSAPOLLFD pollSet[ENGINE_CHECK_LIMIT * SOCKETS_PER_FLIGHT];
int32_t pollSocket[ENGINE_CHECK_LIMIT * SOCKETS_PER_FLIGHT];
int pollCount;

bool preparePoll() { return true; }

// Wine keeps an ICMP report only as the socket's error and does not wake
// WSAPoll for it: the engine looks at each waiting socket's error as
// udpReceive does, early and a few times after the send. The looks of each
// stage come in the order of the sends, so each stage is a list.
const int lookAfterMicroseconds[] = {2000, 10000, 50000, 250000};
enum { LOOK_STAGES = 4 };
int32_t looksFirst[LOOK_STAGES] = {-1, -1, -1, -1};
int32_t looksLast[LOOK_STAGES] = {-1, -1, -1, -1};

void appendLook(int32_t index, int stage) {
    Flight& flight = flights[index];
    flight.lookStage = static_cast<int8_t>(stage);
    flight.lookPrevious = looksLast[stage];
    flight.lookNext = -1;
    if (looksLast[stage] >= 0) {
        flights[looksLast[stage]].lookNext = index;
    } else {
        looksFirst[stage] = index;
    }
    looksLast[stage] = index;
}

void removeLook(int32_t index) {
    Flight& flight = flights[index];
    const int stage = flight.lookStage;
    if (stage < 0) return;
    if (flight.lookPrevious >= 0) {
        flights[flight.lookPrevious].lookNext = flight.lookNext;
    } else {
        looksFirst[stage] = flight.lookNext;
    }
    if (flight.lookNext >= 0) {
        flights[flight.lookNext].lookPrevious = flight.lookPrevious;
    } else {
        looksLast[stage] = flight.lookPrevious;
    }
    flight.lookStage = -1;
}

void watchSocket(int32_t index, int which, UdpSocket socket) {
    pollSet[pollCount].fd = socket;
    pollSet[pollCount].events = POLLRDNORM;
    pollSet[pollCount].revents = 0;
    pollSocket[pollCount] = index * SOCKETS_PER_FLIGHT + which;
    flights[index].pollIndex[which] = pollCount++;
}

void unwatchSocket(int32_t index, int which) {
    const int32_t place = flights[index].pollIndex[which];
    --pollCount;
    pollSet[place] = pollSet[pollCount];
    pollSocket[place] = pollSocket[pollCount];
    flights[pollSocket[place] / SOCKETS_PER_FLIGHT].pollIndex[pollSocket[place] % SOCKETS_PER_FLIGHT] = place;
}

#else

int pollDescriptor = -1;
epoll_event readyEvents[1024];

bool preparePoll() {
    if (pollDescriptor < 0) pollDescriptor = epoll_create1(EPOLL_CLOEXEC);
    return pollDescriptor >= 0;
}

void watchSocket(int32_t index, int which, UdpSocket socket) {
    epoll_event event;
    std::memset(&event, 0, sizeof event);
    event.events = EPOLLIN;
    event.data.u32 = static_cast<uint32_t>(index * SOCKETS_PER_FLIGHT + which);
    epoll_ctl(pollDescriptor, EPOLL_CTL_ADD, socket, &event);
}

// Closing the socket takes it out of the epoll set.
void unwatchSocket(int32_t, int) {}

#endif

void appendWait(int32_t index) {
    Flight& flight = flights[index];
    flight.waitPrevious = waitsLast;
    flight.waitNext = -1;
    if (waitsLast >= 0) {
        flights[waitsLast].waitNext = index;
    } else {
        waitsFirst = index;
    }
    waitsLast = index;
}

void removeWait(int32_t index) {
    Flight& flight = flights[index];
#ifdef _WIN32
    removeLook(index);
#endif
    if (flight.waitPrevious >= 0) {
        flights[flight.waitPrevious].waitNext = flight.waitNext;
    } else {
        waitsFirst = flight.waitNext;
    }
    if (flight.waitNext >= 0) {
        flights[flight.waitNext].waitPrevious = flight.waitPrevious;
    } else {
        waitsLast = flight.waitPrevious;
    }
}

void queueAttempt(int32_t index) {
    flights[index].state = FLIGHT_QUEUED;
    flights[index].queueNext = -1;
    if (queueLast >= 0) {
        flights[queueLast].queueNext = index;
    } else {
        queueFirst = index;
    }
    queueLast = index;
}

int32_t takeQueued() {
    const int32_t index = queueFirst;
    queueFirst = flights[index].queueNext;
    if (queueFirst < 0) queueLast = -1;
    return index;
}

void closeSocket(Flight& flight, int32_t index) {
    if (!flight.open) return;
    unwatchSocket(index, QUESTION_SOCKET);
    udpClose(flight.socket);
    flight.open = false;
}

// The probes' id: question 1's request-id plus the offset, as in a single check.
int32_t probeId(const Flight& flight) { return SNMP_PROBE_ID_OFFSET + flight.requestId; }

void closeProbe(Flight& flight, int32_t index, int which) {
    if (!flight.probeOpen[which]) return;
    unwatchSocket(index, 1 + which);
    udpClose(flight.probeSockets[which]);
    flight.probeOpen[which] = false;
}

// Once each, from sockets of their own connected to the printer; returns how
// many went.
int sendProbes(int32_t index) {
    Flight& flight = flights[index];
    const CheckQuestion& question = checkQuestion(flight.steps.question);
    int sent = 0;
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which) {
        uint8_t probe[SNMP_PROBE_SIZE];
        const int32_t length = snmpBuildProbe(probe, which, probeId(flight), question.oid, question.count);
        UdpSocket& s = flight.probeSockets[which];
        if (length == 0 || udpOpenNonBlocking(s, flight.agent) != 0) continue;
        if (udpSend(s, probe, length) != 1) {
            udpClose(s);
            continue;
        }
        flight.probeOpen[which] = true;
        flight.met.probes.sent = true;
        watchSocket(index, 1 + which, s);
        ++sent;
    }
    return sent;
}

bool fromAgent(const sockaddr_in& from, const sockaddr_in& agent) {
    return from.sin_family == AF_INET && from.sin_port == agent.sin_port &&
           from.sin_addr.s_addr == agent.sin_addr.s_addr;
}

// What has come to a probe's socket, a few datagrams at a time as in a single
// check; the socket is closed once its probe is answered.
void readProbe(int32_t index, int which) {
    Flight& flight = flights[index];
    for (int read = 0; read < SNMP_PROBE_READS && flight.probeOpen[which]; ++read) {
        sockaddr_in from;
        std::memset(&from, 0, sizeof from);
        const int received = udpReceiveNow(flight.probeSockets[which], receiveBuffer, SNMP_RECEIVE_SIZE, from);
        if (received < 0) return;
        if (fromAgent(from, flight.agent) &&
            snmpTakeProbeAnswer(which, receiveBuffer, received, probeId(flight), flight.met.probes))
            closeProbe(flight, index, which);
    }
}

// Question 1 has ended: what came to the probes until now counts; an answer to
// the question drops it.
void endProbes(Flight& flight, int32_t index, bool answered) {
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which) {
        if (!answered) readProbe(index, which);
        closeProbe(flight, index, which);
    }
    if (answered) std::memset(&flight.met.probes, 0, sizeof flight.met.probes);
}

void beginQuestion(Flight& flight) {
    flight.requestId = flight.nextRequestId;
    flight.nextRequestId = static_cast<uint16_t>(flight.nextRequestId + 1);
    flight.attempt = 0;
    flight.firstSent = 0;
    flight.met.attemptsMade = 0;
    flight.met.failure = UDP_TIMED_OUT;
    flight.met.systemError = 0;
    flight.met.answerMicroseconds = 0;
    std::memset(&flight.met.probes, 0, sizeof flight.met.probes);
    flight.probesDue = false;
}

void sendAttempt(int32_t index, int64_t now);

const EngineFeed* feed;

// The question has ended, with the reply accepted or with none after every
// attempt: the steps take it, and the check asks its next question at once
// (it follows an answer) or ends.
void endQuestion(int32_t index, const uint8_t* reply, int32_t length, int64_t now) {
    Flight& flight = flights[index];
    closeSocket(flight, index);
    endProbes(flight, index, reply != nullptr);
    CheckSteps& steps = flight.steps;
    const CheckQuestion& question = checkQuestion(steps.question);
    snmpSession.lastBuiltRequestId = flight.requestId;
    if (reply != nullptr) prepareStoreForReply(steps);
    const int exchanged = snmpEndExchange(flight.met, reply, length);
    takeAnswer(steps, questionIsGetNext(question.number)
                          ? snmpJudgeGetNext(exchanged, question.oid, question.count)
                          : exchanged);
    if (steps.question == 1) {
        // Silent to one community: question 1 again with the next, request-ids
        // from 1, paced as a first question.
        flight.nextRequestId = 1;
        beginQuestion(flight);
        queueAttempt(index);
        return;
    }
    if (steps.question != 0) {
        beginQuestion(flight);
        sendAttempt(index, now);
        return;
    }
    feed->ended(flight.id, steps);
    flight.state = FLIGHT_FREE;
    freeFlights[freeCount++] = index;
    --inFlightCount;
}

// The attempt failed or its wait ended: the next one waits for its turn to
// send, or the question ends without a reply.
void attemptFailed(int32_t index, int failure, int systemError, int64_t now) {
    Flight& flight = flights[index];
    flight.met.failure = failure;
    flight.met.systemError = systemError;
    flight.probesDue = flight.steps.question == 1 && flight.attempt == 1 && failure == UDP_TIMED_OUT;
    if (flight.attempt < attempts) {
        queueAttempt(index);
    } else {
        endQuestion(index, nullptr, 0, now);
    }
}

// One attempt: the question's socket (opened again only when opening failed),
// the request with the question's request-id, and the wait.
void sendAttempt(int32_t index, int64_t now) {
    Flight& flight = flights[index];
    snmpUseCommunity(flight.steps.community);
    if (flight.probesDue) {
        // Before attempt 2, as a single check sends them; they count for the pace.
        flight.probesDue = false;
        sendCredit -= sendProbes(index);
    }
    flight.attempt += 1;
    flight.met.attemptsMade = flight.attempt;
    if (!flight.open) {
        const int opened = udpOpenNonBlocking(flight.socket, flight.agent);
        if (opened != 0) return attemptFailed(index, opened, udpSystemError(), now);
        flight.open = true;
        watchSocket(index, QUESTION_SOCKET, flight.socket);
    }
    const CheckQuestion& question = checkQuestion(flight.steps.question);
    uint8_t request[SNMP_REQUEST_SIZE];
    snmpSession.requestId = flight.requestId;
    const int32_t length = snmpBuildRequest(
        request, questionIsGetNext(question.number) ? SNMP_GET_NEXT_REQUEST : SNMP_GET_REQUEST, question.oid,
        question.count);
    const int sent = length == 0 ? UDP_FAILED : udpSend(flight.socket, request, length);
    if (sent != 1) return attemptFailed(index, sent, udpSystemError(), now);
    const int64_t sentAt = udpNowMicroseconds();
    if (flight.firstSent == 0) flight.firstSent = sentAt;
    flight.deadline = sentAt + waitMicroseconds;
    flight.state = FLIGHT_WAITING;
    appendWait(index);
#ifdef _WIN32
    appendLook(index, 0);
#endif
}

void startCheck(uint32_t id, uint32_t address, char* line, int64_t now) {
    const int32_t index = freeFlights[--freeCount];
    ++inFlightCount;
    Flight& flight = flights[index];
    flight.id = id;
    std::memset(&flight.agent, 0, sizeof flight.agent);
    flight.agent.sin_family = AF_INET;
    flight.agent.sin_port = htons(161);
    flight.agent.sin_addr.s_addr = htonl(address);
    flight.open = false;
    flight.probeOpen[0] = flight.probeOpen[1] = false;
    flight.lookStage = -1;
    flight.nextRequestId = 1;
    flight.steps.record.asked = true;
    flight.steps.record.askedAddress = address;
    beginCheckSteps(flight.steps, line);
    beginQuestion(flight);
    sendAttempt(index, now);
}

// The socket has something: datagrams from elsewhere are dropped, the first
// from the printer is the answer (to this attempt or an earlier one), and an
// error the network reported ends the attempt.
void receiveAnswer(int32_t index) {
    Flight& flight = flights[index];
    while (flight.state != FLIGHT_FREE && flight.open) {
        sockaddr_in from;
        std::memset(&from, 0, sizeof from);
        const int received = udpReceiveNow(flight.socket, receiveBuffer, SNMP_RECEIVE_SIZE, from);
        if (received == UDP_TIMED_OUT) return;
        const int64_t now = udpNowMicroseconds();
        if (received >= 0 && !fromAgent(from, flight.agent)) continue;
        const bool waiting = flight.state == FLIGHT_WAITING;
        if (waiting) removeWait(index);
        if (received < 0) {
            // Reported while the next attempt waits for its turn, it is about an
            // attempt that has failed already.
            if (waiting) attemptFailed(index, received, udpSystemError(), now);
            return;
        }
        if (!waiting) {
            // A late answer to an earlier attempt while the next one waits for its turn.
            int32_t* link = &queueFirst;
            int32_t previous = -1;
            while (*link != index) {
                previous = *link;
                link = &flights[*link].queueNext;
            }
            *link = flight.queueNext;
            if (queueLast == index) queueLast = previous;
        }
        flight.met.answerMicroseconds = now - flight.firstSent;
        endQuestion(index, receiveBuffer, received, now);
        return;
    }
}

// A socket of the wait has something.
void receive(int32_t socketKey) {
    const int32_t index = socketKey / SOCKETS_PER_FLIGHT;
    const int which = socketKey % SOCKETS_PER_FLIGHT;
    if (which == QUESTION_SOCKET) return receiveAnswer(index);
    readProbe(index, which - 1);
}

#ifdef _WIN32
// The looks due: a socket with an error ends its attempt in receiveAnswer().
void lookWhenDue(int64_t now) {
    for (int stage = 0; stage < LOOK_STAGES; ++stage) {
        while (looksFirst[stage] >= 0 &&
               flights[looksFirst[stage]].deadline - waitMicroseconds + lookAfterMicroseconds[stage] <= now) {
            const int32_t index = looksFirst[stage];
            removeLook(index);
            if (stage + 1 < LOOK_STAGES) appendLook(index, stage + 1);
            receiveAnswer(index);
        }
    }
}

// When the next look is due, or 0.
int64_t nextLook() {
    int64_t soonest = 0;
    for (int stage = 0; stage < LOOK_STAGES; ++stage) {
        if (looksFirst[stage] < 0) continue;
        const int64_t due = flights[looksFirst[stage]].deadline - waitMicroseconds + lookAfterMicroseconds[stage];
        if (soonest == 0 || due < soonest) soonest = due;
    }
    return soonest;
}
#endif

void endWaitsDue(int64_t now) {
    while (waitsFirst >= 0 && flights[waitsFirst].deadline <= now) {
        const int32_t index = waitsFirst;
        removeWait(index);
        attemptFailed(index, UDP_TIMED_OUT, 0, now);
    }
}

// Waits until a socket has something or `until` (0: no limit) comes.
void waitForSockets(int64_t until) {
    int64_t left = until == 0 ? -1 : until - udpNowMicroseconds();
    if (until != 0 && left < 0) left = 0;
#ifdef _WIN32
    const int milliseconds = left < 0 ? -1 : static_cast<int>((left + 999) / 1000);
    if (pollCount == 0) {
        Sleep(milliseconds < 0 ? 1000 : static_cast<DWORD>(milliseconds));
        return;
    }
    const int ready = WSAPoll(pollSet, static_cast<ULONG>(pollCount), milliseconds);
    if (ready <= 0) return;
    // Backwards: a socket closed on the way moves the last one into its place.
    for (int place = pollCount - 1; place >= 0; --place) {
        if (place >= pollCount || pollSet[place].revents == 0) continue;
        pollSet[place].revents = 0;
        receive(pollSocket[place]);
    }
#else
    timespec wait;
    wait.tv_sec = left < 0 ? 0 : static_cast<time_t>(left / 1000000);
    wait.tv_nsec = left < 0 ? 0 : static_cast<long>(left % 1000000) * 1000;
    const int ready = epoll_pwait2(pollDescriptor, readyEvents, 1024, left < 0 ? nullptr : &wait, nullptr);
    for (int i = 0; i < ready; ++i) receive(static_cast<int32_t>(readyEvents[i].data.u32));
#endif
}

}  // namespace

void runEngine(int inFlight, int rate, const EngineFeed& checks) {
    feed = &checks;
    if (!preparePoll()) return;
    if (inFlight > ENGINE_CHECK_LIMIT) inFlight = ENGINE_CHECK_LIMIT;
    attempts = snmpAttempts();
    waitMicroseconds = static_cast<int64_t>(snmpTimeoutMilliseconds()) * 1000;
    freeCount = 0;
    for (int32_t i = inFlight - 1; i >= 0; --i) freeFlights[freeCount++] = i;
    creditPerMicrosecond = rate / 1e6;
    creditLimit = rate / 100.0 > 1 ? rate / 100.0 : 1;
    creditTime = udpNowMicroseconds();
    sendCredit = 1;
    bool more = true;
    for (;;) {
        int64_t now = udpNowMicroseconds();
#ifdef _WIN32
        lookWhenDue(now);
#endif
        endWaitsDue(now);
        refillCredit(now);
        while (queueFirst >= 0 && sendCredit >= 1) {
            sendCredit -= 1;
            sendAttempt(takeQueued(), now);
        }
        while (more && queueFirst < 0 && freeCount > 0 && sendCredit >= 1) {
            uint32_t id, address;
            char* line;
            more = feed->next(id, address, line);
            if (!more) break;
            sendCredit -= 1;
            startCheck(id, address, line, now);
        }
        if (!more && inFlightCount == 0) return;
        // Until the first wait ends, or until the next datagram may go.
        int64_t until = waitsFirst >= 0 ? flights[waitsFirst].deadline : 0;
#ifdef _WIN32
        const int64_t look = nextLook();
        if (look != 0 && (until == 0 || look < until)) until = look;
#endif
        if (queueFirst >= 0 || (more && freeCount > 0)) {
            const int64_t credit = creditTime + static_cast<int64_t>((1 - sendCredit) / creditPerMicrosecond) + 1;
            if (until == 0 || credit < until) until = credit;
        }
        waitForSockets(until);
    }
}
