// Helpers shared by the fuzz targets: an exactly sized copy of the input, so
// AddressSanitizer reports the first octet read past it, a check that stops the
// fuzzer on a broken invariant, and a plain reading of BER elements to compare
// the decoders against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                    \
            __builtin_trap();                                                          \
        }                                                                              \
    } while (0)

// new[] of 0 still gives a distinct block, so even an empty input is a real
// allocation that ASan guards.
struct ExactCopy {
    std::unique_ptr<uint8_t[]> octets;
    int32_t size;
    ExactCopy(const uint8_t* data, size_t count)
        : octets(new uint8_t[count]), size(static_cast<int32_t>(count)) {
        if (count > 0) std::memcpy(octets.get(), data, count);
    }
    const uint8_t* begin() const { return octets.get(); }
    const uint8_t* end() const { return octets.get() + size; }
};

// Definite length octets with at most four octets after 81..84.
inline bool expectedLength(const uint8_t* p, int64_t available, uint64_t& length, int& used) {
    if (available < 1) return false;
    if (p[0] < 0x80) {
        length = p[0];
        used = 1;
        return true;
    }
    int k = p[0] - 0x80;
    if (k < 1 || k > 4 || available - 1 < k) return false;
    length = 0;
    for (int i = 1; i <= k; ++i) length = length * 256 + p[i];
    used = 1 + k;
    return true;
}

// What a decoder should see in the element at p: its header size and content
// length, and whether the whole element lies within the counter.
struct ExpectedElement {
    bool fits = false;
    int headerSize = 0;
    uint64_t length = 0;
    const uint8_t* contents = nullptr;
    int64_t size() const { return headerSize + static_cast<int64_t>(length); }
};

inline ExpectedElement expectedElement(const uint8_t* p, int64_t counter) {
    ExpectedElement e;
    int used = 0;
    if (counter < 1 || !expectedLength(p + 1, counter - 1, e.length, used)) return e;
    e.headerSize = 1 + used;
    e.contents = p + e.headerSize;
    e.fits = e.size() <= counter;
    return e;
}

// Two's complement of the contents, sign-extended over 64 bits.
inline uint64_t expectedSigned(const uint8_t* contents, uint64_t length) {
    uint64_t value = (length > 0 && (contents[0] & 0x80)) ? ~uint64_t{0} : 0;
    for (uint64_t i = 0; i < length; ++i) value = (value << 8) | contents[i];
    return value;
}

// The first input octet picks the value size handed to a numeric decoder:
// mostly the right one, now and then any other from 0 to 15.
inline int valueSizeFrom(uint8_t control, int rightSize) {
    return (control & 0x07) == 0 ? (control >> 3) % 16 : rightSize;
}

// A primitive element decoded whole: its own tag, the pointer just behind it,
// and the counter less exactly its size.
inline void checkElementTaken(const ExactCopy& input, const ExpectedElement& e, uint8_t tag,
                              const uint8_t* after, int32_t counter) {
    FUZZ_CHECK(tag == input.begin()[0]);
    FUZZ_CHECK(after == input.begin() + e.size() && after <= input.end());
    FUZZ_CHECK(counter == input.size - e.size());
}
