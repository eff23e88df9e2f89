// Length octets: the result is the plain reading of the definite forms, the
// octets used lie within what is available, and a failure keeps the length.
#include "fuzz_support.h"
#include "snmp/ber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExactCopy input(data, size);
    const uint32_t sentinel = 0xA5A5A5A5u;
    uint32_t length = sentinel;
    const uint8_t* after = berDecodeLength(input.begin(), input.size, length);

    uint64_t expected = 0;
    int used = 0;
    bool accepted = expectedLength(input.begin(), input.size, expected, used);
    FUZZ_CHECK((after != nullptr) == accepted);
    if (after == nullptr) {
        FUZZ_CHECK(length == sentinel);
        return 0;
    }
    FUZZ_CHECK(after == input.begin() + used);
    FUZZ_CHECK(after <= input.end());
    FUZZ_CHECK(length == expected);
    return 0;
}
