#include "check/printer_check.h"

#include <cstdio>
#include <cstring>

#include "check/check_target.h"
#include "check/check_steps.h"
#include "check/texts.h"
#include "snmp/snmp_client.h"
#include "snmp/udp.h"

namespace {

const uint32_t enterprises[] = {1, 3, 6, 1, 4, 1};
const uint32_t hostResources[] = {1, 3, 6, 1, 2, 1, 25};
const uint32_t printerMib[] = {1, 3, 6, 1, 2, 1, 43};
const uint32_t printerName1[] = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 16, 1};
const uint32_t serialNumber1[] = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 17, 1};
const uint32_t physAddress1[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 1};
const uint32_t physAddress2[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 2};

#define OID_COUNT(oid) static_cast<int32_t>(sizeof(oid) / sizeof(oid[0]))

enum { ASK_ENTERPRISES = 1, ASK_HOST, ASK_PRINTER_MIB, ASK_NAME, ASK_SERIAL, ASK_INTERFACE_1, ASK_INTERFACE_2 };

const CheckQuestion checkQuestions[CHECK_QUESTIONS] = {
    {ASK_ENTERPRISES, enterprises, OID_COUNT(enterprises), "enterprises", IDS_QUESTION_1, TEXT_QUESTION_1},
    {ASK_HOST, hostResources, OID_COUNT(hostResources), "host", IDS_QUESTION_2, TEXT_QUESTION_2},
    {ASK_PRINTER_MIB, printerMib, OID_COUNT(printerMib), "printmib", IDS_QUESTION_3, TEXT_QUESTION_3},
    {ASK_NAME, printerName1, OID_COUNT(printerName1), "prtGeneralPrinterName.1", IDS_QUESTION_4,
     TEXT_QUESTION_4},
    {ASK_SERIAL, serialNumber1, OID_COUNT(serialNumber1), "prtGeneralSerialNumber.1", IDS_QUESTION_5,
     TEXT_QUESTION_5},
    {ASK_INTERFACE_1, physAddress1, OID_COUNT(physAddress1), "ifPhysAddress.1", IDS_QUESTION_6, TEXT_QUESTION_6},
    {ASK_INTERFACE_2, physAddress2, OID_COUNT(physAddress2), "ifPhysAddress.2", IDS_QUESTION_7, TEXT_QUESTION_7},
};

// One per thread, like the client's state, so that checks on several threads do not meet.
thread_local char identificationLine[CHECK_LINE_CAPACITY];
thread_local CheckSteps steps;

}  // namespace

bool pointAgentAtPrinter(const char* addressText) {
    uint32_t address = 0;
    const CheckTarget target = findCheckTarget(addressText, address);
    if (target != TARGET_FOUND) {
        recordNoTarget(target, steps.record);
        return false;
    }
    std::memset(&steps.record, 0, sizeof steps.record);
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
// Request-ids start at 1 for each community question 1 is asked with, so the
// check goes on exactly as it would with that community alone.
CheckResult askPrinter() {
    beginCheckSteps(steps, identificationLine);
    while (steps.question != 0) {
        const CheckQuestion& question = checkQuestion(steps.question);
        int asked;
        if (question.number == 1) {
            snmpUseCommunity(steps.community);
            snmpRestartRequestIds();
            asked = snmpGetNextInSubtreeOrProbe(question.oid, question.count);
        } else if (questionIsGetNext(question.number)) {
            asked = snmpGetNextInSubtree(question.oid, question.count);
        } else {
            prepareStoreForReply(steps);
            asked = snmpGet(question.oid, question.count);
        }
        takeAnswer(steps, asked);
    }
    return steps.result;
}

const char* getIdentificationLine() { return identificationLine; }

const CheckRecord& getCheckRecord() { return steps.record; }

const CheckQuestion& checkQuestion(int number) { return checkQuestions[number - 1]; }
