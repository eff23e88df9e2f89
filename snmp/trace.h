// A trace of the questions as they happen, for support staff: one event per
// step, handed to the hook of the tracer a driver passes, with its context, on
// the thread that asks. Values point into the received datagram and hold only
// during the call.
#pragma once

#include <cstdint>

struct SnmpElementKind;

enum SnmpTraceStep {
    SNMP_TRACE_QUESTION,        // a request was built: pduType, oid, oidCount, requestId
    SNMP_TRACE_NOT_BUILT,       // the request would not fit; nothing is sent
    SNMP_TRACE_ATTEMPT,         // attempt of attempts starts
    SNMP_TRACE_ATTEMPT_FAILED,  // attempt failed in stage with failure (and systemError)
    SNMP_TRACE_NO_ROOM,         // the system has no room for attempt's request (systemError): it goes when there is
    SNMP_TRACE_DROPPED,         // a datagram not taken for the answer (dropped: why); the wait goes on
    SNMP_TRACE_ROUTER_REPORT,   // a router (integer, an IPv4 address in network order) reported failure
    SNMP_TRACE_REPLY,           // a datagram of replyLength octets is accepted, attempt
    SNMP_TRACE_FIELD,           // a field of the envelope: field, integer (the PDU: tag)
    SNMP_TRACE_BINDING,         // a variable binding begins
    SNMP_TRACE_ELEMENT,         // an element of kind decoded; its value below
    SNMP_TRACE_BAD_ELEMENT,     // an element that ends the walk: kind (nullptr: no row), tag
    SNMP_TRACE_RESULT,          // the question ends with result, and the reply's (exchanged)
    SNMP_TRACE_COMMUNITY,       // the check goes on with community attempt of attempts
    SNMP_TRACE_PROBE_SENT,      // a probe of version integer (1 SNMPv2c, 3 SNMPv3) went, with requestId
    SNMP_TRACE_PROBE_NO_ROOM,   // the system has no room for the probe of version integer: it goes when there is
    SNMP_TRACE_PROBE_UNSENT,    // no room for the probe of version integer for as long as a wait: not sent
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
// Why a datagram to the question's socket is not its answer.
enum SnmpDropReason {
    SNMP_DROPPED_OTHER_SENDER,     // from another address or port
    SNMP_DROPPED_BEFORE_SENDING,   // before the question's request went
    SNMP_DROPPED_EARLIER_QUESTION, // an earlier question's request-id
    SNMP_DROPPED_EARLIER_COMMUNITY,// an earlier community's request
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
    SnmpDropReason dropped;
    const SnmpElementKind* kind;
    uint8_t tag;
    int64_t integer;                // a field, or an INTEGER or unsigned value
    uint64_t counter64;
    const uint8_t* octets;          // a text value as received, octetCount in all
    int32_t octetCount;
    int result;
    int exchanged;                  // with the result: what reading the reply gave
    bool replied;                   // with the result: a datagram was accepted
};

struct SnmpTracer {
    void (*hook)(const SnmpTraceEvent& event, void* context);  // nullptr: no trace
    void* context;
};

inline bool snmpTracing(const SnmpTracer* tracer) { return tracer != nullptr && tracer->hook != nullptr; }
// An event of the step, every other field zero.
SnmpTraceEvent snmpTraceEvent(SnmpTraceStep step);
// Hands the event to the tracer's hook, if any.
void snmpTrace(const SnmpTracer* tracer, const SnmpTraceEvent& event);
