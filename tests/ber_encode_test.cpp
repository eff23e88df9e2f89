// BER encoding, case tables at octet level.
#include <gtest/gtest.h>

#include "snmp/ber.h"
#include "support/hex.h"

namespace {

TEST(BerEncodeLength, ShortFormThenOneOrTwoLengthOctets) {
    const struct {
        int32_t length;
        const char* octets;
    } cases[] = {{0, "00"},         {127, "7F"},         {128, "81 80"},     {200, "81 C8"},
                 {255, "81 FF"},    {256, "82 01 00"},   {300, "82 01 2C"},  {65535, "82 FF FF"}};
    for (const auto& c : cases) {
        uint8_t out[4] = {};
        int32_t counter = 4;
        uint8_t* after = berEncodeLength(out, counter, c.length);
        ASSERT_NE(after, nullptr) << c.length;
        EXPECT_EQ(toHex(out, static_cast<size_t>(after - out)), c.octets) << c.length;
        EXPECT_EQ(counter, 4 - (after - out));
    }
}

TEST(BerEncodeLength, TooSmallACounterWritesNothing) {
    uint8_t out[3] = {0xEE, 0xEE, 0xEE};
    int32_t counter = 2;
    EXPECT_EQ(berEncodeLength(out, counter, 256), nullptr);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(toHex(out, 3), "EE EE EE");
}

TEST(BerEncodeInteger, ShortestTwosComplement) {
    const struct {
        int32_t value;
        const char* octets;
    } cases[] = {
        {0, "02 01 00"},          {127, "02 01 7F"},       {128, "02 02 00 80"},
        {-128, "02 01 80"},       {-129, "02 02 FF 7F"},   {-1, "02 01 FF"},
        {65535, "02 03 00 FF FF"}, {32767, "02 02 7F FF"}, {32768, "02 03 00 80 00"},
        {2147483647, "02 04 7F FF FF FF"}, {INT32_MIN, "02 04 80 00 00 00"},
    };
    for (const auto& c : cases) {
        uint8_t out[8];
        int32_t counter = 8;
        uint8_t* after = berEncodeInteger(out, counter, 0x02, c.value, 4);
        ASSERT_NE(after, nullptr) << c.value;
        EXPECT_EQ(toHex(out, static_cast<size_t>(after - out)), c.octets) << c.value;
        EXPECT_EQ(counter, 8 - (after - out));
    }
}

TEST(BerEncodeOid, FirstTwoArcsInOneOctetThenBase128) {
    const struct {
        std::vector<uint32_t> arcs;
        const char* octets;
    } cases[] = {
        {{1, 3, 6, 1, 4, 1}, "06 05 2B 06 01 04 01"},
        {{1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 16, 1}, "06 0B 2B 06 01 02 01 2B 05 01 01 10 01"},
        {{1, 3, 127}, "06 02 2B 7F"},
        {{1, 3, 128}, "06 03 2B 81 00"},
        {{1, 3, 16384}, "06 04 2B 81 80 00"},
        {{1, 3, 268435456}, "06 06 2B 81 80 80 80 00"},
        {{1, 3, 4294967295u}, "06 06 2B 8F FF FF FF 7F"},
        {{}, "06 01 00"},
        {{7}, "06 01 00"},
    };
    for (const auto& c : cases) {
        uint8_t out[32];
        int32_t counter = 32;
        uint8_t* after =
            berEncodeOid(out, counter, 0x06, c.arcs.data(), static_cast<int32_t>(c.arcs.size()));
        ASSERT_NE(after, nullptr) << c.octets;
        EXPECT_EQ(toHex(out, static_cast<size_t>(after - out)), c.octets);
    }
}

TEST(BerEncoders, TooSmallCountersFailAfterWhatFitted) {
    const uint32_t enterprises[] = {1, 3, 6, 1, 4, 1};
    uint8_t out[16];
    int32_t counter = 7;
    ASSERT_NE(berEncodeOid(out, counter, 0x06, enterprises, 6), nullptr);
    EXPECT_EQ(counter, 0);

    counter = 6;
    EXPECT_EQ(berEncodeOid(out, counter, 0x06, enterprises, 6), nullptr);
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(toHex(out, 2), "06 05");

    const int32_t big = 0x12345678;
    counter = 5;
    EXPECT_EQ(berEncodeInteger(out, counter, 0x02, big, 4), nullptr);
    EXPECT_EQ(counter, 3);

    counter = 0;
    out[0] = 0xEE;
    EXPECT_EQ(berEncodeHeader(out, counter, 0x30, 5), nullptr);
    EXPECT_EQ(out[0], 0xEE);

    counter = 1;
    EXPECT_EQ(berEncodeHeader(out, counter, 0x30, 5), nullptr);
    EXPECT_EQ(out[0], 0x30);
    EXPECT_EQ(counter, 0);

    const uint8_t text[] = {'a', 'b', 'c'};
    counter = 4;
    EXPECT_EQ(berEncodeOctetString(out, counter, 0x04, text, 3), nullptr);
    EXPECT_EQ(counter, 2);

    counter = 16;
    EXPECT_EQ(berEncodeInteger(out, counter, 0x02, big, 8), nullptr);
    EXPECT_EQ(counter, 16);
}

// What the encoders write, the decoders read back.
TEST(BerRoundTrip, IntegersAndIdentifiers) {
    for (int32_t value : {0, 1, -1, 127, 128, -128, -129, 255, 256, 65535, 65536, INT32_MAX,
                          INT32_MIN, 0x00800000, -0x00800001}) {
        uint8_t out[8];
        int32_t counter = 8;
        uint8_t* end = berEncodeInteger(out, counter, 0x02, value, 4);
        ASSERT_NE(end, nullptr);
        int32_t readCounter = static_cast<int32_t>(end - out);
        uint8_t tag = 0;
        int32_t back = 0;
        ASSERT_EQ(berDecodeInteger(out, readCounter, tag, back, 4), end);
        EXPECT_EQ(back, value);
    }
    const uint32_t arcs[] = {1, 3, 6, 1, 4, 1, 0, 127, 128, 16383, 16384, 2097151,
                             2097152, 268435455, 268435456, 4294967295u};
    uint8_t out[64];
    int32_t counter = 64;
    uint8_t* end = berEncodeOid(out, counter, 0x06, arcs, 16);
    ASSERT_NE(end, nullptr);
    int32_t readCounter = static_cast<int32_t>(end - out);
    uint8_t tag = 0;
    uint32_t back[32];
    int32_t size = 32;
    ASSERT_EQ(berDecodeOid(out, readCounter, tag, back, size), end);
    ASSERT_EQ(size, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], arcs[i]) << i;
}

}  // namespace
