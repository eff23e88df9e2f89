#include "check/check_steps.h"

#include <cstring>

#include "snmp/udp.h"

namespace {

// The arc right below enterprises in the first object there: the enterprise number.
enum { ENTERPRISE_ARC = 6 };

// Takes the reply's text, up to its first zero octet and at most 127 octets;
// a reply without one gives an empty text, never an earlier reply's.
void takeText(const SnmpExchangeNote& note, const ResponseStore& store, char* destination) {
    const char* text = note.textInReply ? reinterpret_cast<const char*>(store.lastText) : "";
    size_t length = strnlen(text, CHECK_TEXT_CAPACITY - 1);
    std::memcpy(destination, text, length);
    destination[length] = 0;
}

// Real interfaces often begin with 00 (Brother, Kyocera, Ricoh, ...): an address
// is six or more octets that are not all zero.
bool takeMacAddress(const SnmpExchangeNote& note, const ResponseStore& responseStore, uint8_t* mac) {
    if (!note.textInReply || responseStore.lastTextLength < MAC_OCTETS) return false;
    uint8_t any = 0;
    for (int i = 0; i < MAC_OCTETS; ++i) any |= responseStore.lastText[i];
    if (any == 0) return false;
    std::memcpy(mac, responseStore.lastText, MAC_OCTETS);
    return true;
}

void noteAnswerTime(CheckRecord& record, const SnmpExchangeNote& note) {
    record.answered = record.answered || note.replied;
    if (note.replied && note.answerMicroseconds > record.slowestAnswerMicroseconds)
        record.slowestAnswerMicroseconds = note.answerMicroseconds;
}

void endWith(CheckSteps& steps, CheckResult result) {
    steps.question = 0;
    steps.record->result = result;
}

// No datagram accepted, and the network did not say why: the printer stayed silent.
bool endedSilent(const SnmpExchangeNote& note) {
    return !note.replied && (note.failure == UDP_TIMED_OUT || note.failure == UDP_DATAGRAM_TOO_LONG);
}

// What the probes found over the communities asked, kept in the finding while
// question 1 goes on: the SNMPv2c probe with the first community it was
// answered with, the SNMPv3 one with the first engine id.
void gatherProbes(const SnmpProbeNote& note, int community, CheckFinding& finding) {
    if (!note.sent) return;
    // A probe that did not go is never told as unanswered.
    if (finding.probes == PROBES_NOT_SENT || note.unsent)
        finding.probes = note.unsent ? PROBES_UNSENT : PROBES_UNANSWERED;
    const bool v2c = finding.probeCommunity > 0 || note.answeredV2c;
    const bool v3 = finding.engineIdLength > 0 || note.answeredV3;
    if (finding.probeCommunity == 0 && note.answeredV2c) finding.probeCommunity = community;
    if (finding.engineIdLength == 0 && note.answeredV3) {
        std::memcpy(finding.engineId, note.engineId, sizeof finding.engineId);
        finding.engineIdLength = note.engineIdLength;
    }
    if (v2c || v3) finding.probes = v2c && v3 ? PROBES_V2C_AND_V3 : v2c ? PROBES_V2C : PROBES_V3;
}

// Only a check silent at question 1 tells what the probes found.
void dropProbes(CheckFinding& finding) {
    finding.probes = PROBES_NOT_SENT;
    finding.probeCommunity = 0;
    std::memset(finding.engineId, 0, sizeof finding.engineId);
    finding.engineIdLength = 0;
}

// The question failed: what its exchange met decides the finding.
void failedAt(CheckSteps& steps, const SnmpSettings& settings, CheckResult result, const SnmpExchangeNote& note,
              const ResponseStore& store) {
    noteAnswerTime(*steps.record, note);
    CheckFinding& finding = steps.record->finding;
    finding.question = steps.question;
    // Only an object found outside names one; the first object under enterprises
    // was kept there for the enterprise 0 that this failure comes before.
    std::memset(finding.object, 0, sizeof finding.object);
    finding.objectLength = 0;
    if (!note.replied) {
        finding.attempts = note.attemptsMade;
        finding.timeoutMilliseconds = note.timeoutMilliseconds;
        finding.failure = note.failure;
        finding.systemError = note.systemError;
        finding.kind = note.failure == UDP_REFUSED ? FINDING_REFUSED
                       : endedSilent(note)         ? FINDING_SILENT
                                                   : FINDING_UNREACHABLE;
        // A router's report says why a silent printer stayed so.
        finding.router = finding.kind == FINDING_SILENT ? note.router : 0;
        finding.routerFailure = finding.kind == FINDING_SILENT ? note.routerFailure : 0;
    } else if (note.result == SNMP_ERROR_STATUS) {
        finding.kind = FINDING_ERROR_STATUS;
        finding.errorStatus = note.errorStatus;
        finding.errorIndex = note.errorIndex;
    } else if (note.result < 0) {
        finding.kind = FINDING_UNDECODABLE;
        finding.snmpResult = note.result;
    } else {
        // Decoded, but the object named lies elsewhere, or is none at all.
        finding.kind = FINDING_OUTSIDE;
        finding.objectLength = store.lastNameLength;
        std::memcpy(finding.object, store.lastName, sizeof finding.object);
    }
    if (checkQuestion(steps.question).group == GROUP_ENTERPRISES && finding.kind == FINDING_SILENT) {
        finding.communities = settings.communityCount;
    } else {
        dropProbes(finding);
    }
    endWith(steps, result);
}

// Question 1 with each community in turn until the printer answers anything,
// or the network says that nothing will. True when it is to be asked again.
bool askAgainWithNextCommunity(CheckSteps& steps, const SnmpSettings& settings, const SnmpExchangeNote& note) {
    CheckRecord& record = *steps.record;
    gatherProbes(note.probes, steps.community + 1, record.finding);
    if (note.replied) record.communityUsed = steps.community + 1;
    if (!endedSilent(note) || steps.community + 1 >= settings.communityCount) return false;
    ++steps.community;
    // Asked again as if it were the only community.
    steps.nextRequestId = 1;
    return true;
}

// The answer lacked what the check takes from it: the question's result.
void lackingAt(CheckSteps& steps, int question, FindingKind kind) {
    CheckFinding& finding = steps.record->finding;
    finding.question = question;
    finding.kind = kind;
    if (kind != FINDING_ENTERPRISE_ZERO) {
        std::memset(finding.object, 0, sizeof finding.object);
        finding.objectLength = 0;
    }
    endWith(steps, checkQuestion(question).lacking);
}

// After the interfaces (the last asked is `interfaceAsked`): the texts and the
// enterprise number decide.
void judge(CheckSteps& steps, int interfaceAsked) {
    const CheckRecord& record = *steps.record;
    if (record.name[0] == 0) return lackingAt(steps, ASK_NAME, FINDING_EMPTY);
    if (record.serial[0] == 0) return lackingAt(steps, ASK_SERIAL, FINDING_EMPTY);
    if (!record.macKnown) return lackingAt(steps, interfaceAsked, FINDING_EMPTY);
    if (record.enterpriseNumber == 0) return lackingAt(steps, ASK_ENTERPRISES, FINDING_ENTERPRISE_ZERO);
    endWith(steps, CHECK_OK);
}

}  // namespace

void beginCheckSteps(CheckSteps& steps, uint32_t address, CheckRecord& record) {
    steps.question = ASK_ENTERPRISES;
    steps.community = 0;
    steps.nextRequestId = 1;
    steps.record = &record;
    std::memset(&record, 0, sizeof record);
    record.asked = true;
    record.askedAddress = address;
}

void checkNextRequest(CheckSteps& steps, const SnmpSettings& settings, SnmpQuestion& question) {
    const CheckQuestion& asked = checkQuestion(steps.question);
    question.pduType = asked.getNext ? SNMP_GET_NEXT_REQUEST : SNMP_GET_REQUEST;
    question.oid = asked.oid;
    question.count = asked.count;
    question.requestId = steps.nextRequestId;
    question.earliestRequestId = 1;
    question.community = steps.community;
    // Question 1 went with each community before this one, with request-id 1.
    question.earlierCommunities = asked.group == GROUP_ENTERPRISES ? steps.community : 0;
    question.probes = asked.group == GROUP_ENTERPRISES;
    question.agent = htonl(steps.record->askedAddress);
    question.settings = &settings;
    steps.nextRequestId = snmpNextRequestId(steps.nextRequestId);
}

void takeAnswer(CheckSteps& steps, const SnmpSettings& settings, int asked, const SnmpExchangeNote& note,
                const ResponseStore& store) {
    const CheckQuestion& question = checkQuestion(steps.question);
    CheckRecord& record = *steps.record;
    if (question.group == GROUP_ENTERPRISES && askAgainWithNextCommunity(steps, settings, note)) return;
    if (question.getNext ? asked != SNMP_OK : asked < 0)
        return failedAt(steps, settings, question.failure, note, store);
    noteAnswerTime(record, note);
    switch (question.number) {
        case ASK_ENTERPRISES:
            dropProbes(record.finding);
            record.enterpriseKnown = true;
            record.enterpriseNumber = static_cast<int32_t>(store.lastName[ENTERPRISE_ARC]);
            // Kept for the finding, should the number be 0 and nothing fail before it is judged.
            if (record.enterpriseNumber == 0) {
                record.finding.objectLength = store.lastNameLength;
                std::memcpy(record.finding.object, store.lastName, sizeof record.finding.object);
            }
            break;
        case ASK_NAME: takeText(note, store, record.name); break;
        case ASK_SERIAL: takeText(note, store, record.serial); break;
        case ASK_INTERFACE_1:
        case ASK_INTERFACE_2:
            record.macKnown = takeMacAddress(note, store, record.mac);
            if (record.macKnown || question.number == ASK_INTERFACE_2) return judge(steps, question.number);
            break;
    }
    ++steps.question;
}
