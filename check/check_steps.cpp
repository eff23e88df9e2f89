#include "check/check_steps.h"

#include <cstdio>
#include <cstring>

#include "snmp/udp.h"

namespace {

// The arc right below enterprises in the first object there: the enterprise number.
enum { ENTERPRISE_ARC = 6 };

// The scrambled address: line place i shows stored octet macOrder[i] XOR macMask[i].
const int macOrder[6] = {3, 0, 5, 1, 4, 2};
const uint8_t macMask[6] = {0x5A, 0xC3, 0x96, 0x3C, 0xA5, 0x69};

enum { TEXT_CAPACITY = CHECK_LINE_CAPACITY / 2, MAC_OCTETS = 6, MAC_DIGITS = 12 };

char* heldName(CheckSteps& steps) { return steps.line; }
char* heldSerial(CheckSteps& steps) { return steps.line + TEXT_CAPACITY; }

// Takes the reply's text, up to its first zero octet and at most 127 octets;
// a reply without one gives an empty text, never an earlier reply's.
void takeText(const SnmpExchangeNote& note, const ResponseStore& store, char* destination) {
    const char* text = note.textInReply ? reinterpret_cast<const char*>(store.lastText) : "";
    size_t length = strnlen(text, TEXT_CAPACITY - 1);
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

void buildLine(CheckSteps& steps) {
    char name[TEXT_CAPACITY];
    char serial[TEXT_CAPACITY];
    std::memcpy(name, heldName(steps), TEXT_CAPACITY);
    std::memcpy(serial, heldSerial(steps), TEXT_CAPACITY);
    const uint8_t* mac = steps.mac;
    char number[12];
    int numberLength = std::snprintf(number, sizeof number, "%d", steps.enterpriseNumber);
    // The serial number and the address always stand whole; a long name gives way.
    int fixed = numberLength + 3 + static_cast<int>(std::strlen(serial)) + MAC_DIGITS;
    int nameRoom = (CHECK_LINE_CAPACITY - 1) - fixed;
    const int nameLength = static_cast<int>(std::strlen(name));
    CheckRecord& record = steps.record;
    record.enterpriseNumber = steps.enterpriseNumber;
    record.nameLength = nameLength < nameRoom ? nameLength : nameRoom;
    record.serialLength = static_cast<int>(std::strlen(serial));
    std::snprintf(steps.line, CHECK_LINE_CAPACITY, "%s:%.*s:%s:%02X%02X%02X%02X%02X%02X", number, nameRoom,
                  name, serial, mac[macOrder[0]] ^ macMask[0], mac[macOrder[1]] ^ macMask[1],
                  mac[macOrder[2]] ^ macMask[2], mac[macOrder[3]] ^ macMask[3],
                  mac[macOrder[4]] ^ macMask[4], mac[macOrder[5]] ^ macMask[5]);
}

void noteAnswerTime(CheckRecord& record, const SnmpExchangeNote& note) {
    record.answered = record.answered || note.replied;
    if (note.replied && note.answerMicroseconds > record.slowestAnswerMicroseconds)
        record.slowestAnswerMicroseconds = note.answerMicroseconds;
}

void endWith(CheckSteps& steps, CheckResult result) {
    steps.question = 0;
    steps.result = result;
    if (result != CHECK_OK) steps.line[0] = 0;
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
    if (finding.probes == PROBES_NOT_SENT) finding.probes = PROBES_UNANSWERED;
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
    noteAnswerTime(steps.record, note);
    CheckFinding& finding = steps.record.finding;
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
    if (steps.question == ASK_ENTERPRISES && finding.kind == FINDING_SILENT) {
        finding.communities = settings.communityCount;
    } else {
        dropProbes(finding);
    }
    endWith(steps, result);
}

// Question 1 with each community in turn until the printer answers anything,
// or the network says that nothing will. True when it is to be asked again.
bool askAgainWithNextCommunity(CheckSteps& steps, const SnmpSettings& settings, const SnmpExchangeNote& note) {
    CheckRecord& record = steps.record;
    gatherProbes(note.probes, steps.community + 1, record.finding);
    if (note.replied) record.communityUsed = steps.community + 1;
    if (!endedSilent(note) || steps.community + 1 >= settings.communityCount) return false;
    ++steps.community;
    // Asked again as if it were the only community.
    steps.nextRequestId = 1;
    return true;
}

void foundAt(CheckSteps& steps, int question, FindingKind kind, CheckResult result) {
    CheckFinding& finding = steps.record.finding;
    finding.question = question;
    finding.kind = kind;
    if (kind != FINDING_ENTERPRISE_ZERO) {
        std::memset(finding.object, 0, sizeof finding.object);
        finding.objectLength = 0;
    }
    endWith(steps, result);
}

// After the interfaces: the texts and the enterprise number decide.
void judge(CheckSteps& steps) {
    if (heldName(steps)[0] == 0) return foundAt(steps, ASK_NAME, FINDING_EMPTY, CHECK_NO_PRINTER_NAME);
    if (heldSerial(steps)[0] == 0) return foundAt(steps, ASK_SERIAL, FINDING_EMPTY, CHECK_NO_SERIAL_NUMBER);
    if (!steps.haveMac) return foundAt(steps, steps.interfaceAsked, FINDING_EMPTY, CHECK_NO_MAC_ADDRESS);
    if (steps.enterpriseNumber == 0) return foundAt(steps, ASK_ENTERPRISES, FINDING_ENTERPRISE_ZERO, CHECK_NO_ENTERPRISE_MIB);
    buildLine(steps);
    endWith(steps, CHECK_OK);
}

}  // namespace

void beginCheckSteps(CheckSteps& steps, uint32_t address, char* line) {
    steps.record.asked = true;
    steps.record.askedAddress = address;
    steps.question = ASK_ENTERPRISES;
    steps.community = 0;
    steps.nextRequestId = 1;
    steps.result = CHECK_OK;
    steps.line = line;
    line[0] = 0;
    CheckRecord& record = steps.record;
    std::memset(&record.finding, 0, sizeof record.finding);
    record.answered = false;
    record.communityUsed = 0;
    record.slowestAnswerMicroseconds = 0;
    record.enterpriseNumber = 0;
    record.nameLength = 0;
    record.serialLength = 0;
    steps.enterpriseNumber = 0;
    steps.interfaceAsked = ASK_INTERFACE_1;
    steps.haveMac = false;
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
    question.earlierCommunities = asked.number == ASK_ENTERPRISES ? steps.community : 0;
    question.probes = asked.number == ASK_ENTERPRISES;
    question.agent = htonl(steps.record.askedAddress);
    question.settings = &settings;
    steps.nextRequestId = snmpNextRequestId(steps.nextRequestId);
}

void takeAnswer(CheckSteps& steps, const SnmpSettings& settings, int asked, const SnmpExchangeNote& note,
                const ResponseStore& store) {
    const int question = steps.question;
    if (question == ASK_ENTERPRISES && askAgainWithNextCommunity(steps, settings, note)) return;
    if (checkQuestion(question).getNext ? asked != SNMP_OK : asked < 0)
        return failedAt(steps, settings,
                        question <= ASK_ENTERPRISES || question >= ASK_NAME ? CHECK_NO_ANSWER : CHECK_MIBS_MISSING,
                        note, store);
    noteAnswerTime(steps.record, note);
    switch (question) {
        case ASK_ENTERPRISES:
            dropProbes(steps.record.finding);
            steps.enterpriseNumber = static_cast<int32_t>(store.lastName[ENTERPRISE_ARC]);
            // Kept for the finding, should the number be 0 and nothing fail before it is judged.
            if (steps.enterpriseNumber == 0) {
                steps.record.finding.objectLength = store.lastNameLength;
                std::memcpy(steps.record.finding.object, store.lastName, sizeof steps.record.finding.object);
            }
            break;
        case ASK_NAME: takeText(note, store, heldName(steps)); break;
        case ASK_SERIAL: takeText(note, store, heldSerial(steps)); break;
        case ASK_INTERFACE_1:
        case ASK_INTERFACE_2:
            steps.interfaceAsked = question;
            steps.haveMac = takeMacAddress(note, store, steps.mac);
            if (steps.haveMac || question == ASK_INTERFACE_2) return judge(steps);
            break;
    }
    ++steps.question;
}
