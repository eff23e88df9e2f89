// The UDP operations over POSIX sockets (Linux): connected sockets hear ICMP
// reports through IP_RECVERR and the error queue.
#include "snmp/udp_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <linux/errqueue.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>


UdpFailure udpFailureFor(int systemError) {
    switch (systemError) {
        case EAGAIN:
        case ETIMEDOUT: return UDP_TIMED_OUT;
        case EMSGSIZE: return UDP_DATAGRAM_TOO_LONG;
        case ECONNREFUSED: return UDP_REFUSED;
        case ENETUNREACH:
        case ENETDOWN: return UDP_NET_UNREACHABLE;
        case EHOSTUNREACH:
        case EHOSTDOWN: return UDP_HOST_UNREACHABLE;
        case EINVAL: return UDP_BLACKHOLE_ROUTE;
        case EACCES: return UDP_PROHIBIT_ROUTE;
        default: return UDP_FAILED;
    }
}

namespace {

// Why sending to `to` failed locally. EINVAL and EACCES are a blackhole or
// prohibit route only when the route itself says so: another socket, with
// broadcasts allowed, is connected there, which asks the route and nothing
// else. Otherwise EINVAL is, for a send, a neighbour table without room, and
// EACCES a broadcast address.
int sendFailed(int error, const sockaddr_in& to, bool sending) {
    if (error != EINVAL && error != EACCES) return udpFailed(error);
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return udpFailed(error);
    const int on = 1;
    setsockopt(probe, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const bool routed = connect(probe, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    const int routeError = errno;
    close(probe);
    if (!routed && (routeError == EINVAL || routeError == EACCES)) return udpFailed(routeError);
    // The kernel says EINVAL for a full neighbour table; ENOBUFS, as older
    // kernels said, names it for whoever reads the system's words.
    if (sending && error == EINVAL) return udpNoRoom(ENOBUFS);
    udpKeepSystemError(error);
    return UDP_FAILED;
}

// A UDP socket connected to `to`: with send and receive time-outs, or, for the
// sweep's engine, non-blocking. IP_RECVERR keeps each ICMP report with its type
// and code in the error queue, so that it is named as a shared socket names it.
int openConnected(UdpSocket& socketOut, const sockaddr_in& to, bool nonBlocking, int timeoutMilliseconds) {
    int s = socket(AF_INET, SOCK_DGRAM | (nonBlocking ? SOCK_NONBLOCK | SOCK_CLOEXEC : 0), 0);
    if (s < 0) return udpFailed(errno);
    timeval timeout;
    timeout.tv_sec = timeoutMilliseconds / 1000;
    timeout.tv_usec = (timeoutMilliseconds % 1000) * 1000;
    const int on = 1;
    const bool set = setsockopt(s, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0 &&
                     (nonBlocking || (setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0 &&
                                      setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) == 0));
    if (!set) {
        const int error = errno;
        close(s);
        return udpFailed(error);
    }
    if (connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        const int error = errno;
        close(s);
        return sendFailed(error, to, false);
    }
    socketOut = s;
    return 0;
}

// The ICMP reports Linux gives a connected UDP socket without IP_RECVERR: port
// unreachable and the other "hard" destination-unreachable codes, and parameter
// problem. Network and host unreachable are soft there, and so left unsaid here.
bool connectedSocketHears(uint8_t type, uint8_t code) {
    if (type == 12) return true;
    if (type != 3) return false;
    switch (code) {
        case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 13: case 14: case 15: return true;
        default: return false;
    }
}

// A report a connected socket would not hear that still says something: a
// router found no way to the printer's network or host. 0 for the others.
int routerReportOf(uint8_t type, uint8_t code) {
    if (type != 3) return 0;
    switch (code) {
        case 0:   // network unreachable
        case 11: return UDP_ROUTER_NET_UNREACHABLE;  // for this type of service
        case 1:   // host unreachable
        case 12: return UDP_ROUTER_HOST_UNREACHABLE;  // for this type of service
        default: return 0;
    }
}

// One of this computer's own addresses: it can be bound to. Its reports are
// this computer's own (no answer to its address requests on an attached
// network, a firewall here), no router's.
bool ownAddress(uint32_t address) {
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    sockaddr_in at;
    std::memset(&at, 0, sizeof at);
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = address;
    const bool own = bind(probe, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    close(probe);
    return own;
}

// Takes the next report from the socket's error queue, with the printer it
// concerns in `from`: false when none is there. `failure` is what it means: a
// UdpFailure, a router's report (with the router in `router`), or 0 for one a
// connected socket would not hear.
bool takeReport(int socket, sockaddr_in& from, int& failure, uint32_t& router) {
    uint8_t original[64];
    iovec part = {original, sizeof original};
    union {
        cmsghdr header;
        uint8_t room[256];
    } control;
    msghdr message;
    std::memset(&message, 0, sizeof message);
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.room;
    message.msg_controllen = sizeof control.room;
    if (recvmsg(socket, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return false;
    failure = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
        sock_extended_err report;
        std::memcpy(&report, CMSG_DATA(c), sizeof report);
        if (report.ee_origin != SO_EE_ORIGIN_ICMP) return true;
        if (!connectedSocketHears(report.ee_type, report.ee_code)) {
            failure = routerReportOf(report.ee_type, report.ee_code);
            // The router that sent the report follows the report itself.
            sockaddr_in offender;
            std::memcpy(&offender, CMSG_DATA(c) + sizeof report, sizeof offender);
            router = offender.sin_family == AF_INET ? offender.sin_addr.s_addr : 0;
            if (failure != 0 && (router == 0 || ownAddress(router))) failure = 0;
            return true;
        }
        udpKeepSystemError(static_cast<int>(report.ee_errno));
        failure = udpFailureFromIcmp(report.ee_type, report.ee_code);
    }
    return true;
}

bool isRouterReport(int failure) {
    return failure == UDP_ROUTER_NET_UNREACHABLE || failure == UDP_ROUTER_HOST_UNREACHABLE;
}

// A connected socket's reports, all of them: what the last one heard means, or
// 0; `taken` tells whether there was any, `routerReport` and `router` the
// last router's report among them (or 0).
int takeReports(int socket, bool& taken, int& routerReport, uint32_t& router) {
    taken = false;
    routerReport = 0;
    int heard = 0;
    for (int reports = 0; reports < 16; ++reports) {
        sockaddr_in from;
        int failure;
        uint32_t reporter = 0;
        if (!takeReport(socket, from, failure, reporter)) break;
        taken = true;
        if (isRouterReport(failure)) {
            routerReport = failure;
            router = reporter;
        } else if (failure != 0) {
            heard = failure;
        }
    }
    return heard;
}

}  // namespace

int udpOpen(UdpSocket& socketOut, const sockaddr_in& to, int timeoutMilliseconds) {
    return openConnected(socketOut, to, false, timeoutMilliseconds);
}

void udpClose(UdpSocket socket) { close(socket); }

int udpSend(UdpSocket socket, const uint8_t* octets, int length) {
    // A report pending on the socket fails the send once; one that a connected
    // socket would not hear is not this send's failure.
    for (int tries = 0; tries < 2; ++tries) {
        const ssize_t sent = send(socket, octets, static_cast<size_t>(length), 0);
        if (sent >= 0) return sent == length ? 1 : udpFailed(EMSGSIZE);
        const int error = errno;
        bool taken;
        int routerReport;
        uint32_t router;
        // A router's report is about an attempt sent before: this send goes again.
        const int heard = takeReports(socket, taken, routerReport, router);
        if (heard != 0) return heard;
        if (taken) continue;
        // A send time-out (EAGAIN): the send buffer stayed full.
        if (error == ENOBUFS || error == EAGAIN) return udpNoRoom(error);
        sockaddr_in to;
        std::memset(&to, 0, sizeof to);
        socklen_t toLength = sizeof to;
        getpeername(socket, reinterpret_cast<sockaddr*>(&to), &toLength);
        return sendFailed(error, to, true);
    }
    return udpFailed(EAGAIN);
}

int udpReceive(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from, int milliseconds) {
    pollfd watched;
    watched.fd = socket;
    watched.events = POLLIN;
    watched.revents = 0;
    int ready;
    do {
        ready = poll(&watched, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return udpFailed(errno);
    if (ready == 0) return udpFailed(ETIMEDOUT);
    return udpReceiveNow(socket, buffer, capacity, from);
}

int udpOpenNonBlocking(UdpSocket& socketOut, const sockaddr_in& to) {
    return openConnected(socketOut, to, true, 0);
}

int udpReceiveNow(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from) {
    socklen_t fromLength = sizeof from;
    // MSG_TRUNC makes Linux report the datagram's real length, so a cut one shows;
    // an ICMP report pending on the socket comes back as this receive's error.
    ssize_t received = recvfrom(socket, buffer, static_cast<size_t>(capacity), MSG_TRUNC | MSG_DONTWAIT,
                                reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received >= 0) return received > capacity ? udpFailed(EMSGSIZE) : static_cast<int>(received);
    const int error = errno;
    // The report itself waits in the error queue; one a connected socket would
    // not hear lets the wait go on, a router's said with its router. The queue
    // is emptied even when nothing failed, or the wait would wake for it again
    // and again.
    bool taken;
    int routerReport;
    uint32_t router = 0;
    const int heard = takeReports(socket, taken, routerReport, router);
    if (heard != 0) return heard;
    if (routerReport != 0) {
        std::memset(&from, 0, sizeof from);
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = router;
        return routerReport;
    }
    if (taken || error == EAGAIN || error == EWOULDBLOCK) return UDP_TIMED_OUT;
    return udpFailed(error);
}

int udpOpenShared(UdpSocket& socketOut) {
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) return udpFailed(errno);
    // Without IP_RECVERR a socket bound to no printer hears no ICMP report.
    const int on = 1;
    if (setsockopt(s, IPPROTO_IP, IP_RECVERR, &on, sizeof on) != 0) {
        const int error = errno;
        close(s);
        return udpFailed(error);
    }
    // Room for the answers of many printers between two reads; the system may
    // grant less.
    const int room = 4 << 20;
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    socketOut = s;
    return 0;
}

int udpSendTo(UdpSocket socket, const sockaddr_in& to, const uint8_t* octets, int length) {
    ssize_t sent = -1;
    // A report pending on the socket, about any printer, fails the next send
    // once, and that datagram does not go; the report itself waits in the error
    // queue. So a failure counts only when the send fails again.
    for (int tries = 0; tries < 3 && sent < 0; ++tries) {
        sent = sendto(socket, octets, static_cast<size_t>(length), MSG_DONTWAIT,
                      reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)) return udpNoRoom(errno);
    }
    if (sent < 0) return sendFailed(errno, to, true);
    return sent == length ? 1 : udpFailed(EMSGSIZE);
}

int udpReceiveAny(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from, bool reported,
                  uint32_t& router) {
    for (int tries = 0; tries < 4; ++tries) {
        socklen_t fromLength = sizeof from;
        ssize_t received = recvfrom(socket, buffer, static_cast<size_t>(capacity), MSG_TRUNC | MSG_DONTWAIT,
                                    reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (received >= 0) return received > capacity ? udpFailed(EMSGSIZE) : static_cast<int>(received);
        const bool nothing = errno == EAGAIN || errno == EWOULDBLOCK;
        if (!nothing && errno == EINTR) continue;
        if (nothing && !reported) return UDP_TIMED_OUT;
        // A report pending fails the receive once; the report itself, with the
        // printer it concerns, waits in the error queue.
        std::memset(&from, 0, sizeof from);
        int failure;
        const bool taken = takeReport(socket, from, failure, router);
        if (taken && failure != 0) return failure;
        if (!taken && nothing) return UDP_TIMED_OUT;
    }
    return UDP_TIMED_OUT;
}

void udpDescribeSystemError(int systemError, char* text, int capacity) {
    std::snprintf(text, static_cast<size_t>(capacity), "%s", std::strerror(systemError));
}

int64_t udpNowMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

