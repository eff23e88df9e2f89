// The requests on the wire, octet for octet.
#include <gtest/gtest.h>

#include "snmp/agent_state.h"
#include "snmp/settings.h"
#include "support/hex.h"
#include "support/objects.h"

namespace {

std::string build(uint8_t pduType, const uint32_t* oid, int32_t count, int32_t id,
                  const SnmpSettings& settings = snmpDefaultSettings()) {
    uint8_t buffer[SNMP_REQUEST_SIZE];
    int32_t length = snmpWriteRequest(buffer, pduType, settings.communities[0], id, oid, count);
    return toHex(buffer, static_cast<size_t>(length));
}

TEST(SnmpWriteRequest, GetNextForEnterprisesWithRequestIdOne) {
    EXPECT_EQ(build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6, 1),
              "30 23 02 01 00 04 06 70 75 62 6C 69 63 A1 16 02 01 01 02 01 00 02 01 00 "
              "30 0B 30 09 06 05 2B 06 01 04 01 05 00");
}

TEST(SnmpWriteRequest, GetForPrinterNameWithRequestIdFour) {
    EXPECT_EQ(build(SNMP_GET_REQUEST, printerNameArcs.data(), 12, 4),
              "30 29 02 01 00 04 06 70 75 62 6C 69 63 A0 1C 02 01 04 02 01 00 02 01 00 "
              "30 11 30 0F 06 0B 2B 06 01 02 01 2B 05 01 01 10 01 05 00");
}

TEST(SnmpWriteRequest, RequestIdInShortestFormAndWrappingAt65536) {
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
        std::string request = build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6, c.id);
        size_t encodedLength = (std::string(c.encoded).size() + 1) / 3;
        EXPECT_EQ(request.substr(15 * 3, std::string(c.encoded).size()), c.encoded) << c.id;
        EXPECT_EQ((request.size() + 1) / 3, 37 - 3 + encodedLength) << c.id;
        EXPECT_EQ(snmpNextRequestId(c.id), c.next) << c.id;
    }
}

TEST(SnmpWriteRequest, RefusesWhatSingleOctetLengthsCannotCarry) {
    const SnmpSettings settings = snmpDefaultSettings();
    uint32_t longOid[64];
    longOid[0] = 1;
    longOid[1] = 3;
    for (int i = 2; i < 64; ++i) longOid[i] = 0xFFFFFFFF;  // five octets each
    uint8_t buffer[SNMP_REQUEST_SIZE];
    EXPECT_EQ(snmpWriteRequest(buffer, SNMP_GET_REQUEST, settings.communities[0], 1, longOid, 64), 0);

    // The longest that still fits: 97 octets of identifier contents (2B, nineteen
    // five-octet arcs, one more) give L1 = 127 and a request of 129 octets.
    uint32_t fitting[32] = {1, 3};
    int count = 2;
    for (int i = 0; i < 19; ++i) fitting[count++] = 0xFFFFFFFF;
    fitting[count++] = 1;
    int32_t length = snmpWriteRequest(buffer, SNMP_GET_REQUEST, settings.communities[0], 1, fitting, count);
    ASSERT_EQ(length, 129);
    EXPECT_EQ(buffer[1], 127);
    fitting[count++] = 1;
    EXPECT_EQ(snmpWriteRequest(buffer, SNMP_GET_REQUEST, settings.communities[0], 1, fitting, count), 0);
}

TEST(SnmpSettings, CommunityChangesRequestsAndOverlongOnesAreRefused) {
    SnmpSettings settings = snmpDefaultSettings();
    const char* geheim = "geheim";
    ASSERT_TRUE(snmpSetCommunities(settings, &geheim, 1));
    std::string request = build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6, 1, settings);
    EXPECT_EQ(request.substr(5 * 3, 8 * 3 - 1), "04 06 67 65 68 65 69 6D");
    const char* overlong = "123456789012345678901234567890123";
    EXPECT_FALSE(snmpSetCommunities(settings, &overlong, 1));
    request = build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6, 1, settings);
    EXPECT_EQ(request.substr(5 * 3, 8 * 3 - 1), "04 06 67 65 68 65 69 6D");
}

TEST(SnmpSettings, ThirtyTwoOctetsAreTheMost) {
    SnmpSettings settings = snmpDefaultSettings();
    const std::string longest = "0123456789abcdefghijklmnopqrstuv";
    ASSERT_EQ(longest.size(), 32u);
    const char* text = longest.c_str();
    ASSERT_TRUE(snmpSetCommunities(settings, &text, 1));
    std::string request = build(SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6, 1, settings);
    EXPECT_EQ(request.substr(5 * 3, 2 * 3 + 32 * 3 - 1),
              "04 20 " + toHex(reinterpret_cast<const uint8_t*>(longest.data()), 32));
    EXPECT_EQ((request.size() + 1) / 3, 37u + 26u);
}

TEST(SnmpSettings, OutOfRangeChangesNothing) {
    SnmpSettings settings = snmpDefaultSettings();
    EXPECT_FALSE(snmpSetAttempts(settings, 0));
    EXPECT_FALSE(snmpSetAttempts(settings, 11));
    EXPECT_FALSE(snmpSetTimeoutMilliseconds(settings, 99));
    EXPECT_FALSE(snmpSetTimeoutMilliseconds(settings, 60001));
    EXPECT_EQ(settings.attempts, SNMP_ATTEMPTS);
    EXPECT_EQ(settings.timeoutMilliseconds, SNMP_TIMEOUT_MILLISECONDS);
    EXPECT_TRUE(snmpSetAttempts(settings, 10));
    EXPECT_TRUE(snmpSetTimeoutMilliseconds(settings, 100));
    EXPECT_EQ(settings.attempts, 10);
    EXPECT_EQ(settings.timeoutMilliseconds, 100);
}

// The layer over the process's state: each request built takes requestId and
// advances it, and a reply must carry the id of the request built last.
TEST(SnmpAgentState, BuildingAdvancesTheRequestIdAndTheReplyMustCarryTheLast) {
    uint8_t buffer[SNMP_REQUEST_SIZE];
    requestId = 65535;
    EXPECT_GT(snmpBuildRequest(buffer, SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6), 0);
    EXPECT_EQ(requestId, 0);
    EXPECT_EQ(toHex(buffer + 15, 5), "02 03 00 FF FF");
    // A reply to request 65535, with one binding naming an object under enterprises.
    const uint8_t reply[] = {0x30, 0x26, 0x02, 0x01, 0x00, 0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c',
                             0xA2, 0x19, 0x02, 0x03, 0x00, 0xFF, 0xFF, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00,
                             0x30, 0x0C, 0x30, 0x0A, 0x06, 0x06, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x07, 0x05, 0x00};
    EXPECT_EQ(snmpParseResponse(reply, sizeof reply), SNMP_OK);
    EXPECT_EQ(responseStore.lastOidLength, 7);
    EXPECT_EQ(oidHasPrefix(6, enterprisesArcs.data()), 1);
    EXPECT_GT(snmpBuildRequest(buffer, SNMP_GET_NEXT_REQUEST, enterprisesArcs.data(), 6), 0);
    EXPECT_EQ(snmpParseResponse(reply, sizeof reply), SNMP_WRONG_REQUEST_ID);
}

}  // namespace
