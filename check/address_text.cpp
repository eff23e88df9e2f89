#include "check/address_text.h"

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

// Characters from U+0080 on that are no letter: controls, spaces, punctuation,
// symbols, format characters and private use, block by block as pasted text
// brings them. Everything else from U+0080 on is taken for a letter.
const struct {
    uint32_t first, last;
} nonLetters[] = {
    {0x0080, 0x00A9}, {0x00AB, 0x00B4}, {0x00B6, 0x00B9}, {0x00BB, 0x00BF}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x1680, 0x1680}, {0x180E, 0x180E}, {0x2000, 0x206F}, {0x20A0, 0x20CF},
    {0x2190, 0x2BFF}, {0x2E00, 0x2E7F}, {0x3000, 0x3004}, {0x3008, 0x3020}, {0x3030, 0x3030},
    {0x303D, 0x303F}, {0xE000, 0xF8FF}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFEFF, 0xFEFF},
    {0xFF00, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFF0, 0xFFFF},
    {0x1F000, 0x1FAFF}, {0xE0000, 0x10FFFF},
};

bool isLetterFrom0x80(uint32_t c) {
    for (const auto& range : nonLetters)
        if (c >= range.first && c <= range.last) return false;
    return true;
}

// The character at p and its octets; an octet from 0x80 on that starts no
// UTF-8 character stands for itself, a letter of the ANSI code page.
int nextCharacter(const unsigned char* p, uint32_t& c, bool& letter) {
    const int length = decodeUtf8(p, c);
    if (length == 0) {
        c = *p;
        letter = true;
        return 1;
    }
    letter = c >= 0x80 ? isLetterFrom0x80(c)
                       : (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(static_cast<char>(c)) ||
                             c == '-';
    return length;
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
            uint32_t c;
            bool letter;
            const int length = nextCharacter(reinterpret_cast<const unsigned char*>(p), c, letter);
            if (!letter) return false;
            allDigits = allDigits && isDigit(*p);
            p += length - 1;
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
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        uint32_t c;
        bool letter;
        p += nextCharacter(p, c, letter);
        if (c >= 0x80 && !letter) return c;
    }
    return 0;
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
    if (isNumberForm(text) || !isHostName(text)) return ADDRESS_TEXT_REFUSED;
    return ADDRESS_TEXT_HOST_NAME;
}
