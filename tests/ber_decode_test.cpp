// BER decoding, case tables at octet level.
#include <gtest/gtest.h>

#include <climits>

#include "snmp/ber.h"
#include "support/hex.h"

namespace {

struct LengthCase {
    const char* octets;
    uint32_t length;
    int used;  // 0: must fail
};

TEST(BerDecodeLength, DefiniteFormsUpToFourOctets) {
    const LengthCase cases[] = {
        {"05", 5, 1},           {"7F", 127, 1},         {"81 80", 128, 2},
        {"81 05", 5, 2},        {"82 01 00", 256, 3},   {"84 00 00 00 05", 5, 5},
        {"84 FF FF FF FF", 4294967295u, 5},
        {"80", 0, 0},           {"85 00 00 00 00 05", 0, 0}, {"FF", 0, 0},
    };
    for (const LengthCase& c : cases) {
        Bytes in = hex(c.octets);
        uint32_t length = 0xDEADBEEF;
        const uint8_t* after = berDecodeLength(in.data(), static_cast<int32_t>(in.size()), length);
        if (c.used == 0) {
            EXPECT_EQ(after, nullptr) << c.octets;
            EXPECT_EQ(length, 0xDEADBEEF) << c.octets;
        } else {
            ASSERT_NE(after, nullptr) << c.octets;
            EXPECT_EQ(after - in.data(), c.used) << c.octets;
            EXPECT_EQ(length, c.length) << c.octets;
        }
    }
}

TEST(BerDecodeLength, FailsWhenLengthOctetsAreNotAvailable) {
    Bytes in = hex("84 00 00 00 05");
    uint32_t length = 7;
    for (int32_t available = 0; available < 5; ++available) {
        EXPECT_EQ(berDecodeLength(in.data(), available, length), nullptr) << available;
        EXPECT_EQ(length, 7u);
    }
}

TEST(BerDecodeHeader, EntersConstructedAndPrimitiveElements) {
    Bytes in = hex("30 03 02 01 05");
    int32_t counter = 5;
    uint8_t tag = 0;
    const uint8_t* contents = berDecodeHeader(in.data(), counter, tag);
    ASSERT_EQ(contents, in.data() + 2);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(tag, 0x30);

    counter = 4;
    EXPECT_EQ(berDecodeHeader(in.data(), counter, tag), nullptr);
    EXPECT_EQ(counter, 4);

    Bytes primitive = hex("02 01 05");
    counter = 3;
    ASSERT_EQ(berDecodeHeader(primitive.data(), counter, tag), primitive.data() + 2);
    EXPECT_EQ(counter, 1);
}

TEST(BerDecodeHeader, RefusesHighTagNumberForm) {
    for (const char* octets : {"1F 01 00", "3F 01 00", "BF 01 00"}) {
        Bytes in = hex(octets);
        int32_t counter = 3;
        uint8_t tag = 0;
        EXPECT_EQ(berDecodeHeader(in.data(), counter, tag), nullptr) << octets;
        EXPECT_EQ(counter, 3);
    }
}

// Every decoder, called on a buffer with a given counter; reports success and
// whether anything but the tag changed on failure.
enum Decoder { HEADER, INTEGER, UNSIGNED, COUNTER64, OCTET_STRING, NULL_VALUE, OID };
const Decoder allDecoders[] = {HEADER, INTEGER, UNSIGNED, COUNTER64, OCTET_STRING, NULL_VALUE, OID};

struct Outcome {
    const uint8_t* after;
    int32_t counter;
    bool outputsTouched;
};

Outcome decode(Decoder decoder, const uint8_t* in, int32_t counter) {
    uint8_t tag = 0;
    Outcome out{nullptr, counter, false};
    switch (decoder) {
        case HEADER:
            out.after = berDecodeHeader(in, out.counter, tag);
            break;
        case INTEGER: {
            int32_t value = 0x11223344;
            out.after = berDecodeInteger(in, out.counter, tag, value, 4);
            out.outputsTouched = value != 0x11223344;
            break;
        }
        case UNSIGNED: {
            uint32_t value = 0x11223344;
            out.after = berDecodeUnsigned(in, out.counter, tag, value, 4);
            out.outputsTouched = value != 0x11223344;
            break;
        }
        case COUNTER64: {
            uint32_t value[2] = {0x11223344, 0x55667788};
            out.after = berDecodeCounter64(in, out.counter, tag, value, 8);
            out.outputsTouched = value[0] != 0x11223344 || value[1] != 0x55667788;
            break;
        }
        case OCTET_STRING: {
            uint8_t destination[300];
            std::fill(destination, destination + 300, 0xAA);
            int32_t size = 300;
            out.after = berDecodeOctetString(in, out.counter, tag, destination, size);
            out.outputsTouched = size != 300 || destination[0] != 0xAA;
            break;
        }
        case NULL_VALUE:
            out.after = berDecodeNull(in, out.counter, tag);
            break;
        case OID: {
            uint32_t destination[40];
            std::fill(destination, destination + 40, 0xAAAAAAAA);
            int32_t size = 40;
            out.after = berDecodeOid(in, out.counter, tag, destination, size);
            out.outputsTouched = size != 40 || destination[0] != 0xAAAAAAAA;
            break;
        }
    }
    return out;
}

TEST(BerDecoders, HugeLengthsNeverFitWhateverTheCounter) {
    for (const char* lengthOctets : {"84 FF FF FF FF", "84 7F FF FF FC", "84 80 00 00 00"}) {
        for (uint8_t tag : {0x30, 0x02, 0x41, 0x46, 0x04, 0x05, 0x06}) {
            Bytes in = concat({Bytes{tag}, hex(lengthOctets), hex("00 00 00 00")});
            for (Decoder decoder : allDecoders) {
                for (int32_t counter : {static_cast<int32_t>(in.size()), INT32_MAX}) {
                    Outcome out = decode(decoder, in.data(), counter);
                    EXPECT_EQ(out.after, nullptr) << lengthOctets << " decoder " << decoder;
                    EXPECT_EQ(out.counter, counter);
                    EXPECT_FALSE(out.outputsTouched);
                }
            }
        }
    }
}

TEST(BerDecoders, EveryDecoderFailsWithOnlyTheTagOctetAvailable) {
    Bytes in = hex("05 00");
    for (Decoder decoder : allDecoders) {
        for (int32_t counter : {0, 1}) {
            Outcome out = decode(decoder, in.data(), counter);
            EXPECT_EQ(out.after, nullptr) << "decoder " << decoder << " counter " << counter;
            EXPECT_EQ(out.counter, counter);
        }
    }
}

// A valid element for each decoder; every counter short of its size must fail
// and leave the outputs alone, and the full size must succeed.
TEST(BerDecoders, EveryTruncationOfAValidElementFails) {
    const struct {
        Decoder decoder;
        const char* octets;
    } elements[] = {
        {HEADER, "30 81 03 02 01 05"},
        {INTEGER, "02 84 00 00 00 04 7F FF FF FF"},
        {UNSIGNED, "43 05 00 FF FF FF FF"},
        {COUNTER64, "46 09 00 FF FF FF FF FF FF FF FF"},
        {OCTET_STRING, "04 82 00 03 61 62 63"},
        {NULL_VALUE, "05 81 00"},
        {OID, "06 0B 2B 06 01 02 01 2B 05 01 01 10 01"},
    };
    for (const auto& element : elements) {
        Bytes in = hex(element.octets);
        const int32_t size = static_cast<int32_t>(in.size());
        for (int32_t counter = 0; counter < size; ++counter) {
            // A copy of exactly `counter` octets, so a read beyond it shows under ASan.
            Bytes cut(in.begin(), in.begin() + counter);
            cut.shrink_to_fit();
            Outcome out = decode(element.decoder, cut.empty() ? in.data() : cut.data(), counter);
            EXPECT_EQ(out.after, nullptr) << element.octets << " counter " << counter;
            EXPECT_EQ(out.counter, counter);
            EXPECT_FALSE(out.outputsTouched) << element.octets << " counter " << counter;
        }
        Outcome whole = decode(element.decoder, in.data(), size);
        ASSERT_NE(whole.after, nullptr) << element.octets;
        if (element.decoder != HEADER) {
            EXPECT_EQ(whole.after, in.data() + size) << element.octets;
            EXPECT_EQ(whole.counter, 0) << element.octets;
        }
    }
}

struct NumberCase {
    const char* contents;
    bool ok;
    uint32_t value;
};

Bytes element(uint8_t tag, const char* contents) {
    Bytes body = hex(contents);
    Bytes out{tag, static_cast<uint8_t>(body.size())};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(BerDecodeInteger, TwosComplementOfUpToFourOctets) {
    const NumberCase cases[] = {
        {"FF", true, 0xFFFFFFFF},          {"00 FF", true, 255},
        {"7F FF FF FF", true, 0x7FFFFFFF}, {"80 00 00 00", true, 0x80000000},
        {"00 00 00 05", true, 5},          {"", true, 0},
        {"80", true, 0xFFFFFF80},          {"00 00 00 00 05", false, 0},
    };
    for (const NumberCase& c : cases) {
        Bytes in = element(0x02, c.contents);
        int32_t counter = static_cast<int32_t>(in.size()) + 3;  // room beyond the element
        uint8_t tag = 0;
        int32_t value = 12345;
        const uint8_t* after = berDecodeInteger(in.data(), counter, tag, value, 4);
        if (!c.ok) {
            EXPECT_EQ(after, nullptr) << c.contents;
            EXPECT_EQ(value, 12345);
            continue;
        }
        ASSERT_EQ(after, in.data() + in.size()) << c.contents;
        EXPECT_EQ(static_cast<uint32_t>(value), c.value) << c.contents;
        EXPECT_EQ(counter, 3);
        EXPECT_EQ(tag, 0x02);
    }
}

TEST(BerDecodeUnsigned, FiveOctetsOnlyWithLeadingZero) {
    const NumberCase cases[] = {
        {"00 FF FF FF FF", true, 0xFFFFFFFF}, {"01 00 00 00 00", false, 0},
        {"80", true, 0xFFFFFF80},             {"80 00", true, 0xFFFF8000},
        {"DE AD BE EF", true, 0xDEADBEEF},    {"00 00 00 00 00 01", false, 0},
        {"", true, 0},
    };
    for (const NumberCase& c : cases) {
        Bytes in = element(0x43, c.contents);
        int32_t counter = static_cast<int32_t>(in.size());
        uint8_t tag = 0;
        uint32_t value = 12345;
        const uint8_t* after = berDecodeUnsigned(in.data(), counter, tag, value, 4);
        if (!c.ok) {
            EXPECT_EQ(after, nullptr) << c.contents;
            EXPECT_EQ(value, 12345u);
            EXPECT_EQ(counter, static_cast<int32_t>(in.size()));
            continue;
        }
        ASSERT_NE(after, nullptr) << c.contents;
        EXPECT_EQ(value, c.value) << c.contents;
        EXPECT_EQ(counter, 0);
    }
}

TEST(BerDecodeCounter64, HighWordFirst) {
    const struct {
        const char* contents;
        bool ok;
        uint32_t high, low;
    } cases[] = {
        {"00 FF FF FF FF FF FF FF FF", true, 0xFFFFFFFF, 0xFFFFFFFF},
        {"01 02 03 04 05", true, 0x00000001, 0x02030405},
        {"80", true, 0xFFFFFFFF, 0xFFFFFF80},
        {"01 00 00 00 00 00 00 00 00", false, 0, 0},
        {"00 00 00 00 00 00 00 00 00 00", false, 0, 0},
    };
    for (const auto& c : cases) {
        Bytes in = element(0x46, c.contents);
        int32_t counter = static_cast<int32_t>(in.size());
        uint8_t tag = 0;
        uint32_t value[2] = {7, 7};
        const uint8_t* after = berDecodeCounter64(in.data(), counter, tag, value, 8);
        if (!c.ok) {
            EXPECT_EQ(after, nullptr) << c.contents;
            EXPECT_EQ(value[0], 7u);
            EXPECT_EQ(value[1], 7u);
            continue;
        }
        ASSERT_NE(after, nullptr) << c.contents;
        EXPECT_EQ(value[0], c.high) << c.contents;
        EXPECT_EQ(value[1], c.low) << c.contents;
    }
}

TEST(BerDecoders, WrongValueSizeFailsBeforeReading) {
    Bytes in = hex("02 01 05");
    uint8_t tag = 0x99;
    int32_t counter = 3;
    int32_t value = 1;
    EXPECT_EQ(berDecodeInteger(in.data(), counter, tag, value, 8), nullptr);
    uint32_t unsignedValue = 1;
    EXPECT_EQ(berDecodeUnsigned(in.data(), counter, tag, unsignedValue, 8), nullptr);
    uint32_t wide[2] = {1, 1};
    EXPECT_EQ(berDecodeCounter64(in.data(), counter, tag, wide, 4), nullptr);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(unsignedValue, 1u);
    EXPECT_EQ(tag, 0x99);
}

TEST(BerDecodeOctetString, CopiesExactlyWithinCapacity) {
    Bytes in = hex("04 03 61 62 63");
    uint8_t destination[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int32_t counter = 5;
    uint8_t tag = 0;
    int32_t size = 3;
    ASSERT_EQ(berDecodeOctetString(in.data(), counter, tag, destination, size), in.data() + 5);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(toHex(destination, 4), "61 62 63 EE");  // no terminator written

    uint8_t small[2] = {0xEE, 0xEE};
    counter = 5;
    size = 2;
    EXPECT_EQ(berDecodeOctetString(in.data(), counter, tag, small, size), nullptr);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(toHex(small, 2), "EE EE");

    Bytes empty = hex("04 00");
    counter = 2;
    size = 2;
    ASSERT_NE(berDecodeOctetString(empty.data(), counter, tag, small, size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST(BerDecodeNull, ZeroLengthInAnyDefiniteForm) {
    const struct {
        const char* octets;
        int32_t consumed;  // 0: must fail
    } cases[] = {{"05 00", 2}, {"05 81 00", 3}, {"05 01 00", 0}};
    for (const auto& c : cases) {
        Bytes in = hex(c.octets);
        int32_t counter = 10;
        Bytes padded = in;
        padded.resize(10);
        uint8_t tag = 0;
        const uint8_t* after = berDecodeNull(padded.data(), counter, tag);
        if (c.consumed == 0) {
            EXPECT_EQ(after, nullptr) << c.octets;
            EXPECT_EQ(counter, 10);
        } else {
            EXPECT_EQ(after, padded.data() + c.consumed) << c.octets;
            EXPECT_EQ(counter, 10 - c.consumed) << c.octets;
        }
    }
}

std::string oidText(const uint32_t* arcs, int32_t count) {
    std::string out;
    for (int32_t i = 0; i < count; ++i) out += (i ? "." : "") + std::to_string(arcs[i]);
    return out;
}

TEST(BerDecodeOid, SubIdentifiersFromBase128Values) {
    const struct {
        const char* contents;
        const char* arcs;  // nullptr: must fail
    } cases[] = {
        {"2B 06 01 04 01", "1.3.6.1.4.1"},
        {"", "0"},  // one place reported; places 0 and 1 are both 0
        {"00", "0.0"},
        {"27", "0.39"},
        {"28", "1.0"},
        {"4F", "1.39"},
        {"50", "2.0"},
        {"77", "2.39"},
        {"78", "3.0"},
        {"81 7F", "6.15"},
        {"D0 00", "0.0"},  // 10240: the first arc is taken modulo 256
        {"2B 81 00", "1.3.128"},
        {"2B 80 80 01", "1.3.1"},
        {"2B 8F FF FF FF 7F", "1.3.4294967295"},
        {"2B 9F FF FF FF 7F", "1.3.4294967295"},
        {"2B 06 81", nullptr},  // last value unfinished at the end of the contents
    };
    for (const auto& c : cases) {
        Bytes in = element(0x06, c.contents);
        Bytes padded = in;
        padded.push_back(0x01);  // an octet after the element that must not be taken
        int32_t counter = static_cast<int32_t>(padded.size());
        uint8_t tag = 0;
        uint32_t arcs[32];
        int32_t size = 32;
        const uint8_t* after = berDecodeOid(padded.data(), counter, tag, arcs, size);
        if (c.arcs == nullptr) {
            EXPECT_EQ(after, nullptr) << c.contents;
            EXPECT_EQ(size, 32);
            continue;
        }
        ASSERT_EQ(after, padded.data() + in.size()) << c.contents;
        EXPECT_EQ(oidText(arcs, size), c.arcs) << c.contents;
        if (size == 1) {
            EXPECT_EQ(arcs[1], 0u);
        }
        EXPECT_EQ(counter, 1);
    }
}

TEST(BerDecodeOid, StopsAtCapacityButConsumesTheWholeElement) {
    Bytes in = hex("06 05 2B 06 01 04 01");
    uint32_t arcs[8] = {};
    int32_t counter = 7;
    uint8_t tag = 0;
    int32_t size = 3;
    const uint8_t* after = berDecodeOid(in.data(), counter, tag, arcs, size);
    EXPECT_EQ(after, in.data() + 4);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(oidText(arcs, 3), "1.3.6");
    EXPECT_EQ(arcs[3], 0u);  // nothing written beyond the capacity
    EXPECT_EQ(counter, 0);

    counter = 7;
    size = 6;
    EXPECT_EQ(berDecodeOid(in.data(), counter, tag, arcs, size), in.data() + 7);
    EXPECT_EQ(oidText(arcs, size), "1.3.6.1.4.1");

    counter = 7;
    size = 1;
    EXPECT_EQ(berDecodeOid(in.data(), counter, tag, arcs, size), nullptr);
    EXPECT_EQ(counter, 7);
}

}  // namespace
