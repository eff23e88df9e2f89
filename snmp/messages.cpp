#include "snmp/messages.h"

#include <cstring>

#include "snmp/ber.h"
#include "snmp/trace.h"

namespace {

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

struct ResultName {
    int result;
    const char* name;
    const char* meaning;
};
const ResultName resultNames[] = {
    {SNMP_OK, "decoded", "the reply was decoded"},
    {SNMP_OUTSIDE_SUBTREE, "outside", "the object named lies outside the subtree asked for"},
    {SNMP_BAD_MESSAGE, "bad-message", "the reply is not a SEQUENCE that fits the datagram"},
    {SNMP_BAD_VERSION, "bad-version", "the version is not an INTEGER 0 (SNMPv1)"},
    {SNMP_BAD_COMMUNITY, "bad-community", "the community is not an OCTET STRING of at most 32 octets"},
    {SNMP_NOT_GET_RESPONSE, "not-get-response", "the PDU is not a GetResponse"},
    {SNMP_WRONG_REQUEST_ID, "wrong-request-id", "the request-id is not the one asked with"},
    {SNMP_ERROR_STATUS, "error-status", "the error-status is not 0"},
    {SNMP_ERROR_INDEX, "error-index", "the error-index is not 0"},
    {SNMP_BAD_BINDING_LIST, "bad-binding-list", "the variable-bindings are not a SEQUENCE that fits"},
    {SNMP_BAD_BINDING, "bad-binding", "a variable binding is not a SEQUENCE that fits"},
    {SNMP_BAD_INTEGER, "bad-integer", "an INTEGER does not decode"},
    {SNMP_BAD_OID, "bad-oid", "an OBJECT IDENTIFIER does not decode"},
    {SNMP_BAD_UNSIGNED, "bad-unsigned", "a BIT STRING, Counter, Gauge or TimeTicks does not decode"},
    {SNMP_BAD_NULL, "bad-null", "a NULL does not decode"},
    {SNMP_BAD_COUNTER64, "bad-counter64", "a Counter64 does not decode"},
    {SNMP_BAD_TEXT, "bad-text", "a text value does not decode or runs past the variable-bindings"},
    {SNMP_UNACCEPTED_KIND, "unaccepted-kind", "a value of a kind that is not accepted"},
};

const ResultName* findResultName(int result, bool replied) {
    if (result == SNMP_NO_REPLY && !replied) return nullptr;
    for (const ResultName& row : resultNames) {
        if (row.result == result) return &row;
    }
    return nullptr;
}

void traceField(const SnmpTracer* tracer, SnmpEnvelopeField field, int64_t value) {
    if (!snmpTracing(tracer)) return;
    SnmpTraceEvent event = snmpTraceEvent(SNMP_TRACE_FIELD);
    event.field = field;
    event.integer = value;
    snmpTrace(tracer, event);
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

// Decodes the element at `position` as its kind says and stores it. `available`
// is what the message counter and the datagram both still allow; it decreases by
// the element's whole size. Returns the position after the element, or nullptr.
const uint8_t* decodeElement(const SnmpElementKind& kind, const uint8_t* position, int32_t& available,
                             bool opensBinding, SnmpReply& reply, const SnmpTracer* tracer) {
    ResponseStore& responseStore = reply.store;
    // The event is cleared only when someone reads it: the walk runs for every reply.
    SnmpTraceEvent event;
    if (snmpTracing(tracer)) event = snmpTraceEvent(SNMP_TRACE_ELEMENT);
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
            reply.textInReply = true;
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
    snmpTrace(tracer, event);
    return after;
}

}  // namespace

int32_t snmpNextRequestId(int32_t id) { return static_cast<int32_t>((static_cast<uint32_t>(id) + 1u) % 65536u); }

const SnmpElementKind* snmpFindElementKind(uint8_t tag) {
    for (const SnmpElementKind& kind : elementKinds) {
        if (kind.tag == tag) return &kind;
    }
    return nullptr;
}

const char* snmpResultName(int result, bool replied) {
    const ResultName* row = findResultName(result, replied);
    return row ? row->name : replied ? "unknown" : "no-reply";
}

const char* snmpErrorStatusName(int64_t status) {
    static const char* const names[] = {
        "noError",    "tooBig",      "noSuchName",          "badValue",   "readOnly",
        "genErr",     "noAccess",    "wrongType",           "wrongLength", "wrongEncoding",
        "wrongValue", "noCreation",  "inconsistentValue",   "resourceUnavailable",
        "commitFailed", "undoFailed", "authorizationError", "notWritable", "inconsistentName"};
    const int64_t known = sizeof names / sizeof names[0];
    return status >= 0 && status < known ? names[status] : "unknown";
}

const char* snmpResultMeaning(int result, bool replied) {
    const ResultName* row = findResultName(result, replied);
    return row ? row->meaning : replied ? "an unknown result" : "no reply was accepted";
}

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
int32_t snmpWriteRequest(uint8_t* buffer, uint8_t pduType, const SnmpCommunity& community, int32_t id,
                         const uint32_t* oid, int32_t count) {
    if (count < 0 || count > SNMP_REQUEST_OID_CAPACITY) return 0;
    int32_t counter = SNMP_REQUEST_SIZE;
    const int32_t zero = 0;

    uint8_t* p = putOctet(buffer, counter, 0x30);
    uint8_t* messageLength = p;
    p = putOctet(p, counter, 0);
    if (p) p = berEncodeInteger(p, counter, 0x02, zero, 4);
    if (p) p = berEncodeOctetString(p, counter, 0x04, community.octets, community.length);
    p = putOctet(p, counter, pduType);
    uint8_t* pduLength = p;
    p = putOctet(p, counter, 0);
    if (p) p = berEncodeInteger(p, counter, 0x02, id, 4);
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

bool snmpReadResponseHead(const uint8_t* datagram, int32_t length, int32_t& requestId, SnmpCommunity& community) {
    int32_t remaining = length;
    uint8_t tag;
    int32_t value;
    const uint8_t* p = berDecodeHeader(datagram, remaining, tag);
    if (p == nullptr || tag != 0x30) return false;
    p = berDecodeInteger(p, remaining, tag, value, 4);
    if (p == nullptr || tag != 0x02 || value != 0) return false;
    community.length = SNMP_COMMUNITY_CAPACITY;
    p = berDecodeOctetString(p, remaining, tag, community.octets, community.length);
    if (p == nullptr || tag != 0x04) return false;
    p = berDecodeHeader(p, remaining, tag);
    if (p == nullptr || tag != SNMP_GET_RESPONSE) return false;
    p = berDecodeInteger(p, remaining, tag, requestId, 4);
    return p != nullptr && tag == 0x02;
}

// A reply is accepted in this form (any definite length form):
//   30 message: 02 version 0, 04 community (at most 32 octets, not compared),
//   A2 GetResponse: 02 request-id (the request's), 02 error-status 0,
//   02 error-index 0, 30 variable-bindings: any number of 30 bindings, each any
//   number of elements of the kinds in elementKinds.
// Octets after the message, the PDU or the list are ignored: no element reaches
// past the variable-bindings. Deliberately:
// - elements are bounded by the list, not by their binding: one that runs past
//   its binding's end is taken whole, and the next binding begins after it;
// - messageRemaining is not reduced by the list's and the bindings' headers;
// - the community is read and not compared.
namespace {

int readResponse(const uint8_t* datagram, int32_t length, int32_t requestId, SnmpReply& reply,
                 const SnmpTracer* tracer) {
    reply.store.lastNameLength = 0;
    reply.errorStatus = 0;
    reply.errorIndex = 0;
    reply.textInReply = false;
    int32_t messageRemaining = length;
    uint8_t tag;
    int32_t value;

    const uint8_t* p = berDecodeHeader(datagram, messageRemaining, tag);
    if (p == nullptr || tag != 0x30) return SNMP_BAD_MESSAGE;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return SNMP_BAD_VERSION;
    traceField(tracer, SNMP_FIELD_VERSION, value);
    if (value != 0) return SNMP_BAD_VERSION;
    uint8_t communityRead[SNMP_COMMUNITY_CAPACITY];
    int32_t communitySize = SNMP_COMMUNITY_CAPACITY;
    p = berDecodeOctetString(p, messageRemaining, tag, communityRead, communitySize);
    if (p == nullptr || tag != 0x04) return SNMP_BAD_COMMUNITY;
    p = berDecodeHeader(p, messageRemaining, tag);
    if (p == nullptr) return SNMP_NOT_GET_RESPONSE;
    traceField(tracer, SNMP_FIELD_PDU, tag);
    if (tag != SNMP_GET_RESPONSE) return SNMP_NOT_GET_RESPONSE;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return SNMP_WRONG_REQUEST_ID;
    traceField(tracer, SNMP_FIELD_REQUEST_ID, value);
    if (value != requestId) return SNMP_WRONG_REQUEST_ID;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return SNMP_ERROR_STATUS;
    traceField(tracer, SNMP_FIELD_ERROR_STATUS, value);
    reply.errorStatus = value;
    // The index names the binding the status is about: read it before failing.
    const int32_t errorStatus = value;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return errorStatus != 0 ? SNMP_ERROR_STATUS : SNMP_ERROR_INDEX;
    traceField(tracer, SNMP_FIELD_ERROR_INDEX, value);
    reply.errorIndex = value;
    if (errorStatus != 0) return SNMP_ERROR_STATUS;
    if (value != 0) return SNMP_ERROR_INDEX;
    int32_t listRemaining = messageRemaining;
    p = berDecodeHeader(p, listRemaining, tag);
    if (p == nullptr || tag != 0x30) return SNMP_BAD_BINDING_LIST;
    const uint8_t* const listEnd = p + listRemaining;

    while (listRemaining > 0) {
        const uint8_t* bindingStart = p;
        int32_t bindingRemaining = listRemaining;
        p = berDecodeHeader(p, bindingRemaining, tag);
        if (p == nullptr || tag != 0x30) return SNMP_BAD_BINDING;
        snmpTrace(tracer, snmpTraceEvent(SNMP_TRACE_BINDING));
        for (bool opensBinding = true; bindingRemaining > 0; opensBinding = false) {
            // A binding with octets left lies inside the list, and so inside the datagram.
            const SnmpElementKind* kind = snmpFindElementKind(p[0]);
            // No element is read past the list, whatever messageRemaining allows.
            const int32_t inList = static_cast<int32_t>(listEnd - p);
            int32_t available = messageRemaining < inList ? messageRemaining : inList;
            const int32_t before = available;
            const uint8_t* after =
                kind ? decodeElement(*kind, p, available, opensBinding, reply, tracer) : nullptr;
            if (after == nullptr) {
                SnmpTraceEvent event = snmpTraceEvent(SNMP_TRACE_BAD_ELEMENT);
                event.kind = kind;
                event.tag = p[0];
                snmpTrace(tracer, event);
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

}  // namespace

int snmpReadResponse(const uint8_t* datagram, int32_t length, int32_t requestId, SnmpReply& reply,
                     const SnmpTracer* tracer) {
    reply.result = readResponse(datagram, length, requestId, reply, tracer);
    return reply.result;
}

int snmpNameHasPrefix(const ResponseStore& store, int32_t count, const uint32_t* prefix) {
    if (count > SNMP_OID_CAPACITY) return 0;
    for (int32_t i = 0; i < count; ++i) {
        if (store.lastName[i] != prefix[i]) return 0;
    }
    return 1;
}
