// Which check of a group a printer has in flight: open addressing with linear
// probing on (address, group), over a caller's part of the slots, at most half
// full. Checks are known by their index; the keys are kept here beside them.
#pragma once

#include <cstdint>

struct Placement {
    int32_t* slots;   // a power of two of them, -1 where free
    uint32_t mask;
};

// `count` slots (a power of two), all free; the indices placed are below
// ENGINE_CHECK_LIMIT.
void placementReset(Placement& placement, int32_t* slots, int count);
// The check placed at (address, group), or -1.
int32_t placementFind(const Placement& placement, uint32_t address, int group);
void placementAdd(Placement& placement, int32_t check, uint32_t address, int group);
void placementRemove(Placement& placement, int32_t check);
