// The check's steps fed what each question's exchange met, with no client and
// no socket: which request comes next, and what the check ends with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "check/check_steps.h"
#include "snmp/exchange.h"

namespace {

SnmpExchangeNote silent(bool answeredV2c = false) {
    SnmpExchangeNote note{};
    note.result = SNMP_NO_REPLY;
    note.attemptsMade = 3;
    note.timeoutMilliseconds = 5000;
    note.failure = UDP_TIMED_OUT;
    note.probes.sent = true;
    note.probes.answeredV2c = answeredV2c;
    return note;
}

SnmpExchangeNote failed(int failure) {
    SnmpExchangeNote note{};
    note.result = SNMP_NO_REPLY;
    note.attemptsMade = 1;
    note.timeoutMilliseconds = 5000;
    note.failure = failure;
    return note;
}

SnmpExchangeNote replied(bool text) {
    SnmpExchangeNote note{};
    note.result = SNMP_OK;
    note.replied = true;
    note.attemptsMade = 1;
    note.textInReply = text;
    note.answerMicroseconds = 2000;
    return note;
}

// A store as a question's reply leaves it: the object named, a text.
ResponseStore store(const uint32_t* name, int32_t count, const std::string& text) {
    ResponseStore s{};
    std::memcpy(s.lastName, name, sizeof(uint32_t) * static_cast<size_t>(count));
    s.lastNameLength = count;
    s.lastTextLength = static_cast<int32_t>(text.size());
    std::memcpy(s.lastText, text.data(), text.size());
    return s;
}

const char* const communities[] = {"public", "geheim", "intern"};

struct StepsOfACheck : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(snmpSetCommunities(settings, communities, 2)); }
    SnmpSettings settings = snmpDefaultSettings();
    CheckSteps steps{};
    CheckRecord record{};
    void begin() { beginCheckSteps(steps, 0x7F000009, record); }
    SnmpQuestion next() {
        SnmpQuestion question;
        checkNextRequest(steps, settings, question);
        return question;
    }
    void answer(int asked, const SnmpExchangeNote& note, const ResponseStore& store) {
        takeAnswer(steps, settings, asked, note, store);
    }
};


// Question 1 goes again with the next community only when the printer stayed
// silent; a refusal or an unreachable network ends the check at once.
TEST_F(StepsOfACheck, OnlySilenceAsksTheNextCommunity) {
    const struct {
        const char* what;
        SnmpExchangeNote note;
        bool again;
    } cases[] = {
        {"silent", silent(), true},
        {"refused", failed(UDP_REFUSED), false},
        {"network unreachable", failed(UDP_NET_UNREACHABLE), false},
        {"host unreachable", failed(UDP_HOST_UNREACHABLE), false},
        {"too long a datagram, as silence", failed(UDP_DATAGRAM_TOO_LONG), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        const SnmpQuestion first = next();
        EXPECT_EQ(first.requestId, 1);
        EXPECT_EQ(first.community, 0);
        EXPECT_TRUE(first.probes);
        answer(SNMP_NO_REPLY, c.note, ResponseStore{});
        if (!c.again) {
            EXPECT_EQ(steps.question, 0);
            EXPECT_EQ(record.result, CHECK_NO_ANSWER);
            continue;
        }
        ASSERT_EQ(steps.question, 1);
        const SnmpQuestion again = next();
        EXPECT_EQ(again.requestId, 1);
        EXPECT_EQ(again.community, 1);
        EXPECT_EQ(again.pduType, SNMP_GET_NEXT_REQUEST);
    }
}

// Silent to every community: the SNMPv2c finding names the first community
// the probe was answered with.
TEST_F(StepsOfACheck, SnmpV2cFindingNamesTheFirstCommunityAnswered) {
    ASSERT_TRUE(snmpSetCommunities(settings, communities, 3));
    begin();
    answer(SNMP_NO_REPLY, silent(false), ResponseStore{});
    answer(SNMP_NO_REPLY, silent(true), ResponseStore{});
    answer(SNMP_NO_REPLY, silent(true), ResponseStore{});
    ASSERT_EQ(steps.question, 0);
    EXPECT_EQ(record.finding.kind, FINDING_SILENT);
    EXPECT_EQ(record.finding.probes, PROBES_V2C);
    EXPECT_EQ(record.finding.probeCommunity, 2);
    EXPECT_EQ(record.finding.communities, 3);
}

// The questions after question 1 follow with request-ids 2, 3, ... and the
// community that answered; a Get's reply without a text value reads as an
// empty text, never as the last reply's.
TEST_F(StepsOfACheck, LaterQuestionsFollowAndTakeOnlyTheirOwnReplysText) {
    const uint32_t first[] = {1, 3, 6, 1, 4, 1, 1347, 1};
    const uint32_t host[] = {1, 3, 6, 1, 2, 1, 25, 1};
    const uint32_t printer[] = {1, 3, 6, 1, 2, 1, 43, 5};
    begin();
    answer(SNMP_NO_REPLY, silent(), ResponseStore{});
    next();
    answer(SNMP_OK, replied(false), store(first, 8, ""));
    EXPECT_EQ(record.communityUsed, 2);
    const SnmpQuestion second = next();
    EXPECT_EQ(second.requestId, 2);
    EXPECT_EQ(second.community, 1);
    EXPECT_FALSE(second.probes);
    answer(SNMP_OK, replied(false), store(host, 8, ""));
    EXPECT_EQ(next().requestId, 3);
    answer(SNMP_OK, replied(false), store(printer, 8, ""));
    const SnmpQuestion name = next();
    EXPECT_EQ(name.requestId, 4);
    EXPECT_EQ(name.pduType, SNMP_GET_REQUEST);
    // The store still holds an earlier text; this reply had none.
    answer(SNMP_OK, replied(false), store(printer, 8, "Musterdrucker"));
    next();
    answer(SNMP_OK, replied(true), store(printer, 8, "QX-1"));
    next();
    answer(SNMP_OK, replied(true), store(printer, 8, std::string("\x00\xC0\xEE\x49\x17\x26", 6)));
    EXPECT_EQ(steps.question, 0);
    EXPECT_EQ(record.result, CHECK_NO_PRINTER_NAME);
    EXPECT_STREQ(record.name, "");
    EXPECT_STREQ(record.serial, "QX-1");
}

// What question 1 told stays in the record when a later question fails: the
// maker's number of a device without the Printer MIB; nothing after silence.
TEST_F(StepsOfACheck, TheEnterpriseNumberOutlivesALaterFailure) {
    const uint32_t first[] = {1, 3, 6, 1, 4, 1, 9, 1, 1};
    const uint32_t host[] = {1, 3, 6, 1, 2, 1, 25, 1};
    const uint32_t beyond[] = {1, 3, 6, 1, 2, 1, 47, 1};
    begin();
    next();
    answer(SNMP_OK, replied(false), store(first, 9, ""));
    next();
    answer(SNMP_OK, replied(false), store(host, 8, ""));
    next();
    answer(0, replied(false), store(beyond, 8, ""));
    EXPECT_EQ(steps.question, 0);
    EXPECT_EQ(record.result, CHECK_MIBS_MISSING);
    EXPECT_EQ(record.finding.kind, FINDING_OUTSIDE);
    EXPECT_EQ(record.finding.question, ASK_PRINTER_MIB);
    EXPECT_TRUE(record.enterpriseKnown);
    EXPECT_EQ(record.enterpriseNumber, 9);

    begin();
    answer(SNMP_NO_REPLY, silent(), ResponseStore{});
    answer(SNMP_NO_REPLY, silent(), ResponseStore{});
    EXPECT_EQ(record.result, CHECK_NO_ANSWER);
    EXPECT_FALSE(record.enterpriseKnown);
    EXPECT_EQ(record.enterpriseNumber, 0);
}

// Probes that did not go are never told as unanswered, and a router's report
// stays with a silent finding only.
TEST_F(StepsOfACheck, ProbesThatDidNotGoAndARoutersReportAreTold) {
    ASSERT_TRUE(snmpSetCommunities(settings, communities, 1));
    const uint32_t router = inet_addr("198.18.0.1");
    const struct {
        const char* what;
        SnmpExchangeNote note;
        ProbeFinding probes;
        uint32_t router;
    } cases[] = {
        {"silent, the probes unsent", [] {
             SnmpExchangeNote n = silent();
             n.probes.unsent = true;
             return n;
         }(), PROBES_UNSENT, 0},
        {"silent, a router's report", [router] {
             SnmpExchangeNote n = silent();
             n.router = router;
             n.routerFailure = UDP_ROUTER_HOST_UNREACHABLE;
             return n;
         }(), PROBES_UNANSWERED, router},
        {"refused after a router's report", [router] {
             SnmpExchangeNote n = failed(UDP_REFUSED);
             n.router = router;
             n.routerFailure = UDP_ROUTER_HOST_UNREACHABLE;
             return n;
         }(), PROBES_NOT_SENT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        answer(SNMP_NO_REPLY, c.note, ResponseStore{});
        ASSERT_EQ(steps.question, 0);
        EXPECT_EQ(record.finding.probes, c.probes);
        EXPECT_EQ(record.finding.router, c.router);
        EXPECT_EQ(record.finding.routerFailure, c.router != 0 ? UDP_ROUTER_HOST_UNREACHABLE : 0);
    }
}

}  // namespace
