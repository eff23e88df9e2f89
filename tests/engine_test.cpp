// The sweep engine's waits and what it accepts, many checks in flight at once:
// each row is one agent's behaviour, all run in one engine together, each
// with the result, finding, datagrams and end time that a single check gives.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "check/check_steps.h"
#include "engine/engine.h"
#include "snmp/snmp_client.h"
#include "support/fake_printer.h"

namespace {

typedef std::vector<AgentDatagram> (*Twist)(int question, int index, Reply& normal);

std::vector<AgentDatagram> as(const Reply& reply) { return {AgentDatagram{encode(reply), "", 161}}; }

void sleepMilliseconds(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The attempts' wait in this test.
const int WAIT = 200;

struct TimerCase {
    const char* what;
    const char* fixedAddress;  // no agent there
    Twist twist;
    CheckResult result;
    const char* finding;
    int datagrams;             // the agent got, the probes after a silent attempt 1 too; -1 where there is none
    double endsAfter;          // seconds from the start, within 30 ms
};

const TimerCase timerCases[] = {
    {"silent: three waits", nullptr, [](int, int, Reply&) { return std::vector<AgentDatagram>{}; },
     CHECK_NO_ANSWER, "question 1 enterprises: silent (3 attempts of 0.2 s); no answer to SNMPv2c or SNMPv3 either",
     5, 3 * WAIT / 1000.0},
    {"the first datagram lost: the second attempt's answer", nullptr,
     [](int, int index, Reply& normal) { return index == 0 ? std::vector<AgentDatagram>{} : as(normal); },
     CHECK_OK, "", 9, WAIT / 1000.0},
    {"SNMPv1 off: only the SNMPv2c probe answered", nullptr,
     [](int question, int, Reply& normal) {
         if (question != SNMP_PROBE_ID_OFFSET + 1) return std::vector<AgentDatagram>{};
         normal.version = 1;
         return as(normal);
     },
     CHECK_NO_ANSWER, "question 1 enterprises: silent (3 attempts of 0.2 s); answers SNMPv2c with this community",
     5, 3 * WAIT / 1000.0},
    // The agent sleeps before it answers attempt 1, and sees attempt 2 only then.
    {"a late answer to attempt 1 during attempt 2", nullptr,
     [](int, int index, Reply& normal) {
         if (index == 0) sleepMilliseconds(WAIT * 3 / 2);
         return index == 1 ? std::vector<AgentDatagram>{} : as(normal);
     },
     CHECK_OK, "", 9, WAIT * 3 / 2 / 1000.0},
    {"an answer after the last attempt ended", nullptr,
     [](int, int index, Reply& normal) {
         if (index == 0) sleepMilliseconds(WAIT * 3 + WAIT / 2);
         return index == 0 ? as(normal) : std::vector<AgentDatagram>{};
     },
     CHECK_NO_ANSWER, "question 1 enterprises: silent (3 attempts of 0.2 s); no answer to SNMPv2c or SNMPv3 either",
     5, 3 * WAIT / 1000.0},
    {"one datagram from another port, then the answer", nullptr,
     [](int, int, Reply& normal) {
         Reply foreign = normal;
         foreign.bindings = {binding(printerNameArcs, octets("foreign"))};
         return std::vector<AgentDatagram>{AgentDatagram{encode(foreign), "", 0}, AgentDatagram{encode(normal), "", 161}};
     },
     CHECK_OK, "", 6, 0},
    {"an answer with another request-id", nullptr,
     [](int question, int, Reply& normal) {
         if (question == 2) normal.requestId = 7;
         return as(normal);
     },
     CHECK_MIBS_MISSING,
     "question 2 host: undecodable (wrong-request-id: the request-id is not the one asked with)", 2, 0},
    {"noSuchName at question 5", nullptr,
     [](int question, int, Reply& normal) {
         if (question == 5) normal.errorStatus = 2, normal.errorIndex = 1;
         return as(normal);
     },
     CHECK_NO_ANSWER, "question 5 prtGeneralSerialNumber.1: error-status noSuchName (index 1)", 5, 0},
    {"a closed port", "127.14.0.2", nullptr, CHECK_NO_ANSWER,
     "question 1 enterprises: refused (ICMP port unreachable: no SNMP agent listens at this address)", -1, 0},
};
const int CASES = sizeof timerCases / sizeof timerCases[0];

struct Outcome {
    bool ended;
    CheckResult result;
    std::string finding;
    std::string line;
    double seconds;
};

std::vector<std::string> addresses;
uint32_t nextCase, lastCase;
char lines[CASES][CHECK_LINE_CAPACITY];
Outcome outcomes[CASES];
std::chrono::steady_clock::time_point started;

bool next(uint32_t& id, uint32_t& address, char*& line) {
    if (nextCase == lastCase) return false;
    id = nextCase++;
    address = ntohl(inet_addr(addresses[id].c_str()));
    line = lines[id];
    return true;
}

void ended(uint32_t id, const CheckSteps& steps) {
    Outcome& outcome = outcomes[id];
    outcome.ended = true;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome.result = steps.result;
    char text[FINDING_TEXT_CAPACITY];
    formatFinding(steps.record.finding, text, sizeof text);
    outcome.finding = text;
    outcome.line = steps.line;
}

std::unique_ptr<FakeAgent> agentFor(int i) {
    const TimerCase& c = timerCases[i];
    addresses.push_back(c.fixedAddress ? c.fixedAddress : testAddress(i));
    if (c.fixedAddress) return nullptr;
    const Twist twist = c.twist;
    return std::unique_ptr<FakeAgent>(new FakeAgent(addresses.back(), [twist](const Bytes& datagram, int index) {
        Request request;
        if (!parseRequest(datagram, request)) return std::vector<AgentDatagram>{};
        Reply normal = answerFromObjects(passingPrinter(), request);
        return twist(request.requestId, index, normal);
    }));
}

void runCases(int first, int count) {
    nextCase = static_cast<uint32_t>(first);
    lastCase = static_cast<uint32_t>(first + count);
    ASSERT_TRUE(snmpSetTimeoutMilliseconds(WAIT));
    started = std::chrono::steady_clock::now();
    runEngine(0, 1, count, 1000, EngineFeed{next, ended});
    ASSERT_TRUE(snmpSetTimeoutMilliseconds(SNMP_TIMEOUT_MILLISECONDS));
    // The agent that answers too late sees attempts 2 and 3 only after its sleep.
    sleepMilliseconds(WAIT * 2);
}

TEST(Engine, WaitsAndRepliesAsInASingleCheck) {
    std::vector<std::unique_ptr<FakeAgent>> agents;
#ifdef _WIN32
    // Wine has one agent address: one case after another.
    std::vector<size_t> requests;
    for (int i = 0; i < CASES; ++i) {
        std::unique_ptr<FakeAgent> agent = agentFor(i);
        runCases(i, 1);
        requests.push_back(agent ? agent->requests().size() : 0);
    }
#else
    for (int i = 0; i < CASES; ++i) agents.push_back(agentFor(i));
    runCases(0, CASES);
    std::vector<size_t> requests;
    for (const auto& agent : agents) requests.push_back(agent ? agent->requests().size() : 0);
#endif

    for (int i = 0; i < CASES; ++i) {
        const TimerCase& c = timerCases[i];
        const Outcome& outcome = outcomes[i];
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.finding, c.finding);
        EXPECT_EQ(outcome.line, c.result == CHECK_OK ? "1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87" : "");
        if (!c.fixedAddress) {
            EXPECT_EQ(static_cast<int>(requests[i]), c.datagrams);
        }
        EXPECT_GE(outcome.seconds, c.endsAfter);
        EXPECT_LE(outcome.seconds, c.endsAfter + 0.03);
    }
}

// One printer checked many times at once, beside closed ports, all in one run
// with one attempt each on the engine's threads: more checks of the printer
// than groups of sockets (the rest wait for one of theirs to end), and
// refusals of other addresses on the same sockets, none of which may count for
// the printer.
const int SAME_PRINTER = 80;
const int CLOSED = 2 * SAME_PRINTER;
char sharedLines[SAME_PRINTER + CLOSED][CHECK_LINE_CAPACITY];
Outcome sharedOutcomes[SAME_PRINTER + CLOSED];
uint32_t sharedNext;
uint32_t printerAddress;

std::mutex sharedFeed;

bool nextShared(uint32_t& id, uint32_t& address, char*& line) {
    std::lock_guard<std::mutex> lock(sharedFeed);
    if (sharedNext == SAME_PRINTER + CLOSED) return false;
    id = sharedNext++;
    // Every third check is the printer's, the others closed ports of
    // 127.14.3.0/24: each group gets some of both.
    address = id % 3 == 0 ? printerAddress : ntohl(inet_addr("127.14.3.0")) + 1 + id;
    line = sharedLines[id];
    return true;
}

void endedShared(uint32_t id, const CheckSteps& steps) {
    std::lock_guard<std::mutex> lock(sharedFeed);
    Outcome& outcome = sharedOutcomes[id];
    outcome.ended = true;
    outcome.result = steps.result;
    char text[FINDING_TEXT_CAPACITY];
    formatFinding(steps.record.finding, text, sizeof text);
    outcome.finding = text;
    outcome.line = steps.line;
}

TEST(Engine, ChecksThatShareSocketsKeepTheirOwnAnswersAndRefusals) {
    FakePrinter printer(testAddress(), passingPrinter());
    printerAddress = ntohl(inet_addr(printer.address().c_str()));
    sharedNext = 0;
    ASSERT_TRUE(snmpSetAttempts(1));
    ASSERT_TRUE(snmpSetTimeoutMilliseconds(WAIT));
    const int inFlight = SAME_PRINTER + CLOSED;
    const int threads = engineThreads(inFlight, 100000);
    EXPECT_EQ(threads, ENGINE_THREAD_LIMIT);
    std::vector<std::thread> running;
    for (int thread = 0; thread < threads; ++thread)
        running.emplace_back(runEngine, thread, threads, inFlight, 100000, EngineFeed{nextShared, endedShared});
    for (std::thread& thread : running) thread.join();
    ASSERT_TRUE(snmpSetTimeoutMilliseconds(SNMP_TIMEOUT_MILLISECONDS));
    ASSERT_TRUE(snmpSetAttempts(SNMP_ATTEMPTS));
    int printers = 0;
    for (uint32_t id = 0; id < SAME_PRINTER + CLOSED; ++id) {
        const Outcome& outcome = sharedOutcomes[id];
        SCOPED_TRACE(id);
        ASSERT_TRUE(outcome.ended);
        if (id % 3 == 0) {
            ++printers;
            EXPECT_EQ(outcome.result, CHECK_OK) << outcome.finding;
            EXPECT_EQ(outcome.line, "1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87");
        } else {
            EXPECT_EQ(outcome.result, CHECK_NO_ANSWER);
            EXPECT_EQ(outcome.finding,
                      "question 1 enterprises: refused (ICMP port unreachable: no SNMP agent listens at this address)");
        }
    }
    EXPECT_EQ(printers, SAME_PRINTER);
    // Six questions each, none asked twice.
    EXPECT_EQ(printer.requests().size(), static_cast<size_t>(SAME_PRINTER * 6));
}

}  // namespace
