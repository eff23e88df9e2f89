// One question over UDP through the blocking driver: attempts, what counts as a
// failed attempt, what ends the exchange. Runs against fake agents on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "snmp/agent_state.h"
#include "snmp/ask.h"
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

// The test's room for the replies, too large for a stack.
SnmpReplyRoom room;

// Asks the agent at `address` one question, as the check asks one.
int ask(const std::string& address, uint8_t pduType, const Arcs& oid, int32_t requestId,
        const SnmpSettings& settings = snmpDefaultSettings()) {
    SnmpQuestion question{};
    question.pduType = pduType;
    question.oid = oid.data();
    question.count = static_cast<int32_t>(oid.size());
    question.requestId = requestId;
    question.earliestRequestId = requestId;
    question.agent = inet_addr(address.c_str());
    question.settings = &settings;
    SnmpExchange x;
    return snmpAsk(x, question, room);
}

int get(const std::string& address, const Arcs& oid, int32_t requestId) {
    return ask(address, SNMP_GET_REQUEST, oid, requestId);
}

int getNext(const std::string& address, const Arcs& prefix, int32_t requestId) {
    return ask(address, SNMP_GET_NEXT_REQUEST, prefix, requestId);
}

std::string lastText() { return reinterpret_cast<const char*>(room.reply.store.lastText); }

TEST(SnmpExchange, GetAnsweredAtOnce) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int) {
        return one(answer(request, {binding(printerNameArcs, octets("Musterdrucker"))}));
    });
    EXPECT_EQ(get(agent.address(), printerNameArcs, 4), SNMP_OK);
    EXPECT_EQ(lastText(), "Musterdrucker");
    ASSERT_EQ(agent.requests().size(), 1u);
    EXPECT_EQ(toHex(agent.requests()[0]),
              "30 29 02 01 00 04 06 70 75 62 6C 69 63 A0 1C 02 01 04 02 01 00 02 01 00 "
              "30 11 30 0F 06 0B 2B 06 01 02 01 2B 05 01 01 10 01 05 00");
}

// Three attempts of five seconds each: a silent printer costs about 15 s for
// its first question, never much less (a shorter wait gives up on slow agents).
TEST(SnmpExchange, SilentAgentCostsThreeAttemptsOfFiveSeconds) {
    FakeAgent agent(testAddress(), [](const Bytes&, int) { return std::vector<AgentDatagram>{}; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(get(agent.address(), printerNameArcs, 1), SNMP_NO_REPLY);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 14.5);
    EXPECT_LE(seconds, 17.0);
    std::vector<Bytes> requests = agent.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1], requests[0]);
    EXPECT_EQ(requests[2], requests[0]);
}

// Every datagram UDP over IPv4 can carry is taken whole on the first attempt;
// octets after the message are ignored.
TEST(SnmpExchange, RepliesOfEverySizeAreTaken) {
    for (size_t size : {257u, 484u, 1472u, 65507u}) {
        FakeAgent agent(testAddress(), [size](const Bytes& request, int) {
            Bytes reply = answer(request, {binding(printerNameArcs, octets("gross"))});
            reply.resize(size, 0xEE);
            return one(reply);
        });
        EXPECT_EQ(get(agent.address(), printerNameArcs, 1), SNMP_OK) << size;
        EXPECT_EQ(lastText(), "gross") << size;
        EXPECT_EQ(agent.requests().size(), 1u) << size;
    }
}

// A long text in a long reply: the first 256 octets stay, and the binding
// after it is still decoded.
TEST(SnmpExchange, LongTextInALongReply) {
    const std::string deviceId = "MFG:Hewlett-Packard;CMD:PJL,PCL,POSTSCRIPT;" + std::string(300, 'z');
    FakeAgent agent(testAddress(), [&](const Bytes& request, int) {
        return one(answer(request, {binding(printerNameArcs, octets(deviceId)),
                                    binding(sysObjectIdArcs, integer(77))}));
    });
    EXPECT_EQ(get(agent.address(), printerNameArcs, 1), SNMP_OK);
    EXPECT_EQ(lastText(), deviceId.substr(0, 256));
    EXPECT_EQ(room.reply.store.lastTextLength, 256);
    EXPECT_EQ(room.reply.store.lastInteger, 77);
}

// A datagram from another port or another address is dropped and the wait goes
// on: the agent's own answer after it, in the same attempt, is taken.
TEST(SnmpExchange, ForeignDatagramsAreDroppedAndTheWaitGoesOn) {
    const std::string address = testAddress();
    const std::string otherAddress = testAddress(1);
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
        FakeAgent agent(address, [&](const Bytes& request, int) {
            Bytes good = answer(request, {binding(printerNameArcs, octets(c.what))});
            Bytes foreign = answer(request, {binding(printerNameArcs, octets("foreign"))});
            return std::vector<AgentDatagram>{AgentDatagram{foreign, c.fromAddress, c.fromPort},
                                              AgentDatagram{good, "", 161}};
        });
        EXPECT_EQ(get(address, printerNameArcs, 1), SNMP_OK) << c.what;
        EXPECT_EQ(lastText(), c.what);
        EXPECT_EQ(agent.requests().size(), 1u) << c.what;
    }
}

void keepEvent(const SnmpTraceEvent& event, void* events) {
    static_cast<std::vector<SnmpTraceEvent>*>(events)->push_back(event);
}

// The trace tells each attempt as it starts and as it fails, then the reply
// as the walk met it.
TEST(SnmpExchange, TraceFollowsTheQuestionStepByStep) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int index) {
        Bytes good = answer(request, {binding(printerNameArcs, octets("x"))});
        if (index == 2) return one(good);
        if (index == 1) return std::vector<AgentDatagram>{AgentDatagram{good, "", 0}};
        return std::vector<AgentDatagram>{};
    });
    std::vector<SnmpTraceEvent> events;
    SnmpSettings settings = snmpDefaultSettings();
    ASSERT_TRUE(snmpSetTimeoutMilliseconds(settings, 500));
    settings.tracer = SnmpTracer{keepEvent, &events};
    EXPECT_EQ(ask(agent.address(), SNMP_GET_REQUEST, printerNameArcs, 3, settings), SNMP_OK);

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
            case SNMP_TRACE_ELEMENT: steps.push_back(e.kind->name); break;
            case SNMP_TRACE_RESULT: steps.push_back("result " + std::to_string(e.result)); break;
            default: steps.push_back("unexpected " + std::to_string(e.step)); break;
        }
    }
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
            Bytes datagram{0};
            c.change(r, datagram);
            return one(datagram.empty() ? datagram : encode(r));
        });
        EXPECT_EQ(get(agent.address(), printerNameArcs, 9), c.code) << c.what;
        EXPECT_EQ(agent.requests().size(), 1u) << c.what;
    }
}

TEST(SnmpGetNextAsked, InsideOutsideOrUnusable) {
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
    for (const auto& c : cases) {
        EXPECT_EQ(getNext(agent.address(), hostArcs, 1), c.expected) << c.what;
    }
    EXPECT_EQ(agent.requests().size(), sizeof cases / sizeof cases[0]);
}

// The object the agent named decides, not an identifier value after it.
TEST(SnmpGetNextAsked, JudgesTheNameNotAnIdentifierValue) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int i) {
        Arcs name = i == 0 ? sysObjectIdArcs : Arcs{1, 3, 6, 1, 4, 1, 9, 1};
        Arcs value = i == 0 ? Arcs{1, 3, 6, 1, 4, 1, 11, 2} : Arcs{1, 3, 6, 1, 2, 1, 1};
        return one(answer(request, {binding(name, oid(value))}));
    });
    EXPECT_EQ(getNext(agent.address(), enterprisesArcs, 1), SNMP_OUTSIDE_SUBTREE);
    EXPECT_EQ(getNext(agent.address(), enterprisesArcs, 2), SNMP_OK);
}

TEST(SnmpGetNextAsked, FailedExchangeIsUnusable) {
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
    EXPECT_EQ(getNext(agent.address(), hostArcs, 1), SNMP_NO_REPLY);
}

// The layer over the process's state asks through the same driver: the agent
// and the request-id are the process's, and the reply stays in its store.
TEST(SnmpAgentState, QuestionsTakeTheNextRequestIdAndLeaveTheReplyInTheStore) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int) {
        return one(answer(request, {binding(printerNameArcs, octets("Musterdrucker"))}));
    });
    agentAddress = snmpAgentAddress(inet_addr(agent.address().c_str()));
    requestId = 4;
    EXPECT_EQ(snmpGet(printerNameArcs.data(), 12), SNMP_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(responseStore.lastText), "Musterdrucker");
    const Arcs prefix(printerNameArcs.begin(), printerNameArcs.end() - 1);
    EXPECT_EQ(snmpGetNextInSubtree(prefix.data(), countOf(prefix)), SNMP_OK);
    EXPECT_EQ(requestId, 6);
    std::vector<Request> asked;
    for (const Bytes& request : agent.requests()) {
        asked.emplace_back();
        ASSERT_TRUE(parseRequest(request, asked.back()));
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].requestId, 4);
    EXPECT_EQ(asked[0].pduType, SNMP_GET_REQUEST);
    EXPECT_EQ(asked[1].requestId, 5);
    EXPECT_EQ(asked[1].pduType, SNMP_GET_NEXT_REQUEST);
}

}  // namespace
