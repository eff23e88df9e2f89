// SNMPv1 messages built and taken apart by hand, independently of the code
// under test, for the fake agents and the expectations of the tests.
#pragma once

#include <string>
#include <vector>

#include "support/hex.h"
#include "support/objects.h"

Bytes tlv(uint8_t tag, const Bytes& contents);
Bytes integer(int32_t value);
Bytes octets(const std::string& text);
Bytes oid(const Arcs& arcs);
Bytes nullValue();
Bytes binding(const Arcs& name, const Bytes& value);

struct Reply {
    int32_t requestId = 1;
    std::vector<Bytes> bindings;
    int32_t errorStatus = 0;
    int32_t errorIndex = 0;
    int32_t version = 0;
    std::string community = "public";
    uint8_t pduTag = 0xA2;
};
Bytes encode(const Reply& reply);

struct Request {
    int32_t version = -1;
    std::string community;
    uint8_t pduType = 0;
    int32_t requestId = -1;
    Arcs name;
};
// Takes apart a request of the form every SNMPv1 Get/GetNext has; false if it is not one.
bool parseRequest(const Bytes& datagram, Request& request);
std::string arcsText(const Arcs& arcs);

// Takes apart an SNMPv3 message as far as its msgID and the request-id of its
// plaintext scoped PDU; false if it is not one.
bool parseDiscovery(const Bytes& datagram, int32_t& msgId, int32_t& requestId);
// A probe: any datagram that is no SNMPv1 request.
bool isProbe(const Bytes& datagram);
// What an SNMPv3 agent answers to a discovery: a Report carrying its engine id
// (with usmStatsUnknownEngineIDs.0), no credentials needed.
Bytes encodeReport(int32_t msgId, int32_t requestId, const Bytes& engineId);
