// The whole check, end to end, with the socket layer replaced by a stand-in
// that hands each attempt the next reply from the input (or silence, or a
// datagram from another sender), and the probes' sockets what the input gives
// them. Whatever the replies:
// - the result is one of the check's codes, and every failure has a finding
//   at a question that was asked;
// - the questions are the check's seven in their order, each with the same
//   octets in every attempt, and the check stops where its result says;
// - the probes, if any, are the two probes, sent once each right after the
//   first attempt of question 1; what their sockets get changes neither the
//   result nor a single question sent, and shows only in the finding of a
//   silent question 1;
// - a passing line is NUMBER:NAME:SERIAL:twelve hex digits, at most 255
//   characters, with the serial whole, and every part taken from replies of
//   this check: never a text or an address an earlier check left behind.
#include <cstdio>
#include <cstring>

#include "check/check_steps.h"
#include "check/printer_check.h"
#include "fuzz_support.h"
#include "snmp/exchange.h"
#include "support/objects.h"
#include "udp_stand_in.h"

namespace {

enum { QUESTIONS = 7 };

const Arcs* const questions[QUESTIONS] = {&enterprisesArcs,  &hostArcs,         &printerMibArcs,
                                          &printerNameArcs,  &serialNumberArcs, &physAddress1Arcs,
                                          &physAddress2Arcs};

// What the replies of this check carried, as the walk met them.
struct Seen {
    int question;                   // 0-based, from the request-id
    bool firstInBinding;
    uint32_t name[SNMP_OID_CAPACITY];  // the last binding's name in question 1's reply
    int32_t nameLength;
    uint8_t text[QUESTIONS][SNMP_TEXT_CAPACITY];  // the last text value of each question
    int32_t textLength[QUESTIONS];
};
Seen seen;

void watch(const SnmpTraceEvent& event, void*) {
    switch (event.step) {
        case SNMP_TRACE_QUESTION: seen.question = event.requestId - 1; break;
        case SNMP_TRACE_BINDING: seen.firstInBinding = true; break;
        case SNMP_TRACE_ELEMENT:
            if (seen.question < 0 || seen.question >= QUESTIONS) break;
            if (event.kind->form == SNMP_FORM_OID && seen.firstInBinding && seen.question == 0) {
                std::memcpy(seen.name, event.oid, sizeof(uint32_t) * event.oidCount);
                seen.nameLength = event.oidCount;
            }
            if (event.kind->form == SNMP_FORM_TEXT) {
                int32_t kept = event.octetCount < SNMP_TEXT_CAPACITY ? event.octetCount : SNMP_TEXT_CAPACITY;
                std::memcpy(seen.text[seen.question], event.octets, static_cast<size_t>(kept));
                seen.textLength[seen.question] = kept;
            }
            seen.firstInBinding = false;
            break;
        default: break;
    }
}

struct Request {
    uint8_t octets[SNMP_REQUEST_SIZE];
    int32_t length;
};
Request expected[QUESTIONS];
// The SNMPv2c probe with "public" and the SNMPv3 discovery, beside question 1.
Request expectedProbes[2];

// The check, with the defaults, traced.
CheckRecord record;
char line[CHECK_LINE_CAPACITY];
SnmpReplyRoom room;

CheckResult check() {
    static SnmpSettings settings = snmpDefaultSettings();
    settings.tracer = SnmpTracer{watch, nullptr};
    const CheckResult result = askPrinter(0x7F000001, record, settings, room);
    if (result == CHECK_OK) {
        composeIdentificationLine(record, line);
    } else {
        line[0] = 0;
    }
    return result;
}

bool buildExpected() {
    const SnmpSettings settings = snmpDefaultSettings();
    for (int q = 0; q < QUESTIONS; ++q) {
        expected[q].length =
            snmpWriteRequest(expected[q].octets, q < 3 ? SNMP_GET_NEXT_REQUEST : SNMP_GET_REQUEST,
                             settings.communities[0], q + 1, questions[q]->data(), countOf(*questions[q]));
        if (expected[q].length <= 0) return false;
    }
    const int32_t probeId = SNMP_PROBE_ID_OFFSET + 1;
    const uint8_t community[] = {'p', 'u', 'b', 'l', 'i', 'c'};
    expectedProbes[0].length = snmpBuildV2cGetNext(expectedProbes[0].octets, community, 6, probeId,
                                                   enterprisesArcs.data(), countOf(enterprisesArcs));
    expectedProbes[1].length = snmpBuildV3Discovery(expectedProbes[1].octets, probeId, probeId);
    return expectedProbes[0].length > 0 && expectedProbes[1].length > 0;
}

bool sameRequest(const SentRequest& sent, const Request& request) {
    return sent.length == request.length &&
           std::memcmp(sent.octets, request.octets, static_cast<size_t>(request.length)) == 0;
}

// Whether the probes went: then as the second and third datagram, after
// attempt 1 of question 1, with their designed octets, and never again.
bool probesSent() {
    const int count = standInSentCount() < STAND_IN_MAX_SENT ? standInSentCount() : STAND_IN_MAX_SENT;
    int probes = 0;
    for (int i = 0; i < count; ++i) {
        if (!standInSent(i).probe) continue;
        FUZZ_CHECK(i == probes + 1 && probes < 2);
        FUZZ_CHECK(sameRequest(standInSent(i), expectedProbes[probes]));
        ++probes;
    }
    FUZZ_CHECK(probes == 0 || probes == 2);
    return probes == 2;
}

// How many questions were asked, after checking that they are the check's
// ones in order, each sent at most three times with the same octets.
int questionsAsked() {
    int asked = 0;
    int repeats = 0;
    for (int i = 0; i < standInSentCount(); ++i) {
        FUZZ_CHECK(i < STAND_IN_MAX_SENT);
        const SentRequest& sent = standInSent(i);
        if (sent.probe) continue;
        if (asked > 0 && sameRequest(sent, expected[asked - 1])) {
            FUZZ_CHECK(++repeats < SNMP_ATTEMPTS);
            continue;
        }
        FUZZ_CHECK(asked < QUESTIONS && sameRequest(sent, expected[asked]));
        ++asked;
        repeats = 0;
    }
    return asked;
}

// The text the check takes from a question's reply: up to its first zero octet,
// at most 127 octets.
size_t takenLength(int question) {
    const uint8_t* text = seen.text[question];
    size_t length = 0;
    while (length < static_cast<size_t>(seen.textLength[question]) && length < 127 && text[length] != 0)
        ++length;
    return length;
}

// What the check counts as an interface address: six octets, not all zero.
bool hasAddress(int question) {
    if (seen.textLength[question] < 6) return false;
    uint8_t any = 0;
    for (int i = 0; i < 6; ++i) any |= seen.text[question][i];
    return any != 0;
}

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

void checkLine(int asked) {
    const size_t length = std::strlen(line);
    FUZZ_CHECK(length <= 255);

    char number[16];
    std::snprintf(number, sizeof number, "%d:", static_cast<int32_t>(seen.name[6]));
    FUZZ_CHECK(seen.nameLength > 6 && seen.name[6] != 0);
    const size_t numberLength = std::strlen(number);
    FUZZ_CHECK(std::strncmp(line, number, numberLength) == 0);

    FUZZ_CHECK(length >= numberLength + 13);
    for (size_t i = length - 12; i < length; ++i) FUZZ_CHECK(isUpperHex(line[i]));
    FUZZ_CHECK(line[length - 13] == ':');

    const size_t serialLength = takenLength(4);
    FUZZ_CHECK(serialLength > 0);
    FUZZ_CHECK(length >= numberLength + serialLength + 14);
    const size_t serialAt = length - 13 - serialLength;
    FUZZ_CHECK(std::memcmp(line + serialAt, seen.text[4], serialLength) == 0);
    FUZZ_CHECK(line[serialAt - 1] == ':');

    // The name may give way to the serial, never to anything else.
    const size_t nameLength = serialAt - 1 - numberLength;
    FUZZ_CHECK(nameLength > 0 && nameLength <= takenLength(3));
    FUZZ_CHECK(std::memcmp(line + numberLength, seen.text[3], nameLength) == 0);

    // The address came from the last interface asked, in this check.
    FUZZ_CHECK(asked == 6 || asked == 7);
    FUZZ_CHECK(hasAddress(asked - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = buildExpected();
    FUZZ_CHECK(ready);
    std::memset(&seen, 0, sizeof seen);
    seen.question = -1;

    ExactCopy input(data, size);
    // First with the probes' sockets deaf: what the questions alone make of the input.
    standInServe(input.begin(), static_cast<size_t>(input.size), false);
    const CheckResult deafResult = check();
    const ProbeFinding deafProbes = record.finding.probes;
    FUZZ_CHECK(deafProbes == PROBES_NOT_SENT || deafProbes == PROBES_UNANSWERED);
    static SentRequest deafSent[STAND_IN_MAX_SENT];
    const int deafCount = standInSentCount();
    for (int i = 0; i < deafCount && i < STAND_IN_MAX_SENT; ++i) deafSent[i] = standInSent(i);

    std::memset(&seen, 0, sizeof seen);
    seen.question = -1;
    standInServe(input.begin(), static_cast<size_t>(input.size), true);
    const CheckResult result = check();
    const int asked = questionsAsked();
    FUZZ_CHECK(result == deafResult && standInSentCount() == deafCount);
    for (int i = 0; i < deafCount && i < STAND_IN_MAX_SENT; ++i) {
        const SentRequest& sent = standInSent(i);
        FUZZ_CHECK(sent.length == deafSent[i].length && sent.probe == deafSent[i].probe &&
                   std::memcmp(sent.octets, deafSent[i].octets, static_cast<size_t>(sent.length)) == 0);
    }
    const bool probed = probesSent();

    switch (result) {
        case CHECK_OK: checkLine(asked); break;
        case CHECK_NO_ANSWER: FUZZ_CHECK(asked == 1 || asked >= 4); break;
        case CHECK_MIBS_MISSING: FUZZ_CHECK(asked == 2 || asked == 3); break;
        case CHECK_NO_PRINTER_NAME:
        case CHECK_NO_SERIAL_NUMBER:
        case CHECK_NO_MAC_ADDRESS:
        case CHECK_NO_ENTERPRISE_MIB: FUZZ_CHECK(asked == 6 || asked == 7); break;
        default: FUZZ_CHECK(false);  // an address that needs no resolution
    }
    // The second interface is asked exactly when the first had no address.
    if (asked >= 6 && result != CHECK_NO_ANSWER) FUZZ_CHECK((asked == 7) == !hasAddress(5));
    // Every failure says why, in both languages, within its buffer; a pass says nothing.
    const CheckFinding& finding = record.finding;
    FUZZ_CHECK((finding.kind == FINDING_NONE) == (result == CHECK_OK));
    if (result != CHECK_OK) FUZZ_CHECK(finding.question >= 1 && finding.question <= asked);
    char english[FINDING_TEXT_CAPACITY], german[FINDING_TEXT_CAPACITY];
    formatFinding(finding, english, sizeof english);
    formatFindingGerman(finding, nullptr, german, sizeof german);
    FUZZ_CHECK((english[0] != 0) == (result != CHECK_OK) && (german[0] != 0) == (result != CHECK_OK));
    // What the probes found belongs to a silent question 1 after they went.
    if (finding.probes != PROBES_NOT_SENT) FUZZ_CHECK(probed && finding.kind == FINDING_SILENT && finding.question == 1);
    const bool v3 = finding.probes == PROBES_V3 || finding.probes == PROBES_V2C_AND_V3;
    FUZZ_CHECK(v3 == (finding.engineIdLength > 0) && finding.engineIdLength <= SNMP_ENGINE_ID_CAPACITY);
    return 0;
}
