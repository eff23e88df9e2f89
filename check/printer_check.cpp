#include "check/printer_check.h"

#include <cstring>

#include "check/check_target.h"
#include "check/check_steps.h"
#include "snmp/exchange.h"
#include "snmp/udp.h"

namespace {

// One per thread, like the client's state, so that checks on several threads do not meet.
thread_local char identificationLine[CHECK_LINE_CAPACITY];
thread_local CheckRecord lastRecord;

}  // namespace

bool pointAgentAtPrinter(const char* addressText, CheckRecord& record) {
    uint32_t address = 0;
    const CheckTarget target = findCheckTarget(addressText, address);
    if (target != TARGET_FOUND) {
        recordNoTarget(target, record);
        return false;
    }
    std::memset(&record, 0, sizeof record);
    snmpPointAt(address);
    record.asked = true;
    record.askedAddress = address;
    return true;
}

CheckResult runPrinterCheck(const char* addressText) {
    if (!pointAgentAtPrinter(addressText, lastRecord)) return CHECK_HOST_NOT_RESOLVED;
    identificationLine[0] = 0;
    if (askPrinter(lastRecord) == CHECK_OK) composeIdentificationLine(lastRecord, identificationLine);
    return lastRecord.result;
}

// Asks and waits one question at a time, through snmp_client's own exchange.
CheckResult askPrinter(CheckRecord& record) {
    CheckSteps steps;
    beginCheckSteps(steps, record);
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
    return record.result;
}

const char* getIdentificationLine() { return identificationLine; }

const CheckRecord& getCheckRecord() { return lastRecord; }
