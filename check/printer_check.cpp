#include "check/printer_check.h"

#include <cstdio>
#include <cstring>

#include "check/address_text.h"
#include "check/check_steps.h"
#include "snmp/exchange.h"
#include "snmp/udp.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#endif

namespace {

// One per thread, like the client's state, so that checks on several threads do not meet.
thread_local char identificationLine[CHECK_LINE_CAPACITY];
thread_local CheckSteps steps;

// getaddrinfo rather than gethostbyname: it is safe with checks on several threads.
// False when the name does not resolve; `resolverUnreachable` then tells a
// resolver that did not answer from one that knows no such name.
bool resolveHostName(const char* name, uint32_t& address, bool& resolverUnreachable) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name, nullptr, &hints, &found);
    resolverUnreachable = error == EAI_AGAIN || error == EAI_FAIL;
    if (error != 0 || found == nullptr) return false;
    address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

}  // namespace

bool pointAgentAtPrinter(const char* addressText) {
    std::memset(&steps.record, 0, sizeof steps.record);
    uint32_t address = 0;
    bool resolverUnreachable = false;
    bool named = true;
    switch (readAddressText(addressText, address)) {
        case ADDRESS_TEXT_DOTTED: break;
        case ADDRESS_TEXT_HOST_NAME: named = resolveHostName(addressText, address, resolverUnreachable); break;
        case ADDRESS_TEXT_REFUSED: named = false; break;
    }
    if (!named) {
        steps.record.finding.kind = FINDING_UNRESOLVED;
        steps.record.finding.resolverUnreachable = resolverUnreachable;
        return false;
    }
    snmpPointAt(address);
    steps.record.asked = true;
    steps.record.askedAddress = address;
    return true;
}

CheckResult runPrinterCheck(const char* addressText) {
    if (!pointAgentAtPrinter(addressText)) return CHECK_HOST_NOT_RESOLVED;
    return askPrinter();
}

// Asks and waits one question at a time, through snmp_client's own exchange.
CheckResult askPrinter() {
    beginCheckSteps(steps, identificationLine);
    const uint32_t agent = snmpSession.agentAddress.sin_addr.s_addr;
    while (steps.question != 0) {
        const bool first = steps.question == ASK_ENTERPRISES;
        SnmpQuestion question;
        checkNextRequest(steps, agent, question);
        // The trace tells which community question 1 goes with.
        if (first) snmpUseCommunity(question.community);
        const int asked = snmpAsk(question);
        takeAnswer(steps, asked, snmpSession.lastExchange, snmpSession.responseStore);
    }
    return steps.result;
}

const char* getIdentificationLine() { return identificationLine; }

const CheckRecord& getCheckRecord() { return steps.record; }
