// One question's exchange with an agent, as rules without sockets or a clock:
// a driver tells it what happened (sent, no room, a datagram came, the attempt
// failed, the wait expired) and does what it says next (send, send the probes,
// wait, end). The blocking driver (snmp/ask.*) runs one at a time; the engine
// (engine/) runs one for every check in flight. Everything it needs comes with
// its question; a reply is read into the reply record the driver passes, and at
// the end the exchange and that record together tell what it met
// (snmpExchangeNote).
#pragma once

#include <cstdint>

#include "snmp/messages.h"
#include "snmp/probes.h"
#include "snmp/settings.h"
#include "snmp/udp.h"

// What the driver does next.
enum SnmpExchangeStep : uint8_t {
    SNMP_EXCHANGE_SEND,         // send snmpExchangeRequest's octets, then tell Sent, NoRoom or Failed
    SNMP_EXCHANGE_SEND_PROBES,  // send each probe due, tell how it went, then ProbesSent
    SNMP_EXCHANGE_WAIT,         // until `deadline` for a datagram from the agent
    SNMP_EXCHANGE_END,          // `result` is the answer; snmpExchangeNote what it met
};

// The probes' kinds. A probe's socket is read at most SNMP_PROBE_READS
// datagrams at a time.
enum { SNMP_PROBE_V2C, SNMP_PROBE_V3, SNMP_PROBE_KINDS, SNMP_PROBE_READS = 4 };
enum {
    // A probe's request-id and msgID: the question's request-id plus this, so
    // that they lie above every question's (0 to 65535).
    SNMP_PROBE_ID_OFFSET = 65536,
};

// One question: its request, what its answer must be, and how it is asked.
struct SnmpQuestion {
    uint8_t pduType;            // SNMP_GET_REQUEST or SNMP_GET_NEXT_REQUEST
    const uint32_t* oid;        // a GetNext's prefix, or the object of a Get
    int32_t count;
    int32_t requestId;          // 0 to 65535, the same in every attempt
    // The request-ids from this one up to requestId were asked before it by the
    // same check with the same community: a reply carrying one of them is an
    // earlier question's, dropped, and the wait goes on.
    int32_t earliestRequestId;
    int community;              // 0-based, of settings->communities
    // The first this many communities were asked this question, with this
    // request-id, before it: a reply (or SNMPv2c probe answer) carrying one of
    // their texts, and not this community's, is theirs, dropped.
    int earlierCommunities;
    bool probes;                // the SNMPv2c and SNMPv3 probes go out when attempt 1 is silent
    uint32_t agent;             // the agent's IPv4 address, in network order
    const SnmpSettings* settings;  // the driver's, for as long as the exchange lasts
};

// What the probes beside a question found.
struct SnmpProbeNote {
    bool sent : 1;                    // attempt 1 was silent, so the probes were due
    bool unsent : 1;                  // one or both could not be sent, for want of room or otherwise
    bool answeredV2c : 1;             // the SNMPv2c GetNext was answered
    bool answeredV3 : 1;              // the SNMPv3 discovery was answered, with this engine id
    uint8_t engineIdLength;
    uint8_t engineId[SNMP_ENGINE_ID_CAPACITY];
};

// An exchange under way: kept small, a /16 has one for each of its checks.
struct SnmpExchange {
    const uint32_t* oid;
    const SnmpSettings* settings;
    int64_t firstSent;          // the first send
    int64_t deadline;           // when the wait (or the wait for room) under way ends
    uint32_t agent;
    int32_t systemError;        // the system's code for the last attempt's failure
    uint32_t router;            // a router that reported the agent unreachable (network order), or 0
    uint16_t requestId;
    uint16_t earliestRequestId;
    int8_t count;
    int8_t failure;             // the UdpFailure of the last attempt that failed, else UDP_TIMED_OUT
    int8_t result;              // at the end: what the question gave (a GetNext judged on its prefix)
    int8_t routerFailure;       // what the router reported: UDP_NET_UNREACHABLE or UDP_HOST_UNREACHABLE
    uint8_t pduType;
    uint8_t community;
    uint8_t earlierCommunities;
    uint8_t attempt;            // attempts begun
    SnmpExchangeStep step;
    bool probes : 1;
    bool sent : 1;              // a request has gone
    bool replied : 1;           // a datagram was accepted: the driver's reply record holds it
    bool waitingForRoom : 1;    // a send found no room; `deadline` is when it gives up
    uint8_t probesDue;          // a bit for each kind: to be sent
    uint8_t probesWaiting;      // a bit for each kind: sent, and not answered yet
    SnmpProbeNote probeNote;
};

// What an exchange met on its way: the reason behind its result.
struct SnmpExchangeNote {
    int result;                       // what the exchange gave: the reply's SnmpResult, or SNMP_NO_REPLY
    bool replied;                     // a datagram from the agent was accepted
    int attemptsMade;
    int timeoutMilliseconds;          // the wait of each attempt
    int failure;                      // without a reply: the UdpFailure of the last attempt
    int systemError;                  // the system's code for that failure
    uint32_t router;                  // a router that reported the agent unreachable, or 0
    int routerFailure;                //   what it reported
    int32_t errorStatus;              // the reply's, as far as it was read
    int32_t errorIndex;
    bool textInReply;                 // the reply held a text value, which the store keeps
    int64_t answerMicroseconds;       // from the first send to the reply accepted
    SnmpProbeNote probes;
};

// The agent's address, port 161, for a driver's socket.
sockaddr_in snmpAgentAddress(uint32_t networkAddress);

// SEND, or END at once when the object is too long to ask for (nothing is asked then).
SnmpExchangeStep snmpExchangeBegin(SnmpExchange& x, const SnmpQuestion& question);
// The request of the attempt under way, into SNMP_REQUEST_SIZE octets, built
// each time it is to go; its length. 0 when it would not fit: the exchange has
// ended then, and nothing is sent.
int32_t snmpExchangeRequest(SnmpExchange& x, uint8_t* buffer);
SnmpExchangeStep snmpExchangeSent(SnmpExchange& x, int64_t now);
// The system had no room for the attempt's request (UDP_NO_ROOM): nothing went,
// so it is no attempt made. While `waitingForRoom`, the driver sends again after
// a pause of at least SNMP_NO_ROOM_PAUSE_MICROSECONDS; only a send that finds
// no room for as long as a wait lasts fails the attempt, as not sent. Attempt 2
// sent before probes left for later waits a wait more: theirs comes first, as
// where they go before it, and once it is over they are given up.
enum { SNMP_NO_ROOM_PAUSE_MICROSECONDS = 1000 };
SnmpExchangeStep snmpExchangeNoRoom(SnmpExchange& x, int64_t now, int systemError);
// The attempt failed in `stage` (the socket not opened, refused, unreachable,
// not sent) or, with UDP_TIMED_OUT in SNMP_STAGE_RECEIVE, its wait expired. A
// report about an attempt whose wait has ended already changes nothing.
SnmpExchangeStep snmpExchangeFailed(SnmpExchange& x, SnmpAttemptStage stage, int failure, int systemError);
// A router (`router`, network order) reported the agent's network or host
// unreachable (`failure`): the attempt goes on, since the way may come back,
// but a question that ends silent says so.
void snmpExchangeRouterReport(SnmpExchange& x, int failure, uint32_t router);
// A datagram came to the question's socket from `from`, in any step before
// the end (a late answer to an earlier attempt counts). What is not from the
// agent, what comes before the request went, and an earlier question's or
// community's reply are dropped and the step stays; anything else is the
// answer, read into `reply` (END).
SnmpExchangeStep snmpExchangeDatagram(SnmpExchange& x, SnmpReply& reply, const sockaddr_in& from,
                                      const uint8_t* datagram, int32_t length, int64_t now);
// In SEND_PROBES: whether the probe of one kind (SNMP_PROBE_V2C, SNMP_PROBE_V3)
// is to go, and its octets, into SNMP_PROBE_SIZE octets (0 when it cannot be
// built). The driver tells how each send went, then ProbesSent: SEND_PROBES
// again while one waits for room (send it after a pause, as a request), else
// SEND (attempt 2). A probe without room for as long as a wait is not sent.
bool snmpExchangeProbeDue(const SnmpExchange& x, int which);
int32_t snmpExchangeProbe(const SnmpExchange& x, int which, uint8_t* buffer);
void snmpExchangeProbeSent(SnmpExchange& x, int which);
// A probe that did not go: UDP_NO_ROOM keeps it due, anything else gives it up.
void snmpExchangeProbeNotSent(SnmpExchange& x, int which, int failure, int64_t now, int systemError);
SnmpExchangeStep snmpExchangeProbesSent(SnmpExchange& x, int64_t now);
// Or, in SEND_PROBES, attempt 2 first (SEND): the probes stay due until the
// question ends, each sent (ProbeDue, Probe, ProbeSent, ProbeNotSent) when the
// driver has a turn for it, and any not sent by the end is given up. An
// answer to one counts until the end.
SnmpExchangeStep snmpExchangeProbesLater(SnmpExchange& x);
// A datagram came to a probe's socket: true when it is the first answer of its
// kind from the agent, noted until the question ends.
bool snmpExchangeProbeDatagram(SnmpExchange& x, int which, const sockaddr_in& from, const uint8_t* datagram,
                               int32_t length);

// At the end: what the exchange met, with the reply it read into `reply` (the
// record is read only when a reply was accepted).
SnmpExchangeNote snmpExchangeNote(const SnmpExchange& x, const SnmpReply& reply);
