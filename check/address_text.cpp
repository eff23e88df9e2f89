#include "check/address_text.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One dot-separated part in the forms inet_aton reads: decimal, octal (a
// leading 0) or hexadecimal (0x, with or without digits after it).
bool isNumberPart(const char* part, const char* end) {
    if (part == end) return false;
    if (end - part >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        for (const char* p = part + 2; p < end; ++p)
            if (!isHexDigit(*p)) return false;
        return true;
    }
    for (const char* p = part; p < end; ++p)
        if (!isDigit(*p)) return false;
    return true;
}

}  // namespace

AddressTextKind readAddressText(const char* text, uint32_t& address) {
    if (text[0] == 0) return ADDRESS_TEXT_REFUSED;
    bool digitsAndDotsOnly = true;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c == 0x7F || c == ':') return ADDRESS_TEXT_REFUSED;
        if (!isDigit(*p) && *p != '.') digitsAndDotsOnly = false;
    }

    if (digitsAndDotsOnly) {
        uint32_t value = 0;
        uint32_t number = 0;
        int parts = 0;
        int digits = 0;
        for (const char* p = text;; ++p) {
            if (isDigit(*p)) {
                number = number * 10 + static_cast<uint32_t>(*p - '0');
                if (number > 255) return ADDRESS_TEXT_REFUSED;
                ++digits;
                continue;
            }
            // A dot or the end closes a number; an empty number is refused.
            if (digits == 0 || ++parts > 4) return ADDRESS_TEXT_REFUSED;
            value = (value << 8) | number;
            number = 0;
            digits = 0;
            if (*p == 0) break;
        }
        if (parts != 4) return ADDRESS_TEXT_REFUSED;
        address = value;
        return ADDRESS_TEXT_DOTTED;
    }

    // One to four parts that each read as a number, with an optional last dot:
    // inet_addr, and gethostbyname before it asks for a name, take that as an
    // address the user did not write.
    int parts = 0;
    const char* part = text;
    for (const char* p = text;; ++p) {
        if (*p != '.' && *p != 0) continue;
        if (*p == 0 && p == part && parts > 0) break;  // the optional last dot
        if (!isNumberPart(part, p) || ++parts > 4) return ADDRESS_TEXT_HOST_NAME;
        if (*p == 0) break;
        part = p + 1;
    }
    return ADDRESS_TEXT_REFUSED;
}
