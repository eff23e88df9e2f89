#include "check/printer_check.h"

#include <cstdio>
#include <cstring>

#include "check/address_text.h"
#include "check/texts.h"
#include "snmp/snmp_client.h"
#include "snmp/udp.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#endif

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

// The arc right below enterprises in the first object there: the enterprise number.
enum { ENTERPRISE_ARC = 6 };

// The scrambled address: line place i shows stored octet macOrder[i] XOR macMask[i].
const int macOrder[6] = {3, 0, 5, 1, 4, 2};
const uint8_t macMask[6] = {0x5A, 0xC3, 0x96, 0x3C, 0xA5, 0x69};

enum { TEXT_CAPACITY = 128, LINE_CAPACITY = 256, MAC_OCTETS = 6, MAC_DIGITS = 12 };

// One per thread, like the client's state, so that checks on several threads do not meet.
thread_local char identificationLine[LINE_CAPACITY];
thread_local CheckRecord record;

// Takes the last reply's text, up to its first zero octet and at most 127 octets.
void takeText(char* destination) {
    const char* text = reinterpret_cast<const char*>(snmpSession.responseStore.lastText);
    size_t length = strnlen(text, TEXT_CAPACITY - 1);
    std::memcpy(destination, text, length);
    destination[length] = 0;
}

// A Get whose reply holds no text value must read as empty, never as an
// earlier reply's text.
int getText(const CheckQuestion& question) {
    snmpSession.responseStore.lastText[0] = 0;
    snmpSession.responseStore.lastTextLength = 0;
    return snmpGet(question.oid, question.count);
}

// Real interfaces often begin with 00 (Brother, Kyocera, Ricoh, ...): an address
// is six or more octets that are not all zero.
bool takeMacAddress(uint8_t* mac) {
    const ResponseStore& responseStore = snmpSession.responseStore;
    if (responseStore.lastTextLength < MAC_OCTETS) return false;
    uint8_t any = 0;
    for (int i = 0; i < MAC_OCTETS; ++i) any |= responseStore.lastText[i];
    if (any == 0) return false;
    std::memcpy(mac, responseStore.lastText, MAC_OCTETS);
    return true;
}

void buildLine(int32_t enterpriseNumber, const char* name, const char* serial, const uint8_t* mac) {
    char number[12];
    int numberLength = std::snprintf(number, sizeof number, "%d", enterpriseNumber);
    // The serial number and the address always stand whole; a long name gives way.
    int fixed = numberLength + 3 + static_cast<int>(std::strlen(serial)) + MAC_DIGITS;
    int nameRoom = (LINE_CAPACITY - 1) - fixed;
    const int nameLength = static_cast<int>(std::strlen(name));
    record.enterpriseNumber = enterpriseNumber;
    record.nameLength = nameLength < nameRoom ? nameLength : nameRoom;
    record.serialLength = static_cast<int>(std::strlen(serial));
    std::snprintf(identificationLine, sizeof identificationLine,
                  "%s:%.*s:%s:%02X%02X%02X%02X%02X%02X", number, nameRoom, name, serial,
                  mac[macOrder[0]] ^ macMask[0], mac[macOrder[1]] ^ macMask[1],
                  mac[macOrder[2]] ^ macMask[2], mac[macOrder[3]] ^ macMask[3],
                  mac[macOrder[4]] ^ macMask[4], mac[macOrder[5]] ^ macMask[5]);
}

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

void noteAnswerTime() {
    const SnmpExchangeNote& note = snmpSession.lastExchange;
    record.answered = record.answered || note.replied;
    if (note.replied && note.answerMicroseconds > record.slowestAnswerMicroseconds)
        record.slowestAnswerMicroseconds = note.answerMicroseconds;
}

// No datagram accepted, and the network did not say why: the printer stayed silent.
bool endedSilent(const SnmpExchangeNote& note) {
    return !note.replied && (note.failure == UDP_TIMED_OUT || note.failure == UDP_DATAGRAM_TOO_LONG);
}

// The question failed: what its exchange met decides the finding.
CheckResult failedAt(int question, CheckResult result) {
    noteAnswerTime();
    const SnmpExchangeNote& note = snmpSession.lastExchange;
    CheckFinding& finding = record.finding;
    finding.question = question;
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
        const ResponseStore& store = snmpSession.responseStore;
        finding.kind = FINDING_OUTSIDE;
        finding.objectLength = store.lastNameLength;
        std::memcpy(finding.object, store.lastName, sizeof finding.object);
    }
    return result;
}

// What the probes found over the communities asked: the SNMPv2c probe with the
// first community it was answered with, the SNMPv3 one with the first engine id.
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

// Question 1 with each community in turn until the printer answers anything, or
// the network says that nothing will; request-ids start at 1 for each, so the
// check goes on exactly as it would with that community alone.
int askEnterprises(const CheckQuestion& question, CheckFinding& probes) {
    int asked = SNMP_NO_REPLY;
    for (int community = 0; community < snmpCommunityCount(); ++community) {
        snmpUseCommunity(community);
        snmpRestartRequestIds();
        asked = snmpGetNextInSubtreeOrProbe(question.oid, question.count);
        const SnmpExchangeNote& note = snmpSession.lastExchange;
        gatherProbes(note.probes, community + 1, probes);
        if (note.replied) record.communityUsed = community + 1;
        if (!endedSilent(note)) break;
    }
    return asked;
}

CheckResult foundAt(int question, FindingKind kind, CheckResult result) {
    record.finding.question = question;
    record.finding.kind = kind;
    return result;
}

}  // namespace

bool pointAgentAtPrinter(const char* addressText) {
    std::memset(&record, 0, sizeof record);
    uint32_t address = 0;
    bool resolverUnreachable = false;
    bool named = true;
    switch (readAddressText(addressText, address)) {
        case ADDRESS_TEXT_DOTTED: break;
        case ADDRESS_TEXT_HOST_NAME: named = resolveHostName(addressText, address, resolverUnreachable); break;
        case ADDRESS_TEXT_REFUSED: named = false; break;
    }
    if (!named) {
        record.finding.kind = FINDING_UNRESOLVED;
        record.finding.resolverUnreachable = resolverUnreachable;
        return false;
    }
    snmpPointAt(address);
    record.asked = true;
    record.askedAddress = address;
    return true;
}

CheckResult runPrinterCheck(const char* addressText) {
    if (!pointAgentAtPrinter(addressText)) return CHECK_HOST_NOT_RESOLVED;
    return askPrinter();
}

CheckResult askPrinter() {
    identificationLine[0] = 0;
    std::memset(&record.finding, 0, sizeof record.finding);
    record.answered = false;
    record.communityUsed = 0;
    record.slowestAnswerMicroseconds = 0;
    record.enterpriseNumber = 0;
    record.nameLength = 0;
    record.serialLength = 0;
    const CheckQuestion* q = checkQuestions;

    CheckFinding probes;
    std::memset(&probes, 0, sizeof probes);
    if (askEnterprises(q[0], probes) != SNMP_OK) {
        failedAt(ASK_ENTERPRISES, CHECK_NO_ANSWER);
        CheckFinding& finding = record.finding;
        if (finding.kind == FINDING_SILENT) {
            finding.probes = probes.probes;
            finding.probeCommunity = probes.probeCommunity;
            finding.communities = snmpCommunityCount();
            std::memcpy(finding.engineId, probes.engineId, sizeof finding.engineId);
            finding.engineIdLength = probes.engineIdLength;
        }
        return CHECK_NO_ANSWER;
    }
    noteAnswerTime();
    const ResponseStore& store = snmpSession.responseStore;
    const int32_t enterpriseNumber = static_cast<int32_t>(store.lastName[ENTERPRISE_ARC]);
    uint32_t enterpriseObject[SNMP_OID_CAPACITY];
    const int32_t enterpriseObjectLength = store.lastNameLength;
    std::memcpy(enterpriseObject, store.lastName, sizeof enterpriseObject);

    if (snmpGetNextInSubtree(q[1].oid, q[1].count) != SNMP_OK) return failedAt(ASK_HOST, CHECK_MIBS_MISSING);
    noteAnswerTime();
    if (snmpGetNextInSubtree(q[2].oid, q[2].count) != SNMP_OK)
        return failedAt(ASK_PRINTER_MIB, CHECK_MIBS_MISSING);
    noteAnswerTime();

    char name[TEXT_CAPACITY];
    if (getText(q[3]) < 0) return failedAt(ASK_NAME, CHECK_NO_ANSWER);
    noteAnswerTime();
    takeText(name);

    char serial[TEXT_CAPACITY];
    if (getText(q[4]) < 0) return failedAt(ASK_SERIAL, CHECK_NO_ANSWER);
    noteAnswerTime();
    takeText(serial);

    uint8_t mac[MAC_OCTETS];
    int interfaceAsked = ASK_INTERFACE_1;
    if (getText(q[5]) < 0) return failedAt(ASK_INTERFACE_1, CHECK_NO_ANSWER);
    noteAnswerTime();
    bool haveMac = takeMacAddress(mac);
    if (!haveMac) {
        interfaceAsked = ASK_INTERFACE_2;
        if (getText(q[6]) < 0) return failedAt(ASK_INTERFACE_2, CHECK_NO_ANSWER);
        noteAnswerTime();
        haveMac = takeMacAddress(mac);
    }

    if (name[0] == 0) return foundAt(ASK_NAME, FINDING_EMPTY, CHECK_NO_PRINTER_NAME);
    if (serial[0] == 0) return foundAt(ASK_SERIAL, FINDING_EMPTY, CHECK_NO_SERIAL_NUMBER);
    if (!haveMac) return foundAt(interfaceAsked, FINDING_EMPTY, CHECK_NO_MAC_ADDRESS);
    if (enterpriseNumber == 0) {
        record.finding.objectLength = enterpriseObjectLength;
        std::memcpy(record.finding.object, enterpriseObject, sizeof enterpriseObject);
        return foundAt(ASK_ENTERPRISES, FINDING_ENTERPRISE_ZERO, CHECK_NO_ENTERPRISE_MIB);
    }

    buildLine(enterpriseNumber, name, serial, mac);
    return CHECK_OK;
}

const char* getIdentificationLine() { return identificationLine; }

const CheckRecord& getCheckRecord() { return record; }

const CheckQuestion& checkQuestion(int number) { return checkQuestions[number - 1]; }
