// One agent asked through state of the process: the agent, the next request-id
// and the values of the replies, with a Get and a GetNext within a subtree over
// them, each run by the blocking driver with the default settings. The dialog's
// and the console program's checks do not use it: they pass their state.
#pragma once

#include <cstdint>

#include "snmp/messages.h"
#include "snmp/udp.h"

// Where every request goes and the only sender whose datagrams are accepted.
extern sockaddr_in agentAddress;
// The request-id of the next request built, 0 to 65535.
extern int32_t requestId;
// The values of the replies decoded so far, never cleared.
extern ResponseStore& responseStore;

// Writes the request for one object with the community "public" and
// requestId, then advances requestId; its length, or 0 when it would not fit.
int32_t snmpBuildRequest(uint8_t* buffer, uint8_t pduType, const uint32_t* oid, int32_t count);
// Decodes one reply to the request built last into the ResponseStore; SNMP_OK
// or the first failure.
int snmpParseResponse(const uint8_t* datagram, int32_t length);
// A GetRequest for the object (at most 64 sub-identifiers): SNMP_OK when a reply
// was decoded, a negative result otherwise.
int snmpGet(const uint32_t* oid, int32_t count);
// A GetNextRequest on the prefix: SNMP_OK when the object named lies below it,
// SNMP_OUTSIDE_SUBTREE when elsewhere, SNMP_NO_REPLY for no usable reply.
int snmpGetNextInSubtree(const uint32_t* prefix, int32_t count);
// 1 when the first count sub-identifiers of the object the last reply named are
// the prefix's, else 0.
int oidHasPrefix(int32_t count, const uint32_t* prefix);
