// Counter64: up to eight content octets, nine when the first is 00; the value
// comes back as high word, low word.
#include "fuzz_support.h"
#include "snmp/ber.h"

// Gives one element to the 64-bit decoder, mostly with value size 8, and holds its verdict,
// counter and both words against the plain reading from expectedElement. A refusal must leave the
// counter and both sentinel words alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int valueSize = valueSizeFrom(data[0], 8);
    ExactCopy input(data + 1, size - 1);
    int32_t counter = input.size;
    uint8_t tag = 0;
    const uint32_t sentinel = 0x5A5A5A5Au;
    uint32_t value[2] = {sentinel, sentinel};
    const uint8_t* after = berDecodeCounter64(input.begin(), counter, tag, value, valueSize);

    ExpectedElement e = expectedElement(input.begin(), input.size);
    bool lengthAllowed = e.fits && (e.length <= 8 || (e.length == 9 && e.contents[0] == 0x00));
    FUZZ_CHECK((after != nullptr) == (valueSize == 8 && lengthAllowed));
    if (after == nullptr) {
        FUZZ_CHECK(counter == input.size);
        FUZZ_CHECK(value[0] == sentinel && value[1] == sentinel);
        return 0;
    }
    checkElementTaken(input, e, tag, after, counter);
    // Short contents are sign-extended: a single FF gives FFFFFFFF in both words. With nine octets
    // the leading 00 is shifted out of the 64 bits.
    uint64_t expected = expectedSigned(e.contents, e.length);
    FUZZ_CHECK(value[0] == static_cast<uint32_t>(expected >> 32));
    FUZZ_CHECK(value[1] == static_cast<uint32_t>(expected));
    return 0;
}
