// Counter, Gauge, TimeTicks: like INTEGER, but five content octets are taken
// when the first is 00.
#include "fuzz_support.h"
#include "snmp/ber.h"

// Runs the 32-bit unsigned decoder on one element, mostly with value size 4, and demands success
// exactly when the plain reading allows it. On refusal the counter and the sentinel must survive.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int valueSize = valueSizeFrom(data[0], 4);
    ExactCopy input(data + 1, size - 1);
    int32_t counter = input.size;
    uint8_t tag = 0;
    const uint32_t sentinel = 0x5A5A5A5Au;
    uint32_t value = sentinel;
    const uint8_t* after = berDecodeUnsigned(input.begin(), counter, tag, value, valueSize);

    ExpectedElement e = expectedElement(input.begin(), input.size);
    bool lengthAllowed = e.fits && (e.length <= 4 || (e.length == 5 && e.contents[0] == 0x00));
    FUZZ_CHECK((after != nullptr) == (valueSize == 4 && lengthAllowed));
    if (after == nullptr) {
        FUZZ_CHECK(counter == input.size);
        FUZZ_CHECK(value == sentinel);
        return 0;
    }
    checkElementTaken(input, e, tag, after, counter);
    // The cast keeps the low 32 bits: 00 FF FF FF FF gives FFFFFFFF, while a lone 80 is
    // sign-extended to FFFFFF80.
    FUZZ_CHECK(value == static_cast<uint32_t>(expectedSigned(e.contents, e.length)));
    return 0;
}
