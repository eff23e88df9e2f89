// The addresses a run checks, in the order given: single addresses and host
// names, blocks (10.20.30.0/24) and ranges (10.20.30.20-60, 10.20.30.20-10.20.30.60).
#pragma once

#include <cstdint>

enum {
    ADDRESS_LIMIT = 65536,  // addresses in all, however they are given
    LABEL_CAPACITY = 128,   // octets of a label, its terminating zero among them
};

// One argument or line: `count` addresses from `first` on, the first number in
// the highest octet; `text` is the argument itself for a single address or a
// host name (to be said back as typed), nullptr for a block or range; `label`
// what a list says of it (UTF-8), for every address it names, or nullptr.
struct AddressEntry {
    const char* text;
    const char* label;
    uint32_t first;
    uint32_t count;
};

enum AddressProblem {
    ADDRESS_FINE,
    ADDRESS_EMPTY,
    ADDRESS_TOO_LONG,        // longer than 127 characters
    ADDRESS_NOT_AN_ADDRESS,  // a text the check refuses
    ADDRESS_STRAY_CHARACTER, // a character no address holds: addressStrayCharacter()
    ADDRESS_IPV6,
    ADDRESS_WITH_PORT,
    ADDRESS_BAD_BLOCK,
    ADDRESS_SHORT_PREFIX,    // a prefix under 16
    ADDRESS_BAD_RANGE,
    ADDRESS_REVERSED_RANGE,
    ADDRESS_OVER_LIMIT,      // the list would hold more than ADDRESS_LIMIT addresses
};

// Reads one argument and appends what it names; appends nothing on a problem.
// Blanks around it (check/address_text.h) are dropped. The text is kept by
// reference, or copied when `copy` is set (a line of a file) or blanks went.
// The label, if any, is copied, up to LABEL_CAPACITY - 1 octets.
AddressProblem addAddressArgument(const char* text, bool copy, const char* label = nullptr);
// Whether the text is an IPv4 address, a block or a range (no host name),
// blanks around it dropped; nothing is added.
bool namesAddresses(const char* text);
// After ADDRESS_STRAY_CHARACTER: the character, as a code point.
uint32_t addressStrayCharacter();

int addressEntryCount();
const AddressEntry& addressEntry(int index);
uint32_t addressTotal();
