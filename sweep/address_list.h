// The addresses a run checks, in the order given: single addresses and host
// names, blocks (10.20.30.0/24) and ranges (10.20.30.20-60, 10.20.30.20-10.20.30.60).
#pragma once

#include <cstdint>

#include "check/printer_check.h"

enum { ADDRESS_LIMIT = 65536 };  // addresses in all, however they are given

// One argument or line: `count` addresses from `first` on, the first number in
// the highest octet; `text` is the argument itself for a single address or a
// host name (to be said back as typed), nullptr for a block or range.
struct AddressEntry {
    const char* text;
    uint32_t first;
    uint32_t count;
};

enum AddressProblem {
    ADDRESS_FINE,
    ADDRESS_EMPTY,
    ADDRESS_TOO_LONG,        // longer than 127 characters
    ADDRESS_NOT_AN_ADDRESS,  // a text the check refuses
    ADDRESS_STRAY_CHARACTER, // a character no address holds: strayCharacter
    ADDRESS_IPV6,
    ADDRESS_WITH_PORT,
    ADDRESS_BAD_BLOCK,
    ADDRESS_SHORT_PREFIX,    // a prefix under 16
    ADDRESS_BAD_RANGE,
    ADDRESS_REVERSED_RANGE,
    ADDRESS_OVER_LIMIT,      // the list would hold more than ADDRESS_LIMIT addresses
};

// The addresses of one run, owned by the front end (9 MB: static, never on a
// stack); zero is an empty list.
struct AddressList {
    AddressEntry entries[ADDRESS_LIMIT];
    int entryCount;
    uint32_t total;
    // Lines of files, kept for as long as the run: each one names one address
    // at least, so the room for ADDRESS_LIMIT texts always suffices.
    char copiedTexts[ADDRESS_LIMIT][ADDRESS_TEXT_CAPACITY];
    int copiedCount;
    uint32_t strayCharacter;  // after ADDRESS_STRAY_CHARACTER: the character, as a code point
};

// Reads one argument and appends what it names; appends nothing on a problem.
// Blanks around it (check/address_text.h) are dropped. The text is kept by
// reference, or copied when `copy` is set (a line of a file) or blanks went.
AddressProblem addAddressArgument(AddressList& list, const char* text, bool copy);
// Empties the list for another run.
void clearAddressList(AddressList& list);
