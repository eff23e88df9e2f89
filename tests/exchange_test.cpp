// One question's exchange told what happens, event by event, with no socket:
// what it says to do after each event, and what it leaves at the end.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "snmp/exchange.h"
#include "support/snmp_messages.h"

namespace {

// SnmpQuestion takes a bare pointer and a length, so q.count below must stay equal to the number
// of arcs here, 6.
const uint32_t enterprises[] = {1, 3, 6, 1, 4, 1};
const char* const agentText = "127.0.0.9";

// Question 3 of a check, a GetNext on enterprises with the probes beside it,
// asked as `settings` say.
SnmpQuestion question(const SnmpSettings& settings) {
    SnmpQuestion q{};
    q.pduType = SNMP_GET_NEXT_REQUEST;
    q.oid = enterprises;
    q.count = 6;
    q.requestId = 3;
    q.earliestRequestId = 1;
    q.community = 0;
    q.probes = true;
    q.agent = inet_addr(agentText);
    q.settings = &settings;
    return q;
}

sockaddr_in from(const char* address, uint16_t port = 161) {
    sockaddr_in a = snmpAgentAddress(inet_addr(address));
    a.sin_port = htons(port);
    return a;
}

// The version is the number on the wire: 0 is SNMPv1, 1 is SNMPv2c. The binding's name lies below
// enterprises, so it is a valid successor for the GetNext in question().
Bytes reply(int32_t requestId, int32_t version = 0) {
    Reply r;
    r.requestId = requestId;
    r.version = version;
    r.bindings = {binding({1, 3, 6, 1, 4, 1, 1347, 1}, integer(1))};
    return encode(r);
}

char letter(SnmpExchangeStep step) {
    switch (step) {
        case SNMP_EXCHANGE_SEND: return 'S';
        case SNMP_EXCHANGE_SEND_PROBES: return 'P';
        case SNMP_EXCHANGE_WAIT: return 'W';
        case SNMP_EXCHANGE_END: return 'E';
    }
    // Reached only by a value outside the four steps; no expected string holds a '?', so such a
    // step fails its case.
    return '?';
}

// Runs the events, each a word: sent, silent (the wait expired), refused,
// unreachable, unsent, probes (those due went), probes-full (no room for those
// due), router (a router reported the host unreachable), reply:N (a reply
// carrying request-id N from the agent), port:N (the same from another port),
// v2c:N (an SNMPv2c answer to the SNMPv2c probe's socket carrying N), full (no
// room for the request); full:N and probes-full:N come N ms after the event
// before, the others 1 ms. Returns the step after Begin and after each event.
std::string run(SnmpExchange& x, SnmpReply& record, const SnmpSettings& settings, const std::string& events) {
    std::string steps(1, letter(snmpExchangeBegin(x, question(settings))));
    std::istringstream words(events);
    std::string word;
    int64_t now = 1000000;
    while (words >> word) {
        const size_t colon = word.find(':');
        const std::string what = word.substr(0, colon);
        const int32_t id = colon == std::string::npos ? 0 : std::stoi(word.substr(colon + 1));
        now += (what == "full" || what == "probes-full") && id > 0 ? int64_t{id} * 1000 : 1000;
        SnmpExchangeStep step = x.step;
        if (what == "full") step = snmpExchangeNoRoom(x, now, 105);
        if (what == "sent") step = snmpExchangeSent(x, now);
        if (what == "silent") step = snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, UDP_TIMED_OUT, 0);
        if (what == "refused") step = snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, UDP_REFUSED, 111);
        if (what == "unreachable") step = snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, UDP_HOST_UNREACHABLE, 113);
        if (what == "unsent") step = snmpExchangeFailed(x, SNMP_STAGE_SEND, UDP_FAILED, 1);
        if (what == "probes" || what == "probes-full") {
            for (int which = 0; which < SNMP_PROBE_KINDS; ++which) {
                if (!snmpExchangeProbeDue(x, which)) continue;
                if (what == "probes") {
                    snmpExchangeProbeSent(x, which);
                } else {
                    snmpExchangeProbeNotSent(x, which, UDP_NO_ROOM, now, 105);
                }
            }
            step = snmpExchangeProbesSent(x, now);
        }
        if (what == "router") snmpExchangeRouterReport(x, UDP_ROUTER_HOST_UNREACHABLE, inet_addr("198.18.0.1"));
        if (what == "reply" || what == "port") {
            const Bytes datagram = reply(id);
            step = snmpExchangeDatagram(x, record, from(agentText, what == "port" ? 1161 : 161), datagram.data(),
                                        static_cast<int32_t>(datagram.size()), now);
        }
        if (what == "v2c") {
            const Bytes datagram = reply(id, 1);
            snmpExchangeProbeDatagram(x, SNMP_PROBE_V2C, from(agentText), datagram.data(),
                                      static_cast<int32_t>(datagram.size()));
        }
        steps += letter(step);
    }
    return steps;
}

struct ExchangeCase {
    const char* what;
    int attempts;
    const char* events;
    const char* steps;          // after Begin and after each event: Send, Probes, Wait, End
    int result;                 // the question's
    bool replied;
    int attemptsMade;
    int failure;
    bool probesSent;
    bool answeredV2c;
    bool probesUnsent = false;
    bool routerReported = false;
};

const ExchangeCase cases[] = {
    {"silent: the probes once, after attempt 1", 3, "sent silent probes sent silent sent silent", "SWPSWSWE",
     SNMP_NO_REPLY, false, 3, UDP_TIMED_OUT, true, false},
    {"one attempt: no probes", 1, "sent silent", "SWE", SNMP_NO_REPLY, false, 1, UDP_TIMED_OUT, false, false},
    {"refused: no probes, every attempt", 3, "sent refused sent refused sent refused", "SWSWSWE", SNMP_NO_REPLY,
     false, 3, UDP_REFUSED, false, false},
    {"unreachable: no probes", 2, "sent unreachable sent unreachable", "SWSWE", SNMP_NO_REPLY, false, 2,
     UDP_HOST_UNREACHABLE, false, false},
    {"not sent: the next attempt at once", 3, "unsent sent reply:3", "SSWE", SNMP_OK, true, 2, UDP_FAILED, false,
     false},
    {"earlier questions' replies are dropped, the wait goes on", 3, "sent reply:1 reply:2 reply:3", "SWWWE",
     SNMP_OK, true, 1, UDP_TIMED_OUT, false, false},
    {"any other wrong request-id ends the question", 3, "sent reply:4", "SWE", SNMP_NO_REPLY, true, 1,
     UDP_TIMED_OUT, false, false},
    {"from another port: dropped", 3, "sent port:3 reply:3", "SWWE", SNMP_OK, true, 1, UDP_TIMED_OUT, false, false},
    {"a late answer while attempt 2 waits its turn", 3, "sent silent probes reply:3", "SWPSE", SNMP_OK, true, 2,
     UDP_TIMED_OUT, false, false},
    {"a report after the wait ended changes nothing", 3, "sent silent refused probes sent silent sent silent",
     "SWPPSWSWE", SNMP_NO_REPLY, false, 3, UDP_TIMED_OUT, true, false},
    {"the SNMPv2c probe answered, with its own id only", 3,
     "sent silent probes v2c:3 v2c:65537 sent v2c:65539 silent sent silent", "SWPSSSWWSWE", SNMP_NO_REPLY, false,
     3, UDP_TIMED_OUT, true, true},
    {"no room: the same attempt goes again", 1, "full full sent reply:3", "SSSWE", SNMP_OK, true, 1, UDP_TIMED_OUT,
     false, false},
    {"no room for as long as a wait: the attempt fails unsent", 1, "full full:4998 full:2", "SSSE", SNMP_NO_REPLY,
     false, 1, UDP_FAILED, false, false},
    {"the next attempt has a wait's time of its own to find room", 2, "full full:5000 full:4999 sent reply:3",
     "SSSSWE", SNMP_OK, true, 2, UDP_FAILED, false, false},
    {"no room after the probes: still attempt 2", 2, "sent silent probes full sent reply:3", "SWPSSWE", SNMP_OK, true,
     2, UDP_TIMED_OUT, false, false},
    {"an answer drops what the probes found", 3, "sent silent probes sent v2c:65539 reply:3", "SWPSWWE", SNMP_OK,
     true, 2, UDP_TIMED_OUT, false, false},
    {"a datagram before the request went is dropped", 3, "reply:3 full reply:3 sent reply:3", "SSSSWE", SNMP_OK,
     true, 1, UDP_TIMED_OUT, false, false},
    {"a probe without room goes when there is room, before attempt 2", 3,
     "sent silent probes-full probes-full probes sent silent sent silent", "SWPPPSWSWE", SNMP_NO_REPLY, false, 3,
     UDP_TIMED_OUT, true, false},
    {"a probe without room for a wait is not sent, and attempt 2 goes", 3,
     "sent silent probes-full probes-full:4999 probes-full:2 sent silent sent silent", "SWPPPSWSWE", SNMP_NO_REPLY,
     false, 3, UDP_TIMED_OUT, true, false, true},
    {"a router's report does not end the attempt", 2, "sent router silent probes sent silent", "SWWPSWE",
     SNMP_NO_REPLY, false, 2, UDP_TIMED_OUT, true, false, false, true},
    {"a router's report on the way to an answer", 2, "sent router reply:3", "SWWE", SNMP_OK, true, 1,
     UDP_TIMED_OUT, false, false, false, true},
};

TEST(Exchange, EachEventLeadsToItsStep) {
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SnmpSettings settings = snmpDefaultSettings();
        ASSERT_TRUE(snmpSetAttempts(settings, c.attempts));
        SnmpExchange x;
        SnmpReply record{};
        EXPECT_EQ(run(x, record, settings, c.events), c.steps);
        EXPECT_EQ(x.result, c.result);
        const SnmpExchangeNote note = snmpExchangeNote(x, record);
        EXPECT_EQ(note.replied, c.replied);
        EXPECT_EQ(note.attemptsMade, c.attemptsMade);
        EXPECT_EQ(note.failure, c.failure);
        EXPECT_EQ(note.probes.sent, c.probesSent);
        EXPECT_EQ(note.probes.answeredV2c, c.answeredV2c);
        EXPECT_EQ(note.probes.unsent, c.probesUnsent);
        EXPECT_EQ(note.router != 0, c.routerReported);
    }
}

TEST(Exchange, AnswerTimeRunsFromTheFirstSend) {
    const SnmpSettings settings = snmpDefaultSettings();
    SnmpExchange x;
    SnmpReply record{};
    snmpExchangeBegin(x, question(settings));
    snmpExchangeSent(x, 5000000);
    snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, UDP_TIMED_OUT, 0);
    snmpExchangeProbesSent(x, 5000000);
    snmpExchangeSent(x, 10000000);
    EXPECT_EQ(x.deadline, 10000000 + int64_t{SNMP_TIMEOUT_MILLISECONDS} * 1000);
    const Bytes datagram = reply(3);
    snmpExchangeDatagram(x, record, from(agentText), datagram.data(), static_cast<int32_t>(datagram.size()),
                         12500000);
    EXPECT_EQ(snmpExchangeNote(x, record).answerMicroseconds, 7500000);
}

// The probes carry the question's request-id plus the offset, above every
// question's, and the community the question is asked with.
TEST(Exchange, ProbesCarryTheQuestionsIdAndCommunity) {
    const char* const communities[] = {"public", "geheim"};
    SnmpSettings settings = snmpDefaultSettings();
    ASSERT_TRUE(snmpSetCommunities(settings, communities, 2));
    SnmpQuestion q = question(settings);
    q.community = 1;
    SnmpExchange x;
    snmpExchangeBegin(x, q);
    uint8_t probe[SNMP_PROBE_SIZE];
    const int32_t length = snmpExchangeProbe(x, SNMP_PROBE_V2C, probe);
    uint8_t request[SNMP_REQUEST_SIZE];
    const int32_t requestLength = snmpExchangeRequest(x, request);
    Request v2c, v1;
    ASSERT_TRUE(parseRequest(Bytes(probe, probe + length), v2c));
    ASSERT_TRUE(parseRequest(Bytes(request, request + requestLength), v1));
    EXPECT_EQ(v2c.version, 1);
    EXPECT_EQ(v2c.requestId, SNMP_PROBE_ID_OFFSET + 3);
    EXPECT_EQ(v2c.community, "geheim");
    EXPECT_EQ(v1.version, 0);
    EXPECT_EQ(v1.requestId, 3);
    EXPECT_EQ(v1.community, "geheim");
    int32_t msgId, requestId;
    const int32_t v3Length = snmpExchangeProbe(x, SNMP_PROBE_V3, probe);
    ASSERT_TRUE(parseDiscovery(Bytes(probe, probe + v3Length), msgId, requestId));
    EXPECT_EQ(msgId, SNMP_PROBE_ID_OFFSET + 3);
}

// Question 1 with the second community, after the first was asked the same:
// what carries the first community's text answers the first, and is dropped,
// the reply and the SNMPv2c probe's answer alike.
TEST(Exchange, AnEarlierCommunitysReplyIsDropped) {
    const char* const communities[] = {"public", "geheim"};
    SnmpSettings settings = snmpDefaultSettings();
    ASSERT_TRUE(snmpSetCommunities(settings, communities, 2));
    SnmpQuestion q = question(settings);
    q.requestId = q.earliestRequestId = 1;
    q.community = 1;
    q.earlierCommunities = 1;
    SnmpExchange x;
    SnmpReply record{};
    snmpExchangeBegin(x, q);
    snmpExchangeSent(x, 1000000);
    snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, UDP_TIMED_OUT, 0);
    snmpExchangeProbeSent(x, SNMP_PROBE_V2C);
    snmpExchangeProbeSent(x, SNMP_PROBE_V3);
    snmpExchangeProbesSent(x, 2000000);
    snmpExchangeSent(x, 2000000);
    const auto with = [](const char* community, int32_t id, int32_t version) {
        Reply r;
        r.requestId = id;
        r.version = version;
        r.community = community;
        r.bindings = {binding({1, 3, 6, 1, 4, 1, 1347, 1}, integer(1))};
        return encode(r);
    };
    const Bytes earlierProbe = with("public", SNMP_PROBE_ID_OFFSET + 1, 1);
    EXPECT_FALSE(snmpExchangeProbeDatagram(x, SNMP_PROBE_V2C, from(agentText), earlierProbe.data(),
                                           static_cast<int32_t>(earlierProbe.size())));
    const Bytes ownProbe = with("geheim", SNMP_PROBE_ID_OFFSET + 1, 1);
    EXPECT_TRUE(snmpExchangeProbeDatagram(x, SNMP_PROBE_V2C, from(agentText), ownProbe.data(),
                                          static_cast<int32_t>(ownProbe.size())));
    const Bytes earlier = with("public", 1, 0);
    EXPECT_EQ(snmpExchangeDatagram(x, record, from(agentText), earlier.data(), static_cast<int32_t>(earlier.size()),
                                   2100000),
              SNMP_EXCHANGE_WAIT);
    const Bytes own = with("geheim", 1, 0);
    EXPECT_EQ(snmpExchangeDatagram(x, record, from(agentText), own.data(), static_cast<int32_t>(own.size()), 2200000),
              SNMP_EXCHANGE_END);
    EXPECT_EQ(x.result, SNMP_OK);
    // With no earlier community, a reply's community is not compared.
    q.earlierCommunities = 0;
    snmpExchangeBegin(x, q);
    snmpExchangeSent(x, 1000000);
    EXPECT_EQ(snmpExchangeDatagram(x, record, from(agentText), earlier.data(), static_cast<int32_t>(earlier.size()),
                                   1100000),
              SNMP_EXCHANGE_END);
}

// A question whose object is too long to ask for ends at its start, and its
// request is never built.
TEST(Exchange, AnObjectTooLongToAskForEndsAtOnce) {
    const SnmpSettings settings = snmpDefaultSettings();
    SnmpQuestion q = question(settings);
    q.count = SNMP_REQUEST_OID_CAPACITY + 1;
    SnmpExchange x;
    EXPECT_EQ(snmpExchangeBegin(x, q), SNMP_EXCHANGE_END);
    EXPECT_EQ(x.result, SNMP_NO_REPLY);
}

}  // namespace
