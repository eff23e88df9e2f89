// Octets written as hex text ("30 03 02 01 05"), for readable test tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

Bytes hex(const std::string& text);
std::string toHex(const uint8_t* octets, size_t count);
inline std::string toHex(const Bytes& octets) { return toHex(octets.data(), octets.size()); }
Bytes concat(std::initializer_list<Bytes> parts);
