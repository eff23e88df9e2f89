// The few UDP operations the SNMP exchange needs, over Winsock 2.2 or POSIX sockets.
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

// Opens a UDP socket over IPv4 with send and receive time-outs; returns 0 on failure.
int udpOpen(UdpSocket& socketOut, int timeoutMilliseconds);
void udpClose(UdpSocket socket);
// Returns 1 when the whole datagram was sent.
int udpSendTo(UdpSocket socket, const uint8_t* octets, int length, const sockaddr_in& to);
enum { UDP_RECEIVE_FAILED = -1, UDP_DATAGRAM_TOO_LONG = -2 };
// Receives one datagram; returns its length, UDP_DATAGRAM_TOO_LONG when it did
// not fit in the buffer, or UDP_RECEIVE_FAILED on time-out and any other error.
int udpReceiveFrom(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from);
