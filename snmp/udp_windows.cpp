// The UDP operations over Windows Sockets 2.2.
#include "snmp/udp_platform.h"

#include <cstdio>
#include <cstring>

// WSAEWOULDBLOCK and WSAENOBUFS have no case here and would become UDP_FAILED, so the sends and
// receives test for the ones that mean "no room" or "nothing there" before they call udpFailed.
UdpFailure udpFailureFor(int systemError) {
    switch (systemError) {
        case WSAETIMEDOUT: return UDP_TIMED_OUT;
        case WSAEMSGSIZE: return UDP_DATAGRAM_TOO_LONG;
        // A connected socket learns of ICMP port unreachable as a reset.
        case WSAECONNRESET:
        case WSAECONNREFUSED: return UDP_REFUSED;
        case WSAENETUNREACH:
        case WSAENETDOWN:
        case WSAENETRESET: return UDP_NET_UNREACHABLE;
        case WSAEHOSTUNREACH:
        case WSAEHOSTDOWN: return UDP_HOST_UNREACHABLE;
        // What Wine says for ICMP protocol unreachable.
        case WSAENOPROTOOPT: return UDP_PROTOCOL_UNREACHABLE;
        default: return UDP_FAILED;
    }
}

namespace {

// A UDP socket connected to `to`: with send and receive time-outs, or, for the
// sweep's engine, non-blocking.
int openConnected(UdpSocket& socketOut, const sockaddr_in& to, bool nonBlocking, int timeoutMilliseconds) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) return udpFailed(WSAGetLastError());
    // Winsock takes these time-outs as a DWORD of milliseconds, not as a timeval, and reads 0 as
    // no time-out at all.
    DWORD timeout = static_cast<DWORD>(timeoutMilliseconds);
    u_long enabled = 1;
    const bool set =
        nonBlocking
            ? ioctlsocket(s, FIONBIO, &enabled) == 0
            : setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout) == 0 &&
                  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout) == 0;
    // When an option could not be set, connect is not tried, so the code read next belongs to the
    // call that failed. It is read before closesocket, which may replace it.
    if (!set || connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        const int error = WSAGetLastError();
        closesocket(s);
        return udpFailed(error);
    }
    socketOut = s;
    return 0;
}

}  // namespace

int udpOpen(UdpSocket& socketOut, const sockaddr_in& to, int timeoutMilliseconds) {
    return openConnected(socketOut, to, false, timeoutMilliseconds);
}

void udpClose(UdpSocket socket) { closesocket(socket); }

int udpSend(UdpSocket socket, const uint8_t* octets, int length) {
    int sent = send(socket, reinterpret_cast<const char*>(octets), length, 0);
    if (sent == SOCKET_ERROR) {
        // The time-out is caught here because udpFailureFor would turn it into UDP_TIMED_OUT,
        // which tells the caller that no answer came, not that nothing was sent.
        const int error = WSAGetLastError();
        // A send time-out: the send buffer stayed full.
        if (error == WSAEWOULDBLOCK || error == WSAETIMEDOUT || error == WSAENOBUFS) return udpNoRoom(error);
        return udpFailed(error);
    }
    return sent == length ? 1 : udpFailed(WSAEMSGSIZE);
}

// The wait is cut into slices that end at the look times and at `milliseconds`. For 1000 the
// slices end at 2, 10, 50, 250 and 1000, so select waits 2, 8, 40, 200 and 750; for 30 they end at
// 2, 10 and 30.
int udpReceive(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from, int milliseconds) {
    const int* const looks = udpRefusalLookMilliseconds;
    int waited = 0;
    for (int look = 0;; ++look) {
        // The bound on `look` is tested first, so the table is not read past its end once its
        // entries are used up.
        const int until = look < UDP_REFUSAL_LOOKS && looks[look] < milliseconds ? looks[look] : milliseconds;
        // select rewrites the set to hold only the ready sockets, so it is filled again for each
        // slice.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket, &readable);
        timeval wait;
        wait.tv_sec = (until - waited) / 1000;
        wait.tv_usec = ((until - waited) % 1000) * 1000;
        const int ready = select(0, &readable, nullptr, nullptr, &wait);
        if (ready == SOCKET_ERROR) return udpFailed(WSAGetLastError());
        if (ready > 0) break;
        // The socket's error is looked at before the deadline is tested, so a refusal that came
        // during the last slice is returned as such and not as a time-out.
        const int reported = udpReportedFailure(socket);
        if (reported != 0) return reported;
        waited = until;
        if (waited >= milliseconds) return udpFailed(WSAETIMEDOUT);
    }
    // On a socket from udpOpen, which blocks, the receive time-out set there still bounds this
    // call.
    return udpReceiveNow(socket, buffer, capacity, from);
}

int udpOpenNonBlocking(UdpSocket& socketOut, const sockaddr_in& to) {
    return openConnected(socketOut, to, true, 0);
}

int udpReceiveNow(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from) {
    int fromLength = sizeof from;
    // A datagram longer than the buffer fails with WSAEMSGSIZE.
    int received = recvfrom(socket, reinterpret_cast<char*>(buffer), capacity, 0,
                            reinterpret_cast<sockaddr*>(&from), &fromLength);
    // An empty datagram gives 0, which is a length; failures are all negative.
    if (received != SOCKET_ERROR) return received;
    const int error = WSAGetLastError();
    if (error != WSAEWOULDBLOCK) return udpFailed(error);
    // When nothing is there and nothing was reported, the code kept for udpSystemError stays that
    // of an earlier failure.
    const int reported = udpReportedFailure(socket);
    return reported != 0 ? reported : UDP_TIMED_OUT;
}

int udpReportedFailure(UdpSocket socket) {
    int error = 0;
    int size = sizeof error;
    // Reading SO_ERROR also clears it, so a report is returned once and a caller must not drop the
    // result. A getsockopt that fails counts as no report.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) return 0;
    return error != 0 ? udpFailed(error) : 0;
}

int udpOpenShared(UdpSocket& socketOut) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) return udpFailed(WSAGetLastError());
    u_long enabled = 1;
    sockaddr_in any;
    std::memset(&any, 0, sizeof any);
    any.sin_family = AF_INET;
    // The zeroed address means any local address and a port the system picks. Winsock refuses a
    // receive on a socket that is not yet bound, so binding here lets the driver read before its
    // first send.
    if (ioctlsocket(s, FIONBIO, &enabled) != 0 ||
        bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        const int error = WSAGetLastError();
        closesocket(s);
        return udpFailed(error);
    }
    // 4 << 20 is 4194304 bytes. The results are ignored, because the socket works with smaller
    // buffers too.
    const int room = 4 << 20;
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&room), sizeof room);
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&room), sizeof room);
    socketOut = s;
    return 0;
}

int udpSendTo(UdpSocket socket, const sockaddr_in& to, const uint8_t* octets, int length) {
    int sent = sendto(socket, reinterpret_cast<const char*>(octets), length, 0,
                      reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        // The socket never blocks, so a full send buffer shows as WSAEWOULDBLOCK, and the caller
        // may send the same datagram again later.
        if (error == WSAEWOULDBLOCK || error == WSAENOBUFS) return udpNoRoom(error);
        return udpFailed(error);
    }
    return sent == length ? 1 : udpFailed(WSAEMSGSIZE);
}

// The two unnamed parameters have no effect here: reports come only as the receive's own error,
// and the caller's `router` keeps the value it had.
int udpReceiveAny(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from, bool, uint32_t&) {
    int fromLength = sizeof from;
    // ICMP port unreachable fails the receive with WSAECONNRESET, its printer in `from`.
    int received = recvfrom(socket, reinterpret_cast<char*>(buffer), capacity, 0,
                            reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received != SOCKET_ERROR) return received;
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) return UDP_TIMED_OUT;
    return udpFailed(error);
}

void udpDescribeSystemError(int systemError, char* text, int capacity) {
    // The length returned does not count the closing zero, so the trimming at the end can start at
    // length - 1.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(systemError), MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
                                  text, static_cast<DWORD>(capacity), nullptr);
    if (length == 0) {
        // Wine has no words for the Windows Sockets codes: the common ones here.
        const char* words = systemError == WSAEHOSTUNREACH  ? "no route to host"
                            : systemError == WSAENETUNREACH ? "network is unreachable"
                            : systemError == WSAENETDOWN    ? "network is down"
                            : systemError == WSAECONNRESET  ? "connection reset"
                            : systemError == WSAEACCES      ? "permission denied"
                                                            : "Windows Sockets error";
        // The number tells apart the codes that share the last wording: WSAEHOSTUNREACH gives "no
        // route to host (10065)". snprintf cuts the text to `capacity`.
        std::snprintf(text, static_cast<size_t>(capacity), "%s (%d)", words, systemError);
        return;
    }
    // The system ends its words with a full stop and a line break.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
        text[--length] = 0;
}

int64_t udpNowMicroseconds() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    // Whole seconds and the remainder are scaled apart, because counter * 1000000 would overflow
    // 64 bits after about ten days at 10 MHz. At that frequency a counter of 25000000 gives 2 *
    // 1000000 + 5000000 * 1000000 / 10000000 = 2500000.
    return static_cast<int64_t>(counter.QuadPart / frequency.QuadPart * 1000000 +
                                counter.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart);
}

