#include "snmp/snmp_client.h"

#include <cstring>

#include "snmp/ber.h"

thread_local sockaddr_in agentAddress;
thread_local int32_t requestId;
thread_local ResponseStore responseStore;

namespace {

uint8_t community[SNMP_COMMUNITY_CAPACITY] = {'p', 'u', 'b', 'l', 'i', 'c'};
int32_t communityLength = 6;

int attemptsPerQuestion = SNMP_ATTEMPTS;
int attemptTimeoutMilliseconds = SNMP_TIMEOUT_MILLISECONDS;
SnmpTraceHook traceHook;

thread_local uint32_t requestWorkOid[64];
thread_local int32_t lastBuiltRequestId;
// One datagram per attempt; too large for a thread's stack.
thread_local uint8_t receiveBuffer[SNMP_RECEIVE_SIZE];

const SnmpElementKind elementKinds[] = {
    {0x02, "INTEGER", SNMP_FORM_INTEGER, SNMP_BAD_INTEGER},
    {0x03, "BIT STRING", SNMP_FORM_UNSIGNED, SNMP_BAD_UNSIGNED},
    {0x41, "Counter", SNMP_FORM_UNSIGNED, SNMP_BAD_UNSIGNED},
    {0x42, "Gauge", SNMP_FORM_UNSIGNED, SNMP_BAD_UNSIGNED},
    {0x43, "TimeTicks", SNMP_FORM_UNSIGNED, SNMP_BAD_UNSIGNED},
    {0x04, "OCTET STRING", SNMP_FORM_TEXT, SNMP_BAD_TEXT},
    {0x40, "IpAddress", SNMP_FORM_TEXT, SNMP_BAD_TEXT},
    {0x44, "Opaque", SNMP_FORM_TEXT, SNMP_BAD_TEXT},
    {0x45, "NsapAddress", SNMP_FORM_TEXT, SNMP_BAD_TEXT},
    {0x05, "NULL", SNMP_FORM_NULL, SNMP_BAD_NULL},
    {0x06, "OBJECT IDENTIFIER", SNMP_FORM_OID, SNMP_BAD_OID},
    {0x46, "Counter64", SNMP_FORM_COUNTER64, SNMP_BAD_COUNTER64},
    // SNMPv2 exceptions, which an SNMPv1 reply must not carry.
    {0x80, "noSuchObject", SNMP_FORM_REFUSED, SNMP_UNACCEPTED_KIND},
    {0x81, "noSuchInstance", SNMP_FORM_REFUSED, SNMP_UNACCEPTED_KIND},
    {0x82, "endOfMibView", SNMP_FORM_REFUSED, SNMP_UNACCEPTED_KIND},
};

SnmpTraceEvent traceEvent(SnmpTraceStep step) {
    SnmpTraceEvent event;
    std::memset(&event, 0, sizeof event);
    event.step = step;
    return event;
}

void trace(const SnmpTraceEvent& event) {
    if (traceHook != nullptr) traceHook(event);
}

void traceField(SnmpEnvelopeField field, int64_t value) {
    if (traceHook == nullptr) return;
    SnmpTraceEvent event = traceEvent(SNMP_TRACE_FIELD);
    event.field = field;
    event.integer = value;
    traceHook(event);
}

void traceAttempt(SnmpTraceStep step, int attempt, SnmpAttemptFailure failure) {
    if (traceHook == nullptr) return;
    SnmpTraceEvent event = traceEvent(step);
    event.attempt = attempt;
    event.attempts = attemptsPerQuestion;
    event.timeoutMilliseconds = attemptTimeoutMilliseconds;
    event.attemptFailure = failure;
    traceHook(event);
}

void traceQuestion(uint8_t pduType, const uint32_t* oid, int32_t count, bool built) {
    if (traceHook == nullptr) return;
    SnmpTraceEvent event = traceEvent(built ? SNMP_TRACE_QUESTION : SNMP_TRACE_NOT_BUILT);
    event.pduType = pduType;
    event.oid = oid;
    event.oidCount = count;
    event.requestId = lastBuiltRequestId;
    traceHook(event);
}

int traceResult(int result) {
    SnmpTraceEvent event = traceEvent(SNMP_TRACE_RESULT);
    event.result = result;
    trace(event);
    return result;
}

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

// Decodes the element at `position` as its kind says and stores it. `available`
// is what the message counter and the datagram both still allow; it decreases by
// the element's whole size. Returns the position after the element, or nullptr.
const uint8_t* decodeElement(const SnmpElementKind& kind, const uint8_t* position,
                             int32_t& available, bool opensBinding) {
    // The event is cleared only when someone reads it: the walk runs for every reply.
    SnmpTraceEvent event;
    if (traceHook != nullptr) event = traceEvent(SNMP_TRACE_ELEMENT);
    event.kind = &kind;
    const int32_t before = available;
    uint8_t tag;
    const uint8_t* after = nullptr;
    switch (kind.form) {
        case SNMP_FORM_INTEGER: {
            int32_t value;
            after = berDecodeInteger(position, available, tag, value, 4);
            if (after == nullptr) return nullptr;
            responseStore.lastInteger = value;
            event.integer = value;
            break;
        }
        case SNMP_FORM_UNSIGNED: {
            uint32_t value;
            after = berDecodeUnsigned(position, available, tag, value, 4);
            if (after == nullptr) return nullptr;
            responseStore.lastInteger = static_cast<int32_t>(value);
            event.integer = value;
            break;
        }
        case SNMP_FORM_TEXT: {
            // A text of any length is taken; lastText keeps its first 256 octets.
            int32_t length = available;
            const uint8_t* contents = berDecodeHeader(position, length, tag);
            if (contents == nullptr) return nullptr;
            int32_t kept = length < SNMP_TEXT_CAPACITY ? length : SNMP_TEXT_CAPACITY;
            std::memcpy(responseStore.lastText, contents, static_cast<size_t>(kept));
            responseStore.lastText[kept] = 0;
            responseStore.lastTextLength = kept;
            after = contents + length;
            available -= static_cast<int32_t>(after - position);
            event.octets = contents;
            event.octetCount = length;
            break;
        }
        case SNMP_FORM_NULL:
            after = berDecodeNull(position, available, tag);
            if (after == nullptr) return nullptr;
            break;
        case SNMP_FORM_OID: {
            int32_t size = SNMP_OID_CAPACITY;
            const uint8_t* read = berDecodeOid(position, available, tag, responseStore.lastOid, size);
            if (read == nullptr) return nullptr;
            responseStore.lastOidLength = size;
            if (opensBinding) {
                std::memcpy(responseStore.lastName, responseStore.lastOid, sizeof responseStore.lastName);
                responseStore.lastNameLength = size;
            }
            // An identifier longer than lastOid holds is passed over whole.
            after = position + (before - available);
            event.oid = responseStore.lastOid;
            event.oidCount = size;
            event.oidCut = read != after;
            break;
        }
        case SNMP_FORM_COUNTER64: {
            uint32_t value[2];
            after = berDecodeCounter64(position, available, tag, value, 8);
            if (after == nullptr) return nullptr;
            event.counter64 = (static_cast<uint64_t>(value[0]) << 32) | value[1];
            break;
        }
        case SNMP_FORM_REFUSED:
            return nullptr;
    }
    trace(event);
    return after;
}

}  // namespace

const SnmpElementKind* snmpFindElementKind(uint8_t tag) {
    for (const SnmpElementKind& kind : elementKinds) {
        if (kind.tag == tag) return &kind;
    }
    return nullptr;
}

int snmpSetCommunity(const char* text) {
    size_t length = std::strlen(text);
    if (length > SNMP_COMMUNITY_CAPACITY) return 0;
    std::memcpy(community, text, length);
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

// A request, every length a single short-form octet (so at most 129 octets):
//   30 L1                      message
//     02 01 00                 version: SNMPv1
//     04 n community           "public" unless set
//     A0|A1 L2                 GetRequest or GetNextRequest
//       02 n request-id        shortest two's complement
//       02 01 00  02 01 00     error-status, error-index
//       30 L3                  variable-bindings
//         30 L4                the one binding
//           06 k object        the object asked for
//           05 00              its value: NULL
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
    requestId = static_cast<int32_t>((static_cast<uint32_t>(id) + 1u) % 65536u);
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

    if (p - (messageLength + 1) > 127) return 0;
    fillLength(bindingLength, p);
    fillLength(listLength, p);
    fillLength(pduLength, p);
    fillLength(messageLength, p);
    return static_cast<int32_t>(p - buffer);
}

int snmpExchange(const uint8_t* request, int32_t length) {
    for (int attempt = 1; attempt <= attemptsPerQuestion; ++attempt) {
        traceAttempt(SNMP_TRACE_ATTEMPT, attempt, SNMP_ATTEMPT_SILENT);
        UdpSocket s;
        if (!udpOpen(s, attemptTimeoutMilliseconds)) {
            traceAttempt(SNMP_TRACE_ATTEMPT_FAILED, attempt, SNMP_ATTEMPT_NO_SOCKET);
            continue;
        }
        if (!udpSendTo(s, request, length, agentAddress)) {
            udpClose(s);
            traceAttempt(SNMP_TRACE_ATTEMPT_FAILED, attempt, SNMP_ATTEMPT_NOT_SENT);
            continue;
        }
        sockaddr_in from;
        std::memset(&from, 0, sizeof from);
        int receivedLength = udpReceiveFrom(s, receiveBuffer, SNMP_RECEIVE_SIZE, from);
        udpClose(s);
        if (receivedLength < 0 || !sameSender(from)) {
            traceAttempt(SNMP_TRACE_ATTEMPT_FAILED, attempt,
                         receivedLength == UDP_DATAGRAM_TOO_LONG ? SNMP_ATTEMPT_TOO_LONG
                         : receivedLength < 0                    ? SNMP_ATTEMPT_SILENT
                                                                 : SNMP_ATTEMPT_ELSEWHERE);
            continue;
        }
        if (traceHook) {
            SnmpTraceEvent event = traceEvent(SNMP_TRACE_REPLY);
            event.attempt = attempt;
            event.replyLength = receivedLength;
            traceHook(event);
        }
        return snmpParseResponse(receiveBuffer, receivedLength);
    }
    return SNMP_NO_REPLY;
}

// A reply is accepted in this form (any definite length form):
//   30 message: 02 version 0, 04 community (at most 32 octets, not compared),
//   A2 GetResponse: 02 request-id (the one built last), 02 error-status 0,
//   02 error-index 0, 30 variable-bindings: any number of 30 bindings, each any
//   number of elements of the kinds in elementKinds.
// Octets after the message, the PDU or the list are ignored. Deliberately:
// - elements are bounded by the message and the datagram, not by their binding:
//   one that runs past its binding's end is taken whole, and the next binding
//   begins after it;
// - messageRemaining is not reduced by the list's and the bindings' headers;
// - the community is read and not compared.
int snmpParseResponse(const uint8_t* datagram, int32_t length) {
    responseStore.lastNameLength = 0;
    const uint8_t* const end = datagram + length;
    int32_t messageRemaining = length;
    uint8_t tag;
    int32_t value;

    const uint8_t* p = berDecodeHeader(datagram, messageRemaining, tag);
    if (p == nullptr || tag != 0x30) return SNMP_BAD_MESSAGE;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return SNMP_BAD_VERSION;
    traceField(SNMP_FIELD_VERSION, value);
    if (value != 0) return SNMP_BAD_VERSION;
    uint8_t communityRead[SNMP_COMMUNITY_CAPACITY];
    int32_t communitySize = SNMP_COMMUNITY_CAPACITY;
    p = berDecodeOctetString(p, messageRemaining, tag, communityRead, communitySize);
    if (p == nullptr || tag != 0x04) return SNMP_BAD_COMMUNITY;
    p = berDecodeHeader(p, messageRemaining, tag);
    if (p == nullptr) return SNMP_NOT_GET_RESPONSE;
    traceField(SNMP_FIELD_PDU, tag);
    if (tag != SNMP_GET_RESPONSE) return SNMP_NOT_GET_RESPONSE;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return SNMP_WRONG_REQUEST_ID;
    traceField(SNMP_FIELD_REQUEST_ID, value);
    if (value != lastBuiltRequestId) return SNMP_WRONG_REQUEST_ID;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return SNMP_ERROR_STATUS;
    traceField(SNMP_FIELD_ERROR_STATUS, value);
    if (value != 0) return SNMP_ERROR_STATUS;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return SNMP_ERROR_INDEX;
    traceField(SNMP_FIELD_ERROR_INDEX, value);
    if (value != 0) return SNMP_ERROR_INDEX;
    int32_t listRemaining = messageRemaining;
    p = berDecodeHeader(p, listRemaining, tag);
    if (p == nullptr || tag != 0x30) return SNMP_BAD_BINDING_LIST;

    while (listRemaining > 0) {
        const uint8_t* bindingStart = p;
        int32_t bindingRemaining = listRemaining;
        p = berDecodeHeader(p, bindingRemaining, tag);
        if (p == nullptr || tag != 0x30) return SNMP_BAD_BINDING;
        trace(traceEvent(SNMP_TRACE_BINDING));
        for (bool opensBinding = true; bindingRemaining > 0; opensBinding = false) {
            // A binding with octets left lies inside the list, and so inside the datagram.
            const SnmpElementKind* kind = snmpFindElementKind(p[0]);
            // No element is read past the datagram, whatever messageRemaining allows.
            const int32_t inDatagram = static_cast<int32_t>(end - p);
            int32_t available = messageRemaining < inDatagram ? messageRemaining : inDatagram;
            const int32_t before = available;
            const uint8_t* after = kind ? decodeElement(*kind, p, available, opensBinding) : nullptr;
            if (after == nullptr) {
                SnmpTraceEvent event = traceEvent(SNMP_TRACE_BAD_ELEMENT);
                event.kind = kind;
                event.tag = p[0];
                trace(event);
                return kind ? kind->failure : SNMP_UNACCEPTED_KIND;
            }
            messageRemaining -= before - available;
            bindingRemaining -= static_cast<int32_t>(after - p);
            p = after;
        }
        listRemaining -= static_cast<int32_t>(p - bindingStart);
    }
    return SNMP_OK;
}

int snmpGet(const uint32_t* oid, int32_t count) {
    if (count < 0 || count > 64) return SNMP_NO_REPLY;
    std::memcpy(requestWorkOid, oid, sizeof(uint32_t) * static_cast<size_t>(count));
    uint8_t request[SNMP_REQUEST_SIZE];
    int32_t length = snmpBuildRequest(request, SNMP_GET_REQUEST, requestWorkOid, count);
    traceQuestion(SNMP_GET_REQUEST, oid, count, length != 0);
    if (length == 0) return traceResult(SNMP_NO_REPLY);
    return traceResult(snmpExchange(request, length));
}

int snmpGetNextInSubtree(const uint32_t* prefix, int32_t count) {
    uint8_t request[SNMP_REQUEST_SIZE];
    int32_t length = snmpBuildRequest(request, SNMP_GET_NEXT_REQUEST, prefix, count);
    traceQuestion(SNMP_GET_NEXT_REQUEST, prefix, count, length != 0);
    if (length == 0) return traceResult(SNMP_NO_REPLY);
    const int exchanged = snmpExchange(request, length);
    if (exchanged <= 0) return traceResult(SNMP_NO_REPLY);
    // The agent named the prefix itself, something shorter, or nothing at all.
    if (responseStore.lastNameLength <= count) return traceResult(SNMP_NO_REPLY);
    return traceResult(oidHasPrefix(count, prefix) ? SNMP_OK : SNMP_OUTSIDE_SUBTREE);
}

int oidHasPrefix(int32_t count, const uint32_t* prefix) {
    if (count > SNMP_OID_CAPACITY) return 0;
    for (int32_t i = 0; i < count; ++i) {
        if (responseStore.lastName[i] != prefix[i]) return 0;
    }
    return 1;
}
