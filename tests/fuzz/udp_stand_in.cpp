#include "udp_stand_in.h"

#include <cstdio>
#include <cstring>

#include "snmp/snmp_client.h"
#include "snmp/udp.h"

namespace {

const uint8_t* script;
size_t scriptLeft;
SentRequest sent[STAND_IN_MAX_SENT];
int sentCount;
int64_t now = 1;

}  // namespace

void standInServe(const uint8_t* input, size_t size) {
    script = input;
    scriptLeft = size;
    sentCount = 0;
}

int standInSentCount() { return sentCount; }
const SentRequest& standInSent(int index) { return sent[index]; }

int udpOpen(UdpSocket& socketOut, const sockaddr_in&, int) {
    socketOut = 3;
    return 0;
}

void udpClose(UdpSocket) {}

int udpSend(UdpSocket, const uint8_t* octets, int length) {
    if (sentCount < STAND_IN_MAX_SENT && length >= 0 && length <= STAND_IN_REQUEST_CAPACITY) {
        std::memcpy(sent[sentCount].octets, octets, static_cast<size_t>(length));
        sent[sentCount].length = length;
    }
    ++sentCount;
    return 1;
}

int udpReceive(UdpSocket, uint8_t* buffer, int capacity, sockaddr_in& from, int milliseconds) {
    from = snmpSession.agentAddress;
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
        default: break;
    }
    size_t length = 0;
    if (scriptLeft >= 2) {
        length = static_cast<size_t>(script[0]) << 8 | script[1];
        script += 2;
        scriptLeft -= 2;
    }
    if (length > scriptLeft) length = scriptLeft;
    if (length > static_cast<size_t>(capacity)) return UDP_DATAGRAM_TOO_LONG;
    std::memcpy(buffer, script, length);
    script += length;
    scriptLeft -= length;
    return static_cast<int>(length);
}

int udpSystemError() { return 113; }
UdpFailure udpFailureFor(int) { return UDP_FAILED; }
void udpDescribeSystemError(int, char* text, int capacity) { std::snprintf(text, static_cast<size_t>(capacity), "stand-in"); }
int64_t udpNowMicroseconds() { return now; }
