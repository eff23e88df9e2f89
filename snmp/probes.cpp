#include "snmp/probes.h"

#include <algorithm>
#include <cstring>

#include "snmp/ber.h"
#include "snmp/messages.h"

namespace {

const int32_t VERSION_2C = 1;
const int32_t VERSION_3 = 3;
const int32_t USER_BASED_SECURITY_MODEL = 3;
const uint8_t REPORTABLE = 0x04;

// Every probe is shorter than 128 octets, so each length is one octet, written
// when the element's end is known.
uint8_t* openElement(uint8_t* position, int32_t& counter, uint8_t tag, uint8_t*& lengthOctet) {
    if (position == nullptr || counter < 2) return nullptr;
    position[0] = tag;
    lengthOctet = position + 1;
    counter -= 2;
    return position + 2;
}

void closeElement(uint8_t* lengthOctet, const uint8_t* end) {
    *lengthOctet = static_cast<uint8_t>(end - (lengthOctet + 1));
}

uint8_t* putInteger(uint8_t* position, int32_t& counter, int32_t value) {
    return position ? berEncodeInteger(position, counter, 0x02, value, 4) : nullptr;
}

uint8_t* putOctets(uint8_t* position, int32_t& counter, const uint8_t* octets, int32_t count) {
    return position ? berEncodeOctetString(position, counter, 0x04, octets, count) : nullptr;
}

// What is left of one element's contents; a reader takes its fields in turn.
struct Contents {
    const uint8_t* position;
    int32_t remaining;
};

// The next field, of any kind, must lie inside `outer`: `inside` becomes its contents.
bool takeElement(Contents& outer, uint8_t& tag, Contents& inside) {
    int32_t length = outer.remaining;
    const uint8_t* contents = berDecodeHeader(outer.position, length, tag);
    if (contents == nullptr) return false;
    inside = {contents, length};
    outer.remaining -= static_cast<int32_t>(contents + length - outer.position);
    outer.position = contents + length;
    return true;
}

bool takeElementOf(Contents& outer, uint8_t wanted, Contents& inside) {
    uint8_t tag;
    return takeElement(outer, tag, inside) && tag == wanted;
}

bool takeInteger(Contents& outer, int32_t& value) {
    uint8_t tag;
    const uint8_t* after = berDecodeInteger(outer.position, outer.remaining, tag, value, 4);
    if (after == nullptr || tag != 0x02) return false;
    outer.position = after;
    return true;
}

}  // namespace

// 30 message: 02 version 1, 04 community, A1 GetNextRequest: 02 request-id,
// 02 error-status 0, 02 error-index 0, 30 variable-bindings: 30 one binding:
// 06 the object, 05 00.
int32_t snmpBuildV2cGetNext(uint8_t* buffer, const uint8_t* community, int32_t communityLength,
                            int32_t requestId, const uint32_t* oid, int32_t count) {
    if (communityLength < 0 || communityLength > SNMP_COMMUNITY_CAPACITY) return 0;
    int32_t counter = SNMP_PROBE_SIZE;
    uint8_t *message, *pdu, *list, *binding;
    uint8_t* p = openElement(buffer, counter, 0x30, message);
    p = putInteger(p, counter, VERSION_2C);
    p = putOctets(p, counter, community, communityLength);
    p = openElement(p, counter, SNMP_GET_NEXT_REQUEST, pdu);
    p = putInteger(p, counter, requestId);
    p = putInteger(p, counter, 0);
    p = putInteger(p, counter, 0);
    p = openElement(p, counter, 0x30, list);
    p = openElement(p, counter, 0x30, binding);
    if (p) p = berEncodeOid(p, counter, 0x06, oid, count);
    if (p) p = berEncodeOctetString(p, counter, 0x05, nullptr, 0);
    if (p == nullptr) return 0;
    closeElement(binding, p);
    closeElement(list, p);
    closeElement(pdu, p);
    closeElement(message, p);
    return static_cast<int32_t>(p - buffer);
}

// 30 message: 02 msgVersion 3,
//   30 msgGlobalData: 02 msgID, 02 msgMaxSize, 04 msgFlags (reportable), 02 msgSecurityModel 3,
//   04 msgSecurityParameters: 30 USM: 04 engine id "", 02 boots 0, 02 time 0,
//      04 user name "", 04 authentication "", 04 privacy "",
//   30 ScopedPDU: 04 contextEngineID "", 04 contextName "",
//      A0 GetRequest: 02 request-id, 02 0, 02 0, 30 no bindings.
int32_t snmpBuildV3Discovery(uint8_t* buffer, int32_t msgId, int32_t requestId) {
    if (msgId < 0) return 0;
    int32_t counter = SNMP_PROBE_SIZE;
    uint8_t *message, *globalData, *securityParameters, *usm, *scopedPdu, *pdu, *list;
    uint8_t* p = openElement(buffer, counter, 0x30, message);
    p = putInteger(p, counter, VERSION_3);
    p = openElement(p, counter, 0x30, globalData);
    p = putInteger(p, counter, msgId);
    // As large as the datagram the answer may come in.
    p = putInteger(p, counter, SNMP_RECEIVE_SIZE);
    p = putOctets(p, counter, &REPORTABLE, 1);
    p = putInteger(p, counter, USER_BASED_SECURITY_MODEL);
    if (p) closeElement(globalData, p);
    p = openElement(p, counter, 0x04, securityParameters);
    p = openElement(p, counter, 0x30, usm);
    p = putOctets(p, counter, nullptr, 0);
    p = putInteger(p, counter, 0);
    p = putInteger(p, counter, 0);
    p = putOctets(p, counter, nullptr, 0);
    p = putOctets(p, counter, nullptr, 0);
    p = putOctets(p, counter, nullptr, 0);
    if (p) closeElement(usm, p);
    if (p) closeElement(securityParameters, p);
    p = openElement(p, counter, 0x30, scopedPdu);
    p = putOctets(p, counter, nullptr, 0);
    p = putOctets(p, counter, nullptr, 0);
    p = openElement(p, counter, SNMP_GET_REQUEST, pdu);
    p = putInteger(p, counter, requestId);
    p = putInteger(p, counter, 0);
    p = putInteger(p, counter, 0);
    p = openElement(p, counter, 0x30, list);
    if (p == nullptr) return 0;
    closeElement(list, p);
    closeElement(pdu, p);
    closeElement(scopedPdu, p);
    closeElement(message, p);
    return static_cast<int32_t>(p - buffer);
}

// Accepted (any definite length form; every field inside its enclosing element,
// octets after the last field an element needs ignored, as in a reply to a question):
//   30 message: 02 version 1, 04 community (not compared), A2 GetResponse:
//   02 request-id (the probe's), 02 error-status (any), 02 error-index (any),
//   30 variable-bindings: any number of 30 bindings, each 06 a name and a value.
int snmpReadV2cAnswer(const uint8_t* datagram, int32_t length, int32_t requestId, SnmpCommunity* carried) {
    Contents rest = {datagram, length};
    Contents message, community, pdu, list;
    uint8_t tag;
    int32_t value;
    if (!takeElementOf(rest, 0x30, message)) return SNMP_PROBE_UNDECODABLE;
    if (!takeInteger(message, value)) return SNMP_PROBE_UNDECODABLE;
    if (value != VERSION_2C) return SNMP_PROBE_OTHER_VERSION;
    if (!takeElementOf(message, 0x04, community)) return SNMP_PROBE_UNDECODABLE;
    if (!takeElement(message, tag, pdu)) return SNMP_PROBE_UNDECODABLE;
    if (tag != SNMP_GET_RESPONSE) return SNMP_PROBE_NOT_RESPONSE;
    if (!takeInteger(pdu, value)) return SNMP_PROBE_UNDECODABLE;
    if (value != requestId) return SNMP_PROBE_OTHER_ID;
    if (!takeInteger(pdu, value) || !takeInteger(pdu, value)) return SNMP_PROBE_UNDECODABLE;
    if (!takeElementOf(pdu, 0x30, list)) return SNMP_PROBE_UNDECODABLE;
    while (list.remaining > 0) {
        Contents binding, name, bindingValue;
        if (!takeElementOf(list, 0x30, binding)) return SNMP_PROBE_UNDECODABLE;
        if (!takeElementOf(binding, 0x06, name)) return SNMP_PROBE_UNDECODABLE;
        if (!takeElement(binding, tag, bindingValue)) return SNMP_PROBE_UNDECODABLE;
    }
    if (carried != nullptr) {
        carried->length = community.remaining;
        const int32_t kept = std::min<int32_t>(community.remaining, SNMP_COMMUNITY_CAPACITY);
        std::memcpy(carried->octets, community.position, static_cast<size_t>(kept));
    }
    return SNMP_PROBE_ANSWER;
}

// Accepted (the same rules):
//   30 message: 02 msgVersion 3,
//   30 msgGlobalData: 02 msgID (the probe's), 02 msgMaxSize, 04 msgFlags (one octet),
//      02 msgSecurityModel 3,
//   04 msgSecurityParameters: 30 USM: 04 engine id (1 to 32 octets), 02 boots, 02 time,
//      04 user name, 04 authentication, 04 privacy,
//   msgData: 30 a plaintext ScopedPDU or 04 an encrypted one, not looked into:
//   a Report is the usual answer, but the engine id is all a probe needs.
int snmpReadV3Answer(const uint8_t* datagram, int32_t length, int32_t msgId, uint8_t* engineId,
                     int32_t& engineIdLength) {
    Contents rest = {datagram, length};
    Contents message, globalData, flags, securityParameters, usm, engine, field, data;
    uint8_t tag;
    int32_t value;
    if (!takeElementOf(rest, 0x30, message)) return SNMP_PROBE_UNDECODABLE;
    if (!takeInteger(message, value)) return SNMP_PROBE_UNDECODABLE;
    if (value != VERSION_3) return SNMP_PROBE_OTHER_VERSION;
    if (!takeElementOf(message, 0x30, globalData)) return SNMP_PROBE_UNDECODABLE;
    if (!takeInteger(globalData, value)) return SNMP_PROBE_UNDECODABLE;
    if (value != msgId) return SNMP_PROBE_OTHER_ID;
    if (!takeInteger(globalData, value)) return SNMP_PROBE_UNDECODABLE;
    if (!takeElementOf(globalData, 0x04, flags) || flags.remaining != 1) return SNMP_PROBE_UNDECODABLE;
    if (!takeInteger(globalData, value)) return SNMP_PROBE_UNDECODABLE;
    if (value != USER_BASED_SECURITY_MODEL) return SNMP_PROBE_OTHER_SECURITY;
    if (!takeElementOf(message, 0x04, securityParameters)) return SNMP_PROBE_UNDECODABLE;
    if (!takeElementOf(securityParameters, 0x30, usm)) return SNMP_PROBE_UNDECODABLE;
    if (!takeElementOf(usm, 0x04, engine)) return SNMP_PROBE_UNDECODABLE;
    if (engine.remaining < 1 || engine.remaining > SNMP_ENGINE_ID_CAPACITY) {
        return SNMP_PROBE_BAD_ENGINE_ID;
    }
    if (!takeInteger(usm, value) || !takeInteger(usm, value)) return SNMP_PROBE_UNDECODABLE;
    // The user name, the authentication and the privacy parameters.
    for (int i = 0; i < 3; ++i) {
        if (!takeElementOf(usm, 0x04, field)) return SNMP_PROBE_UNDECODABLE;
    }
    if (!takeElement(message, tag, data) || (tag != 0x30 && tag != 0x04)) {
        return SNMP_PROBE_UNDECODABLE;
    }
    std::memcpy(engineId, engine.position, static_cast<size_t>(engine.remaining));
    engineIdLength = engine.remaining;
    return SNMP_PROBE_ANSWER;
}
