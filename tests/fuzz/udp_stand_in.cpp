#include "udp_stand_in.h"

#include <cstdio>
#include <cstring>

#include "snmp/udp.h"

namespace {

const uint8_t* script;
size_t scriptLeft;
bool hearing;
SentRequest sent[STAND_IN_MAX_SENT];
int sentCount;
int64_t now = 1;
// The question's socket is the first one open; sockets opened beside it are probes'.
int openSockets;
UdpSocket nextSocket = 3;
UdpSocket questionSocket = -1;
// Where the sockets are connected: every datagram comes from there.
sockaddr_in agent;

// The length in the next two octets, cut to what is left, and the octets after them.
size_t takeLength() {
    // With fewer than two octets left nothing is taken and the length is 0. A length of 01 00 with
    // 10 octets left gives 10.
    size_t length = 0;
    if (scriptLeft >= 2) {
        length = static_cast<size_t>(script[0]) << 8 | script[1];
        script += 2;
        scriptLeft -= 2;
    }
    return length > scriptLeft ? scriptLeft : length;
}

// The octets leave the script even when `empty` drops them, so deaf and hearing runs stay in step.
int takeDatagram(uint8_t* buffer, int capacity, bool empty) {
    const size_t length = takeLength();
    const uint8_t* octets = script;
    script += length;
    scriptLeft -= length;
    if (empty) return 0;
    if (length > static_cast<size_t>(capacity)) return UDP_DATAGRAM_TOO_LONG;
    std::memcpy(buffer, octets, length);
    return static_cast<int>(length);
}

}  // namespace

// Only the pointer is kept, so the input must outlive the check. The clock and socket numbers run
// on from earlier checks.
void standInServe(const uint8_t* input, size_t size, bool probesHear) {
    script = input;
    scriptLeft = size;
    hearing = probesHear;
    sentCount = 0;
    openSockets = 0;
}

int standInSentCount() { return sentCount; }
const SentRequest& standInSent(int index) { return sent[index]; }

int udpOpen(UdpSocket& socketOut, const sockaddr_in& to, int) {
    agent = to;
    socketOut = nextSocket++;
    if (openSockets++ == 0) questionSocket = socketOut;
    return 0;
}

void udpClose(UdpSocket) { --openSockets; }

int udpSend(UdpSocket socket, const uint8_t* octets, int length) {
    if (sentCount < STAND_IN_MAX_SENT && length >= 0 && length <= STAND_IN_REQUEST_CAPACITY) {
        std::memcpy(sent[sentCount].octets, octets, static_cast<size_t>(length));
        sent[sentCount].length = length;
        sent[sentCount].probe = socket != questionSocket;
    }
    // Counts sends beyond the record's capacity too, so callers must bound their index.
    ++sentCount;
    return 1;
}

int udpReceive(UdpSocket socket, uint8_t* buffer, int capacity, sockaddr_in& from, int milliseconds) {
    from = agent;
    if (socket != questionSocket) {
        // The probes' sockets are opened right after the question's, in their order.
        const int control = STAND_IN_PROBE_DATAGRAM + static_cast<int>(socket - questionSocket - 1);
        if (scriptLeft == 0 || script[0] != control) return UDP_TIMED_OUT;
        ++script;
        --scriptLeft;
        return takeDatagram(buffer, capacity, !hearing);
    }
    // Silence costs the whole wait, on a clock of the stand-in's own.
    if (scriptLeft == 0) {
        now += static_cast<int64_t>(milliseconds) * 1000;
        return UDP_TIMED_OUT;
    }
    const uint8_t control = *script++;
    --scriptLeft;
    switch (control) {
        case 0: now += static_cast<int64_t>(milliseconds) * 1000; return UDP_TIMED_OUT;
        case 1: from.sin_port = static_cast<uint16_t>(from.sin_port + 1); return 0;
        case 2: return UDP_DATAGRAM_TOO_LONG;
        case 3: return UDP_REFUSED;
        case 4: return UDP_HOST_UNREACHABLE;
        default: return takeDatagram(buffer, capacity, false);
    }
}

int udpSystemError() { return 113; }
UdpFailure udpFailureFor(int) { return UDP_FAILED; }
void udpDescribeSystemError(int, char* text, int capacity) { std::snprintf(text, static_cast<size_t>(capacity), "stand-in"); }
int64_t udpNowMicroseconds() { return now; }
