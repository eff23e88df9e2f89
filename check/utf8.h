// UTF-8, the form every address text and console text takes inside the program.
#pragma once

#include <cstdint>

// Writes the code point's octets (one to four) and returns how many.
int encodeUtf8(uint32_t codePoint, char* octets);
// The octets of the UTF-8 character at p and its code point; 0 when p holds
// none: a stray or missing continuation octet, an overlong form, a surrogate,
// a code point above U+10FFFF. Nothing is read past a terminating zero.
int decodeUtf8(const unsigned char* p, uint32_t& codePoint);
