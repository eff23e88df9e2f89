#include "snmp/snmp_client.h"

#include <cstring>

#include "snmp/ber.h"
#include "snmp/exchange.h"

thread_local SnmpSession snmpSession;

namespace {

struct Community {
    uint8_t octets[SNMP_COMMUNITY_CAPACITY];
    int32_t length;
};
Community communities[SNMP_COMMUNITIES] = {{{'p', 'u', 'b', 'l', 'i', 'c'}, 6}};
int communityCount = 1;


int attemptsPerQuestion = SNMP_ATTEMPTS;
int attemptTimeoutMilliseconds = SNMP_TIMEOUT_MILLISECONDS;
SnmpTraceHook traceHook;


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
const uint8_t* decodeElement(const SnmpElementKind& kind, const uint8_t* position,
                             int32_t& available, bool opensBinding) {
    ResponseStore& responseStore = snmpSession.responseStore;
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
            snmpSession.lastExchange.textInReply = true;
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

int snmpSetCommunities(const char* const* texts, int count) {
    if (count < 1 || count > SNMP_COMMUNITIES) return 0;
    for (int i = 0; i < count; ++i) {
        if (std::strlen(texts[i]) > SNMP_COMMUNITY_CAPACITY) return 0;
    }
    for (int i = 0; i < count; ++i) {
        communities[i].length = static_cast<int32_t>(std::strlen(texts[i]));
        std::memcpy(communities[i].octets, texts[i], static_cast<size_t>(communities[i].length));
    }
    communityCount = count;
    return 1;
}

int snmpCommunityCount() { return communityCount; }

void snmpUseCommunity(int index) {
    snmpSession.communityIndex = index >= 0 && index < communityCount ? index : 0;
    if (traceHook == nullptr || communityCount < 2) return;
    SnmpTraceEvent event = traceEvent(SNMP_TRACE_COMMUNITY);
    event.attempt = snmpSession.communityIndex + 1;
    event.attempts = communityCount;
    traceHook(event);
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

void snmpPointAt(uint32_t address) { snmpSession.agentAddress = snmpAgentAddress(htonl(address)); }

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
int32_t snmpBuildRequest(uint8_t* buffer, uint8_t pduType, const uint32_t* oid, int32_t count) {
    const int32_t id = snmpSession.requestId;
    snmpSession.lastBuiltRequestId = id;
    snmpSession.requestId = static_cast<int32_t>((static_cast<uint32_t>(id) + 1u) % 65536u);
    return snmpBuildRequestWith(buffer, pduType, snmpSession.communityIndex, id, oid, count);
}

int32_t snmpBuildRequestWith(uint8_t* buffer, uint8_t pduType, int communityIndex, int32_t id, const uint32_t* oid,
                             int32_t count) {
    int32_t counter = SNMP_REQUEST_SIZE;
    const int32_t zero = 0;

    uint8_t* p = putOctet(buffer, counter, 0x30);
    uint8_t* messageLength = p;
    p = putOctet(p, counter, 0);
    if (p) p = berEncodeInteger(p, counter, 0x02, zero, 4);
    const Community& community = communities[communityIndex];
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

// A reply is accepted in this form (any definite length form):
//   30 message: 02 version 0, 04 community (at most 32 octets, not compared),
//   A2 GetResponse: 02 request-id (the one built last), 02 error-status 0,
//   02 error-index 0, 30 variable-bindings: any number of 30 bindings, each any
//   number of elements of the kinds in elementKinds.
// Octets after the message, the PDU or the list are ignored: no element reaches
// past the variable-bindings. Deliberately:
// - elements are bounded by the list, not by their binding: one that runs past
//   its binding's end is taken whole, and the next binding begins after it;
// - messageRemaining is not reduced by the list's and the bindings' headers;
// - the community is read and not compared.
int snmpParseResponse(const uint8_t* datagram, int32_t length) {
    snmpSession.responseStore.lastNameLength = 0;
    SnmpExchangeNote& note = snmpSession.lastExchange;
    note.errorStatus = 0;
    note.errorIndex = 0;
    note.textInReply = false;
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
    if (value != snmpSession.lastBuiltRequestId) return SNMP_WRONG_REQUEST_ID;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return SNMP_ERROR_STATUS;
    traceField(SNMP_FIELD_ERROR_STATUS, value);
    note.errorStatus = value;
    // The index names the binding the status is about: read it before failing.
    const int32_t errorStatus = value;
    p = berDecodeInteger(p, messageRemaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return errorStatus != 0 ? SNMP_ERROR_STATUS : SNMP_ERROR_INDEX;
    traceField(SNMP_FIELD_ERROR_INDEX, value);
    note.errorIndex = value;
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
        trace(traceEvent(SNMP_TRACE_BINDING));
        for (bool opensBinding = true; bindingRemaining > 0; opensBinding = false) {
            // A binding with octets left lies inside the list, and so inside the datagram.
            const SnmpElementKind* kind = snmpFindElementKind(p[0]);
            // No element is read past the list, whatever messageRemaining allows.
            const int32_t inList = static_cast<int32_t>(listEnd - p);
            int32_t available = messageRemaining < inList ? messageRemaining : inList;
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

int32_t snmpBuildV2cProbe(uint8_t* buffer, int communityIndex, int32_t id, const uint32_t* oid, int32_t count) {
    const Community& community = communities[communityIndex];
    return snmpBuildV2cGetNext(buffer, community.octets, community.length, id, oid, count);
}

bool snmpTracing() { return traceHook != nullptr; }

void snmpTrace(const SnmpTraceEvent& event) {
    if (traceHook != nullptr) traceHook(event);
}

int snmpAttempts() { return attemptsPerQuestion; }

int snmpTimeoutMilliseconds() { return attemptTimeoutMilliseconds; }

namespace {

// The time left until `deadline`, in whole milliseconds rounded up.
int millisecondsUntil(int64_t deadline) {
    const int64_t left = deadline - udpNowMicroseconds();
    return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
}

// The probes' sockets, each connected to the agent, so that their answers can
// never reach the question's socket.
struct ProbeSockets {
    UdpSocket sockets[SNMP_PROBE_KINDS];
    bool open[SNMP_PROBE_KINDS];
};

void sendProbes(SnmpExchange& x, ProbeSockets& probes, const sockaddr_in& agent) {
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which) {
        uint8_t probe[SNMP_PROBE_SIZE];
        const int32_t length = snmpExchangeProbe(x, which, probe);
        UdpSocket& s = probes.sockets[which];
        if (length == 0 || udpOpen(s, agent, attemptTimeoutMilliseconds) != 0) continue;
        if (udpSend(s, probe, length) != 1) {
            udpClose(s);
            continue;
        }
        probes.open[which] = true;
        snmpExchangeProbeSent(x, which);
    }
}

// Takes what has come to the probes' sockets, without waiting: a few datagrams
// each, whatever they hold.
void collectProbes(SnmpExchange& x, ProbeSockets& probes) {
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which) {
        if (!probes.open[which]) continue;
        for (int read = 0; read < SNMP_PROBE_READS; ++read) {
            sockaddr_in from;
            std::memset(&from, 0, sizeof from);
            uint8_t* const datagram = snmpSession.receiveBuffer;
            const int received = udpReceive(probes.sockets[which], datagram, SNMP_RECEIVE_SIZE, from, 0);
            if (received < 0) break;
            snmpExchangeProbeDatagram(x, which, from, datagram, received);
        }
    }
}

// The pause before a request the system had no room for goes again: what an
// earlier attempt's answer brings meanwhile counts, a report does not (it is
// about an attempt whose wait has ended).
SnmpExchangeStep pauseForRoom(SnmpExchange& x, UdpSocket s) {
    const int pause = (SNMP_NO_ROOM_PAUSE_MICROSECONDS + 999) / 1000;
    sockaddr_in from;
    std::memset(&from, 0, sizeof from);
    const int received = udpReceive(s, snmpSession.receiveBuffer, SNMP_RECEIVE_SIZE, from, pause);
    if (received < 0) return x.step;
    return snmpExchangeDatagram(x, from, snmpSession.receiveBuffer, received, udpNowMicroseconds());
}

}  // namespace

// One exchange at a time on this thread: one socket for all attempts (opened
// again only when opening failed), so that a late reply to an earlier attempt
// is the answer; the probes each on a socket of their own.
int snmpAsk(const SnmpQuestion& question) {
    SnmpExchange x;
    SnmpExchangeStep step = snmpExchangeBegin(x, question);
    const sockaddr_in agent = snmpAgentAddress(question.agent);
    UdpSocket s;
    bool open = false;
    ProbeSockets probes;
    std::memset(&probes, 0, sizeof probes);
    while (step != SNMP_EXCHANGE_END) {
        if (step == SNMP_EXCHANGE_SEND_PROBES) {
            sendProbes(x, probes, agent);
            step = snmpExchangeProbesSent(x);
        } else if (step == SNMP_EXCHANGE_SEND) {
            const int opened = open ? 0 : udpOpen(s, agent, attemptTimeoutMilliseconds);
            if (opened != 0) {
                collectProbes(x, probes);
                step = snmpExchangeFailed(x, SNMP_STAGE_OPEN, opened, udpSystemError());
                continue;
            }
            open = true;
            uint8_t request[SNMP_REQUEST_SIZE];
            const int sent = udpSend(s, request, snmpExchangeRequest(x, request));
            if (sent == 1) {
                step = snmpExchangeSent(x, udpNowMicroseconds());
            } else if (sent == UDP_NO_ROOM) {
                step = snmpExchangeNoRoom(x, udpNowMicroseconds(), udpSystemError());
                if (x.waitingForRoom) step = pauseForRoom(x, s);
            } else {
                collectProbes(x, probes);
                step = snmpExchangeFailed(x, SNMP_STAGE_SEND, sent, udpSystemError());
            }
        } else {
            const int wait = millisecondsUntil(x.deadline);
            sockaddr_in from;
            std::memset(&from, 0, sizeof from);
            const int received =
                wait == 0 ? UDP_TIMED_OUT : udpReceive(s, snmpSession.receiveBuffer, SNMP_RECEIVE_SIZE, from, wait);
            // A wait that ended early goes on for what is left of it.
            if (received == UDP_TIMED_OUT && millisecondsUntil(x.deadline) > 0) continue;
            if (received >= 0) {
                step = snmpExchangeDatagram(x, from, snmpSession.receiveBuffer, received, udpNowMicroseconds());
            } else {
                collectProbes(x, probes);
                step = snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, received,
                                          received == UDP_TIMED_OUT ? 0 : udpSystemError());
            }
        }
    }
    if (open) udpClose(s);
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which)
        if (probes.open[which]) udpClose(probes.sockets[which]);
    return x.result;
}

namespace {

// A question of the calling thread's: its next request-id and community.
SnmpQuestion sessionQuestion(uint8_t pduType, const uint32_t* oid, int32_t count, bool probes) {
    SnmpQuestion question;
    question.pduType = pduType;
    question.oid = oid;
    question.count = count;
    question.requestId = snmpSession.requestId;
    question.earliestRequestId = snmpSession.requestId;
    question.community = snmpSession.communityIndex;
    question.probes = probes;
    question.agent = snmpSession.agentAddress.sin_addr.s_addr;
    // An object too long to ask for builds no request and takes no id.
    if (count < 0 || count > SNMP_REQUEST_OID_CAPACITY) return question;
    snmpSession.lastBuiltRequestId = snmpSession.requestId;
    snmpSession.requestId = static_cast<int32_t>((static_cast<uint32_t>(snmpSession.requestId) + 1u) % 65536u);
    return question;
}

}  // namespace

int snmpGet(const uint32_t* oid, int32_t count) {
    return snmpAsk(sessionQuestion(SNMP_GET_REQUEST, oid, count, false));
}

int snmpGetNextInSubtree(const uint32_t* prefix, int32_t count) {
    return snmpAsk(sessionQuestion(SNMP_GET_NEXT_REQUEST, prefix, count, false));
}

int snmpGetNextInSubtreeOrProbe(const uint32_t* prefix, int32_t count) {
    return snmpAsk(sessionQuestion(SNMP_GET_NEXT_REQUEST, prefix, count, true));
}

int oidHasPrefix(int32_t count, const uint32_t* prefix) {
    if (count > SNMP_OID_CAPACITY) return 0;
    for (int32_t i = 0; i < count; ++i) {
        if (snmpSession.responseStore.lastName[i] != prefix[i]) return 0;
    }
    return 1;
}
