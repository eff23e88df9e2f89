// Discovery by broadcast, against scripted agents on loopback: who counts as an
// agent found, how often and when the question goes, and what is never taken.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>

#include "support/fake_agent.h"
#include "support/snmp_messages.h"
#include "sweep/discovery.h"

namespace {

uint32_t dotted(unsigned a, unsigned b, unsigned c, unsigned d) { return a << 24 | b << 16 | c << 8 | d; }

const uint32_t loopbackBroadcast = dotted(127, 255, 255, 255);

DiscoveryPlan planFor(std::vector<uint32_t> own = {}) {
    DiscoveryPlan plan{};
    plan.broadcast[0] = loopbackBroadcast;
    plan.count = 1;
    for (uint32_t a : own) plan.own[plan.ownCount++] = a;
    return plan;
}

SweepSettings settingsFor(int attempts, int timeoutMilliseconds) {
    SweepSettings settings;
    setSweepDefaults(settings);
    settings.attempts = attempts;
    settings.timeoutMilliseconds = timeoutMilliseconds;
    return settings;
}

Bytes answerTo(const Bytes& request, int32_t requestIdShift = 0, int32_t errorStatus = 0, uint8_t pduTag = 0xA2) {
    Request parsed;
    EXPECT_TRUE(parseRequest(request, parsed));
    Reply reply;
    reply.requestId = parsed.requestId + requestIdShift;
    reply.errorStatus = errorStatus;
    reply.errorIndex = errorStatus != 0 ? 1 : 0;
    reply.pduTag = pduTag;
    reply.bindings = {binding({1, 3, 6, 1, 4, 1, 1347, 1}, octets("Musterdrucker"))};
    return encode(reply);
}

DiscoveryFound found;

std::vector<uint32_t> addressesFound() { return {found.address, found.address + found.count}; }

TEST(Discovery, EverySenderOfAGetResponseToTheRequestIsFoundOnceInAddressOrder) {
    std::vector<Request> asked;
    std::mutex askedLock;
    FakeAgent segment("127.255.255.255", [&](const Bytes& request, int) {
        Request parsed;
        parseRequest(request, parsed);
        {
            std::lock_guard<std::mutex> lock(askedLock);
            asked.push_back(parsed);
        }
        return std::vector<AgentDatagram>{
            {answerTo(request), "127.0.91.7", 161},
            {answerTo(request, 0, 2), "127.0.91.3", 161},      // noSuchName: an agent all the same
            {answerTo(request), "127.0.91.7", 161},            // doubled
            {answerTo(request, 1), "127.0.91.5", 161},         // another request's
            {answerTo(request, 0, 0, 0xA1), "127.0.91.6", 161},  // no GetResponse
            {answerTo(request), "127.0.91.8", 1161},           // not from the agent's port
            {hex("30 03 02 01 00"), "127.0.91.9", 161},    // cut short
            {answerTo(request), "127.0.91.4", 161},            // this computer's own agent
        };
    });
    const DiscoveryPlan plan = planFor({dotted(127, 0, 91, 4)});
    EXPECT_EQ(discoverAgents(settingsFor(2, 300), plan, found), DISCOVERY_DONE);
    EXPECT_EQ(found.failure[0], 0);
    EXPECT_EQ(addressesFound(), (std::vector<uint32_t>{dotted(127, 0, 91, 3), dotted(127, 0, 91, 7)}));
    EXPECT_EQ(found.ownAnswers, 2u);
    // Question 1 itself, as a check asks it, once in each attempt.
    ASSERT_EQ(asked.size(), 2u);
    for (const Request& r : asked) {
        EXPECT_EQ(r.version, 0);
        EXPECT_EQ(r.community, "public");
        EXPECT_EQ(r.pduType, 0xA1);
        EXPECT_EQ(r.requestId, 1);
        EXPECT_EQ(r.name, (Arcs{1, 3, 6, 1, 4, 1}));
    }
}

// Each attempt a wait after the one before, with each community in turn; the
// run ends when the last attempt's wait has.
TEST(Discovery, AttemptsOfEachCommunityGoAWaitApart) {
    std::vector<std::chrono::steady_clock::time_point> times;
    std::vector<std::string> communities;
    std::mutex lock;
    FakeAgent segment("127.255.255.255", [&](const Bytes& request, int) {
        Request parsed;
        parseRequest(request, parsed);
        std::lock_guard<std::mutex> hold(lock);
        times.push_back(std::chrono::steady_clock::now());
        communities.push_back(parsed.community);
        // Only the second community opens this agent.
        if (parsed.community != "zweite") return std::vector<AgentDatagram>{};
        return std::vector<AgentDatagram>{{answerTo(request), "127.0.92.1", 161}};
    });
    SweepSettings settings = settingsFor(2, 200);
    settings.communities[0] = "public";
    settings.communities[1] = "zweite";
    settings.communityCount = 2;
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(discoverAgents(settings, planFor(), found), DISCOVERY_DONE);
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_EQ(addressesFound(), (std::vector<uint32_t>{dotted(127, 0, 92, 1)}));
    ASSERT_EQ(communities, (std::vector<std::string>{"public", "public", "zweite", "zweite"}));
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], std::chrono::milliseconds(195)) << i;
    EXPECT_GE(ended - times.back(), std::chrono::milliseconds(195));
    EXPECT_GE(ended - begun, std::chrono::milliseconds(790));
}

// A network whose broadcast cannot be sent to (a host's address, without
// anyone there) says so, and the others are still asked.
TEST(Discovery, ASendThatFailsIsToldForItsNetwork) {
    FakeAgent segment("127.255.255.255", [&](const Bytes& request, int) {
        return std::vector<AgentDatagram>{{answerTo(request), "127.0.93.1", 161}};
    });
    DiscoveryPlan plan = planFor();
    // A route that forbids sending (tests/support/loopback-namespace).
    plan.broadcast[0] = dotted(127, 15, 252, 255);
    plan.broadcast[1] = loopbackBroadcast;
    plan.count = 2;
    EXPECT_EQ(discoverAgents(settingsFor(1, 200), plan, found), DISCOVERY_DONE);
    EXPECT_NE(found.failure[0], 0);
    EXPECT_EQ(found.failure[1], 0);
    EXPECT_EQ(addressesFound(), (std::vector<uint32_t>{dotted(127, 0, 93, 1)}));
}

}  // namespace
