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

// One to four parts that each read as a number, with an optional last dot:
// inet_addr, and gethostbyname before it asks for a name, take that as an
// address the user did not write.
bool isNumberForm(const char* text) {
    int parts = 0;
    const char* part = text;
    for (const char* p = text;; ++p) {
        if (*p != '.' && *p != 0) continue;
        if (*p == 0 && p == part && parts > 0) return true;  // the optional last dot
        if (!isNumberPart(part, p) || ++parts > 4) return false;
        if (*p == 0) return true;
        part = p + 1;
    }
}

// Letters, digits and hyphens; an octet from 0x80 on is taken as a letter of a
// name written in UTF-8 or the ANSI code page.
bool isLabelOctet(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c >= 0x80;
}

// Labels joined by single dots, none empty, none beginning or ending with a
// hyphen, the last not all digits (no top-level domain is: 1e1.2.3.4 is an
// address mistyped); one dot may end the name, as in a fully written one.
bool isHostName(const char* text) {
    const char* label = text;
    bool allDigits = true;      // the label being read
    bool lastAllDigits = true;  // the label read last
    for (const char* p = text;; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c != '.' && c != 0) {
            if (!isLabelOctet(c)) return false;
            allDigits = allDigits && isDigit(*p);
            continue;
        }
        if (c == 0 && p == label && p != text) break;  // the dot that ends the name
        if (p == label || *label == '-' || p[-1] == '-') return false;
        lastAllDigits = allDigits;
        allDigits = true;
        if (c == 0) break;
        label = p + 1;
    }
    return !lastAllDigits;
}

}  // namespace

AddressTextKind readAddressText(const char* text, uint32_t& address) {
    bool digitsAndDotsOnly = text[0] != 0;
    for (const char* p = text; *p; ++p)
        if (!isDigit(*p) && *p != '.') digitsAndDotsOnly = false;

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
    if (isNumberForm(text) || !isHostName(text)) return ADDRESS_TEXT_REFUSED;
    return ADDRESS_TEXT_HOST_NAME;
}
