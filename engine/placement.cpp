#include "engine/placement.h"

#include <cstring>

namespace {

uint32_t home(const Placement& placement, uint32_t address, int group) {
    uint32_t h = (address ^ (static_cast<uint32_t>(group) * 0x9E3779B1u)) * 0x85EBCA6Bu;
    h ^= h >> 15;
    return h & placement.mask;
}

uint32_t homeOf(const Placement& placement, int32_t check) {
    return home(placement, placement.keys->address[check], placement.keys->group[check]);
}

}  // namespace

void placementReset(Placement& placement, int32_t* slots, int count, PlacedKeys& keys) {
    placement.slots = slots;
    placement.keys = &keys;
    placement.mask = static_cast<uint32_t>(count - 1);
    std::memset(slots, 0xff, sizeof slots[0] * static_cast<size_t>(count));
}

int32_t placementFind(const Placement& placement, uint32_t address, int group) {
    for (uint32_t slot = home(placement, address, group);; slot = (slot + 1) & placement.mask) {
        const int32_t check = placement.slots[slot];
        if (check < 0) return -1;
        if (placement.keys->address[check] == address && placement.keys->group[check] == group) return check;
    }
}

void placementAdd(Placement& placement, int32_t check, uint32_t address, int group) {
    placement.keys->address[check] = address;
    placement.keys->group[check] = static_cast<uint8_t>(group);
    uint32_t slot = homeOf(placement, check);
    while (placement.slots[slot] >= 0) slot = (slot + 1) & placement.mask;
    placement.slots[slot] = check;
}

// Linear probing's deletion: the entries after the hole that may move into it do.
void placementRemove(Placement& placement, int32_t check) {
    const uint32_t mask = placement.mask;
    uint32_t hole = homeOf(placement, check);
    while (placement.slots[hole] != check) hole = (hole + 1) & mask;
    for (uint32_t slot = (hole + 1) & mask; placement.slots[slot] >= 0; slot = (slot + 1) & mask) {
        const uint32_t itsHome = homeOf(placement, placement.slots[slot]);
        // It may move when its home does not lie after the hole, up to it.
        if (((slot - itsHome) & mask) >= ((slot - hole) & mask)) {
            placement.slots[hole] = placement.slots[slot];
            hole = slot;
        }
    }
    placement.slots[hole] = -1;
}
