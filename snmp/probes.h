// Probes for an agent that leaves an SNMPv1 question unanswered: the same
// GetNext in SNMPv2c, and an SNMPv3 discovery message that any SNMPv3 agent
// answers with its engine id, needing no user. Builders write into a caller's
// buffer; readers tell whether a datagram answers a probe. Neither allocates,
// and a reader never looks past the datagram or past the element that encloses
// a field.
#pragma once

#include <cstdint>

enum {
    SNMP_PROBE_SIZE = 128,         // room for either probe
    SNMP_ENGINE_ID_CAPACITY = 32,  // the longest engine id there is (RFC 3411)
};

// What a reader made of a datagram: the answer, or the first field that did
// not pass, in the order the fields come.
enum SnmpProbeReading : int {
    SNMP_PROBE_ANSWER = 1,
    SNMP_PROBE_UNDECODABLE = -1,    // a field missing, of another kind, or past its enclosing element
    SNMP_PROBE_OTHER_VERSION = -2,  // a message of another SNMP version
    SNMP_PROBE_OTHER_ID = -3,       // not the probe's request-id (SNMPv2c) or msgID (SNMPv3)
    SNMP_PROBE_NOT_RESPONSE = -4,   // SNMPv2c: the PDU is no GetResponse
    SNMP_PROBE_OTHER_SECURITY = -5, // SNMPv3: a security model other than the user-based one
    SNMP_PROBE_BAD_ENGINE_ID = -6,  // SNMPv3: the engine id is empty or longer than 32 octets
};

// A GetNextRequest for the object (the question's own, enterprises for
// question 1) as SNMPv2c, into a buffer of SNMP_PROBE_SIZE octets. Returns its
// length, or 0 when the community is longer than 32 octets or the probe would
// not fit.
int32_t snmpBuildV2cGetNext(uint8_t* buffer, const uint8_t* community, int32_t communityLength,
                            int32_t requestId, const uint32_t* oid, int32_t count);
// The SNMPv3 discovery message, into a buffer of SNMP_PROBE_SIZE octets: msgID
// 0 to 2147483647, reportable, the user-based security model with empty engine
// id and user name, and a plaintext GetRequest without variable bindings.
// Returns its length, or 0 for a negative msgID.
int32_t snmpBuildV3Discovery(uint8_t* buffer, int32_t msgId, int32_t requestId);

struct SnmpCommunity;

// SNMP_PROBE_ANSWER for an SNMPv2c GetResponse carrying the probe's request-id,
// whatever its error-status; the community it carries is then copied to
// `carried`, if given (its length as carried, its first 32 octets).
int snmpReadV2cAnswer(const uint8_t* datagram, int32_t length, int32_t requestId, SnmpCommunity* carried = nullptr);
// SNMP_PROBE_ANSWER for an SNMPv3 message with the probe's msgID and the
// user-based security model; its engine id is then copied to engineId (room for
// SNMP_ENGINE_ID_CAPACITY octets) and its length to engineIdLength. On any other
// reading both are left as they were.
int snmpReadV3Answer(const uint8_t* datagram, int32_t length, int32_t msgId, uint8_t* engineId,
                     int32_t& engineIdLength);
