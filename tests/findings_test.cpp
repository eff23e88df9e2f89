// What a failed check found, against agents that behave in every way a site
// shows: the result code, the finding, the datagrams the agent got and how long
// the check took.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "check/printer_check.h"
#include "check/texts.h"
#include "snmp/snmp_client.h"
#include "support/fake_printer.h"

namespace {

// What the agent does with a request: the question's number (its request-id),
// the how-many-th datagram it got, and the answer a plain SNMPv1 agent gives.
typedef std::function<std::vector<AgentDatagram>(int question, int index, Reply& normal)> Twist;

std::vector<AgentDatagram> as(const Reply& reply) { return {AgentDatagram{encode(reply), "", 161}}; }

struct Behaviour {
    const char* what;
    const char* fixedAddress;  // no agent there: a closed port or no route
    Objects objects;
    Twist twist;
    int timeoutMilliseconds;
    CheckResult result;
    std::string finding;       // as the console writes it
    bool findingWhole;         // false: the finding starts so, the system's words follow
    int datagrams;             // the agent got; -1 where there is none
    double atLeast, atMost;    // seconds
};

Objects with(Arcs name, Bytes value) {
    Objects objects = passingPrinter();
    objects[name] = value;
    return objects;
}

const Twist plain = [](int, int, Reply& normal) { return as(normal); };

std::vector<Behaviour> behaviours() {
    Objects noInterfaces = with(physAddress1Arcs, octets(""));
    noInterfaces[physAddress2Arcs] = octets("");
    Objects enterpriseZero = passingPrinter();
    enterpriseZero.erase(sysObjectIdArcs);
    for (auto it = enterpriseZero.begin(); it != enterpriseZero.end();) {
        it = it->first.size() > 6 && it->first[4] == 4 ? enterpriseZero.erase(it) : std::next(it);
    }
    enterpriseZero[{1, 3, 6, 1, 4, 1, 0, 5}] = integer(1);
    return {
        {"silent", nullptr, passingPrinter(), [](int, int, Reply&) { return std::vector<AgentDatagram>{}; },
         400, CHECK_NO_ANSWER, "question 1 enterprises: silent (3 attempts of 0.4 s)", true, 3, 1.19, 1.6},
        // No agent at all: the system tells at once, whatever the wait.
        {"closed port", "127.14.0.1", {}, plain, 5000, CHECK_NO_ANSWER,
         "question 1 enterprises: refused (ICMP port unreachable: no SNMP agent listens at this address)", true,
         -1, 0, 1},
        {"no route", "127.15.255.9", {}, plain, 5000, CHECK_NO_ANSWER, "question 1 enterprises: unreachable (",
         false, -1, 0, 1},
        {"noSuchName at question 4", nullptr, passingPrinter(),
         [](int question, int, Reply& normal) {
             if (question == 4) normal.errorStatus = 2, normal.errorIndex = 1;
             return as(normal);
         },
         1000, CHECK_NO_ANSWER, "question 4 prtGeneralPrinterName.1: error-status noSuchName (index 1)", true, 4,
         0, 1},
        {"genErr at question 2", nullptr, passingPrinter(),
         [](int question, int, Reply& normal) {
             if (question == 2) normal.errorStatus = 5, normal.errorIndex = 1;
             return as(normal);
         },
         1000, CHECK_MIBS_MISSING, "question 2 host: error-status genErr (index 1)", true, 2, 0, 1},
        {"outside the subtree at question 3", nullptr, passingPrinter(),
         [](int question, int, Reply& normal) {
             if (question == 3) normal.bindings = {binding({1, 3, 6, 1, 2, 1, 44, 1, 0}, integer(3))};
             return as(normal);
         },
         1000, CHECK_MIBS_MISSING, "question 3 printmib: outside (1.3.6.1.2.1.44.1.0)", true, 3, 0, 1},
        {"undecodable: an SNMPv2c reply", nullptr, passingPrinter(),
         [](int, int, Reply& normal) {
             normal.version = 1;
             return as(normal);
         },
         1000, CHECK_NO_ANSWER,
         "question 1 enterprises: undecodable (bad-version: the version is not an INTEGER 0 (SNMPv1))", true, 1,
         0, 1},
        // The answer to attempt 1 comes during attempt 2, and is the answer.
        {"an answer after 6 s", nullptr, passingPrinter(),
         [](int, int index, Reply& normal) {
             if (index == 0) std::this_thread::sleep_for(std::chrono::seconds(6));
             return as(normal);
         },
         5000, CHECK_OK, "", true, 7, 5.9, 7.5},
        {"a foreign datagram before each answer", nullptr, passingPrinter(),
         [](int, int, Reply& normal) {
             Reply foreign = normal;
             foreign.bindings = {binding(printerNameArcs, octets("foreign"))};
             return std::vector<AgentDatagram>{AgentDatagram{encode(foreign), "", 0},
                                               AgentDatagram{encode(normal), "", 161}};
         },
         1000, CHECK_OK, "", true, 6, 0, 1},
        {"the first datagram lost", nullptr, passingPrinter(),
         [](int, int index, Reply& normal) { return index == 0 ? std::vector<AgentDatagram>{} : as(normal); },
         400, CHECK_OK, "", true, 7, 0.39, 1.4},
        {"an empty name", nullptr, with(printerNameArcs, octets("")), plain, 1000, CHECK_NO_PRINTER_NAME,
         "question 4 prtGeneralPrinterName.1: empty", true, 6, 0, 1},
        {"no interface address", nullptr, noInterfaces, plain, 1000, CHECK_NO_MAC_ADDRESS,
         "question 7 ifPhysAddress.2: empty", true, 7, 0, 1},
        {"enterprise 0", nullptr, enterpriseZero, plain, 1000, CHECK_NO_ENTERPRISE_MIB,
         "question 1 enterprises: enterprise 0 (1.3.6.1.4.1.0.5)", true, 6, 0, 1},
    };
}

std::string englishFinding() {
    char text[FINDING_TEXT_CAPACITY];
    formatFinding(getCheckRecord().finding, text, sizeof text);
    return text;
}

TEST(Findings, EachAgentBehaviourIsToldForWhatItIs) {
    for (const Behaviour& b : behaviours()) {
        SCOPED_TRACE(b.what);
        const std::string address = b.fixedAddress ? b.fixedAddress : testAddress();
        std::unique_ptr<FakeAgent> agent;
        if (b.fixedAddress == nullptr) {
            const Objects objects = b.objects;
            const Twist twist = b.twist;
            agent.reset(new FakeAgent(address, [objects, twist](const Bytes& datagram, int index) {
                Request request;
                if (!parseRequest(datagram, request)) return std::vector<AgentDatagram>{};
                Reply normal = answerFromObjects(objects, request);
                return twist(request.requestId, index, normal);
            }));
        }
        ASSERT_TRUE(snmpSetTimeoutMilliseconds(b.timeoutMilliseconds));
        const auto start = std::chrono::steady_clock::now();
        const CheckResult result = runPrinterCheck(address.c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(snmpSetTimeoutMilliseconds(SNMP_TIMEOUT_MILLISECONDS));

        EXPECT_EQ(result, b.result);
        const std::string finding = englishFinding();
        if (b.findingWhole) {
            EXPECT_EQ(finding, b.finding);
        } else {
            EXPECT_EQ(finding.rfind(b.finding, 0), 0u) << finding;
            EXPECT_GT(finding.size(), b.finding.size() + 1) << "the system's reason is missing";
        }
        EXPECT_EQ(getCheckRecord().finding.kind == FINDING_NONE, result == CHECK_OK);
        if (agent) {
            EXPECT_EQ(static_cast<int>(agent->requests().size()), b.datagrams);
        }
        EXPECT_GE(seconds, b.atLeast);
        EXPECT_LE(seconds, b.atMost);
    }
}

// A pass keeps the time of its slowest answer: here the sleeper's, about 6 s.
TEST(Findings, PassKeepsItsSlowestAnswer) {
    FakeAgent agent(testAddress(), [](const Bytes& datagram, int index) {
        Request request;
        parseRequest(datagram, request);
        if (request.requestId == 3 && index == 2) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return std::vector<AgentDatagram>{AgentDatagram{encode(answerFromObjects(passingPrinter(), request)), "", 161}};
    });
    ASSERT_EQ(runPrinterCheck(agent.address().c_str()), CHECK_OK);
    EXPECT_GE(getCheckRecord().slowestAnswerMicroseconds, 300000);
    EXPECT_LT(getCheckRecord().slowestAnswerMicroseconds, 1000000);
}

// The dialog's German line, with the texts as the string table holds them.
TEST(Findings, GermanDetailLine) {
    const struct {
        CheckFinding finding;
        const char* german;
    } cases[] = {
        {{FINDING_ERROR_STATUS, 4, 0, 0, 0, 0, 2, 1, 0, {}, 0, false},
         "Einzelheiten: Frage 4 (Druckername): Der Drucker kennt dieses Objekt nicht (noSuchName)."},
        {{FINDING_SILENT, 1, 3, 5000, UDP_TIMED_OUT, 0, 0, 0, 0, {}, 0, false},
         "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort auf 3 Versuche mit je 5 s Wartezeit."},
        {{FINDING_ERROR_STATUS, 2, 0, 0, 0, 0, 5, 1, 0, {}, 0, false},
         "Einzelheiten: Frage 2 (Host-MIB): Der Drucker meldet den Fehler genErr (Index 1)."},
        {{FINDING_OUTSIDE, 3, 0, 0, 0, 0, 0, 0, 0, {1, 3, 6, 1, 2, 1, 44, 1, 0}, 9, false},
         "Einzelheiten: Frage 3 (Printer-MIB): Der Drucker hat in diesem Zweig kein Objekt (das n\344chste ist "
         "1.3.6.1.2.1.44.1.0)."},
        {{FINDING_UNRESOLVED, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, true},
         "Einzelheiten: Der DNS-Server ist nicht erreichbar."},
        {{FINDING_NONE, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, false}, ""},
    };
    for (const auto& c : cases) {
        char text[FINDING_TEXT_CAPACITY];
        formatFindingGerman(c.finding, nullptr, text, sizeof text);
        EXPECT_STREQ(text, c.german);
    }
}

// A long object named and the longest reason stay within the line's buffer.
TEST(Findings, LongValuesAreCutNotOverrun) {
    CheckFinding finding{};
    finding.kind = FINDING_OUTSIDE;
    finding.question = 3;
    finding.objectLength = SNMP_OID_CAPACITY;
    for (uint32_t& arc : finding.object) arc = 4294967295u;
    char english[64], german[64];
    formatFinding(finding, english, sizeof english);
    formatFindingGerman(finding, nullptr, german, sizeof german);
    EXPECT_EQ(std::strlen(english), sizeof english - 1);
    EXPECT_EQ(std::string(english).rfind("question 3 printmib: outside (4294967295.", 0), 0u);
    EXPECT_EQ(std::strlen(german), sizeof german - 1);
}

}  // namespace
