// UTF-8, the form every address text and console text takes inside the program.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the code point's octets (one to four) and returns how many.
int encodeUtf8(uint32_t codePoint, char* octets);
// The octets of the UTF-8 character at p and its code point; 0 when p holds
// none: a stray or missing continuation octet, an overlong form, a surrogate,
// a code point above U+10FFFF. Nothing is read past a terminating zero.
int decodeUtf8(const unsigned char* p, uint32_t& codePoint);
// The character of code page 1252 (Windows-1252) that the octet stands for; the
// five octets the code page leaves empty (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the C1 controls of their own value, as Windows reads them.
uint32_t cp1252CodePoint(unsigned char octet);
// How many octets of the zero-terminated UTF-8 text fit in `room`: all of
// them when they do, else as many as end before a character, never inside one.
size_t utf8FittingLength(const char* text, size_t room);
