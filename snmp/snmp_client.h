// SNMPv1 questions to one agent: GetRequest and GetNextRequest for one object,
// sent over UDP with three attempts of five seconds, replies decoded into the
// ResponseStore.
#pragma once

#include <cstdint>

#include "snmp/udp.h"

struct Oid {
    const uint32_t* subIdentifiers;
    int32_t count;
};

struct ResponseStore {
    int32_t lastInteger;
    uint32_t lastOid[32];
    int32_t lastOidLength;
    uint8_t lastText[257];    // contents, then a zero octet
    int32_t lastTextLength;   // octets of the last text value, without the zero
    // The first element of the last binding when it is an OBJECT IDENTIFIER: the
    // object the agent named. Reset by every reply, so it never speaks for an
    // earlier one.
    uint32_t lastName[32];
    int32_t lastNameLength;
};

// Each thread has its own, so that checks on several threads do not meet.
extern thread_local sockaddr_in agentAddress;
extern thread_local int32_t requestId;
extern thread_local ResponseStore responseStore;

enum : uint8_t {
    SNMP_GET_REQUEST = 0xA0,
    SNMP_GET_NEXT_REQUEST = 0xA1,
    SNMP_GET_RESPONSE = 0xA2,
};

enum {
    SNMP_REQUEST_SIZE = 256,
    SNMP_RECEIVE_SIZE = 256,
    SNMP_ATTEMPTS = 3,
    SNMP_TIMEOUT_MILLISECONDS = 5000,
    SNMP_COMMUNITY_CAPACITY = 32,
};

// The community of every request; "public" unless set. Returns 0, leaving the
// community unchanged, when the text is longer than 32 octets.
int snmpSetCommunity(const char* community);
// Attempts per question (1 to 10) and each attempt's wait (100 to 60000 ms), for
// every thread; set before the first question. Return 0, changing nothing, when
// out of range. The dialog keeps the defaults, 3 and 5000.
int snmpSetAttempts(int attempts);
int snmpSetTimeoutMilliseconds(int milliseconds);

int32_t snmpBuildRequest(uint8_t* buffer, uint8_t pduType, const uint32_t* oid, int32_t count);
int snmpExchange(const uint8_t* request, int32_t length);
int snmpParseResponse(const uint8_t* datagram, int32_t length);
int snmpGet(const uint32_t* oid, int32_t count);
int snmpGetNextInSubtree(const uint32_t* prefix, int32_t count);
int oidHasPrefix(int32_t count, const uint32_t* prefix);

// What one question did, for a trace of the check. `reply` is the datagram that
// was accepted, if any; `result` is what the question returned.
struct SnmpQuestionTrace {
    uint8_t pduType;
    const uint32_t* oid;
    int32_t oidCount;
    int32_t requestId;
    int attempts;
    int replyAccepted;
    const uint8_t* reply;
    int32_t replyLength;
    int datagramsTooLong;        // attempts spoilt by a datagram over 256 octets
    int datagramsFromElsewhere;  // attempts spoilt by a datagram from another sender
    int result;
};
typedef void (*SnmpTraceHook)(const SnmpQuestionTrace& trace);
void snmpSetTraceHook(SnmpTraceHook hook);
