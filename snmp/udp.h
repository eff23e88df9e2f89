// The few UDP operations the SNMP exchange needs, over Winsock 2.2 or POSIX sockets.
// A question's socket is connected to the agent, so that the system drops
// datagrams from anyone else and reports what the network says (ICMP port or
// host unreachable) to the receive that waits.
#pragma once

#include <cstdint>

#ifdef _WIN32
#include <winsock2.h>
typedef SOCKET UdpSocket;
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
typedef int UdpSocket;
#endif

// Why an operation failed; the system's own code is kept beside it (udpSystemError).
enum UdpFailure {
    UDP_TIMED_OUT = -1,          // nothing came within the wait
    UDP_DATAGRAM_TOO_LONG = -2,  // a datagram longer than the buffer
    UDP_REFUSED = -3,            // ICMP port unreachable: nothing listens there
    UDP_NET_UNREACHABLE = -4,    // no route to the network, or ICMP network unreachable
    UDP_HOST_UNREACHABLE = -5,   // ICMP host unreachable, or no route to the host
    UDP_FAILED = -6,             // any other error
    UDP_PROHIBITED = -7,         // ICMP communication administratively prohibited: a filter
    UDP_NET_PROHIBITED = -8,     // ICMP network administratively prohibited
    UDP_HOST_PROHIBITED = -9,    // ICMP host administratively prohibited
    UDP_FRAGMENTATION_NEEDED = -10,  // ICMP fragmentation needed
    UDP_BLACKHOLE_ROUTE = -11,   // a route of this computer drops what goes there
    UDP_PROHIBIT_ROUTE = -12,    // a route of this computer forbids sending there
    // The system has no room for the datagram now (ENOBUFS, a full neighbour
    // table, a send buffer that stays full): nothing went, so it goes again.
    UDP_NO_ROOM = -13,
    UDP_PROTOCOL_UNREACHABLE = -14,  // ICMP protocol unreachable: the printer's system takes no UDP
    // Not failures: a router reported the printer's network or host
    // unreachable, which a connected socket's wait does not end for (the way
    // may come back); the router's address comes with it.
    UDP_ROUTER_NET_UNREACHABLE = -15,
    UDP_ROUTER_HOST_UNREACHABLE = -16,
};

// Windows ends a wait with an error when ICMP port unreachable comes; Wine only
// keeps the report as the socket's error, without waking the wait. So a wait
// looks at the socket's error this long after the send, when a refusal would
// have come from a near printer, and then at its end.
enum { UDP_REFUSAL_LOOKS = 4 };
extern const int udpRefusalLookMilliseconds[UDP_REFUSAL_LOOKS];

// Opens a UDP socket over IPv4 connected to `to`, with send and receive
// time-outs; returns 0 or a UdpFailure (nothing open then). A socket whose
// time-outs cannot be set is refused: a receive could wait for ever.
int udpOpen(UdpSocket& socketOut, const sockaddr_in& to, int timeoutMilliseconds);
void udpClose(UdpSocket socket);
// Sends one datagram to the address the socket is connected to; returns 1 when
// all of it went, or a UdpFailure (UDP_NO_ROOM among them).
int udpSend(UdpSocket socket, const uint8_t* octets, int length);
// Waits up to `milliseconds` for one datagram; returns its length, or a
// UdpFailure. `from` holds its sender, or with a router's report the router.
int udpReceive(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from, int milliseconds);
// For a driver that waits for many sockets at once: a connected socket that
// never blocks (0 or a UdpFailure), and a receive that takes what is there:
// a datagram's length, UDP_TIMED_OUT when nothing is, or the failure the
// network reported to the socket (Wine keeps an ICMP report only as the
// socket's error, which is looked at when nothing is there).
int udpOpenNonBlocking(UdpSocket& socketOut, const sockaddr_in& to);
int udpReceiveNow(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from);
#ifdef _WIN32
// The failure the network reported to the connected socket as its error, or
// 0: what a receive that finds nothing looks at, alone, for a driver whose
// poll has just read what came (half the requests to Wine's server).
int udpReportedFailure(UdpSocket socket);
#endif
// For a driver with many printers in flight on a few sockets: a socket bound to
// no printer that never blocks (0 or a UdpFailure), a send to `to` (1 or a
// UdpFailure, UDP_NO_ROOM among them), and a
// receive that takes what is there: a datagram's length with its sender in
// `from`, UDP_TIMED_OUT when nothing is, or the failure the network reported
// with the printer it concerns in `from` (AF_UNSPEC there when it names none).
// It hears what a connected socket hears: ICMP port unreachable and the other
// reports a system gives a connected socket, not the ones it leaves unsaid,
// and a router's report with the router in `router` (network order).
// `reported`: the wait said the socket has an error, so reports are looked for
// even when no receive fails for them.
int udpOpenShared(UdpSocket& socketOut);
// `count` such sockets, all or none: 0, or the failure of the one that could
// not be opened, the others closed again.
int udpOpenSharedGroup(UdpSocket* group, int count);
int udpSendTo(UdpSocket socket, const sockaddr_in& to, const uint8_t* octets, int length);
int udpReceiveAny(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from, bool reported,
                  uint32_t& router);
// The system's code (errno or WSAGetLastError) of this thread's last failure.
int udpSystemError();
// Which failure a system code means; exposed so that the mapping can be tested
// on each platform without a network that produces every code. Under Linux a
// local EINVAL or EACCES is taken for a blackhole or prohibit route only after
// the route itself has been asked (a full neighbour table and a broadcast
// address give the same codes).
UdpFailure udpFailureFor(int systemError);
// Which failure an ICMP report of this type and code means (Linux's error queue).
UdpFailure udpFailureFromIcmp(int type, int code);
// What a failure that makes a printer unreachable is, in a few English words
// ("ICMP host administratively prohibited"); "" for the others.
// A router's report is not one.
const char* udpFailureText(int failure);
// A steady clock for waits and answer times.
int64_t udpNowMicroseconds();
// The system's own words for its code, for support staff (English where the
// system speaks it).
void udpDescribeSystemError(int systemError, char* text, int capacity);
