#include "cli/trace.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cli/standard_streams.h"
#include "snmp/messages.h"
#include "snmp/udp.h"
#include "sweep/checked_address.h"
#include "sweep/output_text.h"

namespace {

void put(TraceState& state, const char* format, ...) {
    const int room = TRACE_LINE_CAPACITY - state.lineLength;
    if (room <= 1) return;
    va_list arguments;
    va_start(arguments, format);
    int written = std::vsnprintf(state.line + state.lineLength, static_cast<size_t>(room), format,
                                 arguments);
    va_end(arguments);
    if (written > 0) state.lineLength += written < room ? written : room - 1;
}

// Octets from the printer, as the console shows code page 1252 text.
void putOctetsAsText(TraceState& state, const uint8_t* octets, int32_t count) {
    for (int32_t i = 0; i < count && state.lineLength < TRACE_LINE_CAPACITY - 1; ++i)
        state.line[state.lineLength++] = static_cast<char>(octets[i]);
    state.line[state.lineLength] = 0;
}

void startLine(TraceState& state, const char* format, ...) {
    state.lineLength = 0;
    state.line[0] = 0;
    state.lineOpen = true;
    va_list arguments;
    va_start(arguments, format);
    state.lineLength = std::vsnprintf(state.line, TRACE_LINE_CAPACITY, format, arguments);
    va_end(arguments);
    if (state.lineLength < 0) state.lineLength = 0;
    if (state.lineLength >= TRACE_LINE_CAPACITY) state.lineLength = TRACE_LINE_CAPACITY - 1;
}

void endLine(TraceState& state, bool withAddress = false) {
    if (!state.lineOpen) return;
    state.lineOpen = false;
    lockStderr();
    if (withAddress) writeTypedText(stderr, state.address ? state.address : "");
    writeConsoleText(stderr, state.line);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    unlockStderr();
}

void putOid(TraceState& state, const uint32_t* oid, int32_t count) {
    for (int32_t i = 0; i < count; ++i) put(state, i ? ".%" PRIu32 : "%" PRIu32, oid[i]);
}

// Which octets can stand as they are: none below 0x20 and no DEL, and for
// plain text none above 0x7E either.
bool allOctetsIn(const uint8_t* octets, int32_t size, uint8_t highest) {
    for (int32_t i = 0; i < size; ++i) {
        if (octets[i] < 0x20 || octets[i] == 0x7F || octets[i] > highest) return false;
    }
    return true;
}

// Plain text as text. Anything else (a MAC address, a zero octet, accents) as
// hex, followed by the code page 1252 reading when it has no control octets.
// Of a long text only the octets the check keeps are shown.
void putText(TraceState& state, uint8_t tag, const uint8_t* octets, int32_t count) {
    const int32_t shown = count < SNMP_TEXT_CAPACITY ? count : SNMP_TEXT_CAPACITY;
    if (count > shown) put(state, "of %" PRId32 " octets, the first %d kept: ", count, SNMP_TEXT_CAPACITY);
    if (tag == 0x40 && count == 4) {
        put(state, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
    } else if (count == 0) {
        put(state, "\"\" (empty)");
    } else if (allOctetsIn(octets, shown, 0x7E)) {
        put(state, "\"");
        putOctetsAsText(state, octets, shown);
        put(state, "\"");
    } else {
        put(state, "hex");
        for (int32_t i = 0; i < shown; ++i) put(state, " %02X", octets[i]);
        if (allOctetsIn(octets, shown, 0xFF)) {
            put(state, " (\"");
            putOctetsAsText(state, octets, shown);
            put(state, "\")");
        }
    }
}

void putElement(TraceState& state, const SnmpTraceEvent& event) {
    const SnmpElementKind& kind = *event.kind;
    put(state, "%s", kind.name);
    switch (kind.form) {
        case SNMP_FORM_INTEGER:
        case SNMP_FORM_UNSIGNED: put(state, " %" PRId64, event.integer); break;
        case SNMP_FORM_COUNTER64: put(state, " %" PRIu64, event.counter64); break;
        case SNMP_FORM_TEXT: put(state, " "); putText(state, kind.tag, event.octets, event.octetCount); break;
        case SNMP_FORM_OID:
            put(state, " ");
            putOid(state, event.oid, event.oidCount);
            if (event.oidCut) put(state, "... (the rest passed over)");
            break;
        case SNMP_FORM_NULL: break;
        case SNMP_FORM_REFUSED: break;
    }
}

void putBadElement(TraceState& state, const SnmpTraceEvent& event) {
    if (event.kind == nullptr) {
        put(state, "an element of kind %02X, not accepted", event.tag);
    } else if (event.kind->form == SNMP_FORM_REFUSED) {
        put(state, "%s (an SNMPv2 exception, not accepted)", event.kind->name);
    } else {
        put(state, "%s that does not decode", event.kind->name);
    }
}

// Ends the line of the reply or of a binding, saying what it lacks.
void endReplyLine(TraceState& state) {
    if (state.replyLineBare) put(state, "does not decode");
    if (state.inBinding && state.elementsInBinding == 0) put(state, "empty");
    state.replyLineBare = false;
    state.inBinding = false;
    endLine(state);
}

const char* pduName(int64_t tag) {
    switch (tag) {
        case 0xA0: return "GetRequest";
        case 0xA1: return "GetNextRequest";
        case 0xA2: return "GetResponse";
        case 0xA3: return "SetRequest";
        case 0xA4: return "Trap";
        case 0xA5: return "GetBulkRequest";
        case 0xA6: return "InformRequest";
        case 0xA7: return "SNMPv2-Trap";
        case 0xA8: return "Report";
        default: return "unknown PDU";
    }
}

const char* droppedWhy(SnmpDropReason reason) {
    switch (reason) {
        case SNMP_DROPPED_OTHER_SENDER: return "from another address or port";
        case SNMP_DROPPED_BEFORE_SENDING: return "before the request went";
        case SNMP_DROPPED_EARLIER_QUESTION: return "that answers an earlier question";
        case SNMP_DROPPED_EARLIER_COMMUNITY: return "that answers question 1 with an earlier community";
    }
    return "";
}

// Why an attempt failed, in what the system or the network said.
void putAttemptFailure(TraceState& state, const SnmpTraceEvent& event) {
    char reason[160];
    udpDescribeSystemError(event.systemError, reason, sizeof reason);
    switch (event.failure) {
        case UDP_TIMED_OUT: put(state, "no answer within %g s", event.timeoutMilliseconds / 1000.0); return;
        case UDP_DATAGRAM_TOO_LONG: put(state, "a datagram too long for UDP over IPv4"); return;
        case UDP_REFUSED: put(state, "refused: ICMP port unreachable, no SNMP agent listens there"); return;
        case UDP_FAILED: break;
        default: put(state, "unreachable: %s", udpFailureText(event.failure)); return;
    }
    switch (event.stage) {
        case SNMP_STAGE_OPEN: put(state, "no socket could be opened: %s", reason); break;
        case SNMP_STAGE_SEND: put(state, "the request could not be sent: %s", reason); break;
        case SNMP_STAGE_RECEIVE: put(state, "the network reports: %s", reason); break;
    }
}

void putField(TraceState& state, const SnmpTraceEvent& event) {
    switch (event.field) {
        case SNMP_FIELD_VERSION:
            if (event.integer != 0)
                put(state, "version %" PRId64 "%s, not SNMPv1 (0)", event.integer,
                    event.integer == 1 ? " (SNMPv2c)" : "");
            break;
        case SNMP_FIELD_PDU:
            put(state, "%s", pduName(event.integer));
            if (event.integer != SNMP_GET_RESPONSE) put(state, ", not a GetResponse");
            break;
        case SNMP_FIELD_REQUEST_ID: put(state, ", request-id %" PRId64, event.integer); break;
        case SNMP_FIELD_ERROR_STATUS:
            put(state, ", error-status %" PRId64 " (%s%s)", event.integer, snmpErrorStatusName(event.integer),
                event.integer == 2 ? ": the agent does not have this object" : "");
            break;
        case SNMP_FIELD_ERROR_INDEX: put(state, ", error-index %" PRId64, event.integer); break;
    }
}

// Results by name: their numbers would read as the check's result codes.
void putResult(TraceState& state, int result, int exchanged, bool replied) {
    const bool isGetNext = state.pduType == SNMP_GET_NEXT_REQUEST;
    // A GetNext without an object below its prefix: named by what its reply met.
    if (isGetNext && replied && result == SNMP_NO_REPLY) {
        if (exchanged < 0) {
            startLine(state, "  result %s: %s", snmpResultName(exchanged, true), snmpResultMeaning(exchanged, true));
        } else {
            startLine(state, "  result no-object: the agent named no object below ");
            putOid(state, state.oid, state.oidCount);
        }
        endLine(state);
        return;
    }
    startLine(state, "  result %s: ", snmpResultName(result, replied));
    if (!state.replied) {
        put(state, "no reply");
    } else if (!isGetNext) {
        put(state, "%s", snmpResultMeaning(result, replied));
    } else {
        put(state, result == SNMP_OK ? "the object named lies below " : "the object named lies outside ");
        putOid(state, state.oid, state.oidCount);
    }
    endLine(state);
}

void traceEvent(const SnmpTraceEvent& event, void* context) {
    TraceState& state = *static_cast<TraceState*>(context);
    switch (event.step) {
        case SNMP_TRACE_QUESTION:
        case SNMP_TRACE_NOT_BUILT:
            state.pduType = event.pduType;
            state.oid = event.oid;
            state.oidCount = event.oidCount;
            state.replied = false;
            state.failedAttempts = 0;
            startLine(state, " question %d: %s ", ++state.questionNumber,
                      event.pduType == SNMP_GET_NEXT_REQUEST ? "GetNext" : "Get");
            putOid(state, event.oid, event.oidCount);
            put(state, " (request-id %" PRId32 ")", event.requestId);
            endLine(state, true);
            if (event.step == SNMP_TRACE_NOT_BUILT) {
                startLine(state, "  not asked: the request does not fit");
                endLine(state);
            }
            break;
        case SNMP_TRACE_ATTEMPT:
            startLine(state, "  attempt %d of %d: asking", event.attempt, event.attempts);
            endLine(state);
            break;
        case SNMP_TRACE_ATTEMPT_FAILED:
            ++state.failedAttempts;
            startLine(state, "  attempt %d of %d: ", event.attempt, event.attempts);
            putAttemptFailure(state, event);
            endLine(state);
            break;
        case SNMP_TRACE_NO_ROOM: {
            char reason[160];
            udpDescribeSystemError(event.systemError, reason, sizeof reason);
            startLine(state, "  attempt %d of %d: no room for the request now (%s); sent when there is room, for up to %g s",
                      event.attempt, event.attempts, reason, event.timeoutMilliseconds / 1000.0);
            endLine(state);
            break;
        }
        case SNMP_TRACE_DROPPED:
            startLine(state, "  a datagram %s, dropped; the wait goes on", droppedWhy(event.dropped));
            endLine(state);
            break;
        case SNMP_TRACE_ROUTER_REPORT: {
            char router[DOTTED_CAPACITY];
            formatDotted(ntohl(static_cast<uint32_t>(event.integer)), router);
            startLine(state, "  the router %s reports the printer's %s unreachable; the wait goes on", router,
                      event.failure == UDP_ROUTER_NET_UNREACHABLE ? "network" : "host");
            endLine(state);
            break;
        }
        case SNMP_TRACE_REPLY:
            state.replied = true;
            startLine(state, "  reply in attempt %d, %" PRId32 " octets: ", event.attempt, event.replyLength);
            state.replyLineBare = true;
            break;
        case SNMP_TRACE_FIELD:
            if (event.field != SNMP_FIELD_VERSION || event.integer != 0) state.replyLineBare = false;
            putField(state, event);
            break;
        case SNMP_TRACE_BINDING:
            endReplyLine(state);
            startLine(state, "  binding: ");
            state.inBinding = true;
            state.elementsInBinding = 0;
            break;
        case SNMP_TRACE_ELEMENT:
        case SNMP_TRACE_BAD_ELEMENT:
            // The first element is the object named, the others its value.
            if (state.elementsInBinding > 0) put(state, state.elementsInBinding == 1 ? " = " : ", ");
            ++state.elementsInBinding;
            if (event.step == SNMP_TRACE_ELEMENT) {
                putElement(state, event);
            } else {
                putBadElement(state, event);
            }
            break;
        case SNMP_TRACE_RESULT:
            endReplyLine(state);
            if (!state.replied && state.failedAttempts > 0) {
                startLine(state, "  no reply accepted in %d attempt%s", state.failedAttempts,
                          state.failedAttempts == 1 ? "" : "s");
                endLine(state);
            }
            putResult(state, event.result, event.exchanged, event.replied);
            break;
        case SNMP_TRACE_COMMUNITY:
            // Question 1 again with the next community: the questions count anew.
            state.questionNumber = 0;
            startLine(state, " community %d of %d", event.attempt, event.attempts);
            endLine(state, true);
            break;
        case SNMP_TRACE_PROBE_SENT:
            if (event.integer == 1) {
                startLine(state, "  probe sent: SNMPv2c GetNext ");
                putOid(state, event.oid, event.oidCount);
                put(state, " (request-id %" PRId32 ")", event.requestId);
            } else {
                startLine(state, "  probe sent: SNMPv3 discovery (msgID %" PRId32 ")", event.requestId);
            }
            endLine(state);
            break;
        case SNMP_TRACE_PROBE_NO_ROOM: {
            char reason[160];
            udpDescribeSystemError(event.systemError, reason, sizeof reason);
            startLine(state, "  probe %s: no room for it now (%s); sent when there is room, for up to %g s",
                      event.integer == 1 ? "SNMPv2c" : "SNMPv3", reason, event.timeoutMilliseconds / 1000.0);
            endLine(state);
            break;
        }
        case SNMP_TRACE_PROBE_UNSENT:
            startLine(state, "  probe %s not sent: no room for it within %g s", event.integer == 1 ? "SNMPv2c" : "SNMPv3",
                      event.timeoutMilliseconds / 1000.0);
            endLine(state);
            break;
        case SNMP_TRACE_PROBE_ANSWER:
            if (event.integer == 1) {
                startLine(state, "  probe answered: SNMPv2c");
            } else {
                startLine(state, "  probe answered: SNMPv3, engine id");
                for (int32_t i = 0; i < event.octetCount; ++i) put(state, " %02X", event.octets[i]);
            }
            endLine(state);
            break;
    }
}

}  // namespace

SnmpTracer consoleTracer(TraceState& state) {
    std::memset(&state, 0, sizeof state);
    return SnmpTracer{traceEvent, &state};
}

void traceBeginCheck(TraceState& state, const char* address) {
    state.address = address;
    state.questionNumber = 0;
}
