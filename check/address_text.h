// How an address text names a printer: the one rule the dialog and the console
// program read addresses by.
#pragma once

#include <cstddef>
#include <cstdint>

enum AddressTextKind {
    ADDRESS_TEXT_DOTTED,     // four decimal numbers from 0 to 255 joined by single dots
    ADDRESS_TEXT_HOST_NAME,  // a host name by the rules of host names: to be resolved
    ADDRESS_TEXT_REFUSED,    // names no printer: nothing is resolved, nothing sent
};

// Blanks around an address, as text pasted from a document or a web page brings
// them: space, tab, CR, no-break space U+00A0, figure space U+2007, narrow
// no-break space U+202F, ideographic space U+3000 and the byte-order mark
// U+FEFF. Returns where the address begins and leaves its length in `length`.
const char* skipBlanksAround(const char* text, size_t& length);

// The first character from U+0080 on that no address holds: one that IDNA2008
// does not let a host name's label hold where it stands (check/label_characters.h),
// U+FFFD for an octet that is no part of a UTF-8 character; 0 when there is
// none. The labels are what dots part. ASCII is left to readAddressText, which
// refuses what is wrong there (a comma, a colon).
uint32_t findStrayCharacter(const char* text);

// Reads the text. For ADDRESS_TEXT_DOTTED the address is left in `address`, the
// first number in the highest octet; leading zeros are read as decimal, as the
// dialog's address field shows them. A host name is labels of ASCII letters,
// digits and hyphens and, from U+0080 on, what findStrayCharacter lets pass,
// joined by dots, none empty, none beginning or ending with a hyphen,
// the last not all digits, with at most one dot after the last. Refused is
// every other text: the empty one, one with a blank, a stray character, a
// colon (IPv6, a port), a comma or a semicolon (two addresses), any other text
// of digits and dots only (192.168.1, 127.0.0.256, 10.0.0.5.), and one to four
// dot-separated numbers as inet_aton reads them, which inet_addr and the
// resolvers take for an address before they look for a name: decimal, octal
// after a 0, hexadecimal after 0x or 0X, even with no digit after it (0x is 0),
// with or without one dot at the end (0x7f000002, 0X1.2, 0x, 0x7f000001.).
AddressTextKind readAddressText(const char* text, uint32_t& address);
