/*
 * Runs the check as a loop: checkNextRequest builds a question, snmpAsk waits for the reply, and
 * takeAnswer moves the steps on until their question number is 0. askPrinter works on what its
 * caller passes in. runPrinterCheck hands it the static record and reply room of this process, so
 * what the getters return changes with the next run, and two runs at once would overwrite each
 * other.
 */
#include "check/printer_check.h"

#include "check/check_steps.h"
#include "check/check_target.h"
#include "snmp/ask.h"

namespace {

// The dialog's check, one at a time: its line, its record and its replies.
char identificationLine[CHECK_LINE_CAPACITY];
CheckRecord lastRecord;
SnmpReplyRoom replyRoom;
const SnmpSettings defaultSettings = snmpDefaultSettings();

}  // namespace

CheckResult askPrinter(uint32_t address, CheckRecord& record, const SnmpSettings& settings, SnmpReplyRoom& room) {
    CheckSteps steps;
    beginCheckSteps(steps, address, record);
    while (steps.question != 0) {
        // The trace tells which community question 1 goes with.
        if (steps.question == ASK_ENTERPRISES && settings.communityCount > 1 && snmpTracing(&settings.tracer)) {
            SnmpTraceEvent event = snmpTraceEvent(SNMP_TRACE_COMMUNITY);
            event.attempt = steps.community + 1;
            event.attempts = settings.communityCount;
            snmpTrace(&settings.tracer, event);
        }
        SnmpQuestion question;
        checkNextRequest(steps, settings, question);
        SnmpExchange x;
        const int asked = snmpAsk(x, question, room);
        // This has to move steps.question on, in the end to 0, or the loop never stops.
        takeAnswer(steps, settings, asked, snmpExchangeNote(x, room.reply), room.reply.store);
    }
    return record.result;
}

CheckResult runPrinterCheck(const char* addressText) {
    uint32_t address = 0;
    const CheckTarget target = findCheckTarget(addressText, address);
    if (target != TARGET_FOUND) {
        recordNoTarget(target, lastRecord);
        return lastRecord.result;
    }
    // An address that is not found returns above this and leaves the earlier line standing.
    identificationLine[0] = 0;
    if (askPrinter(address, lastRecord, defaultSettings, replyRoom) == CHECK_OK)
        composeIdentificationLine(lastRecord, identificationLine);
    return lastRecord.result;
}

const char* getIdentificationLine() { return identificationLine; }

const CheckRecord& getCheckRecord() { return lastRecord; }
