#include "snmp/exchange.h"

#include <cstring>

namespace {

const SnmpTracer* tracerOf(const SnmpExchange& x) { return &x.settings->tracer; }

void traceAttempt(const SnmpExchange& x, SnmpTraceStep step, SnmpAttemptStage stage, int failure, int systemError) {
    if (!snmpTracing(tracerOf(x))) return;
    SnmpTraceEvent event = snmpTraceEvent(step);
    event.attempt = x.attempt;
    event.attempts = x.settings->attempts;
    event.timeoutMilliseconds = x.settings->timeoutMilliseconds;
    event.stage = stage;
    event.failure = failure;
    event.systemError = systemError;
    snmpTrace(tracerOf(x), event);
}

void traceProbe(const SnmpExchange& x, SnmpTraceStep step, int which, int systemError = 0) {
    if (!snmpTracing(tracerOf(x))) return;
    static const int32_t versions[SNMP_PROBE_KINDS] = {1, 3};
    SnmpTraceEvent event = snmpTraceEvent(step);
    event.integer = versions[which];
    event.requestId = SNMP_PROBE_ID_OFFSET + x.requestId;
    event.systemError = systemError;
    event.timeoutMilliseconds = x.settings->timeoutMilliseconds;
    if (which == SNMP_PROBE_V2C) {
        event.oid = x.oid;
        event.oidCount = x.count;
    }
    if (step == SNMP_TRACE_PROBE_ANSWER && which == SNMP_PROBE_V3) {
        event.octets = x.probeNote.engineId;
        event.octetCount = x.probeNote.engineIdLength;
    }
    snmpTrace(tracerOf(x), event);
}

const SnmpCommunity& communityOf(const SnmpExchange& x) { return x.settings->communities[x.community]; }

// A wait that begins `now` ends then.
int64_t waitEnds(const SnmpExchange& x, int64_t now) {
    return now + static_cast<int64_t>(x.settings->timeoutMilliseconds) * 1000;
}

SnmpExchangeStep nextAttempt(SnmpExchange& x) {
    x.attempt += 1;
    x.waitingForRoom = false;
    x.step = SNMP_EXCHANGE_SEND;
    return x.step;
}

// A GetNext's answer counts only when it names an object below the prefix.
int judge(const SnmpExchange& x, const SnmpReply& reply) {
    if (x.pduType != SNMP_GET_NEXT_REQUEST) return reply.result;
    if (reply.result <= 0) return SNMP_NO_REPLY;
    // The agent named the prefix itself, something shorter, or nothing at all.
    if (reply.store.lastNameLength <= x.count) return SNMP_NO_REPLY;
    return snmpNameHasPrefix(reply.store, x.count, x.oid) ? SNMP_OK : SNMP_OUTSIDE_SUBTREE;
}

void giveUpProbe(SnmpExchange& x, int which) {
    x.probesDue = static_cast<uint8_t>(x.probesDue & ~(1u << which));
    x.probeNote.unsent = true;
}

void giveUpProbesDue(SnmpExchange& x) {
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which) {
        if ((x.probesDue & (1u << which)) == 0) continue;
        giveUpProbe(x, which);
        traceProbe(x, SNMP_TRACE_PROBE_UNSENT, which);
    }
}

SnmpExchangeStep end(SnmpExchange& x, int result, int exchanged) {
    x.step = SNMP_EXCHANGE_END;
    x.result = static_cast<int8_t>(result);
    x.probesWaiting = 0;
    // Probes left for later whose turn never came before the end.
    giveUpProbesDue(x);
    SnmpTraceEvent event = snmpTraceEvent(SNMP_TRACE_RESULT);
    event.result = result;
    event.exchanged = exchanged;
    event.replied = x.replied;
    snmpTrace(tracerOf(x), event);
    return x.step;
}

bool fromAgent(const SnmpExchange& x, const sockaddr_in& from) {
    return from.sin_family == AF_INET && from.sin_port == htons(161) && from.sin_addr.s_addr == x.agent;
}

bool sameCommunity(const SnmpCommunity& a, const SnmpCommunity& b) {
    return a.length == b.length && std::memcmp(a.octets, b.octets, static_cast<size_t>(a.length)) == 0;
}

// One of the communities asked before this question, with this request-id, and
// not this question's own: a reply that carries it answers them.
bool isEarlierCommunity(const SnmpExchange& x, const SnmpCommunity& carried) {
    if (sameCommunity(carried, communityOf(x))) return false;
    for (int earlier = 0; earlier < x.earlierCommunities; ++earlier) {
        if (sameCommunity(carried, x.settings->communities[earlier])) return true;
    }
    return false;
}

// Why a datagram to the question's socket is not its answer, or -1 when it is.
int notTheAnswer(const SnmpExchange& x, const sockaddr_in& from, const uint8_t* datagram, int32_t length) {
    if (!fromAgent(x, from)) return SNMP_DROPPED_OTHER_SENDER;
    if (!x.sent) return SNMP_DROPPED_BEFORE_SENDING;
    if (x.earliestRequestId >= x.requestId && x.earlierCommunities == 0) return -1;
    int32_t id;
    SnmpCommunity carried;
    if (!snmpReadResponseHead(datagram, length, id, carried)) return -1;
    // A late or doubled answer to an earlier question, which a socket of its
    // own would not hear.
    if (id >= x.earliestRequestId && id < x.requestId) return SNMP_DROPPED_EARLIER_QUESTION;
    if (id == x.requestId && isEarlierCommunity(x, carried)) return SNMP_DROPPED_EARLIER_COMMUNITY;
    return -1;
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
    x.settings = question.settings;
    x.oid = question.oid;
    x.count = static_cast<int8_t>(question.count);
    x.pduType = question.pduType;
    x.requestId = static_cast<uint16_t>(question.requestId);
    x.earliestRequestId = static_cast<uint16_t>(question.earliestRequestId);
    x.community = static_cast<uint8_t>(question.community);
    x.earlierCommunities = static_cast<uint8_t>(question.earlierCommunities);
    x.probes = question.probes && question.settings->attempts > 1;
    x.agent = question.agent;
    x.failure = UDP_TIMED_OUT;
    const bool askable = question.count >= 0 && question.count <= SNMP_REQUEST_OID_CAPACITY;
    if (snmpTracing(tracerOf(x))) {
        SnmpTraceEvent event = snmpTraceEvent(askable ? SNMP_TRACE_QUESTION : SNMP_TRACE_NOT_BUILT);
        event.pduType = x.pduType;
        event.oid = question.oid;
        event.oidCount = question.count;
        event.requestId = x.requestId;
        snmpTrace(tracerOf(x), event);
    }
    if (!askable) return end(x, SNMP_NO_REPLY, SNMP_NO_REPLY);
    return nextAttempt(x);
}

int32_t snmpExchangeRequest(SnmpExchange& x, uint8_t* buffer) {
    const int32_t length = snmpWriteRequest(buffer, x.pduType, communityOf(x), x.requestId, x.oid, x.count);
    if (length == 0) {
        snmpTrace(tracerOf(x), snmpTraceEvent(SNMP_TRACE_NOT_BUILT));
        end(x, SNMP_NO_REPLY, SNMP_NO_REPLY);
        return 0;
    }
    // An attempt starts when its request is first built; one sent again for
    // want of room is the same attempt.
    if (!x.waitingForRoom) traceAttempt(x, SNMP_TRACE_ATTEMPT, SNMP_STAGE_OPEN, 0, 0);
    return length;
}

SnmpExchangeStep snmpExchangeSent(SnmpExchange& x, int64_t now) {
    if (!x.sent) x.firstSent = now;
    x.sent = true;
    x.deadline = waitEnds(x, now);
    x.waitingForRoom = false;
    x.step = SNMP_EXCHANGE_WAIT;
    return x.step;
}

SnmpExchangeStep snmpExchangeNoRoom(SnmpExchange& x, int64_t now, int systemError) {
    if (x.step != SNMP_EXCHANGE_SEND) return x.step;
    // Probes left for later wait for room beside attempt 2 for a wait of their
    // own first, and the attempt's own wait for room begins after it, as where
    // they go before it: so no room for longer than a wait there too leaves
    // the probes unsent, and only no room for two waits fails the attempt.
    const int64_t probesWait = x.attempt == 2 && x.probesDue != 0 ? waitEnds(x, 0) : 0;
    if (!x.waitingForRoom) {
        traceAttempt(x, SNMP_TRACE_NO_ROOM, SNMP_STAGE_SEND, UDP_NO_ROOM, systemError);
        x.waitingForRoom = true;
        x.deadline = waitEnds(x, now) + probesWait;
    }
    if (probesWait != 0 && now >= x.deadline - probesWait) giveUpProbesDue(x);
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
        x.probesDue = (1u << SNMP_PROBE_V2C) | (1u << SNMP_PROBE_V3);
        x.probeNote.sent = true;
        return x.step;
    }
    if (x.attempt < x.settings->attempts) return nextAttempt(x);
    return end(x, SNMP_NO_REPLY, SNMP_NO_REPLY);
}

void snmpExchangeRouterReport(SnmpExchange& x, int failure, uint32_t router) {
    if (x.step == SNMP_EXCHANGE_END) return;
    x.router = router;
    x.routerFailure = static_cast<int8_t>(failure);
    if (!snmpTracing(tracerOf(x))) return;
    SnmpTraceEvent event = snmpTraceEvent(SNMP_TRACE_ROUTER_REPORT);
    event.failure = failure;
    event.integer = router;
    snmpTrace(tracerOf(x), event);
}

SnmpExchangeStep snmpExchangeDatagram(SnmpExchange& x, SnmpReply& reply, const sockaddr_in& from,
                                      const uint8_t* datagram, int32_t length, int64_t now) {
    if (x.step == SNMP_EXCHANGE_END) return x.step;
    const int dropped = notTheAnswer(x, from, datagram, length);
    if (dropped >= 0) {
        SnmpTraceEvent event = snmpTraceEvent(SNMP_TRACE_DROPPED);
        event.dropped = static_cast<SnmpDropReason>(dropped);
        snmpTrace(tracerOf(x), event);
        return x.step;
    }
    x.replied = true;
    reply.answerMicroseconds = now - x.firstSent;
    if (snmpTracing(tracerOf(x))) {
        SnmpTraceEvent event = snmpTraceEvent(SNMP_TRACE_REPLY);
        event.attempt = x.attempt;
        event.replyLength = length;
        snmpTrace(tracerOf(x), event);
    }
    snmpReadResponse(datagram, length, x.requestId, reply, tracerOf(x));
    return end(x, judge(x, reply), reply.result);
}

bool snmpExchangeProbeDue(const SnmpExchange& x, int which) {
    return x.step != SNMP_EXCHANGE_END && (x.probesDue & (1u << which)) != 0;
}

int32_t snmpExchangeProbe(const SnmpExchange& x, int which, uint8_t* buffer) {
    const int32_t id = SNMP_PROBE_ID_OFFSET + x.requestId;
    const SnmpCommunity& community = communityOf(x);
    if (which == SNMP_PROBE_V2C)
        return snmpBuildV2cGetNext(buffer, community.octets, community.length, id, x.oid, x.count);
    return snmpBuildV3Discovery(buffer, id, id);
}

void snmpExchangeProbeSent(SnmpExchange& x, int which) {
    x.probesDue = static_cast<uint8_t>(x.probesDue & ~(1u << which));
    x.probesWaiting = static_cast<uint8_t>(x.probesWaiting | (1u << which));
    traceProbe(x, SNMP_TRACE_PROBE_SENT, which);
}

void snmpExchangeProbeNotSent(SnmpExchange& x, int which, int failure, int64_t now, int systemError) {
    if (failure != UDP_NO_ROOM) return giveUpProbe(x, which);
    // Left for later, it waits for room as for its next turn, within the question's time.
    if (x.step != SNMP_EXCHANGE_SEND_PROBES) return traceProbe(x, SNMP_TRACE_PROBE_NO_ROOM, which, systemError);
    if (!x.waitingForRoom) {
        x.waitingForRoom = true;
        x.deadline = waitEnds(x, now);
    }
    traceProbe(x, SNMP_TRACE_PROBE_NO_ROOM, which, systemError);
}

SnmpExchangeStep snmpExchangeProbesLater(SnmpExchange& x) {
    if (x.step != SNMP_EXCHANGE_SEND_PROBES) return x.step;
    return nextAttempt(x);
}

SnmpExchangeStep snmpExchangeProbesSent(SnmpExchange& x, int64_t now) {
    if (x.step != SNMP_EXCHANGE_SEND_PROBES) return x.step;
    if (x.probesDue != 0 && x.waitingForRoom && now < x.deadline) return x.step;
    giveUpProbesDue(x);
    return nextAttempt(x);
}

bool snmpExchangeProbeDatagram(SnmpExchange& x, int which, const sockaddr_in& from, const uint8_t* datagram,
                               int32_t length) {
    if ((x.probesWaiting & (1u << which)) == 0 || !fromAgent(x, from)) return false;
    const int32_t id = SNMP_PROBE_ID_OFFSET + x.requestId;
    SnmpProbeNote& note = x.probeNote;
    if (which == SNMP_PROBE_V2C) {
        // Its answer carries the community it was asked with.
        SnmpCommunity carried;
        if (snmpReadV2cAnswer(datagram, length, id, &carried) != SNMP_PROBE_ANSWER) return false;
        if (isEarlierCommunity(x, carried)) return false;
        note.answeredV2c = true;
    } else {
        int32_t engineIdLength = 0;
        if (snmpReadV3Answer(datagram, length, id, note.engineId, engineIdLength) != SNMP_PROBE_ANSWER)
            return false;
        note.engineIdLength = static_cast<uint8_t>(engineIdLength);
        note.answeredV3 = true;
    }
    x.probesWaiting = static_cast<uint8_t>(x.probesWaiting & ~(1u << which));
    traceProbe(x, SNMP_TRACE_PROBE_ANSWER, which);
    return true;
}

SnmpExchangeNote snmpExchangeNote(const SnmpExchange& x, const SnmpReply& reply) {
    SnmpExchangeNote note;
    std::memset(&note, 0, sizeof note);
    note.result = x.replied ? reply.result : SNMP_NO_REPLY;
    note.replied = x.replied;
    note.attemptsMade = x.attempt;
    note.timeoutMilliseconds = x.settings->timeoutMilliseconds;
    note.failure = x.failure;
    note.systemError = x.systemError;
    note.router = x.router;
    note.routerFailure = x.routerFailure;
    // An answer drops what the probes found.
    if (!x.replied) note.probes = x.probeNote;
    if (x.replied) {
        note.errorStatus = reply.errorStatus;
        note.errorIndex = reply.errorIndex;
        note.textInReply = reply.textInReply;
        note.answerMicroseconds = reply.answerMicroseconds;
    }
    return note;
}
