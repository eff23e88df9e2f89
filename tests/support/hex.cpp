/*
 * Converts between octets and readable hex text and joins octet strings, the common ground of the
 * message builders and the tests' expectations.
 */
#include "support/hex.h"

#include <cstdio>
#include <cstdlib>

Bytes hex(const std::string& text) {
    Bytes out;
    std::string digits;
    for (char c : text) {
        if (c == ' ') continue;
        digits += c;
        // Spaces are dropped before pairing, so "3003" and "30 03" give the same two octets.
        if (digits.size() == 2) {
            out.push_back(static_cast<uint8_t>(std::strtoul(digits.c_str(), nullptr, 16)));
            digits.clear();
        }
    }
    if (!digits.empty()) std::abort();  // odd number of digits is a typo in a test
    return out;
}

std::string toHex(const uint8_t* octets, size_t count) {
    std::string out;
    // Room for a space, two digits and the terminating null.
    char buffer[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, i ? " %02X" : "%02X", octets[i]);
        out += buffer;
    }
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}
