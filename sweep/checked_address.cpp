#include "sweep/checked_address.h"

#include <cstdio>

void formatDotted(uint32_t address, char* dotted) {
    std::snprintf(dotted, DOTTED_CAPACITY, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255, (address >> 8) & 255,
                  address & 255);
}
