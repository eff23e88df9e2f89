// One question's exchange with an agent, as rules without sockets or a clock:
// a driver tells it what happened (sent, a datagram came, the attempt failed,
// the wait expired) and does what it says next (send, send the probes, wait,
// end). The blocking client (snmp_client.cpp) runs one at a time; the engine
// (engine/) runs one for every check in flight. At the end the exchange leaves
// its note and the reply decoded in this thread's snmpSession.
#pragma once

#include <cstdint>

#include "snmp/snmp_client.h"

// What the driver does next.
enum SnmpExchangeStep : uint8_t {
    SNMP_EXCHANGE_SEND,         // send snmpExchangeRequest's octets, then tell Sent or Failed
    SNMP_EXCHANGE_SEND_PROBES,  // send snmpExchangeProbe's octets of each kind, then tell ProbesSent
    SNMP_EXCHANGE_WAIT,         // until `deadline` for a datagram from the agent
    SNMP_EXCHANGE_END,          // snmpSession.lastExchange holds what it met; `result` is the answer
};

// One question: its request and what its answer must be.
struct SnmpQuestion {
    uint8_t pduType;            // SNMP_GET_REQUEST or SNMP_GET_NEXT_REQUEST
    const uint32_t* oid;        // a GetNext's prefix, or the object of a Get
    int32_t count;
    int32_t requestId;          // 0 to 65535, the same in every attempt
    // The request-ids from this one up to requestId were asked before it by the
    // same check with the same community: a reply carrying one of them is an
    // earlier question's, dropped, and the wait goes on.
    int32_t earliestRequestId;
    int community;              // 0-based, of snmpCommunityCount()
    bool probes;                // the SNMPv2c and SNMPv3 probes go out when attempt 1 is silent
    uint32_t agent;             // the agent's IPv4 address, in network order
};

// An exchange under way: kept small, a /16 has one for each of its checks.
struct SnmpExchange {
    const uint32_t* oid;
    int64_t firstSent;          // the first send, or 0
    int64_t deadline;           // when the wait under way ends
    uint32_t agent;
    int32_t systemError;        // the system's code for the last attempt's failure
    uint16_t requestId;
    uint16_t earliestRequestId;
    int8_t count;
    int8_t failure;             // the UdpFailure of the last attempt that failed, else UDP_TIMED_OUT
    int8_t result;              // at the end: what the question gave (a GetNext judged on its prefix)
    uint8_t pduType;
    uint8_t community;
    uint8_t attempt;            // attempts begun
    SnmpExchangeStep step;
    bool probes;
    bool waitingForRoom;        // the attempt's send found no room; `deadline` is when it gives up
    bool probeWaiting[SNMP_PROBE_KINDS];  // sent, and not answered yet
    SnmpProbeNote probeNote;
};

// The agent's address, port 161, for a driver's socket.
sockaddr_in snmpAgentAddress(uint32_t networkAddress);

// SEND, or END at once when the request would not fit (nothing is asked then).
SnmpExchangeStep snmpExchangeBegin(SnmpExchange& x, const SnmpQuestion& question);
// The request of every attempt, into SNMP_REQUEST_SIZE octets; its length.
int32_t snmpExchangeRequest(const SnmpExchange& x, uint8_t* buffer);
SnmpExchangeStep snmpExchangeSent(SnmpExchange& x, int64_t now);
// The system had no room for the attempt's request (UDP_NO_ROOM): nothing went,
// so it is no attempt made. While `waitingForRoom`, the driver sends again after
// a pause of at least SNMP_NO_ROOM_PAUSE_MICROSECONDS; only a send that finds
// no room for as long as a wait lasts fails the attempt, as not sent.
enum { SNMP_NO_ROOM_PAUSE_MICROSECONDS = 1000 };
SnmpExchangeStep snmpExchangeNoRoom(SnmpExchange& x, int64_t now, int systemError);
// The attempt failed in `stage` (the socket not opened, refused, unreachable,
// not sent) or, with UDP_TIMED_OUT in SNMP_STAGE_RECEIVE, its wait expired. A
// report about an attempt whose wait has ended already changes nothing.
SnmpExchangeStep snmpExchangeFailed(SnmpExchange& x, SnmpAttemptStage stage, int failure, int systemError);
// A datagram came to the question's socket from `from`, in any step before
// the end (a late answer to an earlier attempt counts). What is not from the
// agent, and an earlier question's reply, are dropped and the step stays;
// anything else is the answer, decoded (END).
SnmpExchangeStep snmpExchangeDatagram(SnmpExchange& x, const sockaddr_in& from, const uint8_t* datagram,
                                      int32_t length, int64_t now);
// The probe of one kind (SNMP_PROBE_V2C, SNMP_PROBE_V3) into SNMP_PROBE_SIZE
// octets, 0 when it cannot be built; the driver tells each one that went, then
// that it is done (SEND: attempt 2).
int32_t snmpExchangeProbe(const SnmpExchange& x, int which, uint8_t* buffer);
void snmpExchangeProbeSent(SnmpExchange& x, int which);
SnmpExchangeStep snmpExchangeProbesSent(SnmpExchange& x);
// A datagram came to a probe's socket: true when it is the first answer of its
// kind from the agent, noted until the question ends.
bool snmpExchangeProbeDatagram(SnmpExchange& x, int which, const sockaddr_in& from, const uint8_t* datagram,
                               int32_t length);

// The blocking client: runs one exchange to its end on this thread, the
// question's socket kept for all its attempts and each probe on a socket of
// its own, and returns its result.
int snmpAsk(const SnmpQuestion& question);
