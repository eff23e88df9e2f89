// Linux: each group is a question socket and a socket for each probe, bound to
// no printer; what comes to a group's socket from a printer's port 161 is for
// the check that printer has in flight in the group. ICMP reports wait in the
// socket's error queue, with the printer they concern; epoll says when, and
// an eventfd wakes the wait.
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/sockets.h"
#include "snmp/exchange.h"

namespace {

// A socket is known to epoll as its group times ENGINE_SOCKETS_PER_GROUP plus
// its kind, the wake by a key no socket has.
const uint32_t WAKE_KEY = ~0u;

// A few at a time, so that no socket keeps the others waiting.
enum { READS_PER_WAKE = 64 };

void receive(EngineThreadSockets& t, uint32_t key, bool reported, uint8_t* datagram, EngineArrivalHandler handler,
             void* context) {
    EngineArrival arrival;
    std::memset(&arrival, 0, sizeof arrival);
    arrival.flight = -1;
    arrival.group = static_cast<int>(key / ENGINE_SOCKETS_PER_GROUP);
    arrival.kind = static_cast<EngineSocketKind>(key % ENGINE_SOCKETS_PER_GROUP);
    // One datagram at a time is decoded, in the engine thread's buffer.
    arrival.datagram = datagram;
    const UdpSocket socket = t.sockets[arrival.group][arrival.kind];
    for (int read = 0; read < READS_PER_WAKE; ++read) {
        std::memset(&arrival.from, 0, sizeof arrival.from);
        arrival.received = udpReceiveAny(socket, datagram, SNMP_RECEIVE_SIZE, arrival.from, reported,
                                         arrival.router);
        if (arrival.received == UDP_TIMED_OUT) return;
        arrival.systemError = arrival.received < 0 ? udpSystemError() : 0;
        handler(context, arrival);
    }
}

}  // namespace

int engineOpenGroups(EngineSockets& sockets, int thread, int wanted, int, int& failure, int& systemError) {
    EngineThreadSockets& t = sockets.threads[thread];
    t.groupCount = 0;
    t.pollDescriptor = epoll_create1(EPOLL_CLOEXEC);
    if (!t.wakeOpen) {
        t.wakeDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        t.wakeOpen = t.wakeDescriptor >= 0;
    }
    epoll_event wake;
    std::memset(&wake, 0, sizeof wake);
    wake.events = EPOLLIN;
    wake.data.u32 = WAKE_KEY;
    if (t.pollDescriptor < 0 || !t.wakeOpen ||
        epoll_ctl(t.pollDescriptor, EPOLL_CTL_ADD, t.wakeDescriptor, &wake) != 0) {
        failure = UDP_FAILED;
        systemError = errno;
        engineCloseGroups(sockets, thread);
        return 0;
    }
    // As many as wanted, as far as the system lets the process open sockets.
    while (t.groupCount < wanted) {
        UdpSocket* group = t.sockets[t.groupCount];
        const int opened = udpOpenSharedGroup(group, ENGINE_SOCKETS_PER_GROUP);
        if (opened != 0) {
            if (t.groupCount == 0) {
                failure = opened;
                systemError = udpSystemError();
            }
            break;
        }
        for (int which = 0; which < ENGINE_SOCKETS_PER_GROUP; ++which) {
            epoll_event event;
            std::memset(&event, 0, sizeof event);
            event.events = EPOLLIN;
            event.data.u32 = static_cast<uint32_t>(t.groupCount * ENGINE_SOCKETS_PER_GROUP + which);
            epoll_ctl(t.pollDescriptor, EPOLL_CTL_ADD, group[which], &event);
        }
        ++t.groupCount;
    }
    return t.groupCount;
}

void engineCloseGroups(EngineSockets& sockets, int thread) {
    EngineThreadSockets& t = sockets.threads[thread];
    if (t.pollDescriptor >= 0) close(t.pollDescriptor);
    t.pollDescriptor = -1;
    for (int group = 0; group < t.groupCount; ++group)
        for (int which = 0; which < ENGINE_SOCKETS_PER_GROUP; ++which) udpClose(t.sockets[group][which]);
    t.groupCount = 0;
}

int engineSendQuestion(EngineSockets& sockets, int thread, int32_t, int group, const sockaddr_in& agent,
                       const uint8_t* octets, int32_t length) {
    return udpSendTo(sockets.threads[thread].sockets[group][ENGINE_QUESTION_SOCKET], agent, octets, length);
}

int engineSendProbe(EngineSockets& sockets, int thread, int group, int which, const sockaddr_in& agent,
                    const uint8_t* octets, int32_t length) {
    return udpSendTo(sockets.threads[thread].sockets[group][1 + which], agent, octets, length);
}

void engineQuestionEnded(EngineSockets&, int, int32_t) {}

void engineCheckEnded(EngineSockets&, int, int32_t) {}

bool engineWait(EngineSockets& sockets, int thread, int64_t left, uint8_t* datagram, EngineArrivalHandler handler,
                void* context) {
    EngineThreadSockets& t = sockets.threads[thread];
    if (t.pollDescriptor < 0) {
        // Nothing to wait on and nothing to wake it: a short sleep instead.
        const timespec pause = {0, left >= 0 && left < UNWAKEABLE_PAUSE ? static_cast<long>(left) * 1000
                                                                          : UNWAKEABLE_PAUSE * 1000L};
        nanosleep(&pause, nullptr);
        return true;
    }
    timespec wait;
    wait.tv_sec = left < 0 ? 0 : static_cast<time_t>(left / 1000000);
    wait.tv_nsec = left < 0 ? 0 : static_cast<long>(left % 1000000) * 1000;
    const int ready = epoll_pwait2(t.pollDescriptor, t.ready, ENGINE_GROUP_LIMIT * ENGINE_SOCKETS_PER_GROUP + 1,
                                   left < 0 ? nullptr : &wait, nullptr);
    bool woken = false;
    for (int i = 0; i < ready; ++i) {
        if (t.ready[i].data.u32 == WAKE_KEY) {
            eventfd_t wakes;
            woken = eventfd_read(t.wakeDescriptor, &wakes) == 0;
            continue;
        }
        receive(t, t.ready[i].data.u32, (t.ready[i].events & EPOLLERR) != 0, datagram, handler, context);
    }
    return woken;
}

void engineWake(EngineSockets& sockets, int thread) {
    const EngineThreadSockets& t = sockets.threads[thread];
    if (t.wakeOpen) eventfd_write(t.wakeDescriptor, 1);
}

int64_t engineNextLook(EngineSockets&, int) { return 0; }
