#include "snmp/exchange.h"

#include <cstring>

#include "snmp/ber.h"

namespace {

SnmpTraceEvent traceEvent(SnmpTraceStep step) {
    SnmpTraceEvent event;
    std::memset(&event, 0, sizeof event);
    event.step = step;
    return event;
}

void traceAttempt(const SnmpExchange& x, SnmpTraceStep step, SnmpAttemptStage stage, int failure, int systemError) {
    if (!snmpTracing()) return;
    SnmpTraceEvent event = traceEvent(step);
    event.attempt = x.attempt;
    event.attempts = snmpAttempts();
    event.timeoutMilliseconds = snmpTimeoutMilliseconds();
    event.stage = stage;
    event.failure = failure;
    event.systemError = systemError;
    snmpTrace(event);
}

void traceProbe(const SnmpExchange& x, SnmpTraceStep step, int which) {
    if (!snmpTracing()) return;
    static const int32_t versions[SNMP_PROBE_KINDS] = {1, 3};
    SnmpTraceEvent event = traceEvent(step);
    event.integer = versions[which];
    event.requestId = SNMP_PROBE_ID_OFFSET + x.requestId;
    if (which == SNMP_PROBE_V2C) {
        event.oid = x.oid;
        event.oidCount = x.count;
    }
    if (step == SNMP_TRACE_PROBE_ANSWER && which == SNMP_PROBE_V3) {
        event.octets = x.probeNote.engineId;
        event.octetCount = x.probeNote.engineIdLength;
    }
    snmpTrace(event);
}

// A wait that begins `now` ends then.
int64_t waitEnds(int64_t now) { return now + static_cast<int64_t>(snmpTimeoutMilliseconds()) * 1000; }

SnmpExchangeStep nextAttempt(SnmpExchange& x) {
    x.attempt += 1;
    x.waitingForRoom = false;
    x.step = SNMP_EXCHANGE_SEND;
    traceAttempt(x, SNMP_TRACE_ATTEMPT, SNMP_STAGE_OPEN, 0, 0);
    return x.step;
}

// A GetNext's answer counts only when it names an object below the prefix.
int judge(const SnmpExchange& x, int exchanged) {
    if (x.pduType != SNMP_GET_NEXT_REQUEST) return exchanged;
    if (exchanged <= 0) return SNMP_NO_REPLY;
    // The agent named the prefix itself, something shorter, or nothing at all.
    if (snmpSession.responseStore.lastNameLength <= x.count) return SNMP_NO_REPLY;
    return oidHasPrefix(x.count, x.oid) ? SNMP_OK : SNMP_OUTSIDE_SUBTREE;
}

SnmpExchangeStep end(SnmpExchange& x, int result) {
    x.step = SNMP_EXCHANGE_END;
    x.result = static_cast<int8_t>(result);
    x.probeWaiting[SNMP_PROBE_V2C] = x.probeWaiting[SNMP_PROBE_V3] = false;
    SnmpTraceEvent event = traceEvent(SNMP_TRACE_RESULT);
    event.result = result;
    event.replied = snmpSession.lastExchange.replied;
    snmpTrace(event);
    return x.step;
}

// The note of an exchange that ends without a reply.
SnmpExchangeStep endSilent(SnmpExchange& x) {
    SnmpExchangeNote& note = snmpSession.lastExchange;
    std::memset(&note, 0, sizeof note);
    note.result = SNMP_NO_REPLY;
    note.timeoutMilliseconds = snmpTimeoutMilliseconds();
    note.attemptsMade = x.attempt;
    note.failure = x.failure;
    note.systemError = x.systemError;
    note.probes = x.probeNote;
    return end(x, SNMP_NO_REPLY);
}

bool fromAgent(const SnmpExchange& x, const sockaddr_in& from) {
    return from.sin_family == AF_INET && from.sin_port == htons(161) && from.sin_addr.s_addr == x.agent;
}

// The request-id a GetResponse carries, or -1 when it does not read as far.
int32_t replyRequestId(const uint8_t* datagram, int32_t length) {
    int32_t remaining = length;
    uint8_t tag;
    int32_t value;
    const uint8_t* p = berDecodeHeader(datagram, remaining, tag);
    if (p == nullptr || tag != 0x30) return -1;
    p = berDecodeInteger(p, remaining, tag, value, 4);
    if (p == nullptr || tag != 0x02 || value != 0) return -1;
    uint8_t community[SNMP_COMMUNITY_CAPACITY];
    int32_t size = SNMP_COMMUNITY_CAPACITY;
    p = berDecodeOctetString(p, remaining, tag, community, size);
    if (p == nullptr || tag != 0x04) return -1;
    p = berDecodeHeader(p, remaining, tag);
    if (p == nullptr || tag != SNMP_GET_RESPONSE) return -1;
    p = berDecodeInteger(p, remaining, tag, value, 4);
    if (p == nullptr || tag != 0x02) return -1;
    return value;
}

// What came carries the id of a question the check asked before this one:
// a late or doubled answer to it, which a socket of its own would not hear.
bool earlierQuestions(const SnmpExchange& x, const uint8_t* datagram, int32_t length) {
    if (x.earliestRequestId >= x.requestId) return false;
    const int32_t id = replyRequestId(datagram, length);
    return id >= x.earliestRequestId && id < x.requestId;
}

}  // namespace

sockaddr_in snmpAgentAddress(uint32_t networkAddress) {
    sockaddr_in agent;
    std::memset(&agent, 0, sizeof agent);
    agent.sin_family = AF_INET;
    agent.sin_port = htons(161);
    agent.sin_addr.s_addr = networkAddress;
    return agent;
}

SnmpExchangeStep snmpExchangeBegin(SnmpExchange& x, const SnmpQuestion& question) {
    std::memset(&x, 0, sizeof x);
    x.oid = question.oid;
    x.count = static_cast<int8_t>(question.count);
    x.pduType = question.pduType;
    x.requestId = static_cast<uint16_t>(question.requestId);
    x.earliestRequestId = static_cast<uint16_t>(question.earliestRequestId);
    x.community = static_cast<uint8_t>(question.community);
    x.probes = question.probes && snmpAttempts() > 1;
    x.agent = question.agent;
    x.failure = UDP_TIMED_OUT;
    uint8_t request[SNMP_REQUEST_SIZE];
    const bool built = question.count >= 0 && question.count <= SNMP_REQUEST_OID_CAPACITY &&
                       snmpExchangeRequest(x, request) != 0;
    if (snmpTracing()) {
        SnmpTraceEvent event = traceEvent(built ? SNMP_TRACE_QUESTION : SNMP_TRACE_NOT_BUILT);
        event.pduType = x.pduType;
        event.oid = x.oid;
        event.oidCount = question.count;
        event.requestId = x.requestId;
        snmpTrace(event);
    }
    if (!built) {
        std::memset(&snmpSession.lastExchange, 0, sizeof snmpSession.lastExchange);
        snmpSession.lastExchange.result = SNMP_NO_REPLY;
        return end(x, SNMP_NO_REPLY);
    }
    return nextAttempt(x);
}

int32_t snmpExchangeRequest(const SnmpExchange& x, uint8_t* buffer) {
    return snmpBuildRequestWith(buffer, x.pduType, x.community, x.requestId, x.oid, x.count);
}

SnmpExchangeStep snmpExchangeSent(SnmpExchange& x, int64_t now) {
    if (x.firstSent == 0) x.firstSent = now;
    x.deadline = waitEnds(now);
    x.waitingForRoom = false;
    x.step = SNMP_EXCHANGE_WAIT;
    return x.step;
}

SnmpExchangeStep snmpExchangeNoRoom(SnmpExchange& x, int64_t now, int systemError) {
    if (x.step != SNMP_EXCHANGE_SEND) return x.step;
    if (!x.waitingForRoom) {
        traceAttempt(x, SNMP_TRACE_NO_ROOM, SNMP_STAGE_SEND, UDP_NO_ROOM, systemError);
        x.waitingForRoom = true;
        x.deadline = waitEnds(now);
    }
    if (now < x.deadline) return x.step;
    x.waitingForRoom = false;
    return snmpExchangeFailed(x, SNMP_STAGE_SEND, UDP_FAILED, systemError);
}

SnmpExchangeStep snmpExchangeFailed(SnmpExchange& x, SnmpAttemptStage stage, int failure, int systemError) {
    if (stage == SNMP_STAGE_RECEIVE && x.step != SNMP_EXCHANGE_WAIT) return x.step;
    traceAttempt(x, SNMP_TRACE_ATTEMPT_FAILED, stage, failure, systemError);
    x.failure = static_cast<int8_t>(failure);
    x.systemError = systemError;
    // Only silence calls for the probes: a refusal or an unreachable network
    // has said already why no answer comes.
    if (x.attempt == 1 && x.probes && failure == UDP_TIMED_OUT) {
        x.step = SNMP_EXCHANGE_SEND_PROBES;
        return x.step;
    }
    if (x.attempt < snmpAttempts()) return nextAttempt(x);
    return endSilent(x);
}

SnmpExchangeStep snmpExchangeDatagram(SnmpExchange& x, const sockaddr_in& from, const uint8_t* datagram,
                                      int32_t length, int64_t now) {
    if (x.step == SNMP_EXCHANGE_END) return x.step;
    if (!fromAgent(x, from) || earlierQuestions(x, datagram, length)) {
        snmpTrace(traceEvent(SNMP_TRACE_DROPPED));
        return x.step;
    }
    SnmpExchangeNote& note = snmpSession.lastExchange;
    std::memset(&note, 0, sizeof note);
    note.timeoutMilliseconds = snmpTimeoutMilliseconds();
    note.attemptsMade = x.attempt;
    note.failure = x.failure;
    note.systemError = x.systemError;
    note.replied = true;
    note.answerMicroseconds = now - x.firstSent;
    if (snmpTracing()) {
        SnmpTraceEvent event = traceEvent(SNMP_TRACE_REPLY);
        event.attempt = x.attempt;
        event.replyLength = length;
        snmpTrace(event);
    }
    snmpSession.lastBuiltRequestId = x.requestId;
    note.result = snmpParseResponse(datagram, length);
    return end(x, judge(x, note.result));
}

int32_t snmpExchangeProbe(const SnmpExchange& x, int which, uint8_t* buffer) {
    const int32_t id = SNMP_PROBE_ID_OFFSET + x.requestId;
    if (which == SNMP_PROBE_V2C) return snmpBuildV2cProbe(buffer, x.community, id, x.oid, x.count);
    return snmpBuildV3Discovery(buffer, id, id);
}

void snmpExchangeProbeSent(SnmpExchange& x, int which) {
    x.probeWaiting[which] = true;
    x.probeNote.sent = true;
    traceProbe(x, SNMP_TRACE_PROBE_SENT, which);
}

SnmpExchangeStep snmpExchangeProbesSent(SnmpExchange& x) {
    if (x.step != SNMP_EXCHANGE_SEND_PROBES) return x.step;
    return nextAttempt(x);
}

bool snmpExchangeProbeDatagram(SnmpExchange& x, int which, const sockaddr_in& from, const uint8_t* datagram,
                               int32_t length) {
    if (!x.probeWaiting[which] || !fromAgent(x, from)) return false;
    const int32_t id = SNMP_PROBE_ID_OFFSET + x.requestId;
    SnmpProbeNote& note = x.probeNote;
    if (which == SNMP_PROBE_V2C) {
        if (snmpReadV2cAnswer(datagram, length, id) != SNMP_PROBE_ANSWER) return false;
        note.answeredV2c = true;
    } else {
        if (snmpReadV3Answer(datagram, length, id, note.engineId, note.engineIdLength) != SNMP_PROBE_ANSWER)
            return false;
        note.answeredV3 = true;
    }
    x.probeWaiting[which] = false;
    traceProbe(x, SNMP_TRACE_PROBE_ANSWER, which);
    return true;
}
