// INTEGER: the first octet picks the value size, the rest is the element. A
// success gives the two's complement of at most four content octets and takes
// exactly the element from the counter; a failure touches neither counter nor value.
#include "fuzz_support.h"
#include "snmp/ber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int valueSize = valueSizeFrom(data[0], 4);
    ExactCopy input(data + 1, size - 1);
    int32_t counter = input.size;
    uint8_t tag = 0;
    const int32_t sentinel = 0x5A5A5A5A;
    int32_t value = sentinel;
    const uint8_t* after = berDecodeInteger(input.begin(), counter, tag, value, valueSize);

    ExpectedElement e = expectedElement(input.begin(), input.size);
    FUZZ_CHECK((after != nullptr) == (valueSize == 4 && e.fits && e.length <= 4));
    if (after == nullptr) {
        FUZZ_CHECK(counter == input.size);
        FUZZ_CHECK(value == sentinel);
        return 0;
    }
    checkElementTaken(input, e, tag, after, counter);
    FUZZ_CHECK(static_cast<uint32_t>(value) ==
               static_cast<uint32_t>(expectedSigned(e.contents, e.length)));
    return 0;
}
