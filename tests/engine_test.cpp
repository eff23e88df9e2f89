// The sweep engine's waits and what it accepts, many checks in flight at once:
// each row is one agent's behaviour, all run in one engine together and each
// through a single check, with the result, finding, datagrams and end time
// that both give.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "check/check_steps.h"
#include "check/printer_check.h"
#include "engine/engine.h"
#include "support/engine_run.h"
#include "support/fake_printer.h"

namespace {

// What the agent does with a request (its request-id numbers the question;
// the probes' lie above SNMP_PROBE_ID_OFFSET), the how-many-th datagram it got,
// and the answer a plain agent gives.
typedef std::vector<AgentDatagram> (*Twist)(const Request& request, int index, Reply& normal);

std::vector<AgentDatagram> as(const Reply& reply) { return {AgentDatagram{encode(reply), "", 161}}; }

void sleepMilliseconds(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The answer a passing printer gives to question n of a check.
Reply answerTo(int question) {
    static const Arcs* const objects[] = {&enterprisesArcs, &hostArcs, &printerMibArcs, &printerNameArcs};
    Request request;
    request.pduType = question <= 3 ? 0xA1 : 0xA0;
    request.requestId = question;
    request.name = *objects[question - 1];
    return answerFromObjects(passingPrinter(), request);
}

// The attempts' wait in this test.
const int WAIT = 200;
// How much later than its waits a check may end: Wine's sockets are slower,
// and so is everything under AddressSanitizer, run beside the other suites.
#if defined(__SANITIZE_ADDRESS__)
const double SLACK = 0.25;
#elif defined(_WIN32)
const double SLACK = 0.1;
#else
const double SLACK = 0.03;
#endif

struct TimerCase {
    const char* what;
    const char* fixedAddress;  // no agent there
    Twist twist;
    CheckResult result;
    const char* finding;
    int datagrams;             // the agent got, the probes after a silent attempt 1 too; -1 where there is none
    double endsAfter;          // seconds from the start, within SLACK
    const char* requestIds;    // of the SNMPv1 requests the agent got, in order; nullptr: not compared
};

const TimerCase timerCases[] = {
    {"silent: three waits", nullptr, [](const Request&, int, Reply&) { return std::vector<AgentDatagram>{}; },
     CHECK_NO_ANSWER, "question 1 enterprises: silent (3 attempts of 0.2 s); no answer to SNMPv2c or SNMPv3 either",
     5, 3 * WAIT / 1000.0, "1 1 1"},
    {"the first datagram lost: the second attempt's answer", nullptr,
     [](const Request&, int index, Reply& normal) { return index == 0 ? std::vector<AgentDatagram>{} : as(normal); },
     CHECK_OK, "", 9, WAIT / 1000.0, "1 1 2 3 4 5 6"},
    {"SNMPv1 off: only the SNMPv2c probe answered", nullptr,
     [](const Request& request, int, Reply& normal) {
         if (request.requestId != SNMP_PROBE_ID_OFFSET + 1) return std::vector<AgentDatagram>{};
         normal.version = 1;
         return as(normal);
     },
     CHECK_NO_ANSWER, "question 1 enterprises: silent (3 attempts of 0.2 s); answers SNMPv2c with this community",
     5, 3 * WAIT / 1000.0, nullptr},
    // The agent sleeps before it answers attempt 1, sees attempt 2 only then,
    // and answers only attempt 1 of question 1.
    {"a late answer to attempt 1 during attempt 2", nullptr,
     [](const Request& request, int index, Reply& normal) {
         if (index == 0) sleepMilliseconds(WAIT * 3 / 2);
         return request.requestId == 1 && index != 0 ? std::vector<AgentDatagram>{} : as(normal);
     },
     CHECK_OK, "", 9, WAIT * 3 / 2 / 1000.0, nullptr},
    {"an answer after the last attempt ended", nullptr,
     [](const Request&, int index, Reply& normal) {
         if (index == 0) sleepMilliseconds(WAIT * 3 + WAIT / 2);
         return index == 0 ? as(normal) : std::vector<AgentDatagram>{};
     },
     CHECK_NO_ANSWER, "question 1 enterprises: silent (3 attempts of 0.2 s); no answer to SNMPv2c or SNMPv3 either",
     5, 3 * WAIT / 1000.0, nullptr},
    {"one datagram from another port, then the answer", nullptr,
     [](const Request&, int, Reply& normal) {
         Reply foreign = normal;
         foreign.bindings = {binding(printerNameArcs, octets("foreign"))};
         return std::vector<AgentDatagram>{AgentDatagram{encode(foreign), "", 0}, AgentDatagram{encode(normal), "", 161}};
     },
     CHECK_OK, "", 6, 0, nullptr},
    {"an answer with another request-id", nullptr,
     [](const Request& request, int, Reply& normal) {
         if (request.requestId == 2) normal.requestId = 7;
         return as(normal);
     },
     CHECK_MIBS_MISSING,
     "question 2 host: undecodable (wrong-request-id: the request-id is not the one asked with)", 2, 0, nullptr},
    {"noSuchName at question 5", nullptr,
     [](const Request& request, int, Reply& normal) {
         if (request.requestId == 5) normal.errorStatus = 2, normal.errorIndex = 1;
         return as(normal);
     },
     CHECK_NO_ANSWER, "question 5 prtGeneralSerialNumber.1: error-status noSuchName (index 1)", 5, 0, nullptr},
    {"a closed port", "127.14.0.2", nullptr, CHECK_NO_ANSWER,
     "question 1 enterprises: refused (ICMP port unreachable: no SNMP agent listens at this address)", -1, 0,
     nullptr},
    // The network or the agent sends an answer twice: the second comes while a
    // later question is under way, and is not its answer.
    {"question 1's and question 2's answers again before question 3's and 4's", nullptr,
     [](const Request& request, int, Reply& normal) {
         if (request.requestId == 3 || request.requestId == 4) {
             return std::vector<AgentDatagram>{AgentDatagram{encode(answerTo(request.requestId - 2)), "", 161},
                                               AgentDatagram{encode(normal), "", 161}};
         }
         return as(normal);
     },
     CHECK_OK, "", 6, 0, "1 2 3 4 5 6"},
    // Silent to "public", answers "geheim": question 1 again with request-id 1.
    {"two communities: the second answers", nullptr,
     [](const Request& request, int, Reply& normal) {
         return request.community == "geheim" ? as(normal) : std::vector<AgentDatagram>{};
     },
     CHECK_OK, "", 11, 3 * WAIT / 1000.0, "1 1 1 1 2 3 4 5 6"},
    // Answers only "public", and that late: the answer to its attempt 1 comes
    // while question 1 goes with "geheim", with the same request-id, and is
    // not the second community's answer (a single check's socket for "public"
    // is closed by then).
    {"two communities: a late answer to the first comes during the second's question", nullptr,
     [](const Request& request, int index, Reply& normal) {
         if (index != 0 || request.community != "public") return std::vector<AgentDatagram>{};
         sleepMilliseconds(WAIT * 7 / 2);
         return as(normal);
     },
     CHECK_NO_ANSWER, "question 1 enterprises: silent (3 attempts of 0.2 s); no answer to SNMPv2c or SNMPv3 either",
     10, 6 * WAIT / 1000.0, "1 1 1 1 1 1"},
    // The same for the SNMPv2c probe: its late answer with "public" comes while
    // the probes with "geheim" wait.
    {"two communities: a late SNMPv2c answer to the first's probe comes during the second's", nullptr,
     [](const Request& request, int, Reply& normal) {
         if (request.requestId != SNMP_PROBE_ID_OFFSET + 1 || request.community != "public")
             return std::vector<AgentDatagram>{};
         sleepMilliseconds(WAIT * 7 / 2);
         normal.version = 1;
         return as(normal);
     },
     CHECK_NO_ANSWER, "question 1 enterprises: silent (3 attempts of 0.2 s); no answer to SNMPv2c or SNMPv3 either",
     10, 6 * WAIT / 1000.0, "1 1 1 1 1 1"},
};
const int CASES = sizeof timerCases / sizeof timerCases[0];
const char* const twoCommunities[] = {"public", "geheim"};

bool usesTwoCommunities(const TimerCase& c) { return std::strstr(c.what, "two communities") != nullptr; }

std::unique_ptr<FakeAgent> agentFor(const TimerCase& c, const std::string& address) {
    if (c.fixedAddress) return nullptr;
    const Twist twist = c.twist;
    return std::unique_ptr<FakeAgent>(new FakeAgent(address, [twist](const Bytes& datagram, int index) {
        Request request;
        if (!parseRequest(datagram, request)) return std::vector<AgentDatagram>{};
        Reply normal = answerFromObjects(passingPrinter(), request);
        normal.version = request.version;
        return twist(request, index, normal);
    }));
}

struct Seen {
    CheckResult result;
    std::string finding;
    std::string line;
    double seconds;
    int datagrams;
    std::string requestIds;
};

Seen seenBy(FakeAgent* agent) {
    Seen seen{};
    seen.datagrams = -1;
    if (agent == nullptr) return seen;
    const std::vector<Bytes> requests = agent->requests();
    seen.datagrams = static_cast<int>(requests.size());
    for (const Bytes& datagram : requests) {
        Request request;
        if (!parseRequest(datagram, request) || request.version != 0) continue;
        if (!seen.requestIds.empty()) seen.requestIds += ' ';
        seen.requestIds += std::to_string(request.requestId);
    }
    return seen;
}

// The cases through the engine, the ones with the same communities at once
// (one after another under Wine, where every agent has the same address).
void throughEngine(const std::vector<int>& cases, std::vector<Seen>& seen, const SnmpSettings& settings) {
    std::vector<std::string> addresses;
    std::vector<std::unique_ptr<FakeAgent>> agents;
    for (int i : cases) {
        addresses.push_back(timerCases[i].fixedAddress ? timerCases[i].fixedAddress : testAddress(i));
        agents.push_back(agentFor(timerCases[i], addresses.back()));
    }
    const std::vector<EngineOutcome> outcomes =
        runThroughEngine(addresses, static_cast<int>(addresses.size()), 1000, settings);
    // The agent that answers too late sees attempts 2 and 3 only after its sleep.
    sleepMilliseconds(WAIT * 2);
    for (size_t k = 0; k < cases.size(); ++k) {
        Seen& s = seen[cases[k]];
        s = seenBy(agents[k].get());
        EXPECT_TRUE(outcomes[k].ended) << timerCases[cases[k]].what;
        s.result = outcomes[k].result;
        s.finding = outcomes[k].finding;
        s.line = outcomes[k].line;
        s.seconds = outcomes[k].endedAfter;
    }
}

Seen throughSingleCheck(int i, const SnmpSettings& settings) {
    const std::string address = timerCases[i].fixedAddress ? timerCases[i].fixedAddress : testAddress(i);
    std::unique_ptr<FakeAgent> agent = agentFor(timerCases[i], address);
    const EngineOutcome outcome = runSingleCheck(address, settings);
    sleepMilliseconds(WAIT * 2);
    Seen seen = seenBy(agent.get());
    seen.result = outcome.result;
    seen.finding = outcome.finding;
    seen.line = outcome.line;
    seen.seconds = outcome.endedAfter;
    return seen;
}

#ifndef _WIN32
// What stops a request, named as the single check names it: a firewall's ICMP
// reports and this host's routes (tests/support/loopback-namespace). Wine gives
// the Windows program the system's codes only.
TEST(Engine, NamesWhatStopsARequestAsASingleCheck) {
    const struct {
        const char* address;
        const char* finding;
    } cases[] = {
        {"127.15.251.1",
         "question 1 enterprises: unreachable (ICMP communication administratively prohibited: a filter rejects the "
         "request)"},
        {"127.15.251.2", "question 1 enterprises: unreachable (ICMP host administratively prohibited)"},
        {"127.15.251.3", "question 1 enterprises: unreachable (ICMP network administratively prohibited)"},
        {"127.15.254.8", "question 1 enterprises: unreachable (network unreachable: no route to the printer's network)"},
        {"127.15.253.8", "question 1 enterprises: unreachable (a blackhole route of this computer drops the request)"},
        {"127.15.252.8", "question 1 enterprises: unreachable (a prohibit route of this computer forbids the request)"},
    };
    std::vector<std::string> addresses;
    for (const auto& c : cases) addresses.push_back(c.address);
    const std::vector<EngineOutcome> outcomes =
        runThroughEngine(addresses, static_cast<int>(addresses.size()), 1000, settingsWith(SNMP_ATTEMPTS, WAIT));
    for (size_t i = 0; i < addresses.size(); ++i) {
        SCOPED_TRACE(cases[i].address);
        ASSERT_TRUE(outcomes[i].ended);
        EXPECT_EQ(outcomes[i].result, CHECK_NO_ANSWER);
        EXPECT_EQ(outcomes[i].finding, cases[i].finding);
        // At once: no wait of 0.2 s ran out.
        EXPECT_LT(outcomes[i].endedAfter, 0.15);
    }
}
#endif

TEST(Engine, WaitsAndRepliesAsInASingleCheck) {
    std::vector<Seen> engine(CASES), single(CASES);
    for (bool two : {false, true}) {
        SnmpSettings settings = settingsWith(SNMP_ATTEMPTS, WAIT);
        ASSERT_TRUE(snmpSetCommunities(settings, twoCommunities, two ? 2 : 1));
        std::vector<int> cases;
        for (int i = 0; i < CASES; ++i)
            if (usesTwoCommunities(timerCases[i]) == two) cases.push_back(i);
#ifdef _WIN32
        for (int i : cases) throughEngine({i}, engine, settings);
#else
        throughEngine(cases, engine, settings);
#endif
        for (int i : cases) single[i] = throughSingleCheck(i, settings);
    }

    for (int i = 0; i < CASES; ++i) {
        const TimerCase& c = timerCases[i];
        SCOPED_TRACE(c.what);
        for (const Seen* s : {&engine[i], &single[i]}) {
            SCOPED_TRACE(s == &engine[i] ? "engine" : "single check");
            EXPECT_EQ(s->result, c.result);
            EXPECT_EQ(s->finding, c.finding);
            EXPECT_EQ(s->line, c.result == CHECK_OK ? "1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87" : "");
            EXPECT_EQ(s->datagrams, c.fixedAddress ? -1 : c.datagrams);
            if (c.requestIds) {
                EXPECT_EQ(s->requestIds, c.requestIds);
            }
            EXPECT_GE(s->seconds, c.endsAfter);
            EXPECT_LE(s->seconds, c.endsAfter + SLACK);
        }
        EXPECT_EQ(engine[i].result, single[i].result);
        EXPECT_EQ(engine[i].finding, single[i].finding);
        EXPECT_EQ(engine[i].requestIds, single[i].requestIds);
    }
}

// One printer checked many times at once, beside closed ports, all in one run
// with one attempt each on the engine's threads: more checks of the printer
// than groups of sockets (the rest wait for one of theirs to end), and
// refusals of other addresses on the same sockets, none of which may count for
// the printer.
const int SAME_PRINTER = 80;
const int CLOSED = 2 * SAME_PRINTER;
CheckRecord sharedRecords[SAME_PRINTER + CLOSED];
struct Outcome {
    bool ended;
    CheckResult result;
    std::string finding;
    std::string line;
};
Outcome sharedOutcomes[SAME_PRINTER + CLOSED];
uint32_t sharedNext;
uint32_t printerAddress;

std::mutex sharedFeed;

EngineFeedAnswer nextShared(void*, int, uint32_t& id, uint32_t& address, CheckRecord*& record) {
    std::lock_guard<std::mutex> lock(sharedFeed);
    if (sharedNext == SAME_PRINTER + CLOSED) return FEED_NONE;
    id = sharedNext++;
    // Every third check is the printer's, the others closed ports of
    // 127.14.3.0/24: each group gets some of both.
    address = id % 3 == 0 ? printerAddress : ntohl(inet_addr("127.14.3.0")) + 1 + id;
    record = &sharedRecords[id];
    return FEED_CHECK;
}

void endedShared(void*, uint32_t id, const CheckRecord& record, int) {
    std::lock_guard<std::mutex> lock(sharedFeed);
    Outcome& outcome = sharedOutcomes[id];
    outcome.ended = true;
    outcome.result = record.result;
    char text[FINDING_TEXT_CAPACITY];
    formatFinding(record.finding, text, sizeof text);
    outcome.finding = text;
    char line[CHECK_LINE_CAPACITY] = "";
    if (record.result == CHECK_OK) composeIdentificationLine(record, line);
    outcome.line = line;
}

TEST(Engine, ChecksThatShareSocketsKeepTheirOwnAnswersAndRefusals) {
    FakePrinter printer(testAddress(), passingPrinter());
    printerAddress = ntohl(inet_addr(printer.address().c_str()));
    sharedNext = 0;
    const SnmpSettings settings = settingsWith(1, WAIT);
    const int inFlight = SAME_PRINTER + CLOSED;
    const int threads = engineThreads(inFlight, 100000);
    EXPECT_EQ(threads, ENGINE_THREAD_LIMIT);
    std::vector<std::thread> running;
    for (int thread = 0; thread < threads; ++thread)
        running.emplace_back(runEngine, std::ref(testEngineRoom()), thread, threads, inFlight, 100000,
                             EngineFeed{nullptr, nextShared, endedShared, nullptr, 0, nullptr},
                             std::cref(settings));
    for (std::thread& thread : running) thread.join();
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

// The first questions of new checks go at the rate, all threads together,
// never in a burst: the n-th goes no sooner than n over the rate allows. Here
// to closed ports, one attempt each.
TEST(Engine, FirstQuestionsGoAtTheRate) {
    const struct {
        int threads;
        int rate;
        int checks;
    } cases[] = {{1, 100, 30}, {4, 800, 400}};
    const SnmpSettings settings = settingsWith(1, SNMP_TIMEOUT_MILLISECONDS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threads);
        std::vector<std::string> addresses;
        for (int i = 0; i < c.checks; ++i) addresses.push_back("127.14.4." + std::to_string(1 + i % 250));
        ASSERT_EQ(engineThreads(c.checks, c.rate), c.threads);
        const std::vector<EngineOutcome> outcomes = runThroughEngine(addresses, c.checks, c.rate, settings, c.threads);
        std::vector<double> starts;
        for (const EngineOutcome& outcome : outcomes) starts.push_back(outcome.startedAfter);
        std::sort(starts.begin(), starts.end());
        // Each thread may send one at once.
        for (int n = c.threads; n < c.checks; ++n)
            EXPECT_GE(starts[n], (n - c.threads) / static_cast<double>(c.rate)) << "check " << n;
        EXPECT_LE(starts.back(), c.checks / static_cast<double>(c.rate) + 0.1);
    }
}

// What a silent printer's finding says when both probes went and neither was answered.
const char* const PROBED = "; no answer to SNMPv2c or SNMPv3 either";

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every datagram to a printer that has not answered takes its turn at the rate,
// the repeated attempts and the probes as the first questions: one silent
// printer checked 20 times at once, three attempts of 0.1 s each at 100
// datagrams a second, gets its datagrams no faster, the n-th no sooner than
// n - 1 turns after the start. The attempts alone would take every turn until
// the last check's end; the probes go ahead of them as their questions' ends
// come near, so every check has sent its probes before it ended.
TEST(Engine, RepeatedAttemptsAndProbesGoAtTheRate) {
    std::mutex lock;
    std::vector<double> arrivals;
    const auto started = std::chrono::steady_clock::now();
    FakeAgent agent(testAddress(), [&](const Bytes&, int) {
        std::lock_guard<std::mutex> hold(lock);
        arrivals.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        return std::vector<AgentDatagram>{};
    });
    const int checks = 20, rate = 100;
    const std::vector<EngineOutcome> outcomes = runThroughEngine(std::vector<std::string>(checks, agent.address()),
                                                                 checks, rate, settingsWith(3, WAIT / 2), 1);
    for (const EngineOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.result, CHECK_NO_ANSWER);
        EXPECT_TRUE(endsWith(outcome.finding, PROBED)) << outcome.finding;
    }
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(arrivals.size(), static_cast<size_t>(checks * 5));
    std::sort(arrivals.begin(), arrivals.end());
    for (size_t n = 1; n < arrivals.size(); ++n)
        EXPECT_GE(arrivals[n], (n - 1) / static_cast<double>(rate)) << "datagram " << n;
}

// The probes go in the turns no attempt takes, so that no attempt waits for
// them where the rate leaves room: ten silent checks at 100 datagrams a
// second, two attempts of 0.4 s, send their second attempts as their first
// waits end, the last at 0.49 s, and end 0.4 s later, where probes sent before
// each second attempt would hold the last one back until 0.69 s. The probes
// go after them, but for a turn or two that a slow thread leaves free: a wait
// that ends a little after the turn has no attempt due in it.
TEST(Engine, SecondAttemptsGoBeforeTheProbes) {
    std::mutex lock;
    std::vector<Request> seen;
    FakeAgent agent(testAddress(), [&](const Bytes& datagram, int) {
        Request request;
        std::lock_guard<std::mutex> hold(lock);
        if (parseRequest(datagram, request)) seen.push_back(request);
        return std::vector<AgentDatagram>{};
    });
    const int checks = 10, rate = 100;
    const std::vector<EngineOutcome> outcomes = runThroughEngine(std::vector<std::string>(checks, agent.address()),
                                                                 checks, rate, settingsWith(2, 2 * WAIT), 1);
    double last = 0;
    for (const EngineOutcome& outcome : outcomes) {
        last = std::max(last, outcome.endedAfter);
        EXPECT_TRUE(endsWith(outcome.finding, PROBED)) << outcome.finding;
    }
    EXPECT_LT(last, 2 * 2 * WAIT / 1000.0 + (checks - 1) / static_cast<double>(rate) + SLACK);
    std::lock_guard<std::mutex> hold(lock);
    // The SNMPv2c probes are the ones a request's parser reads.
    int attempts = 0, probesAmongAttempts = 0;
    for (const Request& request : seen) {
        if (request.version == 0) {
            ++attempts;
        } else if (attempts < 2 * checks) {
            ++probesAmongAttempts;
        }
    }
    EXPECT_EQ(attempts, 2 * checks);
    EXPECT_LE(probesAmongAttempts, 2) << "SNMPv2c probes before the last second attempt";
    size_t probes = 0;
    for (const Bytes& datagram : agent.requests()) probes += isProbe(datagram) ? 1 : 0;
    EXPECT_EQ(probes, static_cast<size_t>(2 * checks));
}

// Where a turn of the rate is about as long as a wait, a check's probes
// could not both go within its last wait with time for an answer: its last
// attempt waits for them. Five checks at 20 datagrams a second, two attempts
// of 0.1 s, of an agent that answers only the SNMPv3 probe, the second to
// go, 30 ms late: each check hears that answer before its question ends.
TEST(Engine, ALastAttemptWaitsForProbesThatCouldNotGoInItsWait) {
    FakeAgent agent(testAddress(), [](const Bytes& datagram, int) {
        int32_t msgId = 0, requestId = 0;
        if (!parseDiscovery(datagram, msgId, requestId)) return std::vector<AgentDatagram>{};
        sleepMilliseconds(30);
        return std::vector<AgentDatagram>{AgentDatagram{encodeReport(msgId, requestId, {0x80, 0, 0x05, 0x43}), "", 161}};
    });
    const int checks = 5, rate = 20;
    const std::vector<EngineOutcome> outcomes = runThroughEngine(std::vector<std::string>(checks, agent.address()),
                                                                 checks, rate, settingsWith(2, WAIT / 2), 1);
    for (const EngineOutcome& outcome : outcomes)
        EXPECT_EQ(outcome.finding,
                  "question 1 enterprises: silent (2 attempts of 0.1 s); answers SNMPv3 (engine id 80000543), not "
                  "SNMPv1 or SNMPv2c with this community");
}

// A flight that a check leaves is taken by the next with nothing of the one
// before: a refused printer after one that answered has no answer time.
TEST(Engine, AReusedFlightStartsAfresh) {
    FakePrinter printer(testAddress(), passingPrinter());
    const std::vector<EngineOutcome> outcomes = runThroughEngine({printer.address(), "127.14.0.3"}, 1, 1000);
    ASSERT_EQ(outcomes[0].result, CHECK_OK);
    EXPECT_TRUE(outcomes[0].record.answered);
    EXPECT_GT(outcomes[0].record.slowestAnswerMicroseconds, 0);
    EXPECT_EQ(outcomes[1].result, CHECK_NO_ANSWER);
    EXPECT_FALSE(outcomes[1].record.answered);
    EXPECT_EQ(outcomes[1].record.slowestAnswerMicroseconds, 0);
    EXPECT_EQ(outcomes[1].record.communityUsed, 0);
    EXPECT_EQ(outcomes[1].line, "");
}

// A check asks all its questions from one socket, kept from its first
// question to its end (under Windows each check has a socket of its own).
TEST(Engine, ACheckAsksAllItsQuestionsFromOneSocket) {
    FakeAgent printer(testAddress(), [](const Bytes& datagram, int) {
        Request request;
        if (!parseRequest(datagram, request)) return std::vector<AgentDatagram>{};
        return as(answerFromObjects(passingPrinter(), request));
    });
    const std::vector<EngineOutcome> outcomes = runThroughEngine({printer.address()}, 1, 1000);
    ASSERT_EQ(outcomes[0].result, CHECK_OK) << outcomes[0].finding;
    const std::vector<uint16_t> ports = printer.senderPorts();
    ASSERT_EQ(ports.size(), 6u);
    for (uint16_t port : ports) EXPECT_EQ(port, ports[0]);
}

// Waits that begin at different times each end after their own length: two
// silent checks of one printer, the second started a fifth of a second later
// by the pace.
TEST(Engine, EachWaitEndsAfterItsOwnLength) {
    FakeAgent agent(testAddress(), [](const Bytes&, int) { return std::vector<AgentDatagram>{}; });
    const std::vector<EngineOutcome> outcomes =
        runThroughEngine({agent.address(), agent.address()}, 2, 5, settingsWith(1, 2 * WAIT));
    EXPECT_NEAR(outcomes[1].startedAfter - outcomes[0].startedAfter, 0.2, 0.03);
    for (const EngineOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.result, CHECK_NO_ANSWER);
        EXPECT_NEAR(outcome.endedAfter - outcome.startedAfter, 2 * WAIT / 1000.0, SLACK);
    }
}

// An answer to attempt 1 that comes while attempt 2 waits for its turn to
// send (here a slow pace) is the answer: attempt 2 never goes.
TEST(Engine, ALateAnswerWhileTheNextAttemptWaitsIsTheAnswer) {
    FakeAgent agent(testAddress(), [](const Bytes& datagram, int index) {
        Request request;
        if (!parseRequest(datagram, request) || request.version != 0) return std::vector<AgentDatagram>{};
        if (index == 0) sleepMilliseconds(WAIT * 3 / 2);
        if (request.requestId == 1 && index != 0) return std::vector<AgentDatagram>{};
        return as(answerFromObjects(passingPrinter(), request));
    });
    const std::vector<EngineOutcome> outcomes =
        runThroughEngine({agent.address()}, 1, 2, settingsWith(SNMP_ATTEMPTS, WAIT));
    EXPECT_EQ(outcomes[0].result, CHECK_OK) << outcomes[0].finding;
    EXPECT_EQ(agent.requests().size(), 6u);
    EXPECT_GE(outcomes[0].endedAfter, WAIT * 3 / 2 / 1000.0);
}

// A refusal that comes some time after its request, as from a printer far
// away, is a refusal and not silence, in a single check and through the
// engine alike. Under Wine a refusal wakes no wait that began before it came
// and is looked for 2, 10, 50 and 250 ms after the send and as the wait ends,
// so here it comes while the engine's thread is kept busy by the end of
// another check, a closed port: between two looks, and after the last look
// within the wait. One attempt each, so that no later send meets it instead.
TEST(Engine, ALateRefusalIsARefusal) {
    const char* const refused =
        "question 1 enterprises: refused (ICMP port unreachable: no SNMP agent listens at this address)";
    const struct {
        int delay;          // of the refusal, in milliseconds after the request
        bool closedFirst;   // the closed port's check first, else a pace of 16 a second starts it 62 ms later
        int busy;           // milliseconds the closed port's end keeps the thread
        double endsBefore;  // seconds after the start, when the look that finds it has come
    } cases[] = {
        {20, true, 40, 0.1},
        {30, true, 0, 0.1},  // after the first look, before the third
        {100, false, 90, WAIT / 1000.0 + SLACK},
    };
    const SnmpSettings settings = settingsWith(1, WAIT);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        const int delay = c.delay;
        FakeAgent agent(testAddress(), [delay](const Bytes& datagram, int) {
            Request request;
            if (!parseRequest(datagram, request) || request.version != 0) return std::vector<AgentDatagram>{};
            AgentDatagram refusal;
            refusal.refusedAfterMilliseconds = delay;
            return std::vector<AgentDatagram>{refusal};
        });
        const size_t late = c.closedFirst ? 1 : 0;
        std::vector<std::string> addresses = {agent.address(), "127.14.0.6"};
        if (c.closedFirst) std::swap(addresses[0], addresses[1]);
        const int busy = c.busy;
        const std::vector<EngineOutcome> outcomes =
            runThroughEngine(addresses, 2, c.closedFirst ? 1000 : 16, settings, 1, [late, busy](size_t index) {
                if (index != late) sleepMilliseconds(busy);
            });
        const EngineOutcome& outcome = outcomes[late];
        EXPECT_EQ(outcomes[1 - late].finding, refused);
        EXPECT_EQ(outcome.result, CHECK_NO_ANSWER);
        EXPECT_EQ(outcome.finding, refused);
        EXPECT_GE(outcome.endedAfter, delay / 1000.0);
        EXPECT_LT(outcome.endedAfter, c.endsBefore);
        const EngineOutcome single = runSingleCheck(agent.address(), settings);
        EXPECT_EQ(single.result, CHECK_NO_ANSWER);
        EXPECT_EQ(single.finding, refused);
    }
}

#ifndef _WIN32
// Linux only: Windows holds no neighbour places, and Wine gives every agent
// 127.0.0.1 (support/fake_agent.h).
std::vector<uint32_t> onLinkForTest;

bool onLinkInTest(uint32_t address) {
    return std::find(onLinkForTest.begin(), onLinkForTest.end(), address) != onLinkForTest.end();
}

// Only addresses on a directly attached network that wait for their first
// answer take the neighbour places, here 2: three printers there that answer
// question 1 at once and are silent at question 2 pass each other by, and so
// does a silent routed printer; of three silent printers there, the third
// begins only when one of the first two has ended.
TEST(Engine, OnlyAddressesWaitingForTheirFirstAnswerHoldNeighbourPlaces) {
    const auto firstOnly = [](const Bytes& datagram, int index) {
        Request request;
        if (index > 0 || !parseRequest(datagram, request)) return std::vector<AgentDatagram>{};
        return as(answerFromObjects(passingPrinter(), request));
    };
    const auto silent = [](const Bytes&, int) { return std::vector<AgentDatagram>{}; };
    std::vector<std::unique_ptr<FakeAgent>> agents;
    agents.emplace_back(new FakeAgent(testAddress(0), silent));  // routed
    for (int i = 1; i <= 3; ++i) agents.emplace_back(new FakeAgent(testAddress(i), firstOnly));
    for (int i = 4; i <= 6; ++i) agents.emplace_back(new FakeAgent(testAddress(i), silent));
    std::vector<std::string> addresses;
    onLinkForTest.clear();
    for (const auto& agent : agents) {
        addresses.push_back(agent->address());
        if (addresses.size() > 1) onLinkForTest.push_back(ntohl(inet_addr(agent->address().c_str())));
    }
    const std::vector<EngineOutcome> outcomes = runThroughEngine(
        addresses, static_cast<int>(addresses.size()), 1000, settingsWith(1, WAIT), 1, nullptr, onLinkInTest, 2);
    const double oneWait = WAIT / 1000.0;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(addresses[i]);
        ASSERT_TRUE(outcomes[i].ended);
        EXPECT_EQ(outcomes[i].result, i >= 1 && i <= 3 ? CHECK_MIBS_MISSING : CHECK_NO_ANSWER);
        // Each began at once and waited once, but the third silent one there.
        if (i < 6) {
            EXPECT_LT(outcomes[i].endedAfter, 2 * oneWait);
        } else {
            EXPECT_GE(outcomes[i].endedAfter, 2 * oneWait);
        }
    }
    EXPECT_NE(outcomes[1].finding.find("question 2"), std::string::npos) << outcomes[1].finding;
}
#endif

// What came before a wait's end counts, even when the engine was busy at that
// moment: here a check's end keeps its thread for 0.3 s, while another
// check's answer comes and its wait runs out.
TEST(Engine, WhatCameBeforeAWaitEndedCounts) {
    FakeAgent agent(testAddress(), [](const Bytes& datagram, int) {
        Request request;
        if (!parseRequest(datagram, request) || request.version != 0) return std::vector<AgentDatagram>{};
        if (request.requestId == 1) sleepMilliseconds(WAIT * 3 / 4);
        return as(answerFromObjects(passingPrinter(), request));
    });
    const std::vector<EngineOutcome> outcomes =
        runThroughEngine({agent.address(), "127.14.0.4"}, 2, 1000, settingsWith(1, WAIT), 1, [](size_t index) {
            if (index == 1) sleepMilliseconds(WAIT * 3 / 2);
        });
    EXPECT_EQ(outcomes[1].result, CHECK_NO_ANSWER);
    EXPECT_LT(outcomes[1].endedAfter, WAIT / 2000.0);
    EXPECT_EQ(outcomes[0].result, CHECK_OK) << outcomes[0].finding;
}

// A datagram that comes before a question's request went is not its answer:
// here question 1 with "geheim" waits for its turn to send (a slow pace) when
// the late answer to "public" comes, which carries "geheim" for this test, so
// that only its coming too early tells it apart. A single check has no such
// wait; both find the printer silent.
TEST(Engine, NoDatagramCountsBeforeTheQuestionsRequestWent) {
    FakeAgent agent(testAddress(), [](const Bytes& datagram, int index) {
        Request request;
        if (index != 0 || !parseRequest(datagram, request) || request.community != "public")
            return std::vector<AgentDatagram>{};
        sleepMilliseconds(WAIT * 3 / 2);
        Reply reply = answerFromObjects(passingPrinter(), request);
        reply.community = "geheim";
        return as(reply);
    });
    SnmpSettings settings = settingsWith(1, WAIT);
    ASSERT_TRUE(snmpSetCommunities(settings, twoCommunities, 2));
    const EngineOutcome outcome = runThroughEngine({agent.address()}, 1, 2, settings)[0];
    EXPECT_EQ(outcome.result, CHECK_NO_ANSWER);
    EXPECT_EQ(outcome.finding, "question 1 enterprises: silent (1 attempt of 0.2 s)");
    EXPECT_FALSE(outcome.record.answered);
    EXPECT_EQ(outcome.record.slowestAnswerMicroseconds, 0);
    // The request with "geheim" went after the answer came.
    EXPECT_GE(outcome.endedAfter, 0.5 + WAIT / 1000.0);
    EXPECT_EQ(agent.requests().size(), 2u);
}

// A feed that has its second check only later ("not yet", as while a host
// name resolves) beside a silent check in flight: the engine goes on waiting
// for the first, starts the second as soon as the feed wakes it, and asks the
// feed no more meanwhile.
struct LateFeed {
    std::mutex lock;
    bool secondReady = false;
    int asked = 0;
    uint32_t given = 0;
    uint32_t addresses[2];
    CheckRecord records[2];
    std::chrono::steady_clock::time_point started;
    double startedAfter[2] = {-1, -1};
    double endedAfter[2] = {-1, -1};
} lateFeed;

double sinceLateFeedStarted() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - lateFeed.started).count();
}

EngineFeedAnswer nextLate(void*, int, uint32_t& id, uint32_t& address, CheckRecord*& record) {
    std::lock_guard<std::mutex> lock(lateFeed.lock);
    ++lateFeed.asked;
    if (lateFeed.given == 2) return FEED_NONE;
    if (lateFeed.given == 1 && !lateFeed.secondReady) return FEED_NOT_YET;
    id = lateFeed.given++;
    address = lateFeed.addresses[id];
    record = &lateFeed.records[id];
    lateFeed.startedAfter[id] = sinceLateFeedStarted();
    return FEED_CHECK;
}

void endedLate(void*, uint32_t id, const CheckRecord&, int) {
    std::lock_guard<std::mutex> lock(lateFeed.lock);
    lateFeed.endedAfter[id] = sinceLateFeedStarted();
}

TEST(Engine, ACheckTheFeedHasOnlyLaterStartsWhenTheFeedWakesTheEngine) {
    // One agent (Wine gives every agent one address): silent to the first
    // check's only datagram, a passing printer to the second check.
    FakeAgent agent(testAddress(), [](const Bytes& datagram, int index) {
        Request request;
        if (index == 0 || !parseRequest(datagram, request)) return std::vector<AgentDatagram>{};
        return as(answerFromObjects(passingPrinter(), request));
    });
    lateFeed.addresses[0] = lateFeed.addresses[1] = ntohl(inet_addr(agent.address().c_str()));
    const SnmpSettings settings = settingsWith(1, 4 * WAIT);
    lateFeed.started = std::chrono::steady_clock::now();
    std::thread engine(runEngine, std::ref(testEngineRoom()), 0, 1, 2, 1000,
                       EngineFeed{nullptr, nextLate, endedLate, nullptr, 0, nullptr},
                       std::cref(settings));
    sleepMilliseconds(WAIT);
    {
        std::lock_guard<std::mutex> lock(lateFeed.lock);
        lateFeed.secondReady = true;
    }
    engineWake(testEngineRoom().sockets, 0);
    engine.join();
    EXPECT_GE(lateFeed.startedAfter[1], WAIT / 1000.0);
    EXPECT_LE(lateFeed.startedAfter[1], WAIT / 1000.0 + SLACK);
    EXPECT_LT(lateFeed.endedAfter[1], 2 * WAIT / 1000.0 + SLACK);
    EXPECT_GE(lateFeed.endedAfter[0], 4 * WAIT / 1000.0);
    // The first check, "not yet" once, the second, and "none" after the wake.
    EXPECT_LE(lateFeed.asked, 4);
}

}  // namespace
