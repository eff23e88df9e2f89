// OBJECT IDENTIFIER: the first octet picks a capacity from 2 to 41 places (32,
// the reply's, among them); the destination is a heap block of exactly that
// many. The sub-identifiers are compared with a plain base-128 reading, places
// past the count must stay untouched, and when the capacity runs out the result
// points inside the element while the counter still drops by all of it.
#include <vector>

#include "fuzz_support.h"
#include "snmp/ber.h"

namespace {

struct ExpectedOid {
    bool unfinished = false;  // the last value read runs to the end of the contents
    std::vector<uint32_t> places;
    const uint8_t* after = nullptr;
};

ExpectedOid expectedOid(const ExpectedElement& e, int32_t capacity) {
    ExpectedOid r;
    const uint8_t* p = e.contents;
    const uint8_t* end = e.contents + e.length;
    if (e.length == 0) {
        r.places = {0};
        r.after = end;
        return r;
    }
    std::vector<uint32_t> values;
    while (p < end && static_cast<int32_t>(values.size()) < capacity - 1) {
        uint32_t value = 0;
        bool closed = false;
        while (p < end) {
            uint8_t octet = *p++;
            value = (value << 7) | (octet & 0x7F);
            if ((octet & 0x80) == 0) {
                closed = true;
                break;
            }
        }
        if (!closed) {
            r.unfinished = true;
            return r;
        }
        values.push_back(value);
    }
    r.places.push_back((values[0] / 40) % 256);
    r.places.push_back(values[0] % 40);
    r.places.insert(r.places.end(), values.begin() + 1, values.end());
    r.after = p;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t capacity = 2 + data[0] % 40;
    ExactCopy input(data + 1, size - 1);
    std::unique_ptr<uint32_t[]> destination(new uint32_t[capacity]);
    const uint32_t sentinel = 0xDEADBEEFu;
    for (int32_t i = 0; i < capacity; ++i) destination[i] = sentinel;
    int32_t counter = input.size;
    uint8_t tag = 0;
    int32_t count = capacity;
    const uint8_t* after = berDecodeOid(input.begin(), counter, tag, destination.get(), count);

    ExpectedElement e = expectedElement(input.begin(), input.size);
    ExpectedOid expected;
    if (e.fits) expected = expectedOid(e, capacity);
    if (!e.fits) FUZZ_CHECK(after == nullptr);
    if (after == nullptr) {
        // An unfinished last value may be refused; nothing else that fits may.
        FUZZ_CHECK(!e.fits || expected.unfinished);
        FUZZ_CHECK(counter == input.size);
        FUZZ_CHECK(count == capacity);
        for (int32_t i = 0; i < capacity; ++i) FUZZ_CHECK(destination[i] == sentinel);
        return 0;
    }
    FUZZ_CHECK(tag == input.begin()[0]);
    FUZZ_CHECK(counter == input.size - e.size());
    FUZZ_CHECK(count >= 1 && count <= capacity);
    const uint8_t* elementEnd = input.begin() + e.size();
    FUZZ_CHECK(after >= e.contents && after <= elementEnd);
    if (expected.unfinished) return 0;  // accepted somehow; only the bounds are fixed
    FUZZ_CHECK(after == expected.after);
    FUZZ_CHECK(static_cast<size_t>(count) == expected.places.size());
    // An empty identifier fills two places but reports one.
    int32_t filled = e.length == 0 ? 2 : count;
    for (int32_t i = 0; i < count; ++i) FUZZ_CHECK(destination[i] == expected.places[i]);
    if (e.length == 0) FUZZ_CHECK(destination[1] == 0);
    for (int32_t i = filled; i < capacity; ++i) FUZZ_CHECK(destination[i] == sentinel);
    return 0;
}
