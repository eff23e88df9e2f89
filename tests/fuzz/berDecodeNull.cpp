// NULL: only a zero length that fits is accepted, and the counter drops by
// exactly the element's size.
#include "fuzz_support.h"
#include "snmp/ber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExactCopy input(data, size);
    int32_t counter = input.size;
    uint8_t tag = 0;
    const uint8_t* after = berDecodeNull(input.begin(), counter, tag);

    ExpectedElement e = expectedElement(input.begin(), input.size);
    FUZZ_CHECK((after != nullptr) == (e.fits && e.length == 0));
    if (after == nullptr) {
        FUZZ_CHECK(counter == input.size);
        return 0;
    }
    checkElementTaken(input, e, tag, after, counter);
    return 0;
}
