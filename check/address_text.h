// How an address text names a printer: the one rule the dialog and the console
// program read addresses by.
#pragma once

#include <cstdint>

enum AddressTextKind {
    ADDRESS_TEXT_DOTTED,     // four decimal numbers from 0 to 255 joined by single dots
    ADDRESS_TEXT_HOST_NAME,  // a host name by the rules of host names: to be resolved
    ADDRESS_TEXT_REFUSED,    // names no printer: nothing is resolved, nothing sent
};

// Reads the text. For ADDRESS_TEXT_DOTTED the address is left in `address`, the
// first number in the highest octet; leading zeros are read as decimal, as the
// dialog's address field shows them. A host name is labels of letters, digits,
// hyphens and octets from 0x80 on, joined by dots, none empty, none beginning or
// ending with a hyphen, the last not all digits, with at most one dot after the
// last. Refused is every other text: the empty one, one with a blank, a control
// character, a colon (IPv6, a port), a comma or a semicolon (two addresses),
// any other text of digits and dots only (192.168.1, 127.0.0.256, 10.0.0.5.),
// and what inet_addr and the resolvers would read as a number in another form
// (0x7f000002, 0x7f.1, 0x7f000001.).
AddressTextKind readAddressText(const char* text, uint32_t& address);
