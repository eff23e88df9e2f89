// Single BER elements as SNMPv1 needs them: one-octet tags, definite lengths.
// Every operation takes the position of an element and a counter of the octets
// available from there; it returns the position after what it handled, or
// nullptr on failure. A failing decoder leaves every output but the tag as it was.
#pragma once

#include <cstdint>

const uint8_t* berDecodeLength(const uint8_t* position, int32_t available, uint32_t& length);
const uint8_t* berDecodeHeader(const uint8_t* position, int32_t& counter, uint8_t& tag);
const uint8_t* berDecodeInteger(const uint8_t* position, int32_t& counter, uint8_t& tag,
                                int32_t& value, int valueSize);
const uint8_t* berDecodeUnsigned(const uint8_t* position, int32_t& counter, uint8_t& tag,
                                 uint32_t& value, int valueSize);
// value[0] is the high-order word, value[1] the low-order word.
const uint8_t* berDecodeCounter64(const uint8_t* position, int32_t& counter, uint8_t& tag,
                                  uint32_t value[2], int valueSize);
// size: in, the destination's capacity; out, the octets copied. No terminator is written.
const uint8_t* berDecodeOctetString(const uint8_t* position, int32_t& counter, uint8_t& tag,
                                    uint8_t* destination, int32_t& size);
const uint8_t* berDecodeNull(const uint8_t* position, int32_t& counter, uint8_t& tag);
// size: in, capacity in sub-identifiers (at least 2); out, the count stored. When the
// capacity runs out the result points inside the element, but the counter is
// decreased by the whole element.
const uint8_t* berDecodeOid(const uint8_t* position, int32_t& counter, uint8_t& tag,
                            uint32_t* destination, int32_t& size);

uint8_t* berEncodeLength(uint8_t* position, int32_t& counter, int32_t length);
uint8_t* berEncodeHeader(uint8_t* position, int32_t& counter, uint8_t tag, int32_t length);
uint8_t* berEncodeInteger(uint8_t* position, int32_t& counter, uint8_t tag, const int32_t& value,
                          int valueSize);
uint8_t* berEncodeOctetString(uint8_t* position, int32_t& counter, uint8_t tag,
                              const uint8_t* octets, int32_t count);
uint8_t* berEncodeOid(uint8_t* position, int32_t& counter, uint8_t tag, const uint32_t* oid,
                      int32_t count);
