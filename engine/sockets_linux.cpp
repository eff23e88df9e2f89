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

// A socket is known to epoll as its group times SOCKETS_PER_GROUP plus its kind,
// the wake by a key no socket has.
enum { SOCKETS_PER_GROUP = 1 + SNMP_PROBE_KINDS };
const uint32_t WAKE_KEY = ~0u;

struct ThreadSockets {
    UdpSocket sockets[ENGINE_GROUP_LIMIT][SOCKETS_PER_GROUP];
    int groupCount;
    int pollDescriptor;
    // Opened with the thread's first groups and kept, so that a wake that
    // comes late never meets a descriptor closed or taken by another file.
    bool wakeOpen;
    int wakeDescriptor;
    epoll_event ready[ENGINE_GROUP_LIMIT * SOCKETS_PER_GROUP + 1];
};

ThreadSockets threadSockets[ENGINE_THREAD_LIMIT];

// A few at a time, so that no socket keeps the others waiting.
enum { READS_PER_WAKE = 64 };

void receive(int thread, uint32_t key, bool reported, uint8_t* datagram, EngineArrivalHandler handler) {
    ThreadSockets& t = threadSockets[thread];
    EngineArrival arrival;
    std::memset(&arrival, 0, sizeof arrival);
    arrival.flight = -1;
    arrival.group = static_cast<int>(key / SOCKETS_PER_GROUP);
    arrival.kind = static_cast<EngineSocketKind>(key % SOCKETS_PER_GROUP);
    // One datagram at a time is decoded, in the engine thread's buffer.
    arrival.datagram = datagram;
    const UdpSocket socket = t.sockets[arrival.group][arrival.kind];
    for (int read = 0; read < READS_PER_WAKE; ++read) {
        std::memset(&arrival.from, 0, sizeof arrival.from);
        arrival.received = udpReceiveAny(socket, datagram, SNMP_RECEIVE_SIZE, arrival.from, reported,
                                         arrival.router);
        if (arrival.received == UDP_TIMED_OUT) return;
        arrival.systemError = arrival.received < 0 ? udpSystemError() : 0;
        handler(thread, arrival);
    }
}

}  // namespace

int engineOpenGroups(int thread, int wanted, int, int& failure, int& systemError) {
    ThreadSockets& t = threadSockets[thread];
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
        engineCloseGroups(thread);
        return 0;
    }
    // As many as wanted, as far as the system lets the process open sockets.
    while (t.groupCount < wanted) {
        UdpSocket* group = t.sockets[t.groupCount];
        const int opened = udpOpenSharedGroup(group, SOCKETS_PER_GROUP);
        if (opened != 0) {
            if (t.groupCount == 0) {
                failure = opened;
                systemError = udpSystemError();
            }
            break;
        }
        for (int which = 0; which < SOCKETS_PER_GROUP; ++which) {
            epoll_event event;
            std::memset(&event, 0, sizeof event);
            event.events = EPOLLIN;
            event.data.u32 = static_cast<uint32_t>(t.groupCount * SOCKETS_PER_GROUP + which);
            epoll_ctl(t.pollDescriptor, EPOLL_CTL_ADD, group[which], &event);
        }
        ++t.groupCount;
    }
    return t.groupCount;
}

void engineCloseGroups(int thread) {
    ThreadSockets& t = threadSockets[thread];
    if (t.pollDescriptor >= 0) close(t.pollDescriptor);
    t.pollDescriptor = -1;
    for (int group = 0; group < t.groupCount; ++group)
        for (int which = 0; which < SOCKETS_PER_GROUP; ++which) udpClose(t.sockets[group][which]);
    t.groupCount = 0;
}

int engineSendQuestion(int thread, int32_t, int group, const sockaddr_in& agent, const uint8_t* octets,
                       int32_t length) {
    return udpSendTo(threadSockets[thread].sockets[group][ENGINE_QUESTION_SOCKET], agent, octets, length);
}

int engineSendProbe(int thread, int group, int which, const sockaddr_in& agent, const uint8_t* octets,
                    int32_t length) {
    return udpSendTo(threadSockets[thread].sockets[group][1 + which], agent, octets, length);
}

void engineQuestionEnded(int, int32_t) {}

void engineCheckEnded(int, int32_t) {}

bool engineWait(int thread, int64_t left, uint8_t* datagram, EngineArrivalHandler handler) {
    ThreadSockets& t = threadSockets[thread];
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
    const int ready = epoll_pwait2(t.pollDescriptor, t.ready, ENGINE_GROUP_LIMIT * SOCKETS_PER_GROUP + 1,
                                   left < 0 ? nullptr : &wait, nullptr);
    bool woken = false;
    for (int i = 0; i < ready; ++i) {
        if (t.ready[i].data.u32 == WAKE_KEY) {
            eventfd_t wakes;
            woken = eventfd_read(t.wakeDescriptor, &wakes) == 0;
            continue;
        }
        receive(thread, t.ready[i].data.u32, (t.ready[i].events & EPOLLERR) != 0, datagram, handler);
    }
    return woken;
}

void engineWake(int thread) {
    const ThreadSockets& t = threadSockets[thread];
    if (t.wakeOpen) eventfd_write(t.wakeDescriptor, 1);
}

int64_t engineNextLook(int) { return 0; }
