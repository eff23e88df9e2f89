// OCTET STRING: the first octet is the destination's capacity, which is also
// the exact size of its heap block. A success copies the contents and nothing
// more; a failure leaves counter, size and destination as they were.
#include "fuzz_support.h"
#include "snmp/ber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t capacity = data[0];
    ExactCopy input(data + 1, size - 1);
    std::unique_ptr<uint8_t[]> destination(new uint8_t[capacity]);
    const uint8_t filler = 0xC3;
    std::memset(destination.get(), filler, static_cast<size_t>(capacity));
    int32_t counter = input.size;
    uint8_t tag = 0;
    int32_t copied = capacity;
    const uint8_t* after =
        berDecodeOctetString(input.begin(), counter, tag, destination.get(), copied);

    ExpectedElement e = expectedElement(input.begin(), input.size);
    FUZZ_CHECK((after != nullptr) == (e.fits && e.length <= static_cast<uint64_t>(capacity)));
    if (after == nullptr) {
        FUZZ_CHECK(counter == input.size);
        FUZZ_CHECK(copied == capacity);
        for (int32_t i = 0; i < capacity; ++i) FUZZ_CHECK(destination[i] == filler);
        return 0;
    }
    checkElementTaken(input, e, tag, after, counter);
    FUZZ_CHECK(copied >= 0 && static_cast<uint64_t>(copied) == e.length);
    FUZZ_CHECK(std::memcmp(destination.get(), e.contents, static_cast<size_t>(copied)) == 0);
    for (int32_t i = copied; i < capacity; ++i) FUZZ_CHECK(destination[i] == filler);
    return 0;
}
