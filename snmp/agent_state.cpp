#include "snmp/agent_state.h"

#include "snmp/ask.h"

namespace {

// The datagram and the reply record of the questions asked here.
SnmpReplyRoom room;
const SnmpSettings settings = snmpDefaultSettings();

// The request-id of the request built last, the one a reply must carry.
int32_t lastBuiltRequestId() { return (requestId + 65535) % 65536; }

int ask(uint8_t pduType, const uint32_t* oid, int32_t count) {
    SnmpQuestion question;
    question.pduType = pduType;
    question.oid = oid;
    question.count = count;
    question.requestId = requestId;
    question.earliestRequestId = requestId;
    question.community = 0;
    question.earlierCommunities = 0;
    question.probes = false;
    question.agent = agentAddress.sin_addr.s_addr;
    question.settings = &settings;
    // An object too long to ask for builds no request and takes no id.
    if (count >= 0 && count <= SNMP_REQUEST_OID_CAPACITY) requestId = snmpNextRequestId(requestId);
    SnmpExchange x;
    return snmpAsk(x, question, room);
}

}  // namespace

sockaddr_in agentAddress;
int32_t requestId;
ResponseStore& responseStore = room.reply.store;

int32_t snmpBuildRequest(uint8_t* buffer, uint8_t pduType, const uint32_t* oid, int32_t count) {
    const int32_t id = requestId;
    requestId = snmpNextRequestId(id);
    return snmpWriteRequest(buffer, pduType, settings.communities[0], id, oid, count);
}

int snmpParseResponse(const uint8_t* datagram, int32_t length) {
    return snmpReadResponse(datagram, length, lastBuiltRequestId(), room.reply, nullptr);
}

int snmpGet(const uint32_t* oid, int32_t count) { return ask(SNMP_GET_REQUEST, oid, count); }

int snmpGetNextInSubtree(const uint32_t* prefix, int32_t count) { return ask(SNMP_GET_NEXT_REQUEST, prefix, count); }

int oidHasPrefix(int32_t count, const uint32_t* prefix) { return snmpNameHasPrefix(responseStore, count, prefix); }
