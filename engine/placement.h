// Which check of a group a printer has in flight: open addressing with linear
// probing on (address, group), over a caller's part of the slots, at most half
// full. Checks are known by their index; their keys are kept beside them.
#pragma once

#include <cstdint>

#include "engine/sockets.h"

// The key of each check placed, by its index.
struct PlacedKeys {
    uint32_t address[ENGINE_CHECK_LIMIT];
    uint8_t group[ENGINE_CHECK_LIMIT];
};

struct Placement {
    int32_t* slots;   // a power of two of them, -1 where free
    uint32_t mask;
    PlacedKeys* keys;
};

// `count` slots (a power of two), all free; the indices placed are below
// ENGINE_CHECK_LIMIT, their keys kept in `keys`.
void placementReset(Placement& placement, int32_t* slots, int count, PlacedKeys& keys);
// The check placed at (address, group), or -1.
int32_t placementFind(const Placement& placement, uint32_t address, int group);
void placementAdd(Placement& placement, int32_t check, uint32_t address, int group);
void placementRemove(Placement& placement, int32_t check);
