#include "check/address_text.h"

#include <cstring>

#include "check/label_characters.h"
#include "check/utf8.h"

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

bool isAsciiLetterDigitOrHyphen(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '-';
}

bool isPastedBlank(uint32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == 0x00A0 || c == 0x2007 || c == 0x202F || c == 0x3000 ||
           c == 0xFEFF;
}

// Labels joined by single dots, none empty, none beginning or ending with a
// hyphen, the last not all digits (no top-level domain is: 1e1.2.3.4 is an
// address mistyped); one dot may end the name, as in a fully written one.
bool isHostName(const char* text) {
    const char* label = text;
    bool allDigits = true;      // the label being read
    bool lastAllDigits = true;  // the label read last
    for (const char* p = text;; ++p) {
        if (*p != '.' && *p != 0) {
            // From 0x80 on findStrayCharacter has judged the octets already.
            if (static_cast<unsigned char>(*p) < 0x80 && !isAsciiLetterDigitOrHyphen(*p)) return false;
            allDigits = allDigits && isDigit(*p);
            continue;
        }
        const char c = *p;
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

const char* skipBlanksAround(const char* text, size_t& length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    uint32_t c;
    int step;
    while (*p != 0 && (step = decodeUtf8(p, c)) > 0 && isPastedBlank(c)) p += step;
    const unsigned char* start = p;
    const unsigned char* end = p;
    while (*p != 0) {
        step = decodeUtf8(p, c);
        const bool blank = step > 0 && isPastedBlank(c);
        p += step > 0 ? step : 1;
        if (!blank) end = p;
    }
    length = static_cast<size_t>(end - start);
    return reinterpret_cast<const char*>(start);
}

uint32_t findStrayCharacter(const char* text) {
    for (const char* label = text;; ++label) {
        const char* end = label + std::strcspn(label, ".");
        if (const uint32_t refused = findRefusedLabelCharacter(label, end)) return refused;
        if (*end == 0) return 0;
        label = end;
    }
}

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
    if (isNumberForm(text) || findStrayCharacter(text) != 0 || !isHostName(text)) return ADDRESS_TEXT_REFUSED;
    return ADDRESS_TEXT_HOST_NAME;
}
