#include "check/check_record.h"

#include <cstdio>
#include <cstring>

namespace {

// The scrambled address: line place i shows stored octet macOrder[i] XOR macMask[i].
const int macOrder[MAC_OCTETS] = {3, 0, 5, 1, 4, 2};
const uint8_t macMask[MAC_OCTETS] = {0x5A, 0xC3, 0x96, 0x3C, 0xA5, 0x69};

enum { MAC_DIGITS = 2 * MAC_OCTETS, NUMBER_CAPACITY = 12 };

int formatNumber(const CheckRecord& record, char* number) {
    return std::snprintf(number, NUMBER_CAPACITY, "%d", static_cast<int>(record.enterpriseNumber));
}

}  // namespace

int identificationNameLength(const CheckRecord& record) {
    char number[NUMBER_CAPACITY];
    const int fixed = formatNumber(record, number) + 3 + static_cast<int>(strnlen(record.serial, CHECK_TEXT_CAPACITY - 1)) +
                      MAC_DIGITS;
    const int room = (CHECK_LINE_CAPACITY - 1) - fixed;
    const int length = static_cast<int>(strnlen(record.name, CHECK_TEXT_CAPACITY - 1));
    return length < room ? length : room;
}

void formatScrambledMac(const CheckRecord& record, char* text) {
    for (int i = 0; i < MAC_OCTETS; ++i)
        std::snprintf(text + 2 * i, 3, "%02X", record.mac[macOrder[i]] ^ macMask[i]);
}

void composeIdentificationLine(const CheckRecord& record, char* line) {
    char number[NUMBER_CAPACITY];
    formatNumber(record, number);
    char mac[MAC_TEXT_CAPACITY];
    formatScrambledMac(record, mac);
    std::snprintf(line, CHECK_LINE_CAPACITY, "%s:%.*s:%.*s:%s", number, identificationNameLength(record), record.name,
                  CHECK_TEXT_CAPACITY - 1, record.serial, mac);
}
