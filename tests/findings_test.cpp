// What a failed check found, against agents that behave in every way a site
// shows: the result code, the finding, the datagrams the agent got and how long
// the check took.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "check/printer_check.h"
#include "check/texts.h"
#include "support/engine_run.h"
#include "support/fake_printer.h"

namespace {

// What the agent does with an SNMPv1 request or the SNMPv2c probe: the request
// (its request-id numbers the question), the how-many-th datagram it got, and
// the answer a plain agent of the request's version gives.
typedef std::function<std::vector<AgentDatagram>(const Request& request, int index, Reply& normal)> Twist;
// What it does with an SNMPv3 message: its msgID and request-id.
typedef std::function<std::vector<AgentDatagram>(int32_t msgId, int32_t requestId)> V3Twist;

// One reply as a single datagram with 161, SNMP's port, in the last field. The row with a foreign
// datagram puts 0 there, which is how that datagram differs from a true answer in its sending.
std::vector<AgentDatagram> as(const Reply& reply) { return {AgentDatagram{encode(reply), "", 161}}; }

// One row of the table. The rows are filled by position, so a field added or moved here means
// changing every row. Where fixedAddress is set, agentFor makes no agent, and objects, twist, v3,
// datagrams and probes go unused.
struct Behaviour {
    const char* what;
    const char* fixedAddress;  // no agent there: a closed port or no route
    Objects objects;
    Twist twist;
    V3Twist v3;                // nullptr: an SNMPv3 message goes unanswered
    // The wait of one attempt, not of the whole check. It is also the key by which rows are put
    // together for the engine, since one engine run has one set of settings.
    int timeoutMilliseconds;
    CheckResult result;
    std::string finding;       // as the console writes it
    bool findingWhole;         // false: the finding starts so, the system's words follow
    // Repeats and probes count too. A question that stays silent gives 3 attempts + 2 probes = 5;
    // a check that passes at the first try gives 6, one for each question.
    int datagrams;             // the agent got; -1 where there is none
    int probes;                // of them the probes, which come second and third
    // The bounds for the whole check. The lower one lies just under the waits that must pass: 3
    // attempts of 0.4 s are 1.2 s, so the row says 1.19.
    double atLeast, atMost;    // seconds
};

// Works on its own copy of the passing printer, so rows do not disturb one another. An object that
// is not there yet is added, one that is there is replaced.
Objects with(Arcs name, Bytes value) {
    Objects objects = passingPrinter();
    objects[name] = value;
    return objects;
}

const Twist plain = [](const Request&, int, Reply& normal) { return as(normal); };
// An agent that drops SNMPv1, as agents drop a version or community they do not serve.
const Twist noV1 = [](const Request& request, int, Reply& normal) {
    // On the wire version 0 is SNMPv1 and 1 is SNMPv2c. An empty list sends nothing, so the
    // attempts at the question time out while the SNMPv2c probe still gets its answer.
    return request.version == 0 ? std::vector<AgentDatagram>{} : as(normal);
};
const Twist silent = [](const Request&, int, Reply&) { return std::vector<AgentDatagram>{}; };

// The expected findings spell these bytes out as 80001f8804717678, and silentAtQuestion1 copies
// them as well. Change them here and the strings in the tests have to follow.
const Bytes engineId = hex("80 00 1F 88 04 71 76 78");
// Hands back the msgID and request-id it was given, so that the probe can match the report to its
// own message.
const V3Twist report = [](int32_t msgId, int32_t requestId) {
    return std::vector<AgentDatagram>{AgentDatagram{encodeReport(msgId, requestId, engineId), "", 161}};
};

std::vector<Behaviour> behaviours() {
    // Both interface addresses must be empty for this row. The check then goes on to a seventh
    // question for the second address, and the finding names ifPhysAddress.2, the last one tried.
    Objects noInterfaces = with(physAddress1Arcs, octets(""));
    noInterfaces[physAddress2Arcs] = octets("");
    Objects enterpriseZero = passingPrinter();
    enterpriseZero.erase(sysObjectIdArcs);
    // No step in the loop head: erase hands back the iterator after the removed object, and
    // std::next serves for the ones kept. Stepping an iterator that was just erased would be
    // undefined.
    for (auto it = enterpriseZero.begin(); it != enterpriseZero.end();) {
        // Drops what lies below 1.3.6.1.4, the fifth arc being 4, with at least seven arcs. The
        // length is tested first, so index 4 exists. An object under 1.3.6.1.2.1 has a 2 there and
        // stays, so the other questions still find their answers.
        it = it->first.size() > 6 && it->first[4] == 4 ? enterpriseZero.erase(it) : std::next(it);
    }
    // Now the object that the search from the enterprises arc comes upon, with 0 where the
    // enterprise number belongs. The row expects 6 datagrams: the check asks its remaining
    // questions too, although the finding is about question 1.
    enterpriseZero[{1, 3, 6, 1, 4, 1, 0, 5}] = integer(1);
    // How the numbers of a row hang together: an error or a stray object at question N ends the
    // check there, so N datagrams came, one per question. Probes are expected where an attempt
    // went unanswered, and add nothing to the time allowed, as in the silent rows with 3 x 0.4 s =
    // 1.2 s.
    return {
        {"silent", nullptr, passingPrinter(), silent, nullptr, 400, CHECK_NO_ANSWER,
         "question 1 enterprises: silent (3 attempts of 0.4 s); no answer to SNMPv2c or SNMPv3 either", true, 5, 2,
         1.19, 1.6},
        {"silent to SNMPv1, answers SNMPv2c", nullptr, passingPrinter(), noV1, nullptr, 400, CHECK_NO_ANSWER,
         "question 1 enterprises: silent (3 attempts of 0.4 s); answers SNMPv2c with this community", true, 5, 2,
         1.19, 1.6},
        {"silent to SNMPv1 and SNMPv2c, answers SNMPv3", nullptr, passingPrinter(), silent, report, 400,
         CHECK_NO_ANSWER,
         "question 1 enterprises: silent (3 attempts of 0.4 s); answers SNMPv3 (engine id 80001f8804717678), not "
         "SNMPv1 or SNMPv2c with this community",
         true, 5, 2, 1.19, 1.6},
        {"answers SNMPv2c and SNMPv3", nullptr, passingPrinter(), noV1, report, 400, CHECK_NO_ANSWER,
         "question 1 enterprises: silent (3 attempts of 0.4 s); answers SNMPv2c with this community and SNMPv3 "
         "(engine id 80001f8804717678)",
         true, 5, 2, 1.19, 1.6},
        // The probes' sockets get what would answer question 1; it answers nothing.
        {"question 1's answer sent to the probes", nullptr, passingPrinter(),
         [](const Request& request, int, Reply& normal) {
             // Question 1 itself is met with silence. What follows is for the SNMPv2c probe alone.
             if (request.version == 0) return std::vector<AgentDatagram>{};
             // Version 0 and request-id 1 make this the very answer question 1 waits for. If
             // replies were matched by content without regard to the socket they came in on, the
             // check would go on to question 2 and the row would fail.
             normal.version = 0;
             normal.requestId = 1;
             return as(normal);
         },
         [](int32_t, int32_t) {
             // The SNMPv3 message has no SNMPv1 request to answer, so question 1 is rebuilt here
             // as the check would ask it: a GetNext (PDU tag 0xA1) from the enterprises arc with
             // request-id 1.
             Request question1;
             question1.pduType = 0xA1;
             question1.requestId = 1;
             question1.name = enterprisesArcs;
             return as(answerFromObjects(passingPrinter(), question1));
         },
         400, CHECK_NO_ANSWER,
         "question 1 enterprises: silent (3 attempts of 0.4 s); no answer to SNMPv2c or SNMPv3 either", true, 5, 2,
         1.19, 1.6},
        // No agent at all: the system tells at once, whatever the wait.
        {"closed port", "127.14.0.1", {}, plain, nullptr, 5000, CHECK_NO_ANSWER,
         "question 1 enterprises: refused (ICMP port unreachable: no SNMP agent listens at this address)", true,
         -1, 0, 0, 1},
        // This host's routes (tests/support/loopback-namespace): at once, whatever the wait.
        {"no route to the host", "127.15.255.9", {}, plain, nullptr, 5000, CHECK_NO_ANSWER,
         "question 1 enterprises: unreachable (host unreachable: no route to the printer)", true, -1, 0, 0, 1},
        {"no route to the network", "127.15.254.9", {}, plain, nullptr, 5000, CHECK_NO_ANSWER,
         "question 1 enterprises: unreachable (network unreachable: no route to the printer's network)", true, -1,
         0, 0, 1},
#ifndef _WIN32
        // Wine gives the Windows program the system's codes only.
        {"a blackhole route", "127.15.253.9", {}, plain, nullptr, 5000, CHECK_NO_ANSWER,
         "question 1 enterprises: unreachable (a blackhole route of this computer drops the request)", true, -1, 0,
         0, 1},
        {"a prohibit route", "127.15.252.9", {}, plain, nullptr, 5000, CHECK_NO_ANSWER,
         "question 1 enterprises: unreachable (a prohibit route of this computer forbids the request)", true, -1, 0,
         0, 1},
        {"a broadcast address", "127.255.255.255", {}, plain, nullptr, 5000, CHECK_NO_ANSWER,
         "question 1 enterprises: unreachable (the request cannot be sent: ", false, -1, 0, 0, 1},
        // A firewall's ICMP reports: named at once; host and network unreachable
        // do not end an attempt, as Linux leaves them unsaid to a connected
        // socket, and this host's own are no router's (tests/router-report).
        {"a firewall: communication administratively prohibited", "127.15.251.1", {}, plain, nullptr, 5000,
         CHECK_NO_ANSWER,
         "question 1 enterprises: unreachable (ICMP communication administratively prohibited: a filter rejects "
         "the request)",
         true, -1, 0, 0, 1},
        {"a firewall: host administratively prohibited", "127.15.251.2", {}, plain, nullptr, 5000, CHECK_NO_ANSWER,
         "question 1 enterprises: unreachable (ICMP host administratively prohibited)", true, -1, 0, 0, 1},
        {"a firewall: network administratively prohibited", "127.15.251.3", {}, plain, nullptr, 5000,
         CHECK_NO_ANSWER, "question 1 enterprises: unreachable (ICMP network administratively prohibited)", true,
         -1, 0, 0, 1},
        {"a firewall: host unreachable", "127.15.251.4", {}, plain, nullptr, 200, CHECK_NO_ANSWER,
         "question 1 enterprises: silent (3 attempts of 0.2 s); no answer to SNMPv2c or SNMPv3 either", true, -1, 0,
         0.59, 1},
        {"a firewall: protocol unreachable", "127.15.251.6", {}, plain, nullptr, 5000, CHECK_NO_ANSWER,
         "question 1 enterprises: unreachable (ICMP protocol unreachable: the printer's system reports no UDP)", true,
         -1, 0, 0, 1},
#endif
        {"noSuchName at question 4", nullptr, passingPrinter(),
         [](const Request& request, int, Reply& normal) {
             // The comma keeps both assignments under the if. Error index 1 is the first binding,
             // as SNMP counts from 1. The row has an SNMPv3 answer at hand yet expects no probes:
             // an error-status is an answer, so no attempt was silent.
             if (request.requestId == 4) normal.errorStatus = 2, normal.errorIndex = 1;
             return as(normal);
         },
         report, 1000, CHECK_NO_ANSWER, "question 4 prtGeneralPrinterName.1: error-status noSuchName (index 1)",
         true, 4, 0, 0, 1},
        {"genErr at question 2", nullptr, passingPrinter(),
         [](const Request& request, int, Reply& normal) {
             // An error at question 2 means missing MIBs, while the one at question 4 in the row
             // above means no answer: the result code depends on which question failed, not on the
             // error-status.
             if (request.requestId == 2) normal.errorStatus = 5, normal.errorIndex = 1;
             return as(normal);
         },
         nullptr, 1000, CHECK_MIBS_MISSING, "question 2 host: error-status genErr (index 1)", true, 2, 0, 0, 1},
        {"outside the subtree at question 3", nullptr, passingPrinter(),
         [](const Request& request, int, Reply& normal) {
             // What a GetNext yields on a printer without the Printer MIB: the walk runs past
             // 1.3.6.1.2.1.43 and lands in the next branch, here 44. The reply is well formed and
             // has no error-status, so the object's name is what gives it away.
             if (request.requestId == 3) normal.bindings = {binding({1, 3, 6, 1, 2, 1, 44, 1, 0}, integer(3))};
             return as(normal);
         },
         nullptr, 1000, CHECK_MIBS_MISSING, "question 3 printmib: outside (1.3.6.1.2.1.44.1.0)", true, 3, 0, 0, 1},
        {"undecodable: an SNMPv2c reply", nullptr, passingPrinter(),
         [](const Request&, int, Reply& normal) {
             // The rest of the reply stays right, so the version is the sole reason to refuse it.
             // The row expects one datagram: a reply that does not decode ends the check and is
             // not asked for again.
             normal.version = 1;
             return as(normal);
         },
         nullptr, 1000, CHECK_NO_ANSWER,
         "question 1 enterprises: undecodable (bad-version: the version is not an INTEGER 0 (SNMPv1))", true, 1, 0,
         0, 1},
        // The answer to attempt 1 comes during attempt 2, and is the answer; the
        // probes that went after attempt 1 are answered too, and dropped.
        {"an answer after 6 s", nullptr, passingPrinter(),
         [](const Request&, int index, Reply& normal) {
             // With a wait of 5 s, attempt 2 goes out at 5 s and the late answer comes at 6 s. The
             // 9 datagrams are 6 questions, 1 repeat and 2 probes. An answer dropped for belonging
             // to attempt 1 would cost another attempt.
             if (index == 0) std::this_thread::sleep_for(std::chrono::seconds(6));
             return as(normal);
         },
         report, 5000, CHECK_OK, "", true, 9, 2, 5.9, 7.5},
        {"a foreign datagram before each answer", nullptr, passingPrinter(),
         [](const Request&, int, Reply& normal) {
             // A copy with the version and request-id of the true answer, so its header does not
             // betray it. Were it taken, question 1 would end outside its subtree. The 6 datagrams
             // expected show that it uses up no attempt either.
             Reply foreign = normal;
             foreign.bindings = {binding(printerNameArcs, octets("foreign"))};
             return std::vector<AgentDatagram>{AgentDatagram{encode(foreign), "", 0},
                                               AgentDatagram{encode(normal), "", 161}};
         },
         nullptr, 1000, CHECK_OK, "", true, 6, 0, 0, 1},
        {"the first datagram lost", nullptr, passingPrinter(),
         [](const Request&, int index, Reply& normal) {
             // Only the datagram with index 0 is lost, so attempt 2 is answered at about 0.4 s.
             // That makes 6 questions, 1 repeat and 2 probes, 9 in all, and a pass without a
             // finding: a lost attempt leaves no trace in the result.
             return index == 0 ? std::vector<AgentDatagram>{} : as(normal);
         },
         report, 400, CHECK_OK, "", true, 9, 2, 0.39, 1.4},
        {"an empty name", nullptr, with(printerNameArcs, octets("")), plain, report, 1000, CHECK_NO_PRINTER_NAME,
         "question 4 prtGeneralPrinterName.1: empty", true, 6, 0, 0, 1},
        {"no interface address", nullptr, noInterfaces, plain, nullptr, 1000, CHECK_NO_MAC_ADDRESS,
         "question 7 ifPhysAddress.2: empty", true, 7, 0, 0, 1},
        {"enterprise 0", nullptr, enterpriseZero, plain, nullptr, 1000, CHECK_NO_ENTERPRISE_MIB,
         "question 1 enterprises: enterprise 0 (1.3.6.1.4.1.0.5)", true, 6, 0, 0, 1},
    };
}

// Null for a row with a fixed address, and callers test for that before they ask for the requests.
std::unique_ptr<FakeAgent> agentFor(const Behaviour& b, const std::string& address) {
    if (b.fixedAddress != nullptr) return nullptr;
    // The handler captures copies, so it does not depend on how long the row it was made from
    // lives.
    const Objects objects = b.objects;
    const Twist twist = b.twist;
    const V3Twist v3 = b.v3;
    return std::unique_ptr<FakeAgent>(new FakeAgent(address, [objects, twist, v3](const Bytes& datagram, int index) {
        Request request;
        int32_t msgId, requestId;
        // SNMPv3 is tried first, as its messages have another layout than the requests below.
        // msgId and requestId hold nothing until parseDiscovery succeeds and are read in that case
        // alone.
        if (parseDiscovery(datagram, msgId, requestId))
            return v3 ? v3(msgId, requestId) : std::vector<AgentDatagram>{};
        // What is neither a discovery nor a request gets no answer and does not reach the twist.
        if (!parseRequest(datagram, request)) return std::vector<AgentDatagram>{};
        Reply normal = answerFromObjects(objects, request);
        // Set before the twist runs: the SNMPv2c probe thus gets an SNMPv2c answer by default, and
        // a twist may still overwrite the version, as the undecodable row does.
        normal.version = request.version;
        return twist(request, index, normal);
    }));
}

// What a driver made of a row, and what its agent got.
struct Told {
    CheckResult result;
    std::string finding;
    // Kept apart from the text, so that a finding with a kind but an empty text, or the other way
    // round, shows up.
    bool findingKindNone;
    double seconds;
    // Stays empty for a row without an agent, where the datagrams are not compared.
    std::vector<Bytes> requests;
};

// `firstProbe`: which datagram the first probe is, when they go.
void expectAsBehaved(const Behaviour& b, const Told& told, bool withAgent, size_t firstProbe) {
    EXPECT_EQ(told.result, b.result);
    if (b.findingWhole) {
        EXPECT_EQ(told.finding, b.finding);
    } else {
        // rfind with position 0 can match at the very start alone, so this asks whether the
        // finding begins with the expected words.
        EXPECT_EQ(told.finding.rfind(b.finding, 0), 0u) << told.finding;
        // One character more than the prefix would be just the closing bracket. At least two more
        // mean that some reason stands before it.
        EXPECT_GT(told.finding.size(), b.finding.size() + 1) << "the system's reason is missing";
    }
    // Holds in both directions: a pass has no finding, and a failure has one.
    EXPECT_EQ(told.findingKindNone, told.result == CHECK_OK);
    if (withAgent) {
        // The probes go only after a silent attempt 1. After attempt 2 they
        // wait for a turn of the pace, and one that finds the question
        // answered first is not sent: only a question that stays silent
        // surely has them all.
        size_t probes = 0;
        for (const Bytes& request : told.requests) probes += isProbe(request) ? 1 : 0;
        // firstProbe 1 is the single check, which sends both probes right after attempt 1, so
        // their number is exact there. The engine's is exact if question 1 stayed silent to the
        // end, and otherwise an upper limit.
        if (firstProbe == 1 || told.finding.rfind("question 1 enterprises: silent", 0) == 0) {
            EXPECT_EQ(probes, static_cast<size_t>(b.probes));
        } else {
            EXPECT_LE(probes, static_cast<size_t>(b.probes));
        }
        // Adds back the probes that were not sent. If the engine sent one of two in the row with
        // the first datagram lost, the agent got 8, and 8 + (2 - 1) is the 9 of the row.
        EXPECT_EQ(told.requests.size() + (b.probes - probes), static_cast<size_t>(b.datagrams));
        // The probes must stand together. With firstProbe 2 and two probes, datagrams 2 and 3 are
        // probes, and 0, 1 and those from 4 on are questions.
        for (size_t i = 0; i < told.requests.size(); ++i)
            EXPECT_EQ(isProbe(told.requests[i]), i >= firstProbe && i < firstProbe + probes) << "datagram " << i;
    }
    EXPECT_GE(told.seconds, b.atLeast);
    EXPECT_LE(told.seconds, b.atMost);
}

// Each row through a single check, then through the engine: the rows with the
// same wait all at once (one after another under Wine, where every agent has
// the same address); both tell it alike.
TEST(Findings, EachAgentBehaviourIsToldForWhatItIs) {
    const std::vector<Behaviour> rows = behaviours();
    // Both are indexed like rows, so the outcomes of the two drivers can be compared row by row at
    // the end.
    std::vector<Told> single(rows.size()), engine(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Behaviour& b = rows[i];
        const std::string address = b.fixedAddress ? b.fixedAddress : testAddress();
        // Made before the check starts, so that its first datagram finds a listener. It ends with
        // this pass of the loop, which leaves the address to the next row's agent.
        std::unique_ptr<FakeAgent> agent = agentFor(b, address);
        // The expected texts say "3 attempts" and the times are worked out from it, so the table
        // rests on SNMP_ATTEMPTS being 3.
        const EngineOutcome outcome = runSingleCheck(address, settingsWith(SNMP_ATTEMPTS, b.timeoutMilliseconds));
        single[i].result = outcome.result;
        single[i].seconds = outcome.endedAfter;
        single[i].finding = outcome.finding;
        single[i].findingKindNone = outcome.record.finding.kind == FINDING_NONE;
        // Read after the check has ended, and while the agent still exists.
        if (agent) single[i].requests = agent->requests();
    }
    // The different waits in the order they first appear. Each becomes one group below.
    std::vector<int> timeouts;
    for (const Behaviour& b : rows)
        if (std::find(timeouts.begin(), timeouts.end(), b.timeoutMilliseconds) == timeouts.end())
            timeouts.push_back(b.timeoutMilliseconds);
    for (int timeout : timeouts) {
        std::vector<size_t> group;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].timeoutMilliseconds == timeout) group.push_back(i);
#ifdef _WIN32
        // One run per row, since two agents in one run would claim the same address.
        std::vector<std::vector<size_t>> runs;
        for (size_t i : group) runs.push_back({i});
#else
        std::vector<std::vector<size_t>> runs = {group};
#endif
        const SnmpSettings settings = settingsWith(SNMP_ATTEMPTS, timeout);
        for (const std::vector<size_t>& run : runs) {
            std::vector<std::string> addresses;
            std::vector<std::unique_ptr<FakeAgent>> agents;
            for (size_t i : run) {
                // The row's index picks the address, so agents that live at the same time do not
                // share one.
                addresses.push_back(rows[i].fixedAddress ? rows[i].fixedAddress : testAddress(static_cast<int>(i)));
                // A null is pushed too, so that agents, addresses and run keep the same places.
                agents.push_back(agentFor(rows[i], addresses.back()));
            }
            // The agents are already listening here and live until the end of this run. The
            // outcomes are read by the place of their address in the list.
            const std::vector<EngineOutcome> outcomes =
                runThroughEngine(addresses, static_cast<int>(addresses.size()), 1000, settings);
            // k is the place within this run, run[k] the row in the table. If the group holds rows
            // 5 and 9, outcomes[1] goes to engine[9].
            for (size_t k = 0; k < run.size(); ++k) {
                Told& told = engine[run[k]];
                told.result = outcomes[k].result;
                told.finding = outcomes[k].finding;
                told.findingKindNone = outcomes[k].record.finding.kind == FINDING_NONE;
                told.seconds = outcomes[k].endedAfter;
                if (agents[k]) told.requests = agents[k]->requests();
            }
        }
    }
    // Compared once both drivers are through. The traces put the row and the driver into a
    // failure's message, and the inner braces end each driver's trace before the next begins.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Behaviour& b = rows[i];
        SCOPED_TRACE(b.what);
        {
            SCOPED_TRACE("single check");
            // Right after attempt 1.
            expectAsBehaved(b, single[i], b.fixedAddress == nullptr, 1);
        }
        {
            SCOPED_TRACE("engine");
            // In the first turns after attempt 2 that no attempt takes.
            expectAsBehaved(b, engine[i], b.fixedAddress == nullptr, 2);
        }
        // Needed besides the comparison with the table: where a row gives just the start of the
        // finding, this holds the system's own words to be the same from both drivers.
        EXPECT_EQ(engine[i].finding, single[i].finding);
    }
}

// A pass keeps the time of its slowest answer: here the sleeper's, about 6 s.
TEST(Findings, PassKeepsItsSlowestAnswer) {
    FakeAgent agent(testAddress(), [](const Bytes& datagram, int index) {
        Request request;
        parseRequest(datagram, request);
        // The index counts from 0, so question 3 is datagram 2 if nothing was repeated. Testing
        // both delays its first attempt alone. Quick answers follow, so a record that kept the
        // last time instead of the longest would fail.
        if (request.requestId == 3 && index == 2) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return std::vector<AgentDatagram>{AgentDatagram{encode(answerFromObjects(passingPrinter(), request)), "", 161}};
    });
    // An ASSERT, as the times of a check that did not pass would say nothing.
    ASSERT_EQ(runPrinterCheck(agent.address().c_str()), CHECK_OK);
    // The 300 ms of the sleep in microseconds. The upper limit leaves room for a slow machine, yet
    // catches a sum or a wrong unit.
    EXPECT_GE(getCheckRecord().slowestAnswerMicroseconds, 300000);
    EXPECT_LT(getCheckRecord().slowestAnswerMicroseconds, 1000000);
}

// A finding built by hand, without a network, so the tests of the wording do not wait. Callers
// change single fields afterwards.
CheckFinding silentAtQuestion1(ProbeFinding probes) {
    CheckFinding finding{};
    finding.kind = FINDING_SILENT;
    finding.question = 1;
    finding.attempts = 3;
    finding.timeoutMilliseconds = 5000;
    finding.failure = UDP_TIMED_OUT;
    finding.probes = probes;
    finding.communities = 1;
    // The engine id comes with an SNMPv3 answer alone. Its length must be set along with the
    // bytes, since the array is larger than the id and holds zeros after it.
    if (probes == PROBES_V3 || probes == PROBES_V2C_AND_V3) {
        std::memcpy(finding.engineId, engineId.data(), engineId.size());
        finding.engineIdLength = static_cast<int32_t>(engineId.size());
    }
    // Communities are counted from 1, and 0, left from the initialisation, means that no SNMPv2c
    // answer named one. LongestProbeFindingsFitAndAreCut relies on that 0.
    if (probes == PROBES_V2C || probes == PROBES_V2C_AND_V3) finding.probeCommunity = 1;
    return finding;
}

// The dialog's German line, with the texts as the string table holds them.
TEST(Findings, GermanDetailLine) {
    // Each fill gets a zeroed finding and sets the fields its case needs. The umlauts are octal
    // escapes, one byte each: such an escape ends after three digits, while a hexadecimal one
    // would swallow the letter c that follows in "n\344chste".
    const struct {
        std::function<void(CheckFinding&)> fill;
        const char* german;
    } cases[] = {
        {[](CheckFinding& f) { f.kind = FINDING_ERROR_STATUS, f.question = 4, f.errorStatus = 2, f.errorIndex = 1; },
         "Einzelheiten: Frage 4 (Druckername): Der Drucker kennt dieses Objekt nicht (noSuchName)."},
        {[](CheckFinding& f) { f = silentAtQuestion1(PROBES_NOT_SENT); },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort nach 3 Versuchen mit je 5 s Wartezeit."},
        {[](CheckFinding& f) {
             f = silentAtQuestion1(PROBES_NOT_SENT);
             // One attempt has a wording of its own: "einem Versuch" in place of a number, and no
             // "je" before the wait.
             f.attempts = 1, f.timeoutMilliseconds = 1000;
         },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort nach einem Versuch mit 1 s Wartezeit."},
        {[](CheckFinding& f) { f = silentAtQuestion1(PROBES_UNANSWERED); },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort nach 3 Versuchen mit je 5 s Wartezeit. Auch auf "
         "SNMPv2c und SNMPv3 antwortet der Drucker nicht."},
        {[](CheckFinding& f) { f = silentAtQuestion1(PROBES_V2C); },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort nach 3 Versuchen mit je 5 s Wartezeit. Der Drucker "
         "antwortet auf SNMPv2c, aber nicht auf SNMPv1. Schalten Sie am Drucker SNMPv1 ein."},
        {[](CheckFinding& f) { f = silentAtQuestion1(PROBES_V3); },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort nach 3 Versuchen mit je 5 s Wartezeit. Der Drucker "
         "antwortet auf SNMPv3, aber nicht auf SNMPv1 mit der Community \"public\". Schalten Sie am Drucker SNMPv1 "
         "mit der Lese-Community \"public\" ein."},
        {[](CheckFinding& f) { f = silentAtQuestion1(PROBES_V2C_AND_V3); },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort nach 3 Versuchen mit je 5 s Wartezeit. Der Drucker "
         "antwortet auf SNMPv2c und SNMPv3, aber nicht auf SNMPv1. Schalten Sie am Drucker SNMPv1 ein."},
        {[](CheckFinding& f) { f.kind = FINDING_ERROR_STATUS, f.question = 2, f.errorStatus = 5, f.errorIndex = 1; },
         "Einzelheiten: Frage 2 (Host-MIB): Der Drucker meldet den Fehler genErr (Index 1)."},
        {[](CheckFinding& f) {
             const uint32_t object[] = {1, 3, 6, 1, 2, 1, 44, 1, 0};
             // objectLength counts arcs, whereas the memcpy below counts bytes. The array has nine
             // arcs, so the two must change together.
             f.kind = FINDING_OUTSIDE, f.question = 3, f.objectLength = 9;
             std::memcpy(f.object, object, sizeof object);
         },
         "Einzelheiten: Frage 3 (Printer-MIB): Der Drucker hat in diesem Zweig kein Objekt (das n\344chste ist "
         "1.3.6.1.2.1.44.1.0)."},
        {[](CheckFinding& f) { f.kind = FINDING_UNRESOLVED, f.resolverUnreachable = true; },
         "Einzelheiten: Der DNS-Server ist nicht erreichbar."},
        // What the network or this host's routes said, each in its own words.
        {[](CheckFinding& f) { f.kind = FINDING_UNREACHABLE, f.question = 1, f.failure = UDP_PROHIBITED; },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Ein Filter im Netzwerk weist die Anfrage ab (ICMP: Kommunikation "
         "administrativ untersagt)."},
        {[](CheckFinding& f) { f.kind = FINDING_UNREACHABLE, f.question = 1, f.failure = UDP_NET_PROHIBITED; },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Der Zugang zum Netzwerk des Druckers ist gesperrt (ICMP: "
         "Netzwerk administrativ untersagt)."},
        {[](CheckFinding& f) { f.kind = FINDING_UNREACHABLE, f.question = 1, f.failure = UDP_HOST_PROHIBITED; },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Der Zugang zum Drucker ist gesperrt (ICMP: Host administrativ "
         "untersagt)."},
        {[](CheckFinding& f) { f.kind = FINDING_UNREACHABLE, f.question = 2, f.failure = UDP_FRAGMENTATION_NEEDED; },
         "Einzelheiten: Frage 2 (Host-MIB): Die Anfrage ist f\374r eine Verbindung auf dem Weg zu gro\337 (ICMP: "
         "Fragmentierung n\366tig)."},
        {[](CheckFinding& f) { f.kind = FINDING_UNREACHABLE, f.question = 1, f.failure = UDP_BLACKHOLE_ROUTE; },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Eine Route dieses Computers verwirft alle Anfragen an diese "
         "Adresse (Blackhole-Route)."},
        {[](CheckFinding& f) { f.kind = FINDING_UNREACHABLE, f.question = 1, f.failure = UDP_PROHIBIT_ROUTE; },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Eine Route dieses Computers verbietet Anfragen an diese Adresse "
         "(Prohibit-Route)."},
        {[](CheckFinding& f) {
             // The code has no words in the expected line, so the number alone follows the colon,
             // without brackets.
             f.kind = FINDING_UNREACHABLE, f.question = 1, f.failure = UDP_PROTOCOL_UNREACHABLE, f.systemError = 92;
         },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Das Ger\344t unter dieser Adresse nimmt kein UDP an, also auch "
         "kein SNMP: Fehler 92."},
        // Probes that could not go, and a router's report, after a silent question.
        {[](CheckFinding& f) { f = silentAtQuestion1(PROBES_UNSENT); },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort nach 3 Versuchen mit je 5 s Wartezeit. Ob der "
         "Drucker auf SNMPv2c oder SNMPv3 antwortet, lie\337 sich nicht pr\374fen: Dieser Computer konnte die "
         "Anfragen daf\374r nicht senden."},
        {[](CheckFinding& f) {
             f = silentAtQuestion1(PROBES_UNANSWERED);
             // The router's report has fields of its own beside the silence. It does not replace
             // the finding but adds a sentence, here after the one about the probes.
             f.router = inet_addr("198.18.0.1"), f.routerFailure = UDP_ROUTER_HOST_UNREACHABLE;
         },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Keine Antwort nach 3 Versuchen mit je 5 s Wartezeit. Auch auf "
         "SNMPv2c und SNMPv3 antwortet der Drucker nicht. Der Router 198.18.0.1 meldet, dass er den Drucker nicht "
         "erreicht."},
        {[](CheckFinding& f) {
             f = silentAtQuestion1(PROBES_NOT_SENT);
             // Moves the silence to another question, whose German name must follow the number.
             // Without probes their sentence falls away, while the router's still comes.
             f.question = 4, f.router = inet_addr("198.18.0.1"), f.routerFailure = UDP_ROUTER_NET_UNREACHABLE;
         },
         "Einzelheiten: Frage 4 (Druckername): Keine Antwort nach 3 Versuchen mit je 5 s Wartezeit. Der Router "
         "198.18.0.1 meldet, dass er das Netzwerk des Druckers nicht erreicht."},
        // A reply that did not decode, in German words.
        {[](CheckFinding& f) { f.kind = FINDING_UNDECODABLE, f.question = 2, f.snmpResult = SNMP_WRONG_REQUEST_ID; },
         "Einzelheiten: Frage 2 (Host-MIB): Die Antwort des Druckers ist fehlerhaft (falsche Anfragenummer)."},
        {[](CheckFinding& f) { f.kind = FINDING_UNDECODABLE, f.question = 1, f.snmpResult = SNMP_BAD_VERSION; },
         "Einzelheiten: Frage 1 (Hersteller-MIB): Die Antwort des Druckers ist fehlerhaft (nicht SNMP Version 1)."},
        {[](CheckFinding& f) { f.kind = FINDING_UNDECODABLE, f.question = 3, f.snmpResult = SNMP_UNACCEPTED_KIND; },
         "Einzelheiten: Frage 3 (Printer-MIB): Die Antwort des Druckers ist fehlerhaft (Wert einer nicht "
         "unterst\374tzten Art)."},
        {[](CheckFinding& f) { f.kind = FINDING_UNDECODABLE, f.question = 3, f.snmpResult = -99; },
         "Einzelheiten: Frage 3 (Printer-MIB): Die Antwort des Druckers ist fehlerhaft (unbekannter Fehler)."},
        {[](CheckFinding&) {}, ""},
    };
    for (const auto& c : cases) {
        // Zeroed anew for each case, so nothing is left over from the one before. The last case
        // fills nothing in and expects an empty line: no finding, no text.
        CheckFinding finding{};
        c.fill(finding);
        char text[FINDING_TEXT_CAPACITY];
        formatFindingGerman(finding, nullptr, text, sizeof text);
        EXPECT_STREQ(text, c.german);
    }
}

// The German line holds no word of the client's English: every reply that did
// not decode has German words of its own, distinct from the others'.
// A system's error code in words in both languages, the code after them, by the
// codes of the platform built for; a code without words still shows its number.
TEST(Findings, SystemErrorsInWords) {
#ifdef _WIN32
    // The same six conditions under the names of each platform, so that the table below is written
    // once.
    const int netUnreachable = WSAENETUNREACH, netDown = WSAENETDOWN, hostUnreachable = WSAEHOSTUNREACH,
              accessDenied = WSAEACCES, noBuffers = WSAENOBUFS, noAddress = WSAEADDRNOTAVAIL;
#else
    const int netUnreachable = ENETUNREACH, netDown = ENETDOWN, hostUnreachable = EHOSTUNREACH, accessDenied = EACCES,
              noBuffers = ENOBUFS, noAddress = EADDRNOTAVAIL;
#endif
    const struct {
        // The failure alone does not settle the German words: the two rows for UDP_NET_UNREACHABLE
        // differ in the system's code and have different German endings, but the same English
        // text.
        int failure;
        int systemError;
        const char* german;  // after "Einzelheiten: Frage 1 (Hersteller-MIB): ", before " (Fehler N)."
        const char* english; // after "question 1 enterprises: unreachable (", before ")"
    } cases[] = {
        {UDP_NET_UNREACHABLE, netUnreachable,
         "Das Netzwerk des Druckers ist nicht erreichbar: Dieser Computer hat keine Route in dieses Netzwerk",
         "network unreachable: no route to the printer's network"},
        {UDP_NET_UNREACHABLE, netDown,
         "Das Netzwerk des Druckers ist nicht erreichbar: Die Netzwerkverbindung dieses Computers ist getrennt",
         "network unreachable: no route to the printer's network"},
        {UDP_HOST_UNREACHABLE, hostUnreachable,
         "Der Drucker ist im Netzwerk nicht erreichbar: Es gibt keine Route zum Drucker",
         "host unreachable: no route to the printer"},
        {UDP_FAILED, accessDenied,
         "Die Anfrage kann nicht gesendet werden: Eine Firewall oder eine Route dieses Computers verweigert den "
         "Zugriff",
         "the request cannot be sent: access denied by a firewall or a route of this computer, error "},
        {UDP_FAILED, noBuffers,
         "Die Anfrage kann nicht gesendet werden: Dieser Computer hat keinen Speicher f\374r die Anfrage frei",
         "the request cannot be sent: this computer has no buffer space left for the request, error "},
        {UDP_FAILED, noAddress,
         "Die Anfrage kann nicht gesendet werden: Dieser Computer hat keine eigene Adresse, von der er senden kann",
         "the request cannot be sent: this computer has no address of its own to send from, error "},
    };
    for (const auto& c : cases) {
        CheckFinding finding{};
        finding.kind = FINDING_UNREACHABLE;
        finding.question = 1;
        finding.failure = c.failure;
        finding.systemError = c.systemError;
        char text[FINDING_TEXT_CAPACITY];
        formatFindingGerman(finding, nullptr, text, sizeof text);
        const std::string number = std::to_string(c.systemError);
        // Compared before the English call, which writes into the same buffer.
        EXPECT_EQ(std::string(text),
                  std::string("Einzelheiten: Frage 1 (Hersteller-MIB): ") + c.german + " (Fehler " + number + ").");
        formatFinding(finding, text, sizeof text);
        std::string english = std::string("question 1 enterprises: unreachable (") + c.english;
        // The English texts for UDP_FAILED end in "error " and need the number after them. The
        // other kinds show no number in English, whereas the German line has one in each case.
        if (c.failure == UDP_FAILED) english += number;
        EXPECT_EQ(std::string(text), english + ")");
    }
    // No words for it: the number alone in German, the system's words in English.
    CheckFinding unnamed{};
    unnamed.kind = FINDING_UNREACHABLE;
    unnamed.question = 1;
    unnamed.failure = UDP_FAILED;
    // A code for which the formatter has no words. The German line then puts the number right
    // after the colon instead of in brackets. The English one is not compared, as its words come
    // from the system.
    unnamed.systemError = 9999;
    char text[FINDING_TEXT_CAPACITY];
    formatFindingGerman(unnamed, nullptr, text, sizeof text);
    EXPECT_STREQ(text, "Einzelheiten: Frage 1 (Hersteller-MIB): Die Anfrage kann nicht gesendet werden: Fehler 9999.");
}

TEST(Findings, GermanUndecodableWordsAreGermanAndDistinct) {
    std::set<std::string> seen;
    // The result codes run downwards without a gap from SNMP_BAD_VERSION to SNMP_UNACCEPTED_KIND,
    // and the loop rests on that. A new code beyond the last would need the limit moved to be
    // tested here.
    for (int result = SNMP_BAD_VERSION; result >= SNMP_UNACCEPTED_KIND; --result) {
        CheckFinding finding{};
        finding.kind = FINDING_UNDECODABLE;
        finding.question = 1;
        finding.snmpResult = result;
        char text[FINDING_TEXT_CAPACITY];
        formatFindingGerman(finding, nullptr, text, sizeof text);
        SCOPED_TRACE(text);
        EXPECT_EQ(std::string(text).find(snmpResultName(result, true)), std::string::npos);
        // "unbekannt" belongs to the fallback, which the German table shows with -99. A code that
        // gets it here has no words of its own.
        EXPECT_EQ(std::string(text).find("unbekannt"), std::string::npos);
        // insert reports false for a line already seen. The question is the same throughout, so
        // two lines can differ by the reason alone.
        EXPECT_TRUE(seen.insert(text).second);
    }
}

// With several communities the finding names the one the SNMPv2c probe was
// answered with by its place, never by its text.
TEST(Findings, ProbesOverSeveralCommunities) {
    CheckFinding v2c = silentAtQuestion1(PROBES_V2C);
    v2c.communities = 3;
    // The place counts from 1: 2 of 3 is the second community. The SNMPv3 finding below leaves it
    // at 0, and its text therefore speaks of "any of the 3 communities".
    v2c.probeCommunity = 2;
    CheckFinding v3 = silentAtQuestion1(PROBES_V3);
    v3.communities = 3;
    char text[FINDING_TEXT_CAPACITY];
    formatFinding(v2c, text, sizeof text);
    EXPECT_STREQ(text, "question 1 enterprises: silent (3 attempts of 5 s); answers SNMPv2c with community 2 of 3");
    formatFinding(v3, text, sizeof text);
    EXPECT_STREQ(text,
                 "question 1 enterprises: silent (3 attempts of 5 s); answers SNMPv3 (engine id 80001f8804717678), "
                 "not SNMPv1 or SNMPv2c with any of the 3 communities");
}

// A long object named and the longest reason stay within the line's buffer.
TEST(Findings, LongValuesAreCutNotOverrun) {
    CheckFinding finding{};
    finding.kind = FINDING_OUTSIDE;
    finding.question = 3;
    finding.objectLength = SNMP_OID_CAPACITY;
    // Ten digits, the longest an arc can be, in as many arcs as the finding holds.
    for (uint32_t& arc : finding.object) arc = 4294967295u;
    char english[64], german[64];
    formatFinding(finding, english, sizeof english);
    formatFindingGerman(finding, nullptr, german, sizeof german);
    // Exactly full, with the last byte for the terminator: the text was cut at the buffer's end,
    // neither beyond it nor well before.
    EXPECT_EQ(std::strlen(english), sizeof english - 1);
    // The start survives the cut. "question 3 printmib: outside (" takes 30 of the 63 characters,
    // which leaves 33, room for three arcs with their dots.
    EXPECT_EQ(std::string(english).rfind("question 3 printmib: outside (4294967295.", 0), 0u);
    EXPECT_EQ(std::strlen(german), sizeof german - 1);
}

// The longest probe findings (ten attempts, the longest engine id, the most
// communities) stand whole in the line's buffer, and are cut in a short one.
TEST(Findings, LongestProbeFindingsFitAndAreCut) {
    // The two kinds that print an engine id. The second also names the community that was
    // answered.
    for (ProbeFinding probes : {PROBES_V3, PROBES_V2C_AND_V3}) {
        CheckFinding finding = silentAtQuestion1(probes);
        finding.attempts = 10;
        // Not a whole number of seconds, so it takes more characters than the 5 s of the other
        // cases.
        finding.timeoutMilliseconds = 12345;
        finding.communities = SNMP_COMMUNITIES;
        // Raised where a community was answered. For PROBES_V3 it stays 0, as that finding has
        // none to name.
        if (finding.probeCommunity) finding.probeCommunity = SNMP_COMMUNITIES;
        std::memset(finding.engineId, 0xAB, sizeof finding.engineId);
        finding.engineIdLength = SNMP_ENGINE_ID_CAPACITY;
        char english[FINDING_TEXT_CAPACITY], german[FINDING_TEXT_CAPACITY];
        formatFinding(finding, english, sizeof english);
        formatFindingGerman(finding, nullptr, german, sizeof german);
        SCOPED_TRACE(english);
        std::string whole;
        // Two hexadecimal digits for each byte of the id, so the search below fails if even one
        // byte is missing.
        for (int i = 0; i < SNMP_ENGINE_ID_CAPACITY; ++i) whole += "ab";
        EXPECT_NE(std::string(english).find("(engine id " + whole + ")"), std::string::npos);
        // SNMP_COMMUNITIES as it stands in the text: a different limit means a different number
        // here.
        EXPECT_NE(std::string(english).find(" 16 "), std::string::npos);
        // Strictly less than full: a text that just fills the buffer could not be told from one
        // that was cut.
        EXPECT_LT(std::strlen(english), sizeof english - 1);
        EXPECT_LT(std::strlen(german), sizeof german - 1);
        // Too short for either language, so the same findings must now end at the last byte before
        // the terminator.
        char shortEnglish[80], shortGerman[80];
        formatFinding(finding, shortEnglish, sizeof shortEnglish);
        formatFindingGerman(finding, nullptr, shortGerman, sizeof shortGerman);
        EXPECT_EQ(std::strlen(shortEnglish), sizeof shortEnglish - 1);
        EXPECT_EQ(std::strlen(shortGerman), sizeof shortGerman - 1);
    }
}

}  // namespace
