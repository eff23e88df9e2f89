#include "check/utf8.h"

#include <cstring>

namespace {

// 0x80..0x9F of code page 1252; 0 where the code page leaves a hole.
const uint16_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

// Adds no terminating zero; codePoint must not exceed 0x10FFFF.
int encodeUtf8(uint32_t codePoint, char* octets) {
    if (codePoint < 0x80) {
        octets[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        octets[0] = static_cast<char>(0xC0 | codePoint >> 6);
        octets[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        // U+20AC becomes E2 82 AC.
        octets[0] = static_cast<char>(0xE0 | codePoint >> 12);
        octets[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        octets[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    octets[0] = static_cast<char>(0xF0 | codePoint >> 18);
    octets[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    octets[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    octets[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

int decodeUtf8(const unsigned char* p, uint32_t& codePoint) {
    int length;
    uint32_t lowest;
    if (p[0] < 0x80) {
        codePoint = p[0];
        return 1;
    } else if ((p[0] & 0xE0) == 0xC0) {
        length = 2, lowest = 0x80, codePoint = p[0] & 0x1F;
    } else if ((p[0] & 0xF0) == 0xE0) {
        length = 3, lowest = 0x800, codePoint = p[0] & 0x0F;
    } else if ((p[0] & 0xF8) == 0xF0) {
        length = 4, lowest = 0x10000, codePoint = p[0] & 0x07;
    } else {
        return 0;
    }
    // The terminating zero is no continuation octet: nothing is read past it.
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        codePoint = codePoint << 6 | (p[i] & 0x3F);
    }
    // C1 81 yields 0x41, below the 0x80 that two octets need, so this overlong A is refused.
    // codePoint is overwritten even then.
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint < 0xE000)) return 0;
    return length;
}

uint32_t cp1252CodePoint(unsigned char octet) {
    if (octet < 0x80 || octet >= 0xA0) return octet;
    const uint32_t codePoint = cp1252High[octet - 0x80];
    return codePoint != 0 ? codePoint : octet;
}

size_t utf8FittingLength(const char* text, size_t room) {
    size_t length = strnlen(text, room + 1);
    if (length <= room) return length;
    // Back to the start of a character: continuation octets are 10xxxxxx.
    for (length = room; length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80;) --length;
    return length;
}
