#include "snmp/udp.h"

#ifdef _WIN32

int udpOpen(UdpSocket& socketOut, int timeoutMilliseconds) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) return 0;
    DWORD timeout = static_cast<DWORD>(timeoutMilliseconds);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    socketOut = s;
    return 1;
}

void udpClose(UdpSocket socket) { closesocket(socket); }

int udpSendTo(UdpSocket socket, const uint8_t* octets, int length, const sockaddr_in& to) {
    int sent = sendto(socket, reinterpret_cast<const char*>(octets), length, 0,
                      reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent == length ? 1 : 0;
}

int udpReceiveFrom(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from) {
    int fromLength = sizeof from;
    // A datagram longer than the buffer fails with WSAEMSGSIZE.
    int received = recvfrom(socket, reinterpret_cast<char*>(buffer), capacity, 0,
                            reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received == SOCKET_ERROR)
        return WSAGetLastError() == WSAEMSGSIZE ? UDP_DATAGRAM_TOO_LONG : UDP_RECEIVE_FAILED;
    return received;
}

#else

#include <sys/time.h>
#include <unistd.h>

int udpOpen(UdpSocket& socketOut, int timeoutMilliseconds) {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return 0;
    timeval timeout;
    timeout.tv_sec = timeoutMilliseconds / 1000;
    timeout.tv_usec = (timeoutMilliseconds % 1000) * 1000;
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    socketOut = s;
    return 1;
}

void udpClose(UdpSocket socket) { close(socket); }

int udpSendTo(UdpSocket socket, const uint8_t* octets, int length, const sockaddr_in& to) {
    ssize_t sent = sendto(socket, octets, static_cast<size_t>(length), 0,
                          reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent == length ? 1 : 0;
}

int udpReceiveFrom(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from) {
    socklen_t fromLength = sizeof from;
    // MSG_TRUNC makes Linux report the datagram's real length, so a cut one shows.
    ssize_t received = recvfrom(socket, buffer, static_cast<size_t>(capacity), MSG_TRUNC,
                                reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received < 0) return UDP_RECEIVE_FAILED;
    if (received > capacity) return UDP_DATAGRAM_TOO_LONG;
    return static_cast<int>(received);
}

#endif
