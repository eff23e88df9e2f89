// Header of a constructed element: on success the counter becomes a content
// length that fits behind the header; on failure it is left alone.
#include "fuzz_support.h"
#include "snmp/ber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExactCopy input(data, size);
    int32_t counter = input.size;
    uint8_t tag = 0;
    const uint8_t* contents = berDecodeHeader(input.begin(), counter, tag);

    ExpectedElement e = expectedElement(input.begin(), input.size);
    bool highTagNumber = input.size >= 1 && (input.begin()[0] & 0x1F) == 0x1F;
    FUZZ_CHECK((contents != nullptr) == (e.fits && !highTagNumber));
    if (contents == nullptr) {
        FUZZ_CHECK(counter == input.size);
        return 0;
    }
    FUZZ_CHECK(tag == input.begin()[0]);
    FUZZ_CHECK(contents == e.contents);
    FUZZ_CHECK(counter >= 0 && static_cast<uint64_t>(counter) == e.length);
    FUZZ_CHECK(contents + counter <= input.end());
    return 0;
}
