// The addresses a run checks, in the order given: single addresses and host
// names, blocks (10.20.30.0/24) and ranges (10.20.30.20-60, 10.20.30.20-10.20.30.60).
#pragma once

#include <cstdint>

#include "check/printer_check.h"

enum {
    ADDRESS_LIMIT = 65536,  // addresses in all, however they are given
    LABEL_CAPACITY = 128,   // octets of a label, its terminating zero among them
};

// Where networks stand that are filled in before the run (sweep/network_places.h).
enum AddressPlace : uint8_t {
    PLACE_NONE,      // the entry's own addresses
    PLACE_LOCAL,     // --local: this computer's networks
    PLACE_DISCOVER,  // --discover: this computer's networks, unless a block or --local names the networks
    PLACE_BLOCK,     // a block under --discover: `first` its network, `prefix` its prefix
};

// One argument or line: `count` addresses from `first` on, the first number in
// the highest octet; `text` is the argument itself for a single address or a
// host name (to be said back as typed), nullptr for a block or range. A place
// holds no addresses until it is filled in. `label` is what a list says of the
// entry (UTF-8), for every address it names, or nullptr.
struct AddressEntry {
    const char* text;
    uint32_t first;
    uint32_t count;
    AddressPlace place;
    uint8_t prefix;  // a block's, else 0
    const char* label;
};

// The addresses of a block: every one but the network and broadcast address,
// except in a /31 and /32, which have none.
struct AddressSpan {
    uint32_t first;
    uint32_t count;
};
AddressSpan blockMembers(uint32_t address, int prefix);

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

// The addresses of one run, owned by the front end (17 MB: static, never on a
// stack); zero is an empty list.
struct AddressList {
    AddressEntry entries[ADDRESS_LIMIT];
    int entryCount;
    uint32_t total;
    // Lines of files, kept for as long as the run: each one names one address
    // at least, so the room for ADDRESS_LIMIT texts always suffices.
    char copiedTexts[ADDRESS_LIMIT][ADDRESS_TEXT_CAPACITY];
    int copiedCount;
    // The labels, one for each entry at most.
    char copiedLabels[ADDRESS_LIMIT][LABEL_CAPACITY];
    int labelCount;
    uint32_t strayCharacter;  // after ADDRESS_STRAY_CHARACTER: the character, as a code point
    // A block is a network to ask by broadcast (--discover): a PLACE_BLOCK,
    // whose addresses are not counted.
    bool blocksAsPlaces;
};

// Reads one argument and appends what it names; appends nothing on a problem.
// Blanks around it (check/address_text.h) are dropped. The text is kept by
// reference, or copied when `copy` is set (a line of a file) or blanks went.
// The label, if any, is copied, up to LABEL_CAPACITY - 1 octets.
AddressProblem addAddressArgument(AddressList& list, const char* text, bool copy, const char* label = nullptr);
// Whether the text is an IPv4 address, a block or a range (no host name),
// blanks around it dropped; nothing is added.
bool namesAddresses(const char* text);
// Empties the list for another run.
void clearAddressList(AddressList& list);
AddressProblem addAddressPlace(AddressList& list, AddressPlace place);
// The list's entries replaced by `count` others (the places filled in); the
// texts stay where they are. ADDRESS_OVER_LIMIT, changing nothing, when they
// hold more than ADDRESS_LIMIT addresses.
AddressProblem replaceAddressEntries(AddressList& list, const AddressEntry* replacement, int count);
