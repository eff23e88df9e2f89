// One question over UDP: attempts, what counts as a failed attempt, what ends
// the exchange. Runs against fake agents on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "snmp/snmp_client.h"
#include "support/agent_address.h"
#include "support/fake_agent.h"
#include "support/snmp_messages.h"

namespace {

// A reply to the request it answers, with the request's own id.
Bytes answer(const Bytes& request, const std::vector<Bytes>& bindings) {
    // A request that does not parse is recorded as a failure without stopping here, and a reply
    // still goes back. Only the id and the bindings are set; version, community, PDU tag and error
    // fields keep the defaults of Reply, so the result is a good answer unless a test changes it.
    Request parsed;
    EXPECT_TRUE(parseRequest(request, parsed));
    Reply r;
    r.requestId = parsed.requestId;
    r.bindings = bindings;
    return encode(r);
}

// The empty address with port 161 marks the datagram as the agent's own answer. Tests that need
// another sender, several datagrams or silence build the vector themselves.
std::vector<AgentDatagram> one(const Bytes& octets) { return {AgentDatagram{octets, "", 161}}; }

// Reads up to the first zero octet, so it relies on the zero the decoder writes after the text. It
// cannot show a text that holds a zero itself.
std::string lastText() { return reinterpret_cast<const char*>(snmpSession.responseStore.lastText); }

TEST(SnmpExchange, GetAnsweredAtOnce) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int) {
        return one(answer(request, {binding(printerNameArcs, octets("Musterdrucker"))}));
    });
    pointAgentAt(agent.address());
    // The id of the next request is set by hand because the octets are compared below: 4 appears
    // there as 02 01 04.
    snmpSession.requestId = 4;
    // The 12 arcs become 11 octets (06 0B), since BER packs the first two into one: 1 * 40 + 3 =
    // 43, or 2B.
    EXPECT_EQ(snmpGet(printerNameArcs.data(), 12), SNMP_OK);
    EXPECT_EQ(lastText(), "Musterdrucker");
    // Fatal on purpose: the next check indexes the first request and must not run on an empty
    // list.
    ASSERT_EQ(agent.requests().size(), 1u);
    EXPECT_EQ(toHex(agent.requests()[0]),
              "30 29 02 01 00 04 06 70 75 62 6C 69 63 A0 1C 02 01 04 02 01 00 02 01 00 "
              "30 11 30 0F 06 0B 2B 06 01 02 01 2B 05 01 01 10 01 05 00");
}

// Three attempts of five seconds each: a silent printer costs about 15 s for
// its first question, never much less (a shorter wait gives up on slow agents).
TEST(SnmpExchange, SilentAgentCostsThreeAttemptsOfFiveSeconds) {
    // An empty vector sends nothing back, yet the request is still kept, so the attempts can be
    // counted afterwards.
    FakeAgent agent(testAddress(), [](const Bytes&, int) { return std::vector<AgentDatagram>{}; });
    pointAgentAt(agent.address());
    snmpSession.requestId = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(snmpGet(printerNameArcs.data(), 12), SNMP_NO_REPLY);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound lets timers run half a second early, the upper one leaves two seconds for a
    // slow machine. Two attempts would end near 10 s and four near 20 s, so either falls outside.
    EXPECT_GE(seconds, 14.5);
    EXPECT_LE(seconds, 17.0);
    std::vector<Bytes> requests = agent.requests();
    ASSERT_EQ(requests.size(), 3u);
    // A repeat must send the same octets, id included. A fresh id for each attempt would show here
    // and in the requestId check below.
    EXPECT_EQ(requests[1], requests[0]);
    EXPECT_EQ(requests[2], requests[0]);
    EXPECT_EQ(snmpSession.requestId, 2);  // one request built, however many attempts
}

// Every datagram UDP over IPv4 can carry is taken whole on the first attempt;
// octets after the message are ignored.
TEST(SnmpExchange, RepliesOfEverySizeAreTaken) {
    // 257 is one more than the text capacity, and 65507 is the largest UDP payload over IPv4:
    // 65535 less 20 octets of IP header and 8 of UDP header.
    for (size_t size : {257u, 484u, 1472u, 65507u}) {
        // Each pass has its own agent. It is destroyed at the end of the pass, before the next one
        // is set up on the same address.
        FakeAgent agent(testAddress(), [size](const Bytes& request, int) {
            Bytes reply = answer(request, {binding(printerNameArcs, octets("gross"))});
            // The encoded reply is far shorter than 257 octets, so this pads and never cuts. The
            // length in the message header stays as encoded, which is how the decoder can tell
            // where the message ends.
            reply.resize(size, 0xEE);
            return one(reply);
        });
        pointAgentAt(agent.address());
        snmpSession.requestId = 1;
        EXPECT_EQ(snmpGet(printerNameArcs.data(), 12), SNMP_OK) << size;
        EXPECT_EQ(lastText(), "gross") << size;
        // A reply that was cut or refused for its size would cost a second request, so the count
        // matters as much as the result.
        EXPECT_EQ(agent.requests().size(), 1u) << size;
    }
}

// A long text in a long reply: the first 256 octets stay, and the binding
// after it is still decoded.
TEST(SnmpExchange, LongTextInALongReply) {
    // 43 octets before the run of z make 343 in all, so lastText must end up with those 43 and the
    // first 213 of the z.
    const std::string deviceId = "MFG:Hewlett-Packard;CMD:PJL,PCL,POSTSCRIPT;" + std::string(300, 'z');
    // The lambda holds deviceId by reference. That works because the string is declared before the
    // agent and so outlives it.
    FakeAgent agent(testAddress(), [&](const Bytes& request, int) {
        return one(answer(request, {binding(printerNameArcs, octets(deviceId)),
                                    binding(sysObjectIdArcs, integer(77))}));
    });
    pointAgentAt(agent.address());
    snmpSession.requestId = 1;
    EXPECT_EQ(snmpGet(printerNameArcs.data(), 12), SNMP_OK);
    EXPECT_EQ(lastText(), deviceId.substr(0, 256));
    EXPECT_EQ(snmpSession.responseStore.lastTextLength, 256);
    // 77 can only be reached by stepping over all 343 octets of the text. A walk that went on
    // after the 256 kept ones would land among the z. The second binding names an object nobody
    // asked for, and the exchange still succeeds.
    EXPECT_EQ(snmpSession.responseStore.lastInteger, 77);
}

// A datagram from another port or another address is dropped and the wait goes
// on: the agent's own answer after it, in the same attempt, is taken.
TEST(SnmpExchange, ForeignDatagramsAreDroppedAndTheWaitGoesOn) {
    const std::string address = testAddress();
    const std::string otherAddress = testAddress(1);
    // An empty fromAddress means the agent's own address, and port 0 a port other than 161. Each
    // row differs from the true sender in one respect.
    const struct {
        const char* what;
        std::string fromAddress;
        uint16_t fromPort;
    } cases[] = {
        {"another port", "", 0},
        {"another address", otherAddress, 161},
    };
    for (const auto& c : cases) {
#ifdef _WIN32
        // Under Wine no second loopback address can be bound (see testAddress).
        if (!c.fromAddress.empty()) continue;
#endif
        // The foreign datagram goes first and carries the right request-id, so nothing but its
        // sender tells it from the good one. If it were taken, lastText would read "foreign".
        FakeAgent agent(address, [&](const Bytes& request, int) {
            Bytes good = answer(request, {binding(printerNameArcs, octets(c.what))});
            Bytes foreign = answer(request, {binding(printerNameArcs, octets("foreign"))});
            return std::vector<AgentDatagram>{AgentDatagram{foreign, c.fromAddress, c.fromPort},
                                              AgentDatagram{good, "", 161}};
        });
        pointAgentAt(address);
        // The address is saved to show that receiving does not write the sender into the session.
        // If it did, the next question would go to whoever answered last.
        const sockaddr_in before = snmpSession.agentAddress;
        snmpSession.requestId = 1;
        EXPECT_EQ(snmpGet(printerNameArcs.data(), 12), SNMP_OK) << c.what;
        EXPECT_EQ(lastText(), c.what);
        EXPECT_EQ(agent.requests().size(), 1u) << c.what;
        EXPECT_EQ(std::memcmp(&before, &snmpSession.agentAddress, sizeof before), 0) << c.what;
    }
}

// keepEvent is a plain function with no state of its own, so the events gather here. They stay
// after a test, which is why the list is cleared before the hook is set.
std::vector<SnmpTraceEvent> events;
void keepEvent(const SnmpTraceEvent& event) { events.push_back(event); }

// The trace tells each attempt as it starts and as it fails, then the reply
// as the walk met it.
TEST(SnmpExchange, TraceFollowsTheQuestionStepByStep) {
    // The index counts requests from 0 while the trace counts attempts from 1: silence for attempt
    // 1, an answer from a wrong port for attempt 2, a good answer for attempt 3.
    FakeAgent agent(testAddress(), [](const Bytes& request, int index) {
        Bytes good = answer(request, {binding(printerNameArcs, octets("x"))});
        if (index == 2) return one(good);
        if (index == 1) return std::vector<AgentDatagram>{AgentDatagram{good, "", 0}};
        return std::vector<AgentDatagram>{};
    });
    pointAgentAt(agent.address());
    // With half a second per attempt the two failures cost about one second in place of ten. The
    // setting outlives the call, so it is put back below; the silent-agent test depends on the
    // default.
    ASSERT_TRUE(snmpSetTimeoutMilliseconds(500));
    events.clear();
    snmpSetTraceHook(keepEvent);
    snmpSession.requestId = 3;
    // The result is kept and checked later, so the hook and the timeout are restored before any
    // check on the exchange can end the test.
    const int result = snmpGet(printerNameArcs.data(), 12);
    snmpSetTraceHook(nullptr);
    ASSERT_TRUE(snmpSetTimeoutMilliseconds(SNMP_TIMEOUT_MILLISECONDS));
    EXPECT_EQ(result, SNMP_OK);

    std::vector<std::string> steps;
    for (const SnmpTraceEvent& e : events) {
        switch (e.step) {
            case SNMP_TRACE_QUESTION: steps.push_back("question " + std::to_string(e.requestId)); break;
            case SNMP_TRACE_ATTEMPT: steps.push_back("attempt " + std::to_string(e.attempt)); break;
            case SNMP_TRACE_ATTEMPT_FAILED:
                steps.push_back("failed " + std::to_string(e.failure) + " after " +
                                std::to_string(e.timeoutMilliseconds));
                break;
            case SNMP_TRACE_REPLY: steps.push_back("reply " + std::to_string(e.attempt)); break;
            case SNMP_TRACE_FIELD: steps.push_back("field " + std::to_string(e.integer)); break;
            case SNMP_TRACE_BINDING: steps.push_back("binding"); break;
            // The event was copied but its kind is a pointer, read here after the exchange is
            // over. What it points to must therefore outlive the call.
            case SNMP_TRACE_ELEMENT: steps.push_back(e.kind->name); break;
            case SNMP_TRACE_RESULT: steps.push_back("result " + std::to_string(e.result)); break;
            default: steps.push_back("unexpected " + std::to_string(e.step)); break;
        }
    }
    // The five fields are version 0, PDU tag 162 (A2, GetResponse), request-id 3, error-status 0
    // and error-index 0. The community gives no field event. The two elements are the name and the
    // value of the one binding.
    const std::vector<std::string> expected = {
        "question 3", "attempt 1", "failed -1 after 500",  // UDP_TIMED_OUT
        // The answer from another port never reaches the question's socket.
        "attempt 2", "failed -1 after 500",
        "attempt 3", "reply 3", "field 0", "field 162", "field 3", "field 0", "field 0",
        "binding", "OBJECT IDENTIFIER", "OCTET STRING", "result 1"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(lastText(), "x");
}

// A datagram from the agent that does not decode ends the exchange: no retry.
TEST(SnmpExchange, UndecodableReplyEndsTheExchangeWithItsCode) {
    // Each row changes either the reply before it is encoded or the raw datagram. The lambdas
    // capture nothing, so they convert to the plain function pointer.
    const struct {
        const char* what;
        void (*change)(Reply& reply, Bytes& datagram);
        int code;
    } cases[] = {
        {"zero octets", [](Reply&, Bytes& d) { d.clear(); }, SNMP_BAD_MESSAGE},
        {"other request-id", [](Reply& r, Bytes&) { r.requestId += 1; }, SNMP_WRONG_REQUEST_ID},
        {"noSuchName", [](Reply& r, Bytes&) { r.errorStatus = 2; r.errorIndex = 1; }, SNMP_ERROR_STATUS},
    };
    for (const auto& c : cases) {
        FakeAgent agent(testAddress(), [&](const Bytes& request, int) {
            Request parsed;
            parseRequest(request, parsed);
            Reply r;
            r.requestId = parsed.requestId;
            r.bindings = {binding(printerNameArcs, nullValue())};
            // The single octet is a marker and is never sent. A row that clears it asks for an
            // empty datagram; otherwise the encoded reply goes out.
            Bytes datagram{0};
            c.change(r, datagram);
            return one(datagram.empty() ? datagram : encode(r));
        });
        pointAgentAt(agent.address());
        snmpSession.requestId = 9;
        EXPECT_EQ(snmpGet(printerNameArcs.data(), 12), c.code) << c.what;
        EXPECT_EQ(agent.requests().size(), 1u) << c.what;
    }
}

TEST(SnmpGetNextInSubtree, InsideOutsideOrUnusable) {
    // Rows are played in order, one request each. The second row follows a name below the prefix,
    // so a name left over from the first reply would wrongly give SNMP_OK. The prefix itself and a
    // shorter name are unusable, not outside. "differs early" has enough arcs but leaves the
    // prefix at the fourth, so the whole prefix must be compared.
    const struct {
        const char* what;
        Arcs named;  // empty: the reply names nothing
        int expected;
    } cases[] = {
        {"below the prefix", {1, 3, 6, 1, 2, 1, 25, 1, 1, 0}, SNMP_OK},
        {"nothing named after a name below", {}, SNMP_NO_REPLY},
        {"one arc below", {1, 3, 6, 1, 2, 1, 25, 0}, SNMP_OK},
        {"beyond the subtree", {1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 1, 1}, SNMP_OUTSIDE_SUBTREE},
        {"differs early", {1, 3, 6, 2, 2, 1, 25, 1}, SNMP_OUTSIDE_SUBTREE},
        {"the prefix itself", hostArcs, SNMP_NO_REPLY},
        {"shorter", {1, 3, 6, 1, 2}, SNMP_NO_REPLY},
        {"nothing named", {}, SNMP_NO_REPLY},
    };
    FakeAgent agent(testAddress(), [&](const Bytes& request, int i) {
        const Arcs& named = cases[i].named;
        return one(answer(request, named.empty() ? std::vector<Bytes>{}
                                                 : std::vector<Bytes>{binding(named, integer(1))}));
    });
    pointAgentAt(agent.address());
    for (const auto& c : cases) {
        snmpSession.requestId = 1;
        EXPECT_EQ(snmpGetNextInSubtree(hostArcs.data(), 7), c.expected) << c.what;
    }
    // The agent picks its row by request number, so one retry would shift every later row. This
    // check shows that each question cost one request.
    EXPECT_EQ(agent.requests().size(), sizeof cases / sizeof cases[0]);
}

// The object the agent named decides, not an identifier value after it.
TEST(SnmpGetNextInSubtree, JudgesTheNameNotAnIdentifierValue) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int i) {
        // The first reply has a name outside the prefix with a value inside it, the second the
        // reverse. A check against lastOid, which an identifier value overwrites, would get both
        // wrong.
        Arcs name = i == 0 ? sysObjectIdArcs : Arcs{1, 3, 6, 1, 4, 1, 9, 1};
        Arcs value = i == 0 ? Arcs{1, 3, 6, 1, 4, 1, 11, 2} : Arcs{1, 3, 6, 1, 2, 1, 1};
        return one(answer(request, {binding(name, oid(value))}));
    });
    pointAgentAt(agent.address());
    snmpSession.requestId = 1;
    EXPECT_EQ(snmpGetNextInSubtree(enterprisesArcs.data(), 6), SNMP_OUTSIDE_SUBTREE);
    EXPECT_EQ(snmpGetNextInSubtree(enterprisesArcs.data(), 6), SNMP_OK);
}

// The reply names the prefix and carries error-status 2. Here the caller gets SNMP_NO_REPLY,
// whereas snmpGet passes SNMP_ERROR_STATUS on.
TEST(SnmpGetNextInSubtree, FailedExchangeIsUnusable) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int) {
        Request parsed;
        parseRequest(request, parsed);
        Reply r;
        r.requestId = parsed.requestId;
        r.errorStatus = 2;
        r.errorIndex = 1;
        r.bindings = {binding(hostArcs, nullValue())};
        return one(encode(r));
    });
    pointAgentAt(agent.address());
    snmpSession.requestId = 1;
    EXPECT_EQ(snmpGetNextInSubtree(hostArcs.data(), 7), SNMP_NO_REPLY);
}

}  // namespace
