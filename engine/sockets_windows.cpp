// Windows: Wine tells an ICMP report only to a socket connected to the
// printer, as its error, so each check has a connected socket of its own for
// its questions, kept from its first question to its end (Wine's server takes
// some ten requests to open and close one); the groups hold the probes'
// sockets only. WSAPoll waits for all of them; it is not woken by
// such an error, so each waiting socket's error is looked at as udpReceive
// does, a few times after the send (udpRefusalLookMilliseconds) and once more
// as its wait ends, so that a refusal that comes later is still one. Wine's
// server takes two requests for each send, receive and look at the error,
// and most of its time for a sweep goes to waking the caller: a look made
// late stands for those it passed, and one due when a poll ended reads the
// error alone. A socket connected to itself on loopback wakes the wait.
#include <winsock2.h>

#include <cstring>

#include "engine/sockets.h"
#include "snmp/exchange.h"

namespace {

void watch(EngineThreadSockets& t, EngineOwnSocket* own, int32_t key, UdpSocket socket) {
    t.pollSet[t.pollCount].fd = socket;
    t.pollSet[t.pollCount].events = POLLRDNORM;
    t.pollSet[t.pollCount].revents = 0;
    t.pollKey[t.pollCount] = key;
    if (key >= ENGINE_OWN_SOCKET_KEYS) own[key - ENGINE_OWN_SOCKET_KEYS].pollIndex = t.pollCount;
    ++t.pollCount;
}

// The last socket of the set, which moves into the place left, is always a
// check's own: the groups' come first and stay.
void unwatch(EngineThreadSockets& t, EngineOwnSocket* own, int32_t flight) {
    const int32_t place = own[flight].pollIndex;
    --t.pollCount;
    t.pollSet[place] = t.pollSet[t.pollCount];
    t.pollKey[place] = t.pollKey[t.pollCount];
    own[t.pollKey[place] - ENGINE_OWN_SOCKET_KEYS].pollIndex = place;
}

int lookMilliseconds(const EngineThreadSockets& t, int stage) {
    return stage < UDP_REFUSAL_LOOKS ? udpRefusalLookMilliseconds[stage] : t.waitMilliseconds;
}

int64_t lookDue(const EngineThreadSockets& t, const EngineOwnSocket& s, int stage) {
    return s.sentAt + static_cast<int64_t>(lookMilliseconds(t, stage)) * 1000;
}

// The look after `stage` (-1: the first) still to come at `now`: a look made
// late, as when the thread has been busy, stands for those it has passed.
// The looks the wait does not reach give way to its last; ENGINE_LOOKS when none is
// left.
int nextLook(const EngineThreadSockets& t, const EngineOwnSocket& s, int stage, int64_t now) {
    for (++stage; stage < ENGINE_LOOKS; ++stage) {
        if (stage < ENGINE_LOOKS - 1 && lookMilliseconds(t, stage) >= t.waitMilliseconds) continue;
        if (lookDue(t, s, stage) > now) return stage;
    }
    return ENGINE_LOOKS;
}

// Into the stage's list in the order of the sends. A look that passed others
// may join behind looks of later sends: it goes before them.
void insertLook(EngineThreadSockets& t, EngineOwnSocket* own, int32_t flight, int stage) {
    EngineOwnSocket& s = own[flight];
    int32_t before = t.looksLast[stage];
    while (before >= 0 && own[before].sentAt > s.sentAt) before = own[before].lookPrevious;
    s.lookStage = static_cast<int8_t>(stage);
    s.lookPrevious = before;
    s.lookNext = before >= 0 ? own[before].lookNext : t.looksFirst[stage];
    if (before >= 0) {
        own[before].lookNext = flight;
    } else {
        t.looksFirst[stage] = flight;
    }
    if (s.lookNext >= 0) {
        own[s.lookNext].lookPrevious = flight;
    } else {
        t.looksLast[stage] = flight;
    }
}

void removeLook(EngineThreadSockets& t, EngineOwnSocket* own, int32_t flight) {
    EngineOwnSocket& s = own[flight];
    const int stage = s.lookStage;
    if (stage < 0) return;
    if (s.lookPrevious >= 0) {
        own[s.lookPrevious].lookNext = s.lookNext;
    } else {
        t.looksFirst[stage] = s.lookNext;
    }
    if (s.lookNext >= 0) {
        own[s.lookNext].lookPrevious = s.lookPrevious;
    } else {
        t.looksLast[stage] = s.lookPrevious;
    }
    s.lookStage = -1;
}

// What the check's own socket has: a datagram, or the error the network
// reported to it.
void receiveOwn(EngineOwnSocket& s, int32_t flight, uint8_t* datagram, EngineArrivalHandler handler,
                void* context) {
    EngineArrival arrival;
    std::memset(&arrival, 0, sizeof arrival);
    arrival.flight = flight;
    arrival.kind = ENGINE_QUESTION_SOCKET;
    arrival.datagram = datagram;
    // Datagrams from elsewhere are dropped by the exchange; a few at a time,
    // until the attempt that waits is over: a read after an answer would only
    // find nothing, at the price of two more requests to Wine's server.
    const uint32_t sends = s.sends;
    for (int read = 0; read < SNMP_PROBE_READS && s.open && s.sends == sends; ++read) {
        std::memset(&arrival.from, 0, sizeof arrival.from);
        arrival.received = udpReceiveNow(s.socket, datagram, SNMP_RECEIVE_SIZE, arrival.from);
        if (arrival.received == UDP_TIMED_OUT) return;
        arrival.systemError = arrival.received < 0 ? udpSystemError() : 0;
        handler(context, arrival);
        if (arrival.received < 0) return;
    }
}

// A look at the check's own socket: its error alone, since the poll before
// it has read what came.
void lookAt(const EngineOwnSocket& s, int32_t flight, EngineArrivalHandler handler, void* context) {
    const int failure = udpReportedFailure(s.socket);
    if (failure == 0) return;
    EngineArrival arrival;
    std::memset(&arrival, 0, sizeof arrival);
    arrival.flight = flight;
    arrival.kind = ENGINE_QUESTION_SOCKET;
    arrival.received = failure;
    arrival.systemError = udpSystemError();
    handler(context, arrival);
}

void receiveProbe(const EngineThreadSockets& t, int32_t key, uint8_t* datagram, EngineArrivalHandler handler,
                  void* context) {
    EngineArrival arrival;
    std::memset(&arrival, 0, sizeof arrival);
    arrival.flight = -1;
    arrival.group = key / SNMP_PROBE_KINDS;
    arrival.kind = key % SNMP_PROBE_KINDS == SNMP_PROBE_V2C ? ENGINE_PROBE_V2C_SOCKET : ENGINE_PROBE_V3_SOCKET;
    arrival.datagram = datagram;
    const UdpSocket socket = t.groups[arrival.group][key % SNMP_PROBE_KINDS];
    for (int read = 0; read < SNMP_PROBE_READS; ++read) {
        std::memset(&arrival.from, 0, sizeof arrival.from);
        arrival.received = udpReceiveAny(socket, datagram, SNMP_RECEIVE_SIZE, arrival.from, false, arrival.router);
        if (arrival.received == UDP_TIMED_OUT) return;
        handler(context, arrival);
    }
}

// A socket that only it can send to: bound to loopback, connected to itself.
int openWake(UdpSocket& wake) {
    wake = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (wake == INVALID_SOCKET) return UDP_FAILED;
    sockaddr_in self;
    std::memset(&self, 0, sizeof self);
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof self;
    u_long nonBlocking = 1;
    if (bind(wake, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0 ||
        getsockname(wake, reinterpret_cast<sockaddr*>(&self), &length) != 0 ||
        connect(wake, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0 ||
        ioctlsocket(wake, FIONBIO, &nonBlocking) != 0) {
        closesocket(wake);
        wake = INVALID_SOCKET;
        return UDP_FAILED;
    }
    return 0;
}

// Reads every wake that came.
void drainWake(UdpSocket wake) {
    char octet;
    while (recv(wake, &octet, 1, 0) >= 0) {
    }
}

// The looks due at `now`: a socket with an error ends its attempt. Before a
// poll a look reads the socket as a receive does, which takes an answer that
// came as early as it can; after one, `polled` when it ended, it reads only
// the error, as the poll found nothing to read there. The later stages first,
// whose sends are older, so that the looks that pass others mostly join their
// next stage's list at its end.
void lookWhenDue(EngineSockets& sockets, int thread, int64_t now, bool polled, uint8_t* datagram,
                 EngineArrivalHandler handler, void* context) {
    EngineThreadSockets& t = sockets.threads[thread];
    EngineOwnSocket* own = sockets.own;
    for (int stage = ENGINE_LOOKS - 1; stage >= 0; --stage) {
        while (t.looksFirst[stage] >= 0 && lookDue(t, own[t.looksFirst[stage]], stage) <= now) {
            const int32_t flight = t.looksFirst[stage];
            removeLook(t, own, flight);
            const int next = nextLook(t, own[flight], stage, now);
            if (next < ENGINE_LOOKS) insertLook(t, own, flight, next);
            if (polled) {
                lookAt(own[flight], flight, handler, context);
            } else {
                receiveOwn(own[flight], flight, datagram, handler, context);
            }
        }
    }
}

// What the poll found ready; true when the wake was among it.
bool receiveReady(EngineSockets& sockets, int thread, uint8_t* datagram, EngineArrivalHandler handler,
                  void* context) {
    EngineThreadSockets& t = sockets.threads[thread];
    bool woken = false;
    // Backwards: a socket closed on the way moves the last one into its place.
    for (int place = t.pollCount - 1; place >= 0; --place) {
        if (place >= t.pollCount || t.pollSet[place].revents == 0) continue;
        t.pollSet[place].revents = 0;
        const int32_t key = t.pollKey[place];
        if (key == ENGINE_WAKE_KEY) {
            drainWake(t.wake);
            woken = true;
        } else if (key >= ENGINE_OWN_SOCKET_KEYS) {
            receiveOwn(sockets.own[key - ENGINE_OWN_SOCKET_KEYS], key - ENGINE_OWN_SOCKET_KEYS, datagram, handler, context);
        } else {
            receiveProbe(t, key, datagram, handler, context);
        }
    }
    return woken;
}

}  // namespace

int engineOpenGroups(EngineSockets& sockets, int thread, int wanted, int waitMilliseconds, int& failure,
                     int& systemError) {
    EngineThreadSockets& t = sockets.threads[thread];
    t.waitMilliseconds = waitMilliseconds;
    t.groupCount = 0;
    t.pollCount = 0;
    for (int stage = 0; stage < ENGINE_LOOKS; ++stage) t.looksFirst[stage] = t.looksLast[stage] = -1;
    if (!t.wakeOpen) t.wakeOpen = openWake(t.wake) == 0;
    if (!t.wakeOpen) {
        failure = UDP_FAILED;
        systemError = udpSystemError();
        return 0;
    }
    watch(t, sockets.own, ENGINE_WAKE_KEY, t.wake);
    while (t.groupCount < wanted) {
        UdpSocket* group = t.groups[t.groupCount];
        const int opened = udpOpenSharedGroup(group, SNMP_PROBE_KINDS);
        if (opened != 0) {
            if (t.groupCount == 0) {
                failure = opened;
                systemError = udpSystemError();
            }
            break;
        }
        for (int which = 0; which < SNMP_PROBE_KINDS; ++which)
            watch(t, sockets.own, t.groupCount * SNMP_PROBE_KINDS + which, group[which]);
        ++t.groupCount;
    }
    return t.groupCount;
}

void engineCloseGroups(EngineSockets& sockets, int thread) {
    EngineThreadSockets& t = sockets.threads[thread];
    for (int group = 0; group < t.groupCount; ++group)
        for (int which = 0; which < SNMP_PROBE_KINDS; ++which) udpClose(t.groups[group][which]);
    t.groupCount = 0;
    t.pollCount = 0;
}

int engineSendQuestion(EngineSockets& sockets, int thread, int32_t flight, int, const sockaddr_in& agent,
                       const uint8_t* octets, int32_t length) {
    EngineThreadSockets& t = sockets.threads[thread];
    EngineOwnSocket* own = sockets.own;
    EngineOwnSocket& s = own[flight];
    if (!s.open) {
        // Opened again only when opening failed.
        s.lookStage = -1;
        const int opened = udpOpenNonBlocking(s.socket, agent);
        if (opened != 0) return opened;
        s.open = true;
        watch(t, own, ENGINE_OWN_SOCKET_KEYS + flight, s.socket);
    }
    const int sent = udpSend(s.socket, octets, length);
    if (sent != 1) return sent;
    removeLook(t, own, flight);
    ++s.sends;
    s.sentAt = udpNowMicroseconds();
    insertLook(t, own, flight, nextLook(t, s, -1, s.sentAt));
    return 1;
}

int engineSendProbe(EngineSockets& sockets, int thread, int group, int which, const sockaddr_in& agent,
                    const uint8_t* octets, int32_t length) {
    return udpSendTo(sockets.threads[thread].groups[group][which], agent, octets, length);
}

void engineQuestionEnded(EngineSockets& sockets, int thread, int32_t flight) {
    if (sockets.own[flight].open) removeLook(sockets.threads[thread], sockets.own, flight);
}

void engineCheckEnded(EngineSockets& sockets, int thread, int32_t flight) {
    EngineOwnSocket& s = sockets.own[flight];
    if (!s.open) return;
    removeLook(sockets.threads[thread], sockets.own, flight);
    unwatch(sockets.threads[thread], sockets.own, flight);
    udpClose(s.socket);
    s.open = false;
}

bool engineWait(EngineSockets& sockets, int thread, int64_t left, uint8_t* datagram, EngineArrivalHandler handler,
                void* context) {
    EngineThreadSockets& t = sockets.threads[thread];
    lookWhenDue(sockets, thread, udpNowMicroseconds(), false, datagram, handler, context);
    const int milliseconds = left < 0 ? -1 : static_cast<int>((left + 999) / 1000);
    if (t.pollCount == 0) {
        // Nothing to wait on and nothing to wake it: a short sleep instead.
        const int pause = UNWAKEABLE_PAUSE / 1000;
        Sleep(milliseconds >= 0 && milliseconds < pause ? static_cast<DWORD>(milliseconds) : pause);
        return true;
    }
    const int ready = WSAPoll(t.pollSet, static_cast<ULONG>(t.pollCount), milliseconds);
    const int64_t polled = udpNowMicroseconds();
    const bool woken = ready > 0 && receiveReady(sockets, thread, datagram, handler, context);
    lookWhenDue(sockets, thread, polled, true, datagram, handler, context);
    return woken;
}

void engineWake(EngineSockets& sockets, int thread) {
    const EngineThreadSockets& t = sockets.threads[thread];
    const char octet = 1;
    if (t.wakeOpen) send(t.wake, &octet, 1, 0);
}

int64_t engineNextLook(EngineSockets& sockets, int thread) {
    const EngineThreadSockets& t = sockets.threads[thread];
    int64_t soonest = 0;
    for (int stage = 0; stage < ENGINE_LOOKS; ++stage) {
        if (t.looksFirst[stage] < 0) continue;
        const int64_t due = lookDue(t, sockets.own[t.looksFirst[stage]], stage);
        if (soonest == 0 || due < soonest) soonest = due;
    }
    return soonest;
}
