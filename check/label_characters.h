// Which characters a host name's label may hold beyond ASCII: those IDNA2008
// (RFC 5892) permits, from a table generated from Unicode's data
// (check/make-label-characters writes check/label_characters.inc).
#pragma once

#include <cstdint>

// The first character from U+0080 on in the label that RFC 5892 does not let
// a label hold: one that is not PVALID, or a CONTEXTJ or CONTEXTO character
// whose rule (RFC 5892 appendix A) does not hold where it stands; U+FFFD for
// an octet that is no part of a UTF-8 character, as a decoder shows it. 0 when
// there is none. The label is [label, end) of a text that ends in a zero;
// ASCII is left to the caller, which has rules of its own for it.
uint32_t findRefusedLabelCharacter(const char* label, const char* end);
