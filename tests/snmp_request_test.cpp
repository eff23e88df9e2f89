// The requests on the wire, octet for octet.
#include <gtest/gtest.h>

#include "snmp/snmp_client.h"
#include "support/hex.h"
#include "support/objects.h"

namespace {

// Returns the request as spaced hex so that tests can compare text. The builder advances
// snmpSession.requestId, so a test that looks at the id octets sets it first.
std::string build(uint8_t pduType, const uint32_t* oid, int32_t count) {
    uint8_t buffer[SNMP_REQUEST_SIZE];
    int32_t length = snmpBuildRequest(buffer, pduType, oid, count);
    return toHex(buffer, static_cast<size_t>(length));
}

TEST(SnmpBuildRequest, GetNextForEnterprisesWithRequestIdOne) {
    snmpSession.requestId = 1;
    // Six arcs take five octets because the first two share one: 1 * 40 + 3 = 43, or 2B. The outer
    // length 23 hex is 35, which with its own two header octets makes 37.
    EXPECT_EQ(build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6),
              "30 23 02 01 00 04 06 70 75 62 6C 69 63 A1 16 02 01 01 02 01 00 02 01 00 "
              "30 0B 30 09 06 05 2B 06 01 04 01 05 00");
    EXPECT_EQ(snmpSession.requestId, 2);
}

TEST(SnmpBuildRequest, GetForPrinterNameWithRequestIdFour) {
    snmpSession.requestId = 4;
    EXPECT_EQ(build(SNMP_GET_REQUEST, printerNameArcs.data(), 12),
              "30 29 02 01 00 04 06 70 75 62 6C 69 63 A0 1C 02 01 04 02 01 00 02 01 00 "
              "30 11 30 0F 06 0B 2B 06 01 02 01 2B 05 01 01 10 01 05 00");
}

// The id is a signed INTEGER, so 128 needs a leading 00: a lone 80 would read as -128.
TEST(SnmpBuildRequest, RequestIdInShortestFormAndWrappingAt65536) {
    const struct {
        int32_t id;
        const char* encoded;
        int32_t next;
    } cases[] = {
        {127, "02 01 7F", 128},
        {128, "02 02 00 80", 129},
        {32767, "02 02 7F FF", 32768},
        {32768, "02 03 00 80 00", 32769},
        {65535, "02 03 00 FF FF", 0},
        {0, "02 01 00", 1},
        // Beyond what a check reaches, the advance still wraps without overflow.
        {2147483647, "02 04 7F FF FF FF", 0},
    };
    for (const auto& c : cases) {
        snmpSession.requestId = c.id;
        std::string request = build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6);
        // An octet prints as two digits and a space, bar the last one's space: "02 01 7F" is 8
        // characters, and (8 + 1) / 3 = 3 octets.
        size_t encodedLength = (std::string(c.encoded).size() + 1) / 3;
        // The id starts at octet 15, after 2 of outer header, 3 of version, 8 of community and 2
        // of PDU header. This holds only with a six-character community.
        EXPECT_EQ(request.substr(15 * 3, std::string(c.encoded).size()), c.encoded) << c.id;
        // 37 octets include a three-octet id, so id 128 with its four octets gives 38.
        EXPECT_EQ((request.size() + 1) / 3, 37 - 3 + encodedLength) << c.id;
        EXPECT_EQ(snmpSession.requestId, c.next) << c.id;
    }
}

TEST(SnmpBuildRequest, RefusesWhatSingleOctetLengthsCannotCarry) {
    uint32_t longOid[64];
    longOid[0] = 1;
    longOid[1] = 3;
    for (int i = 2; i < 64; ++i) longOid[i] = 0xFFFFFFFF;  // five octets each
    uint8_t buffer[SNMP_REQUEST_SIZE];
    // The identifier alone would need 1 + 62 * 5 = 311 octets; the builder reports refusal as
    // length 0.
    EXPECT_EQ(snmpBuildRequest(buffer, SNMP_GET_REQUEST, longOid, 64), 0);

    // The longest that still fits: 97 octets of identifier contents (2B, nineteen
    // five-octet arcs, one more) give L1 = 127 and a request of 129 octets.
    uint32_t fitting[32] = {1, 3};
    int count = 2;
    for (int i = 0; i < 19; ++i) fitting[count++] = 0xFFFFFFFF;
    fitting[count++] = 1;
    snmpSession.requestId = 1;
    int32_t length = snmpBuildRequest(buffer, SNMP_GET_REQUEST, fitting, count);
    ASSERT_EQ(length, 129);
    EXPECT_EQ(buffer[1], 127);
    // One more octet brings the outer length to 128, which no longer fits the single-octet form.
    fitting[count++] = 1;
    EXPECT_EQ(snmpBuildRequest(buffer, SNMP_GET_REQUEST, fitting, count), 0);
}

// The community is process-wide: whatever a test sets, the next test starts
// with "public" again, even after a failed assertion.
class SnmpSetCommunity : public ::testing::Test {
protected:
    void TearDown() override { ASSERT_EQ(setCommunity("public"), 1); }
    // The client takes a list of communities, so the one text is passed as a list of one. The
    // result is 1 when it is accepted and 0 when refused.
    static int setCommunity(const char* text) { return snmpSetCommunities(&text, 1); }
};

TEST_F(SnmpSetCommunity, ChangesRequestsAndRefusesOverlongOnes) {
    ASSERT_EQ(setCommunity("geheim"), 1);
    snmpSession.requestId = 1;
    std::string request = build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6);
    EXPECT_EQ(request.substr(5 * 3, 8 * 3 - 1), "04 06 67 65 68 65 69 6D");
    // These are 33 characters, one too many. The request built next shows that a refusal leaves
    // the earlier community in force.
    EXPECT_EQ(setCommunity("123456789012345678901234567890123"), 0);
    request = build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6);
    EXPECT_EQ(request.substr(5 * 3, 8 * 3 - 1), "04 06 67 65 68 65 69 6D");
}

TEST_F(SnmpSetCommunity, ThirtyTwoOctetsAreTheMost) {
    const std::string longest = "0123456789abcdefghijklmnopqrstuv";
    ASSERT_EQ(longest.size(), 32u);
    ASSERT_EQ(setCommunity(longest.c_str()), 1);
    snmpSession.requestId = 1;
    std::string request = build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6);
    EXPECT_EQ(request.substr(5 * 3, 2 * 3 + 32 * 3 - 1),
              "04 20 " + toHex(reinterpret_cast<const uint8_t*>(longest.data()), 32));
    // 32 characters in place of six add 26 octets, and the lengths stay below 128, so no length
    // field grows.
    EXPECT_EQ((request.size() + 1) / 3, 37u + 26u);
}

}  // namespace
