#include "snmp/snmp_client.h"

#include <cstring>

#include "snmp/ber.h"

thread_local sockaddr_in agentAddress;
thread_local int32_t requestId;
thread_local ResponseStore responseStore;

namespace {

uint8_t community[SNMP_COMMUNITY_CAPACITY + 1] = "public";
int32_t communityLength = 6;

int attemptsPerQuestion = SNMP_ATTEMPTS;
int attemptTimeoutMilliseconds = SNMP_TIMEOUT_MILLISECONDS;

thread_local uint32_t requestWorkOid[64];
thread_local int32_t lastBuiltRequestId;

SnmpTraceHook traceHook;
thread_local uint8_t tracedReply[SNMP_RECEIVE_SIZE];
thread_local int32_t tracedReplyLength;
thread_local int tracedAttempts;
thread_local int tracedReplyAccepted;
thread_local int tracedTooLong;
thread_local int tracedFromElsewhere;

// Writes one octet that the builder owns itself, counted like an encoder's.
uint8_t* putOctet(uint8_t* position, int32_t& counter, uint8_t octet) {
    if (position == nullptr || counter < 1) return nullptr;
    *position = octet;
    --counter;
    return position + 1;
}

void fillLength(uint8_t* lengthOctet, const uint8_t* end) {
    *lengthOctet = static_cast<uint8_t>(end - (lengthOctet + 1));
}

bool sameSender(const sockaddr_in& from) {
    return from.sin_family == AF_INET && from.sin_port == agentAddress.sin_port &&
           from.sin_addr.s_addr == agentAddress.sin_addr.s_addr;
}

void reportQuestion(uint8_t pduType, const uint32_t* oid, int32_t count, int result) {
    if (traceHook == nullptr) return;
    SnmpQuestionTrace trace;
    trace.pduType = pduType;
    trace.oid = oid;
    trace.oidCount = count;
    trace.requestId = lastBuiltRequestId;
    trace.attempts = tracedAttempts;
    trace.replyAccepted = tracedReplyAccepted;
    trace.reply = tracedReply;
    trace.replyLength = tracedReplyLength;
    trace.datagramsTooLong = tracedTooLong;
    trace.datagramsFromElsewhere = tracedFromElsewhere;
    trace.result = result;
    traceHook(trace);
}

// Decodes one element inside a binding and stores it by its kind. `counter` is
// the message counter M; `end` bounds every read to the datagram. Returns the
// position after the element, or nullptr with `code` set.
const uint8_t* decodeBindingElement(const uint8_t* position, const uint8_t* end, int32_t& counter,
                                    bool isFirstInBinding, int& code) {
    // No element is read past the datagram, whatever M still allows.
    int32_t remaining = static_cast<int32_t>(end - position);
    int32_t available = counter < remaining ? counter : remaining;
    const int32_t before = available;
    uint8_t tag = position[0];
    const uint8_t* after = nullptr;
    switch (tag) {
        case 0x02: {
            int32_t value;
            after = berDecodeInteger(position, available, tag, value, 4);
            if (after) responseStore.lastInteger = value;
            code = -10;
            break;
        }
        case 0x03:
        case 0x41:
        case 0x42:
        case 0x43: {
            uint32_t value;
            after = berDecodeUnsigned(position, available, tag, value, 4);
            if (after) responseStore.lastInteger = static_cast<int32_t>(value);
            code = -12;
            break;
        }
        case 0x04:
        case 0x40:
        case 0x44:
        case 0x45: {
            int32_t size = 256;
            after = berDecodeOctetString(position, available, tag, responseStore.lastText, size);
            if (after) {
                responseStore.lastText[size] = 0;
                responseStore.lastTextLength = size;
            }
            code = -15;
            break;
        }
        case 0x05:
            after = berDecodeNull(position, available, tag);
            code = -13;
            break;
        case 0x06: {
            int32_t size = 32;
            after = berDecodeOid(position, available, tag, responseStore.lastOid, size);
            if (after) {
                responseStore.lastOidLength = size;
                if (isFirstInBinding) {
                    std::memcpy(responseStore.lastName, responseStore.lastOid,
                                sizeof responseStore.lastName);
                    responseStore.lastNameLength = size;
                }
                // An identifier longer than lastOid holds is passed over whole.
                after = position + (before - available);
            }
            code = -11;
            break;
        }
        case 0x46: {
            uint32_t value[2];
            after = berDecodeCounter64(position, available, tag, value, 8);
            code = -14;
            break;
        }
        default:
            code = -16;
            return nullptr;
    }
    if (after == nullptr) return nullptr;
    counter -= before - available;
    return after;
}

}  // namespace

int snmpSetCommunity(const char* text) {
    size_t length = std::strlen(text);
    if (length > SNMP_COMMUNITY_CAPACITY) return 0;
    std::memcpy(community, text, length + 1);
    communityLength = static_cast<int32_t>(length);
    return 1;
}

int snmpSetAttempts(int attempts) {
    if (attempts < 1 || attempts > 10) return 0;
    attemptsPerQuestion = attempts;
    return 1;
}

int snmpSetTimeoutMilliseconds(int milliseconds) {
    if (milliseconds < 100 || milliseconds > 60000) return 0;
    attemptTimeoutMilliseconds = milliseconds;
    return 1;
}

void snmpSetTraceHook(SnmpTraceHook hook) { traceHook = hook; }

int32_t snmpBuildRequest(uint8_t* buffer, uint8_t pduType, const uint32_t* oid, int32_t count) {
    int32_t counter = SNMP_REQUEST_SIZE;
    const int32_t zero = 0;
    const int32_t id = requestId;

    uint8_t* p = putOctet(buffer, counter, 0x30);
    uint8_t* messageLength = p;
    p = putOctet(p, counter, 0);
    if (p) p = berEncodeInteger(p, counter, 0x02, zero, 4);
    if (p) p = berEncodeOctetString(p, counter, 0x04, community, communityLength);
    p = putOctet(p, counter, pduType);
    uint8_t* pduLength = p;
    p = putOctet(p, counter, 0);
    if (p) p = berEncodeInteger(p, counter, 0x02, id, 4);
    lastBuiltRequestId = id;
    requestId = (requestId + 1) % 65536;
    if (p) p = berEncodeInteger(p, counter, 0x02, zero, 4);
    if (p) p = berEncodeInteger(p, counter, 0x02, zero, 4);
    p = putOctet(p, counter, 0x30);
    uint8_t* listLength = p;
    p = putOctet(p, counter, 0);
    p = putOctet(p, counter, 0x30);
    uint8_t* bindingLength = p;
    p = putOctet(p, counter, 0);
    if (p) p = berEncodeOid(p, counter, 0x06, oid, count);
    p = putOctet(p, counter, 0x05);
    p = putOctet(p, counter, 0x00);
    if (p == nullptr) return 0;

    // Every length is a single short-form octet, so a message ends at 129 octets.
    if (p - (messageLength + 1) > 127) return 0;
    fillLength(bindingLength, p);
    fillLength(listLength, p);
    fillLength(pduLength, p);
    fillLength(messageLength, p);
    return static_cast<int32_t>(p - buffer);
}

static void forgetTrace() {
    tracedAttempts = 0;
    tracedReplyAccepted = 0;
    tracedReplyLength = 0;
    tracedTooLong = 0;
    tracedFromElsewhere = 0;
}

int snmpExchange(const uint8_t* request, int32_t length) {
    forgetTrace();
    for (int attempt = 1; attempt <= attemptsPerQuestion; ++attempt) {
        tracedAttempts = attempt;
        UdpSocket s;
        if (!udpOpen(s, attemptTimeoutMilliseconds)) continue;
        if (!udpSendTo(s, request, length, agentAddress)) {
            udpClose(s);
            continue;
        }
        uint8_t received[SNMP_RECEIVE_SIZE];
        sockaddr_in from;
        std::memset(&from, 0, sizeof from);
        int receivedLength = udpReceiveFrom(s, received, SNMP_RECEIVE_SIZE, from);
        udpClose(s);
        if (receivedLength == UDP_DATAGRAM_TOO_LONG) ++tracedTooLong;
        if (receivedLength < 0) continue;
        if (!sameSender(from)) {
            ++tracedFromElsewhere;
            continue;
        }
        tracedReplyAccepted = 1;
        if (traceHook) {
            std::memcpy(tracedReply, received, static_cast<size_t>(receivedLength));
            tracedReplyLength = receivedLength;
        }
        return snmpParseResponse(received, receivedLength);
    }
    return -1;
}

int snmpParseResponse(const uint8_t* datagram, int32_t length) {
    responseStore.lastNameLength = 0;
    const uint8_t* end = datagram + length;
    int32_t m = length;
    uint8_t tag;
    int32_t value;

    const uint8_t* p = berDecodeHeader(datagram, m, tag);
    if (p == nullptr || tag != 0x30) return -1;
    p = berDecodeInteger(p, m, tag, value, 4);
    if (p == nullptr || tag != 0x02 || value != 0) return -2;
    uint8_t communityBuffer[SNMP_COMMUNITY_CAPACITY + 1];
    int32_t communitySize = SNMP_COMMUNITY_CAPACITY;
    p = berDecodeOctetString(p, m, tag, communityBuffer, communitySize);
    if (p == nullptr || tag != 0x04) return -3;
    communityBuffer[communitySize] = 0;
    p = berDecodeHeader(p, m, tag);
    if (p == nullptr || tag != SNMP_GET_RESPONSE) return -4;
    p = berDecodeInteger(p, m, tag, value, 4);
    if (p == nullptr || tag != 0x02 || value != lastBuiltRequestId) return -5;
    p = berDecodeInteger(p, m, tag, value, 4);
    if (p == nullptr || tag != 0x02 || value != 0) return -6;
    p = berDecodeInteger(p, m, tag, value, 4);
    if (p == nullptr || tag != 0x02 || value != 0) return -7;
    int32_t list = m;
    p = berDecodeHeader(p, list, tag);
    if (p == nullptr || tag != 0x30) return -8;

    while (list > 0) {
        const uint8_t* bindingStart = p;
        int32_t binding = list;
        p = berDecodeHeader(p, binding, tag);
        if (p == nullptr || tag != 0x30) return -9;
        bool first = true;
        while (binding > 0) {
            int code = 0;
            const uint8_t* after = decodeBindingElement(p, end, m, first, code);
            if (after == nullptr) return code;
            binding -= static_cast<int32_t>(after - p);
            p = after;
            first = false;
        }
        list -= static_cast<int32_t>(p - bindingStart);
    }
    return 1;
}

int snmpGet(const uint32_t* oid, int32_t count) {
    if (count < 0 || count > 64) return -1;
    std::memcpy(requestWorkOid, oid, sizeof(uint32_t) * static_cast<size_t>(count));
    uint8_t request[SNMP_REQUEST_SIZE];
    int32_t length = snmpBuildRequest(request, SNMP_GET_REQUEST, requestWorkOid, count);
    if (length == 0) {
        forgetTrace();
        reportQuestion(SNMP_GET_REQUEST, oid, count, -1);
        return -1;
    }
    int result = snmpExchange(request, length);
    reportQuestion(SNMP_GET_REQUEST, oid, count, result);
    return result;
}

int snmpGetNextInSubtree(const uint32_t* prefix, int32_t count) {
    uint8_t request[SNMP_REQUEST_SIZE];
    int32_t length = snmpBuildRequest(request, SNMP_GET_NEXT_REQUEST, prefix, count);
    int result;
    if (length == 0) {
        forgetTrace();
        result = -1;
    } else if (snmpExchange(request, length) <= 0) {
        result = -1;
    } else if (responseStore.lastNameLength <= count) {
        // The agent named the prefix itself, something shorter, or nothing at all.
        result = -1;
    } else {
        result = oidHasPrefix(count, prefix);
    }
    reportQuestion(SNMP_GET_NEXT_REQUEST, prefix, count, result);
    return result;
}

int oidHasPrefix(int32_t count, const uint32_t* prefix) {
    if (count > 32) return 0;
    for (int32_t i = 0; i < count; ++i) {
        if (responseStore.lastName[i] != prefix[i]) return 0;
    }
    return 1;
}
