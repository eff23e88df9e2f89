#include "sweep/address_list.h"

#include <cstring>

#include "check/address_text.h"
#include "check/printer_check.h"
#include "check/utf8.h"

namespace {

// The text up to `end` as four decimal numbers (the check's own rule).
bool readDotted(const char* text, const char* end, uint32_t& address) {
    char part[ADDRESS_TEXT_CAPACITY];
    const size_t length = static_cast<size_t>(end - text);
    if (length >= sizeof part) return false;
    std::memcpy(part, text, length);
    part[length] = 0;
    return readAddressText(part, address) == ADDRESS_TEXT_DOTTED;
}

// A decimal number of one to `digits` digits that fills the rest of the text.
bool readNumber(const char* text, int digits, uint32_t& number) {
    number = 0;
    int count = 0;
    for (; *text; ++text, ++count) {
        if (*text < '0' || *text > '9' || count == digits) return false;
        number = number * 10 + static_cast<uint32_t>(*text - '0');
    }
    return count > 0;
}

AddressProblem readBlock(const char* text, const char* slash, AddressEntry& entry) {
    uint32_t address, prefix;
    if (!readDotted(text, slash, address) || !readNumber(slash + 1, 2, prefix) || prefix > 32)
        return ADDRESS_BAD_BLOCK;
    if (prefix < 16) return ADDRESS_SHORT_PREFIX;
    const AddressSpan members = blockMembers(address, static_cast<int>(prefix));
    entry.first = members.first;
    entry.count = members.count;
    entry.prefix = static_cast<uint8_t>(prefix);
    return ADDRESS_FINE;
}

AddressProblem readRange(const char* text, const char* dash, AddressEntry& entry) {
    uint32_t first, last;
    if (!readDotted(text, dash, first)) return ADDRESS_BAD_RANGE;
    const char* end = dash + 1;
    if (std::strchr(end, '.') == nullptr) {
        uint32_t octet;
        if (!readNumber(end, 3, octet) || octet > 255) return ADDRESS_BAD_RANGE;
        last = (first & 0xFFFFFF00u) | octet;
    } else if (!readDotted(end, end + std::strlen(end), last)) {
        return ADDRESS_BAD_RANGE;
    }
    if (last < first) return ADDRESS_REVERSED_RANGE;
    if (last - first >= ADDRESS_LIMIT) return ADDRESS_OVER_LIMIT;
    entry.first = first;
    entry.count = last - first + 1;
    return ADDRESS_FINE;
}

AddressProblem readArgument(const char* text, AddressEntry& entry, uint32_t& strayCharacter) {
    if (text[0] == 0) return ADDRESS_EMPTY;
    if (std::strlen(text) >= ADDRESS_TEXT_CAPACITY) return ADDRESS_TOO_LONG;
    // Named before anything else is read: the one character the user cannot see.
    strayCharacter = findStrayCharacter(text);
    if (strayCharacter != 0) return ADDRESS_STRAY_CHARACTER;
    entry.text = nullptr;
    entry.place = PLACE_NONE;
    entry.prefix = 0;
    if (const char* slash = std::strchr(text, '/')) return readBlock(text, slash, entry);
    // A range begins with an address; a host name may hold a dash too.
    const char* dash = std::strchr(text, '-');
    uint32_t address;
    if (dash != nullptr && readDotted(text, dash, address)) return readRange(text, dash, entry);

    switch (readAddressText(text, address)) {
        case ADDRESS_TEXT_DOTTED: entry.first = address; break;
        case ADDRESS_TEXT_HOST_NAME: entry.first = 0; break;
        case ADDRESS_TEXT_REFUSED: {
            const char* colon = std::strchr(text, ':');
            if (colon == nullptr) return ADDRESS_NOT_AN_ADDRESS;
            return std::strchr(colon + 1, ':') != nullptr || text[0] == '[' ? ADDRESS_IPV6
                                                                             : ADDRESS_WITH_PORT;
        }
    }
    entry.text = text;
    entry.count = 1;
    return ADDRESS_FINE;
}

}  // namespace

AddressSpan blockMembers(uint32_t address, int prefix) {
    const uint64_t size = uint64_t{1} << (32 - prefix);
    AddressSpan span = {address & ~static_cast<uint32_t>(size - 1), static_cast<uint32_t>(size)};
    // Network and broadcast address are never asked, except in /31 and /32,
    // which have none.
    if (prefix <= 30) {
        span.first += 1;
        span.count -= 2;
    }
    return span;
}

AddressProblem addAddressArgument(AddressList& list, const char* given, bool copy, const char* label) {
    size_t length;
    const char* text = skipBlanksAround(given, length);
    char trimmed[ADDRESS_TEXT_CAPACITY];
    if (text != given || text[length] != 0) {
        if (length >= sizeof trimmed) return ADDRESS_TOO_LONG;
        std::memcpy(trimmed, text, length);
        trimmed[length] = 0;
        text = trimmed;
        copy = true;
    }
    AddressEntry entry;
    AddressProblem problem = readArgument(text, entry, list.strayCharacter);
    if (problem != ADDRESS_FINE) return problem;
    if (entry.prefix != 0 && list.blocksAsPlaces) {
        const uint32_t hosts = static_cast<uint32_t>((uint64_t{1} << (32 - entry.prefix)) - 1);
        entry = {nullptr, entry.first & ~hosts, 0, PLACE_BLOCK, entry.prefix, nullptr};
    }
    // Places hold no addresses, so they are counted as entries too.
    if (entry.count > ADDRESS_LIMIT - list.total || list.entryCount == ADDRESS_LIMIT) return ADDRESS_OVER_LIMIT;
    if (entry.text != nullptr && copy) {
        char* kept = list.copiedTexts[list.copiedCount++];
        std::strcpy(kept, text);
        entry.text = kept;
    }
    entry.label = nullptr;
    if (label != nullptr && label[0] != 0) {
        char* kept = list.copiedLabels[list.labelCount++];
        const size_t labelLength = utf8FittingLength(label, LABEL_CAPACITY - 1);
        std::memcpy(kept, label, labelLength);
        kept[labelLength] = 0;
        entry.label = kept;
    }
    list.entries[list.entryCount++] = entry;
    list.total += entry.count;
    return ADDRESS_FINE;
}

bool namesAddresses(const char* given) {
    size_t length;
    const char* text = skipBlanksAround(given, length);
    char trimmed[ADDRESS_TEXT_CAPACITY];
    if (length >= sizeof trimmed) return false;
    std::memcpy(trimmed, text, length);
    trimmed[length] = 0;
    AddressEntry entry;
    uint32_t address, stray;
    return readArgument(trimmed, entry, stray) == ADDRESS_FINE &&
           (entry.text == nullptr || readAddressText(trimmed, address) == ADDRESS_TEXT_DOTTED);
}

void clearAddressList(AddressList& list) {
    list.entryCount = 0;
    list.total = 0;
    list.copiedCount = 0;
    list.labelCount = 0;
    list.strayCharacter = 0;
    list.blocksAsPlaces = false;
}

AddressProblem addAddressPlace(AddressList& list, AddressPlace place) {
    if (list.entryCount == ADDRESS_LIMIT) return ADDRESS_OVER_LIMIT;
    list.entries[list.entryCount++] = {nullptr, 0, 0, place, 0, nullptr};
    return ADDRESS_FINE;
}

AddressProblem replaceAddressEntries(AddressList& list, const AddressEntry* replacement, int count) {
    uint64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += replacement[i].count;
    if (sum > ADDRESS_LIMIT) return ADDRESS_OVER_LIMIT;
    std::memmove(list.entries, replacement, sizeof list.entries[0] * static_cast<size_t>(count));
    list.entryCount = count;
    list.total = static_cast<uint32_t>(sum);
    return ADDRESS_FINE;
}
