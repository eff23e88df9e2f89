#include "cli/trace.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "sweep/output_text.h"
#include "snmp/snmp_client.h"
#include "snmp/udp.h"

namespace {

enum { TRACE_LINE_CAPACITY = 4096 };

// What the trace knows of the check and the question under way on this thread.
// Each line is gathered here and written whole, so that checks running on other
// threads cannot tear it.
struct TraceState {
    const char* address;
    int questionNumber;
    uint8_t pduType;
    const uint32_t* oid;
    int32_t oidCount;
    bool replied;
    bool replyLineBare;   // the reply's line has nothing after its octet count yet
    int failedAttempts;
    bool inBinding;
    int elementsInBinding;
    bool lineOpen;
    char line[TRACE_LINE_CAPACITY];
    int lineLength;
};
thread_local TraceState state;

// The stream's own lock keeps a line whole; std::mutex would bring in the
// shared C++ library, whose loading costs more than a whole check.
void lockStderr() {
#ifdef _WIN32
    _lock_file(stderr);
#else
    flockfile(stderr);
#endif
}

void unlockStderr() {
#ifdef _WIN32
    _unlock_file(stderr);
#else
    funlockfile(stderr);
#endif
}

void put(const char* format, ...) {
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
void putOctetsAsText(const uint8_t* octets, int32_t count) {
    for (int32_t i = 0; i < count && state.lineLength < TRACE_LINE_CAPACITY - 1; ++i)
        state.line[state.lineLength++] = static_cast<char>(octets[i]);
    state.line[state.lineLength] = 0;
}

void startLine(const char* format, ...) {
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

void endLine(bool withAddress = false) {
    if (!state.lineOpen) return;
    state.lineOpen = false;
    lockStderr();
    if (withAddress) writeTypedText(stderr, state.address ? state.address : "");
    writeConsoleText(stderr, state.line);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    unlockStderr();
}

void putOid(const uint32_t* oid, int32_t count) {
    for (int32_t i = 0; i < count; ++i) put(i ? ".%" PRIu32 : "%" PRIu32, oid[i]);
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
void putText(uint8_t tag, const uint8_t* octets, int32_t count) {
    const int32_t shown = count < SNMP_TEXT_CAPACITY ? count : SNMP_TEXT_CAPACITY;
    if (count > shown) put("of %" PRId32 " octets, the first %d kept: ", count, SNMP_TEXT_CAPACITY);
    if (tag == 0x40 && count == 4) {
        put("%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
    } else if (count == 0) {
        put("\"\" (empty)");
    } else if (allOctetsIn(octets, shown, 0x7E)) {
        put("\"");
        putOctetsAsText(octets, shown);
        put("\"");
    } else {
        put("hex");
        for (int32_t i = 0; i < shown; ++i) put(" %02X", octets[i]);
        if (allOctetsIn(octets, shown, 0xFF)) {
            put(" (\"");
            putOctetsAsText(octets, shown);
            put("\")");
        }
    }
}

void putElement(const SnmpTraceEvent& event) {
    const SnmpElementKind& kind = *event.kind;
    put("%s", kind.name);
    switch (kind.form) {
        case SNMP_FORM_INTEGER:
        case SNMP_FORM_UNSIGNED: put(" %" PRId64, event.integer); break;
        case SNMP_FORM_COUNTER64: put(" %" PRIu64, event.counter64); break;
        case SNMP_FORM_TEXT: put(" "); putText(kind.tag, event.octets, event.octetCount); break;
        case SNMP_FORM_OID:
            put(" ");
            putOid(event.oid, event.oidCount);
            if (event.oidCut) put("... (the rest passed over)");
            break;
        case SNMP_FORM_NULL: break;
        case SNMP_FORM_REFUSED: break;
    }
}

void putBadElement(const SnmpTraceEvent& event) {
    if (event.kind == nullptr) {
        put("an element of kind %02X, not accepted", event.tag);
    } else if (event.kind->form == SNMP_FORM_REFUSED) {
        put("%s (an SNMPv2 exception, not accepted)", event.kind->name);
    } else {
        put("%s that does not decode", event.kind->name);
    }
}

// Ends the line of the reply or of a binding, saying what it lacks.
void endReplyLine() {
    if (state.replyLineBare) put("does not decode");
    if (state.inBinding && state.elementsInBinding == 0) put("empty");
    state.replyLineBare = false;
    state.inBinding = false;
    endLine();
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

// Why an attempt failed, in what the system or the network said.
void putAttemptFailure(const SnmpTraceEvent& event) {
    char reason[160];
    udpDescribeSystemError(event.systemError, reason, sizeof reason);
    switch (event.failure) {
        case UDP_TIMED_OUT: put("no answer within %g s", event.timeoutMilliseconds / 1000.0); return;
        case UDP_DATAGRAM_TOO_LONG: put("a datagram too long for UDP over IPv4"); return;
        case UDP_REFUSED: put("refused: ICMP port unreachable, no SNMP agent listens there"); return;
        case UDP_FAILED: break;
        default: put("unreachable: %s", udpFailureText(event.failure)); return;
    }
    switch (event.stage) {
        case SNMP_STAGE_OPEN: put("no socket could be opened: %s", reason); break;
        case SNMP_STAGE_SEND: put("the request could not be sent: %s", reason); break;
        case SNMP_STAGE_RECEIVE: put("the network reports: %s", reason); break;
    }
}

void putField(const SnmpTraceEvent& event) {
    switch (event.field) {
        case SNMP_FIELD_VERSION:
            if (event.integer != 0)
                put("version %" PRId64 "%s, not SNMPv1 (0)", event.integer,
                    event.integer == 1 ? " (SNMPv2c)" : "");
            break;
        case SNMP_FIELD_PDU:
            put("%s", pduName(event.integer));
            if (event.integer != SNMP_GET_RESPONSE) put(", not a GetResponse");
            break;
        case SNMP_FIELD_REQUEST_ID: put(", request-id %" PRId64, event.integer); break;
        case SNMP_FIELD_ERROR_STATUS:
            put(", error-status %" PRId64 " (%s%s)", event.integer, snmpErrorStatusName(event.integer),
                event.integer == 2 ? ": the agent does not have this object" : "");
            break;
        case SNMP_FIELD_ERROR_INDEX: put(", error-index %" PRId64, event.integer); break;
    }
}

// Results by name: their numbers would read as the check's result codes.
void putResult(int result, bool replied) {
    const bool isGetNext = state.pduType == SNMP_GET_NEXT_REQUEST;
    // A GetNext without an object below its prefix: named by what its reply met.
    const int exchanged = snmpSession.lastExchange.result;
    if (isGetNext && replied && result == SNMP_NO_REPLY) {
        if (exchanged < 0) {
            startLine("  result %s: %s", snmpResultName(exchanged, true), snmpResultMeaning(exchanged, true));
        } else {
            startLine("  result no-object: the agent named no object below ");
            putOid(state.oid, state.oidCount);
        }
        endLine();
        return;
    }
    startLine("  result %s: ", snmpResultName(result, replied));
    if (!state.replied) {
        put("no reply");
    } else if (!isGetNext) {
        put("%s", snmpResultMeaning(result, replied));
    } else {
        put(result == SNMP_OK ? "the object named lies below " : "the object named lies outside ");
        putOid(state.oid, state.oidCount);
    }
    endLine();
}

void traceEvent(const SnmpTraceEvent& event) {
    switch (event.step) {
        case SNMP_TRACE_QUESTION:
        case SNMP_TRACE_NOT_BUILT:
            state.pduType = event.pduType;
            state.oid = event.oid;
            state.oidCount = event.oidCount;
            state.replied = false;
            state.failedAttempts = 0;
            startLine(" question %d: %s ", ++state.questionNumber,
                      event.pduType == SNMP_GET_NEXT_REQUEST ? "GetNext" : "Get");
            putOid(event.oid, event.oidCount);
            put(" (request-id %" PRId32 ")", event.requestId);
            endLine(true);
            if (event.step == SNMP_TRACE_NOT_BUILT) {
                startLine("  not asked: the request does not fit");
                endLine();
            }
            break;
        case SNMP_TRACE_ATTEMPT:
            startLine("  attempt %d of %d: asking", event.attempt, event.attempts);
            endLine();
            break;
        case SNMP_TRACE_ATTEMPT_FAILED:
            ++state.failedAttempts;
            startLine("  attempt %d of %d: ", event.attempt, event.attempts);
            putAttemptFailure(event);
            endLine();
            break;
        case SNMP_TRACE_NO_ROOM: {
            char reason[160];
            udpDescribeSystemError(event.systemError, reason, sizeof reason);
            startLine("  attempt %d of %d: no room for the request now (%s); sent when there is room, for up to %g s",
                      event.attempt, event.attempts, reason, event.timeoutMilliseconds / 1000.0);
            endLine();
            break;
        }
        case SNMP_TRACE_DROPPED:
            startLine("  a datagram from another address or port, dropped; the wait goes on");
            endLine();
            break;
        case SNMP_TRACE_REPLY:
            state.replied = true;
            startLine("  reply in attempt %d, %" PRId32 " octets: ", event.attempt, event.replyLength);
            state.replyLineBare = true;
            break;
        case SNMP_TRACE_FIELD:
            if (event.field != SNMP_FIELD_VERSION || event.integer != 0) state.replyLineBare = false;
            putField(event);
            break;
        case SNMP_TRACE_BINDING:
            endReplyLine();
            startLine("  binding: ");
            state.inBinding = true;
            state.elementsInBinding = 0;
            break;
        case SNMP_TRACE_ELEMENT:
        case SNMP_TRACE_BAD_ELEMENT:
            // The first element is the object named, the others its value.
            if (state.elementsInBinding > 0) put(state.elementsInBinding == 1 ? " = " : ", ");
            ++state.elementsInBinding;
            if (event.step == SNMP_TRACE_ELEMENT) {
                putElement(event);
            } else {
                putBadElement(event);
            }
            break;
        case SNMP_TRACE_RESULT:
            endReplyLine();
            if (!state.replied && state.failedAttempts > 0) {
                startLine("  no reply accepted in %d attempt%s", state.failedAttempts,
                          state.failedAttempts == 1 ? "" : "s");
                endLine();
            }
            putResult(event.result, event.replied);
            break;
        case SNMP_TRACE_COMMUNITY:
            // Question 1 again with the next community: the questions count anew.
            state.questionNumber = 0;
            startLine(" community %d of %d", event.attempt, event.attempts);
            endLine(true);
            break;
        case SNMP_TRACE_PROBE_SENT:
            if (event.integer == 1) {
                startLine("  probe sent: SNMPv2c GetNext ");
                putOid(event.oid, event.oidCount);
                put(" (request-id %" PRId32 ")", event.requestId);
            } else {
                startLine("  probe sent: SNMPv3 discovery (msgID %" PRId32 ")", event.requestId);
            }
            endLine();
            break;
        case SNMP_TRACE_PROBE_ANSWER:
            if (event.integer == 1) {
                startLine("  probe answered: SNMPv2c");
            } else {
                startLine("  probe answered: SNMPv3, engine id");
                for (int32_t i = 0; i < event.octetCount; ++i) put(" %02X", event.octets[i]);
            }
            endLine();
            break;
    }
}

}  // namespace

void traceBeginCheck(const char* address) {
    state.address = address;
    state.questionNumber = 0;
}

void enableTrace() { snmpSetTraceHook(traceEvent); }
