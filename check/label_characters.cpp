#include "check/label_characters.h"

#include <algorithm>
#include <iterator>

#include "check/utf8.h"

namespace {

#include "check/label_characters.inc"

uint32_t propertiesOf(uint32_t c) {
    // The last run that begins at c or before: the runs are sorted by their
    // first code point, which stands above the properties' octet.
    const uint32_t* found =
        std::upper_bound(std::begin(labelCharacterRuns), std::end(labelCharacterRuns), c << 8 | 0xFF);
    return found[-1] & 0xFF;
}

const uint32_t REPLACEMENT_CHARACTER = 0xFFFD;
const uint32_t NONE = 0xFFFFFFFF;  // no character there: the label's edge

// The character at p and its octets; an octet that starts no UTF-8 character
// is one octet of U+FFFD.
int characterAt(const unsigned char* p, uint32_t& c) {
    const int length = decodeUtf8(p, c);
    if (length > 0) return length;
    c = REPLACEMENT_CHARACTER;
    return 1;
}

// The character before `at`: the label up to there has been read as UTF-8.
uint32_t characterBefore(const unsigned char* label, const unsigned char*& at) {
    if (at == label) return NONE;
    do --at;
    while (at > label && (*at & 0xC0) == 0x80);
    uint32_t c;
    characterAt(at, c);
    return c;
}

uint32_t joiningType(uint32_t c) { return c == NONE ? 0 : propertiesOf(c) & JOINING_TYPE; }

// A zero width non-joiner between letters that join (RFC 5892 A.1):
// (L|D) T* ZWNJ T* (R|D).
bool joinsAcross(const unsigned char* label, const unsigned char* end, const unsigned char* at, int length) {
    const unsigned char* back = at;
    uint32_t type;
    do type = joiningType(characterBefore(label, back));
    while (type == JOINS_TRANSPARENT);
    if (type != JOINS_LEFT && type != JOINS_DUAL) return false;
    for (const unsigned char* p = at + length;;) {
        if (p == end) return false;
        uint32_t c;
        p += characterAt(p, c);
        type = joiningType(c);
        if (type != JOINS_TRANSPARENT) return type == JOINS_RIGHT || type == JOINS_DUAL;
    }
}

bool labelHolds(const unsigned char* label, const unsigned char* end, bool (*wanted)(uint32_t)) {
    for (const unsigned char* p = label; p < end;) {
        uint32_t c;
        p += characterAt(p, c);
        if (wanted(c)) return true;
    }
    return false;
}

bool isKanaOrHan(uint32_t c) { return (propertiesOf(c) & SCRIPT) == KANA_OR_HAN; }
bool isArabicIndicDigit(uint32_t c) { return c >= 0x0660 && c <= 0x0669; }
bool isExtendedArabicIndicDigit(uint32_t c) { return c >= 0x06F0 && c <= 0x06F9; }

// RFC 5892 appendix A: whether the CONTEXTJ or CONTEXTO character c at `at`
// may stand there.
bool contextHolds(const unsigned char* label, const unsigned char* end, const unsigned char* at, int length,
                  uint32_t c) {
    const unsigned char* back = at;
    const uint32_t before = characterBefore(label, back);
    uint32_t after = NONE;
    if (at + length < end) characterAt(at + length, after);
    const bool afterVirama = before != NONE && (propertiesOf(before) & VIRAMA) != 0;
    switch (c) {
        case 0x200C: return afterVirama || joinsAcross(label, end, at, length);
        case 0x200D: return afterVirama;
        case 0x00B7: return before == 'l' && after == 'l';
        case 0x0375: return after != NONE && (propertiesOf(after) & SCRIPT) == GREEK;
        case 0x05F3:
        case 0x05F4: return before != NONE && (propertiesOf(before) & SCRIPT) == HEBREW;
        case 0x30FB: return labelHolds(label, end, isKanaOrHan);
    }
    if (isArabicIndicDigit(c)) return !labelHolds(label, end, isExtendedArabicIndicDigit);
    if (isExtendedArabicIndicDigit(c)) return !labelHolds(label, end, isArabicIndicDigit);
    return false;
}

}  // namespace

uint32_t findRefusedLabelCharacter(const char* label, const char* end) {
    const unsigned char* first = reinterpret_cast<const unsigned char*>(label);
    const unsigned char* last = reinterpret_cast<const unsigned char*>(end);
    for (const unsigned char* p = first; p < last;) {
        uint32_t c;
        const int length = characterAt(p, c);
        if (c >= 0x80) {
            const uint32_t labelClass = propertiesOf(c) & LABEL_CLASS;
            const bool allowed = labelClass == PVALID || ((labelClass == CONTEXTJ || labelClass == CONTEXTO) &&
                                                          contextHolds(first, last, p, length, c));
            if (!allowed) return c;
        }
        p += length;
    }
    return 0;
}
