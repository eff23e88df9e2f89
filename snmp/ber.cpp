#include "snmp/ber.h"

#include <cstring>

namespace {

// Reads tag and length; on success `contents` is the first content octet and
// `elementSize` the whole element, which is known to fit in the counter.
bool readElement(const uint8_t* position, int32_t counter, uint8_t& tag,
                 const uint8_t*& contents, uint32_t& length, int32_t& elementSize) {
    if (counter < 1) return false;
    tag = position[0];
    const uint8_t* after = berDecodeLength(position + 1, counter - 1, length);
    if (after == nullptr) return false;
    int32_t headerSize = static_cast<int32_t>(after - position);
    // Compared in unsigned arithmetic so that no length can wrap into a fit.
    if (length > static_cast<uint32_t>(counter - headerSize)) return false;
    contents = after;
    elementSize = headerSize + static_cast<int32_t>(length);
    return true;
}

// Two's complement of up to eight octets, sign-extended over 64 bits.
uint64_t shiftInSigned(const uint8_t* contents, uint32_t length) {
    uint64_t value = (length > 0 && (contents[0] & 0x80)) ? ~uint64_t{0} : 0;
    for (uint32_t i = 0; i < length; ++i) value = (value << 8) | contents[i];
    return value;
}

// Unsigned kinds take one octet more than their width when it is a leading 00.
bool unsignedLengthAllowed(const uint8_t* contents, uint32_t length, uint32_t width) {
    if (length <= width) return true;
    return length == width + 1 && contents[0] == 0x00;
}

}  // namespace

const uint8_t* berDecodeLength(const uint8_t* position, int32_t available, uint32_t& length) {
    if (available < 1) return nullptr;
    uint8_t first = position[0];
    if (first < 0x80) {
        length = first;
        return position + 1;
    }
    int32_t k = first & 0x7F;
    if (k < 1 || k > 4) return nullptr;  // 80 is indefinite, 85..FF too long
    if (available - 1 < k) return nullptr;
    uint32_t value = 0;
    for (int32_t i = 1; i <= k; ++i) value = (value << 8) | position[i];
    length = value;
    return position + 1 + k;
}

const uint8_t* berDecodeHeader(const uint8_t* position, int32_t& counter, uint8_t& tag) {
    if (counter < 1) return nullptr;
    if ((position[0] & 0x1F) == 0x1F) return nullptr;  // high-tag-number form
    const uint8_t* contents;
    uint32_t length;
    int32_t size;
    if (!readElement(position, counter, tag, contents, length, size)) return nullptr;
    counter = static_cast<int32_t>(length);
    return contents;
}

const uint8_t* berDecodeInteger(const uint8_t* position, int32_t& counter, uint8_t& tag,
                                int32_t& value, int valueSize) {
    if (valueSize != 4) return nullptr;
    const uint8_t* contents;
    uint32_t length;
    int32_t size;
    if (!readElement(position, counter, tag, contents, length, size)) return nullptr;
    if (length > 4) return nullptr;
    value = static_cast<int32_t>(static_cast<uint32_t>(shiftInSigned(contents, length)));
    counter -= size;
    return position + size;
}

const uint8_t* berDecodeUnsigned(const uint8_t* position, int32_t& counter, uint8_t& tag,
                                 uint32_t& value, int valueSize) {
    if (valueSize != 4) return nullptr;
    const uint8_t* contents;
    uint32_t length;
    int32_t size;
    if (!readElement(position, counter, tag, contents, length, size)) return nullptr;
    if (!unsignedLengthAllowed(contents, length, 4)) return nullptr;
    value = static_cast<uint32_t>(shiftInSigned(contents, length));
    counter -= size;
    return position + size;
}

const uint8_t* berDecodeCounter64(const uint8_t* position, int32_t& counter, uint8_t& tag,
                                  uint32_t value[2], int valueSize) {
    if (valueSize != 8) return nullptr;
    const uint8_t* contents;
    uint32_t length;
    int32_t size;
    if (!readElement(position, counter, tag, contents, length, size)) return nullptr;
    if (!unsignedLengthAllowed(contents, length, 8)) return nullptr;
    uint64_t wide = shiftInSigned(contents, length);
    value[0] = static_cast<uint32_t>(wide >> 32);
    value[1] = static_cast<uint32_t>(wide);
    counter -= size;
    return position + size;
}

const uint8_t* berDecodeOctetString(const uint8_t* position, int32_t& counter, uint8_t& tag,
                                    uint8_t* destination, int32_t& size) {
    const uint8_t* contents;
    uint32_t length;
    int32_t elementSize;
    if (!readElement(position, counter, tag, contents, length, elementSize)) return nullptr;
    if (size < 0 || length > static_cast<uint32_t>(size)) return nullptr;
    if (length > 0) std::memcpy(destination, contents, length);
    size = static_cast<int32_t>(length);
    counter -= elementSize;
    return position + elementSize;
}

const uint8_t* berDecodeNull(const uint8_t* position, int32_t& counter, uint8_t& tag) {
    const uint8_t* contents;
    uint32_t length;
    int32_t size;
    if (!readElement(position, counter, tag, contents, length, size)) return nullptr;
    if (length != 0) return nullptr;
    counter -= size;
    return position + size;
}

const uint8_t* berDecodeOid(const uint8_t* position, int32_t& counter, uint8_t& tag,
                            uint32_t* destination, int32_t& size) {
    const int32_t capacity = size;
    if (capacity < 2) return nullptr;
    const uint8_t* contents;
    uint32_t length;
    int32_t elementSize;
    if (!readElement(position, counter, tag, contents, length, elementSize)) return nullptr;
    const uint8_t* end = contents + length;

    if (length == 0) {
        destination[0] = 0;
        destination[1] = 0;
        size = 1;
        counter -= elementSize;
        return end;
    }

    // Values go to a scratch array first, so a failure leaves the destination alone.
    uint32_t values[256];
    values[0] = 0;
    int32_t read = 0;
    const uint8_t* p = contents;
    const int32_t limit = capacity - 1 < 256 ? capacity - 1 : 256;
    while (p < end && read < limit) {
        uint32_t value = 0;
        for (;;) {
            if (p == end) return nullptr;  // last value unfinished within the contents
            uint8_t octet = *p++;
            value = (value << 7) | (octet & 0x7F);
            if ((octet & 0x80) == 0) break;
        }
        values[read++] = value;
    }

    uint32_t first = values[0];
    destination[0] = (first / 40) % 256;
    destination[1] = first % 40;
    for (int32_t i = 1; i < read; ++i) destination[i + 1] = values[i];
    size = read + 1;
    counter -= elementSize;
    return p;
}

uint8_t* berEncodeLength(uint8_t* position, int32_t& counter, int32_t length) {
    if (length < 0 || length > 65535) return nullptr;
    int32_t needed = length < 128 ? 1 : (length < 256 ? 2 : 3);
    if (counter < needed) return nullptr;
    if (needed == 1) {
        position[0] = static_cast<uint8_t>(length);
    } else if (needed == 2) {
        position[0] = 0x81;
        position[1] = static_cast<uint8_t>(length);
    } else {
        position[0] = 0x82;
        position[1] = static_cast<uint8_t>(length >> 8);
        position[2] = static_cast<uint8_t>(length);
    }
    counter -= needed;
    return position + needed;
}

uint8_t* berEncodeHeader(uint8_t* position, int32_t& counter, uint8_t tag, int32_t length) {
    if (counter < 1) return nullptr;
    position[0] = tag;
    counter -= 1;
    return berEncodeLength(position + 1, counter, length);
}

namespace {

uint8_t* encodeContents(uint8_t* position, int32_t& counter, uint8_t tag, const uint8_t* octets,
                        int32_t count) {
    uint8_t* contents = berEncodeHeader(position, counter, tag, count);
    if (contents == nullptr || counter < count) return nullptr;
    if (count > 0) std::memcpy(contents, octets, static_cast<size_t>(count));
    counter -= count;
    return contents + count;
}

}  // namespace

uint8_t* berEncodeInteger(uint8_t* position, int32_t& counter, uint8_t tag, const int32_t& value,
                          int valueSize) {
    if (valueSize != 4) return nullptr;
    uint32_t bits = static_cast<uint32_t>(value);
    uint8_t octets[4] = {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                         static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    int32_t start = 0;
    // Drop a leading octet while the top nine bits of what remains agree.
    while (start < 3) {
        uint32_t topNine = ((static_cast<uint32_t>(octets[start]) << 1) | (octets[start + 1] >> 7));
        if (topNine != 0 && topNine != 0x1FF) break;
        ++start;
    }
    return encodeContents(position, counter, tag, octets + start, 4 - start);
}

uint8_t* berEncodeOctetString(uint8_t* position, int32_t& counter, uint8_t tag,
                              const uint8_t* octets, int32_t count) {
    return encodeContents(position, counter, tag, octets, count);
}

uint8_t* berEncodeOid(uint8_t* position, int32_t& counter, uint8_t tag, const uint32_t* oid,
                      int32_t count) {
    uint8_t scratch[256];
    int32_t used = 0;
    if (count < 2) {
        scratch[used++] = 0x00;
    } else {
        scratch[used++] = static_cast<uint8_t>(40 * oid[0] + oid[1]);
        for (int32_t i = 2; i < count; ++i) {
            uint32_t value = oid[i];
            int32_t groups = 1;
            while (groups < 5 && (value >> (7 * groups)) != 0) ++groups;
            if (used + groups > static_cast<int32_t>(sizeof scratch)) return nullptr;
            for (int32_t g = groups - 1; g >= 0; --g) {
                uint8_t bitsOfGroup = static_cast<uint8_t>((value >> (7 * g)) & 0x7F);
                scratch[used++] = g > 0 ? static_cast<uint8_t>(bitsOfGroup | 0x80) : bitsOfGroup;
            }
        }
    }
    return encodeContents(position, counter, tag, scratch, used);
}
