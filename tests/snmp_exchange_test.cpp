// One question over UDP: attempts, what counts as a failed attempt, what ends
// the exchange. Runs against fake agents on loopback.
#include <gtest/gtest.h>

#include <cstring>

#include "snmp/snmp_client.h"
#include "support/agent_address.h"
#include "support/fake_agent.h"
#include "support/snmp_messages.h"

namespace {

const uint32_t enterprises[] = {1, 3, 6, 1, 4, 1};
const uint32_t host[] = {1, 3, 6, 1, 2, 1, 25};
const uint32_t printerName1[] = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 16, 1};
const Arcs printerName1Arcs(printerName1, printerName1 + 12);

// A reply to the request it answers, with the request's own id.
Bytes answer(const Bytes& request, const std::vector<Bytes>& bindings) {
    Request parsed;
    EXPECT_TRUE(parseRequest(request, parsed));
    Reply r;
    r.requestId = parsed.requestId;
    r.bindings = bindings;
    return encode(r);
}

std::vector<AgentDatagram> one(const Bytes& octets) { return {AgentDatagram{octets, "", 161}}; }

TEST(SnmpExchange, GetAnsweredAtOnce) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int) {
        return one(answer(request, {binding(printerName1Arcs, octets("Musterdrucker"))}));
    });
    pointAgentAt(agent.address());
    requestId = 4;
    EXPECT_EQ(snmpGet(printerName1, 12), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(responseStore.lastText), "Musterdrucker");
    ASSERT_EQ(agent.requests().size(), 1u);
    EXPECT_EQ(toHex(agent.requests()[0]),
              "30 29 02 01 00 04 06 70 75 62 6C 69 63 A0 1C 02 01 04 02 01 00 02 01 00 "
              "30 11 30 0F 06 0B 2B 06 01 02 01 2B 05 01 01 10 01 05 00");
}

TEST(SnmpExchange, SilentAgentCostsThreeAttemptsWithTheSameOctets) {
    FakeAgent agent(testAddress(), [](const Bytes&, int) { return std::vector<AgentDatagram>{}; });
    pointAgentAt(agent.address());
    requestId = 1;
    EXPECT_EQ(snmpGet(printerName1, 12), -1);
    std::vector<Bytes> requests = agent.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1], requests[0]);
    EXPECT_EQ(requests[2], requests[0]);
    EXPECT_EQ(requestId, 2);  // one request built, however many attempts
}

// Wrong port, wrong address and an oversized datagram each spoil one attempt
// at once; the attempt after them still gets its answer.
TEST(SnmpExchange, ForeignAndOversizedDatagramsAreFailedAttempts) {
    const std::string address = testAddress();
    const std::string otherAddress = testAddress(1);
    const struct {
        const char* what;
        AgentDatagram spoiler;
    } cases[] = {
        {"another port", AgentDatagram{{}, "", 0}},
        {"another address", AgentDatagram{{}, otherAddress, 161}},
        {"257 octets", AgentDatagram{{}, "", 161}},
    };
    for (const auto& c : cases) {
#ifdef _WIN32
        // Under Wine no second loopback address can be bound (see testAddress).
        if (c.spoiler.fromAddress == otherAddress) continue;
#endif
        FakeAgent agent(address, [&](const Bytes& request, int index) {
            Bytes good = answer(request, {binding(printerName1Arcs, octets(c.what))});
            if (index > 0) return one(good);
            AgentDatagram spoiler = c.spoiler;
            spoiler.octets = good;
            if (std::strcmp(c.what, "257 octets") == 0) {
                Reply r;
                r.requestId = 1;
                r.bindings = {binding(printerName1Arcs, octets(std::string(220, 'x')))};
                spoiler.octets = encode(r);
                spoiler.octets.resize(257, 0);
            }
            return std::vector<AgentDatagram>{spoiler};
        });
        pointAgentAt(address);
        const sockaddr_in before = agentAddress;
        requestId = 1;
        EXPECT_EQ(snmpGet(printerName1, 12), 1) << c.what;
        EXPECT_STREQ(reinterpret_cast<const char*>(responseStore.lastText), c.what);
        EXPECT_EQ(agent.requests().size(), 2u) << c.what;
        EXPECT_EQ(std::memcmp(&before, &agentAddress, sizeof before), 0) << c.what;
    }
}

SnmpQuestionTrace lastTrace;
void keepTrace(const SnmpQuestionTrace& trace) { lastTrace = trace; }

// A trace tells support staff why attempts failed, not only that they did.
TEST(SnmpExchange, TraceCountsSpoiltAttempts) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int index) {
        Bytes good = answer(request, {binding(printerName1Arcs, octets("x"))});
        if (index == 2) return one(good);
        if (index == 1) return std::vector<AgentDatagram>{AgentDatagram{good, "", 0}};
        Bytes tooLong = good;
        tooLong.resize(300, 0);
        return one(tooLong);
    });
    pointAgentAt(agent.address());
    snmpSetTraceHook(keepTrace);
    requestId = 3;
    EXPECT_EQ(snmpGet(printerName1, 12), 1);
    snmpSetTraceHook(nullptr);
    EXPECT_EQ(lastTrace.attempts, 3);
    EXPECT_EQ(lastTrace.replyAccepted, 1);
    EXPECT_EQ(lastTrace.datagramsTooLong, 1);
    EXPECT_EQ(lastTrace.datagramsFromElsewhere, 1);
    EXPECT_EQ(lastTrace.requestId, 3);
    EXPECT_EQ(lastTrace.result, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(responseStore.lastText), "x");
}

TEST(SnmpExchange, ReplyOf256OctetsIsStillTaken) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int) {
        Bytes reply = answer(request, {binding(printerName1Arcs, octets(std::string(200, 'x')))});
        reply.resize(256, 0xEE);  // trailing octets after the message are ignored
        return one(reply);
    });
    pointAgentAt(agent.address());
    requestId = 1;
    EXPECT_EQ(snmpGet(printerName1, 12), 1);
    EXPECT_EQ(responseStore.lastTextLength, 200);
    EXPECT_EQ(agent.requests().size(), 1u);
}

// A datagram from the agent that does not decode ends the exchange: no retry.
TEST(SnmpExchange, UndecodableReplyEndsTheExchangeWithItsCode) {
    const struct {
        const char* what;
        int code;
    } cases[] = {{"zero octets", -1}, {"other request-id", -5}, {"noSuchName", -6}};
    for (const auto& c : cases) {
        FakeAgent agent(testAddress(), [&](const Bytes& request, int) {
            if (c.code == -1) return one(Bytes{});
            Request parsed;
            parseRequest(request, parsed);
            Reply r;
            r.requestId = parsed.requestId + (c.code == -5 ? 1 : 0);
            r.errorStatus = c.code == -6 ? 2 : 0;
            r.errorIndex = c.code == -6 ? 1 : 0;
            r.bindings = {binding(printerName1Arcs, nullValue())};
            return one(encode(r));
        });
        pointAgentAt(agent.address());
        requestId = 9;
        EXPECT_EQ(snmpGet(printerName1, 12), c.code) << c.what;
        EXPECT_EQ(agent.requests().size(), 1u) << c.what;
    }
}

TEST(SnmpGetNextInSubtree, InsideOutsideOrUnusable) {
    const struct {
        const char* what;
        Arcs named;  // empty: the reply names nothing
        int expected;
    } cases[] = {
        {"below the prefix", {1, 3, 6, 1, 2, 1, 25, 1, 1, 0}, 1},
        {"one arc below", {1, 3, 6, 1, 2, 1, 25, 0}, 1},
        {"beyond the subtree", {1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 1, 1}, 0},
        {"differs early", {1, 3, 6, 2, 2, 1, 25, 1}, 0},
        {"the prefix itself", {1, 3, 6, 1, 2, 1, 25}, -1},
        {"shorter", {1, 3, 6, 1, 2}, -1},
        {"nothing named", {}, -1},
    };
    int index = 0;
    FakeAgent agent(testAddress(), [&](const Bytes& request, int i) {
        const Arcs& named = cases[i].named;
        return one(answer(request, named.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{binding(named, integer(1))}));
    });
    pointAgentAt(agent.address());
    for (const auto& c : cases) {
        requestId = 1;
        EXPECT_EQ(snmpGetNextInSubtree(host, 7), c.expected) << c.what;
        ++index;
    }
    EXPECT_EQ(agent.requests().size(), static_cast<size_t>(index));
}

// The object the agent named decides, not an identifier value after it.
TEST(SnmpGetNextInSubtree, JudgesTheNameNotAnIdentifierValue) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int i) {
        Arcs name = i == 0 ? Arcs{1, 3, 6, 1, 2, 1, 1, 2, 0} : Arcs{1, 3, 6, 1, 4, 1, 9, 1};
        Arcs value = i == 0 ? Arcs{1, 3, 6, 1, 4, 1, 11, 2} : Arcs{1, 3, 6, 1, 2, 1, 1};
        return one(answer(request, {binding(name, oid(value))}));
    });
    pointAgentAt(agent.address());
    requestId = 1;
    EXPECT_EQ(snmpGetNextInSubtree(enterprises, 6), 0);
    EXPECT_EQ(snmpGetNextInSubtree(enterprises, 6), 1);
}

TEST(SnmpGetNextInSubtree, FailedExchangeIsUnusable) {
    FakeAgent agent(testAddress(), [](const Bytes& request, int) {
        Request parsed;
        parseRequest(request, parsed);
        Reply r;
        r.requestId = parsed.requestId;
        r.errorStatus = 2;
        r.errorIndex = 1;
        r.bindings = {binding({1, 3, 6, 1, 2, 1, 25}, nullValue())};
        return one(encode(r));
    });
    pointAgentAt(agent.address());
    requestId = 1;
    EXPECT_EQ(snmpGetNextInSubtree(host, 7), -1);
}

}  // namespace
