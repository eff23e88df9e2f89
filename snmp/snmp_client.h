// SNMPv1 questions to one agent: GetRequest and GetNextRequest for one object,
// sent over UDP with attempts and a wait for each, replies decoded into the
// ResponseStore. Every function returns a SnmpResult.
#pragma once

#include <cstdint>

#include "snmp/probes.h"
#include "snmp/udp.h"

// What a question, an exchange or the decoding of a reply gives. Each failure
// names the first part of the reply that did not pass; callers only tell the
// negative values from the others.
enum SnmpResult : int {
    SNMP_OK = 1,
    SNMP_OUTSIDE_SUBTREE = 0,        // a GetNext answered with an object elsewhere
    SNMP_NO_REPLY = -1,              // no datagram accepted in any attempt, or nothing asked
    SNMP_BAD_MESSAGE = -1,           // not a SEQUENCE that fits in the datagram
    SNMP_BAD_VERSION = -2,           // not an INTEGER 0 (SNMPv1)
    SNMP_BAD_COMMUNITY = -3,         // not an OCTET STRING of at most 32 octets
    SNMP_NOT_GET_RESPONSE = -4,      // the PDU is not a GetResponse that fits
    SNMP_WRONG_REQUEST_ID = -5,      // not the request-id of the request built last
    SNMP_ERROR_STATUS = -6,          // error-status not 0 (noSuchName, ...)
    SNMP_ERROR_INDEX = -7,           // error-index not 0
    SNMP_BAD_BINDING_LIST = -8,      // the variable-bindings are not a SEQUENCE that fits
    SNMP_BAD_BINDING = -9,           // a binding is not a SEQUENCE that fits in the list
    SNMP_BAD_INTEGER = -10,
    SNMP_BAD_OID = -11,
    SNMP_BAD_UNSIGNED = -12,         // BIT STRING, Counter, Gauge or TimeTicks
    SNMP_BAD_NULL = -13,
    SNMP_BAD_COUNTER64 = -14,
    SNMP_BAD_TEXT = -15,             // OCTET STRING, IpAddress, Opaque or NsapAddress
    SNMP_UNACCEPTED_KIND = -16,      // any other element, SNMPv2 exceptions among them
};

enum {
    SNMP_TEXT_CAPACITY = 256,        // octets of a text value kept in lastText
    SNMP_OID_CAPACITY = 32,          // sub-identifiers of a reply's identifier kept
};

struct ResponseStore {
    int32_t lastInteger;                  // the last number of any 32-bit kind
    uint32_t lastOid[SNMP_OID_CAPACITY];  // the last OBJECT IDENTIFIER, name or value
    int32_t lastOidLength;
    uint8_t lastText[SNMP_TEXT_CAPACITY + 1];  // first 256 octets of the last text, then a zero
    int32_t lastTextLength;                    // octets in lastText, without the zero
    // The object the agent named: the first element of a binding, when it is an
    // OBJECT IDENTIFIER. Emptied at the start of every reply; each binding of the
    // reply that begins with an identifier replaces it, one that does not leaves it.
    uint32_t lastName[SNMP_OID_CAPACITY];
    int32_t lastNameLength;
};
// lastInteger and lastOid are kept for the tests and the trace; the check reads
// lastName, lastText and lastTextLength.

// What the probes beside a question found (snmpGetNextInSubtreeOrProbe).
struct SnmpProbeNote {
    bool sent;                        // attempt 1 was silent, so the probes went out
    bool answeredV2c;                 // the SNMPv2c GetNext was answered
    bool answeredV3;                  // the SNMPv3 discovery was answered, with this engine id
    uint8_t engineId[SNMP_ENGINE_ID_CAPACITY];
    int32_t engineIdLength;
};

// What the last question met on its way: the reason behind its result.
struct SnmpExchangeNote {
    int result;                       // what the exchange gave: the reply's SnmpResult, or SNMP_NO_REPLY
    bool replied;                     // a datagram from the agent was accepted
    int attemptsMade;
    int timeoutMilliseconds;          // the wait of each attempt
    int failure;                      // without a reply: the UdpFailure of the last attempt
    int systemError;                  // the system's code for that failure
    int32_t errorStatus;              // the reply's, as far as it was read
    int32_t errorIndex;
    bool textInReply;                 // the reply held a text value, which lastText keeps
    int64_t answerMicroseconds;       // from the first send to the reply accepted
    SnmpProbeNote probes;
};

enum {
    SNMP_REQUEST_SIZE = 256,
    SNMP_RECEIVE_SIZE = 65507,       // the largest datagram UDP over IPv4 carries
    SNMP_ATTEMPTS = 3,
    SNMP_TIMEOUT_MILLISECONDS = 5000,
    SNMP_COMMUNITY_CAPACITY = 32,
    SNMP_COMMUNITIES = 16,
    SNMP_REQUEST_OID_CAPACITY = 64,
    // A probe's request-id and msgID: the question's request-id plus this, so
    // that they lie above every question's (0 to 65535).
    SNMP_PROBE_ID_OFFSET = 65536,
};

// Everything the client keeps between questions, one record per thread, so that
// checks on several threads do not meet. The check points it at a printer
// (snmpPointAt); the rest only the client writes.
struct SnmpSession {
    sockaddr_in agentAddress;         // where requests go; the only sender accepted
    int32_t requestId;                // id of the next request, 0 to 65535
    int32_t lastBuiltRequestId;       // the id a reply must carry
    int communityIndex;               // which community the requests carry
    ResponseStore responseStore;      // values of the replies decoded, never cleared
    SnmpExchangeNote lastExchange;
    uint8_t receiveBuffer[SNMP_RECEIVE_SIZE];  // one datagram; too large for a thread's stack
};
extern thread_local SnmpSession snmpSession;

// The agent at the IPv4 address (first number in the highest octet), port 161.
void snmpPointAt(uint32_t address);

enum : uint8_t {
    SNMP_GET_REQUEST = 0xA0,
    SNMP_GET_NEXT_REQUEST = 0xA1,
    SNMP_GET_RESPONSE = 0xA2,
};

// The communities a check may ask with, for every thread; "public" alone unless
// set. Returns 0, changing nothing, when count is not 1 to 16 or a text is longer
// than 32 octets.
int snmpSetCommunities(const char* const* communities, int count);
int snmpCommunityCount();
// The community (0-based) this thread's requests and probes carry; the first
// unless chosen. Traced when there are several.
void snmpUseCommunity(int index);
// Attempts per question (1 to 10) and each attempt's wait (100 to 60000 ms), for
// every thread; set before the first question. Return 0, changing nothing, when
// out of range. The dialog keeps the defaults, 3 and 5000.
int snmpSetAttempts(int attempts);
int snmpSetTimeoutMilliseconds(int milliseconds);

// Writes the request for one object into a buffer of SNMP_REQUEST_SIZE octets
// and advances requestId; returns its length, or 0 when it would not fit.
int32_t snmpBuildRequest(uint8_t* buffer, uint8_t pduType, const uint32_t* oid, int32_t count);
// The same with a community (0-based) and request-id of the caller's.
int32_t snmpBuildRequestWith(uint8_t* buffer, uint8_t pduType, int community, int32_t requestId,
                             const uint32_t* oid, int32_t count);
// The SNMPv2c probe: the GetNext on the object with the community, into
// SNMP_PROBE_SIZE octets; its length, or 0.
int32_t snmpBuildV2cProbe(uint8_t* buffer, int community, int32_t requestId, const uint32_t* oid, int32_t count);
// The attempts of each question and the wait of each attempt, as set.
int snmpAttempts();
int snmpTimeoutMilliseconds();
// The probes' kinds. A probe's socket is read at most SNMP_PROBE_READS
// datagrams at a time.
enum { SNMP_PROBE_V2C, SNMP_PROBE_V3, SNMP_PROBE_KINDS, SNMP_PROBE_READS = 4 };
// Decodes one reply into the ResponseStore; SNMP_OK or the first failure. The
// request-id it must carry is snmpSession.lastBuiltRequestId.
int snmpParseResponse(const uint8_t* datagram, int32_t length);
// The questions of the blocking client (snmpAsk in snmp/exchange.h), asked of
// the agent snmpPointAt named with this thread's next request-id and community.
// A GetRequest for the object (at most 64 sub-identifiers): SNMP_OK when a reply
// was decoded, a negative result otherwise.
int snmpGet(const uint32_t* oid, int32_t count);
// A GetNextRequest on the prefix: SNMP_OK when the object named lies below it,
// SNMP_OUTSIDE_SUBTREE when elsewhere, SNMP_NO_REPLY for no usable reply.
int snmpGetNextInSubtree(const uint32_t* prefix, int32_t count);
// The same, and when its first attempt stays silent (and more attempts follow)
// the agent is asked the same GetNext as SNMPv2c with the same community and
// sent the SNMPv3 discovery (snmp/probes.h), once each, each from a socket of
// its own. Their answers are read, without waiting, whenever a later attempt
// ends; they never answer the question. What they found is left in
// lastExchange.probes, and dropped when the question is answered.
int snmpGetNextInSubtreeOrProbe(const uint32_t* prefix, int32_t count);
// 1 when the first count sub-identifiers of lastName are the prefix's, else 0.
int oidHasPrefix(int32_t count, const uint32_t* prefix);

// A result's name ("error-status", "bad-version", ...) and what it means, for
// the trace and the finding; `replied` tells SNMP_NO_REPLY from SNMP_BAD_MESSAGE,
// which share their value.
const char* snmpResultName(int result, bool replied);
const char* snmpResultMeaning(int result, bool replied);
// An error-status by its name in RFC 1157 and RFC 3416 ("noSuchName", "genErr"),
// or "unknown".
const char* snmpErrorStatusName(int64_t status);

// How an element inside a binding is read, by its tag octet: one row per kind.
enum SnmpValueForm {
    SNMP_FORM_INTEGER,    // signed 32 bits, to lastInteger
    SNMP_FORM_UNSIGNED,   // unsigned 32 bits, to lastInteger
    SNMP_FORM_TEXT,       // octets, the first 256 to lastText
    SNMP_FORM_NULL,       // nothing stored
    SNMP_FORM_OID,        // to lastOid (and lastName when it opens the binding)
    SNMP_FORM_COUNTER64,  // decoded and dropped
    SNMP_FORM_REFUSED,    // known, but not accepted in a reply
};
struct SnmpElementKind {
    uint8_t tag;
    const char* name;
    SnmpValueForm form;
    int failure;  // the SnmpResult when it does not decode, or always for a refused kind
};
// The row for a tag octet, or nullptr for a kind no row names.
const SnmpElementKind* snmpFindElementKind(uint8_t tag);

// A trace of the questions as they happen, for support staff: one call per
// step, on the thread that asks. Values point into the received datagram and
// hold only during the call.
enum SnmpTraceStep {
    SNMP_TRACE_QUESTION,        // a request was built: pduType, oid, oidCount, requestId
    SNMP_TRACE_NOT_BUILT,       // the request would not fit; nothing is sent
    SNMP_TRACE_ATTEMPT,         // attempt of attempts starts
    SNMP_TRACE_ATTEMPT_FAILED,  // attempt failed in stage with failure (and systemError)
    SNMP_TRACE_NO_ROOM,         // the system has no room for attempt's request (systemError): it goes when there is
    SNMP_TRACE_DROPPED,         // a datagram from another address or port; the wait goes on
    SNMP_TRACE_REPLY,           // a datagram of replyLength octets is accepted, attempt
    SNMP_TRACE_FIELD,           // a field of the envelope: field, integer (the PDU: tag)
    SNMP_TRACE_BINDING,         // a variable binding begins
    SNMP_TRACE_ELEMENT,         // an element of kind decoded; its value below
    SNMP_TRACE_BAD_ELEMENT,     // an element that ends the walk: kind (nullptr: no row), tag
    SNMP_TRACE_RESULT,          // the question ends with result
    SNMP_TRACE_COMMUNITY,       // the check goes on with community attempt of attempts
    SNMP_TRACE_PROBE_SENT,      // a probe of version integer (1 SNMPv2c, 3 SNMPv3) went, with requestId
    SNMP_TRACE_PROBE_ANSWER,    // a probe of version integer was answered; SNMPv3: the engine id in octets
};
enum SnmpAttemptStage {
    SNMP_STAGE_OPEN,            // the socket could not be opened or connected
    SNMP_STAGE_SEND,
    SNMP_STAGE_RECEIVE,         // the wait: UDP_TIMED_OUT is silence
};
enum SnmpEnvelopeField {
    SNMP_FIELD_VERSION,
    SNMP_FIELD_PDU,
    SNMP_FIELD_REQUEST_ID,
    SNMP_FIELD_ERROR_STATUS,
    SNMP_FIELD_ERROR_INDEX,
};
struct SnmpTraceEvent {
    SnmpTraceStep step;
    uint8_t pduType;
    const uint32_t* oid;            // the question's object, or an element's value
    int32_t oidCount;
    bool oidCut;                    // the element held more sub-identifiers than kept
    int32_t requestId;
    int attempt;
    int attempts;
    int timeoutMilliseconds;
    SnmpAttemptStage stage;
    int failure;                    // a UdpFailure
    int systemError;
    int32_t replyLength;
    SnmpEnvelopeField field;
    const SnmpElementKind* kind;
    uint8_t tag;
    int64_t integer;                // a field, or an INTEGER or unsigned value
    uint64_t counter64;
    const uint8_t* octets;          // a text value as received, octetCount in all
    int32_t octetCount;
    int result;
    bool replied;                   // with the result: a datagram was accepted
};
typedef void (*SnmpTraceHook)(const SnmpTraceEvent& event);
// For every thread; nullptr ends the trace.
void snmpSetTraceHook(SnmpTraceHook hook);
// Whether a hook is set, and an event to it, for the exchange.
bool snmpTracing();
void snmpTrace(const SnmpTraceEvent& event);
