#include "udp_stand_in.h"

#include <cstring>

#include "snmp/snmp_client.h"
#include "snmp/udp.h"

namespace {

const uint8_t* script;
size_t scriptLeft;
SentRequest sent[STAND_IN_MAX_SENT];
int sentCount;

}  // namespace

void standInServe(const uint8_t* input, size_t size) {
    script = input;
    scriptLeft = size;
    sentCount = 0;
}

int standInSentCount() { return sentCount; }
const SentRequest& standInSent(int index) { return sent[index]; }

int udpOpen(UdpSocket& socketOut, int) {
    socketOut = 3;
    return 1;
}

void udpClose(UdpSocket) {}

int udpSendTo(UdpSocket, const uint8_t* octets, int length, const sockaddr_in&) {
    if (sentCount < STAND_IN_MAX_SENT && length >= 0 && length <= STAND_IN_REQUEST_CAPACITY) {
        std::memcpy(sent[sentCount].octets, octets, static_cast<size_t>(length));
        sent[sentCount].length = length;
    }
    ++sentCount;
    return 1;
}

int udpReceiveFrom(UdpSocket, uint8_t* buffer, int capacity, sockaddr_in& from) {
    if (scriptLeft == 0) return UDP_RECEIVE_FAILED;
    const uint8_t control = *script++;
    --scriptLeft;
    from = snmpSession.agentAddress;
    if (control == 0) return UDP_RECEIVE_FAILED;
    if (control == 1) {
        from.sin_port = static_cast<uint16_t>(from.sin_port + 1);
        return 0;
    }
    if (control == 2) return UDP_DATAGRAM_TOO_LONG;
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
