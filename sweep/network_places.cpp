#include "sweep/network_places.h"

#include <algorithm>

#include "check/address_text.h"

namespace {

struct Interval {
    uint32_t first;
    uint32_t last;
};

// The addresses the list gives outside its places, merged in address order.
Interval listed[ADDRESS_LIMIT];
int listedCount;
// The fill under way: the entries so far, and their addresses.
AddressEntry* filled;
int filledCount;
uint64_t filledTotal;
bool spanOpen;  // the last entry filled is a network's span, which may grow

uint32_t lastOf(uint32_t network, int prefix) {
    return network | static_cast<uint32_t>((uint64_t{1} << (32 - prefix)) - 1);
}

void findListed(const AddressEntries& list) {
    listedCount = 0;
    for (int i = 0; i < list.count; ++i) {
        const AddressEntry& e = list.entry[i];
        uint32_t address;
        if (e.place != PLACE_NONE || e.count == 0) continue;
        // A host name's address is known only when it is resolved, in the run.
        if (e.text != nullptr && readAddressText(e.text, address) != ADDRESS_TEXT_DOTTED) continue;
        listed[listedCount++] = {e.first, e.first + (e.count - 1)};
    }
    std::sort(listed, listed + listedCount, [](const Interval& a, const Interval& b) { return a.first < b.first; });
    int merged = 0;
    for (int i = 0; i < listedCount; ++i) {
        if (merged > 0 && static_cast<uint64_t>(listed[i].first) <= uint64_t{listed[merged - 1].last} + 1) {
            listed[merged - 1].last = std::max(listed[merged - 1].last, listed[i].last);
        } else {
            listed[merged++] = listed[i];
        }
    }
    listedCount = merged;
}

bool isListed(uint32_t address) {
    const Interval* after = std::upper_bound(listed, listed + listedCount, address,
                                             [](uint32_t a, const Interval& i) { return a < i.first; });
    return after != listed && after[-1].last >= address;
}

// One more address of a network; false when the run would hold too many.
bool place(uint32_t address) {
    if (filledTotal == ADDRESS_LIMIT) return false;
    ++filledTotal;
    if (spanOpen && static_cast<uint64_t>(filled[filledCount - 1].first) + filled[filledCount - 1].count == address) {
        ++filled[filledCount - 1].count;
        return true;
    }
    if (filledCount == ADDRESS_LIMIT) return false;
    filled[filledCount++] = {nullptr, address, 1, PLACE_NONE, 0, nullptr};
    spanOpen = true;
    return true;
}

// The network's addresses, or its agents that answered, but those listed,
// placed before or this computer's.
bool placeNetwork(const PlacedNetworks& placed, int n, const LocalNetworks& local,
                  const AnsweredAddresses& answered) {
    const PlacedNetwork& p = placed.network[n];
    const uint32_t last = lastOf(p.network, p.prefix);
    // Only the networks before that overlap this one can hold its addresses.
    bool overlap = false;
    for (int m = 0; m < n && !overlap; ++m) {
        const PlacedNetwork& before = placed.network[m];
        overlap = before.network <= last && lastOf(before.network, before.prefix) >= p.network;
    }
    const auto wanted = [&](uint32_t address) {
        return !isListed(address) && !isOwnAddress(local, address) &&
               !(overlap && placedNetworkOf(placed, address) < n);
    };
    if (placed.discovered) {
        const uint32_t* from = std::lower_bound(answered.address, answered.address + answered.count, p.network);
        for (const uint32_t* a = from; a != answered.address + answered.count && *a <= last; ++a)
            if (wanted(*a) && !place(*a)) return false;
    } else {
        const AddressSpan members = blockMembers(p.network, p.prefix);
        for (uint64_t a = members.first; a < uint64_t{members.first} + members.count; ++a) {
            if (!wanted(static_cast<uint32_t>(a))) {
                spanOpen = false;
            } else if (!place(static_cast<uint32_t>(a))) {
                return false;
            }
        }
    }
    spanOpen = false;
    return true;
}

bool hasPlace(const AddressEntries& list, AddressPlace kind) {
    for (int i = 0; i < list.count; ++i)
        if (list.entry[i].place == kind) return true;
    return false;
}

void addPlaced(PlacedNetworks& placed, int entry, uint32_t network, int prefix, uint32_t broadcast, int local) {
    for (int n = 0; n < placed.count; ++n)
        if (placed.network[n].network == network && placed.network[n].prefix == prefix) return;
    if (placed.count == PLACED_NETWORK_CAPACITY) {
        placed.overflow = true;
        return;
    }
    placed.network[placed.count++] = {network, prefix, broadcast, local, entry};
}

// Whether the place names this computer's networks.
bool namesLocal(AddressPlace kind, bool discoverNamesLocal) {
    return kind == PLACE_LOCAL || (kind == PLACE_DISCOVER && discoverNamesLocal);
}

}  // namespace

bool holdsPlaces(const AddressEntries& list) {
    for (int i = 0; i < list.count; ++i)
        if (list.entry[i].place != PLACE_NONE) return true;
    return false;
}

void findPlacedNetworks(const AddressEntries& list, const LocalNetworks& local, PlacedNetworks& placed) {
    placed.count = 0;
    placed.overflow = false;
    placed.discovered = hasPlace(list, PLACE_DISCOVER);
    const bool discoverNamesLocal = !hasPlace(list, PLACE_BLOCK) && !hasPlace(list, PLACE_LOCAL);
    for (int i = 0; i < list.count; ++i) {
        const AddressEntry& e = list.entry[i];
        if (e.place == PLACE_BLOCK) {
            addPlaced(placed, i, e.first, e.prefix, e.prefix <= 30 ? lastOf(e.first, e.prefix) : 0, -1);
        } else if (namesLocal(e.place, discoverNamesLocal)) {
            for (int n = 0; n < local.count; ++n) {
                const LocalNetwork& l = local.network[n];
                addPlaced(placed, i, l.network, l.prefix, l.broadcast, n);
            }
        }
    }
}

int placedNetworkOf(const PlacedNetworks& placed, uint32_t address) {
    for (int n = 0; n < placed.count; ++n) {
        const PlacedNetwork& p = placed.network[n];
        if (address >= p.network && address <= lastOf(p.network, p.prefix)) return n;
    }
    return -1;
}

uint32_t answeredIn(const AnsweredAddresses& answered, uint32_t network, int prefix) {
    const uint32_t* end = answered.address + answered.count;
    const uint32_t* from = std::lower_bound(answered.address, end, network);
    const uint32_t* to = std::upper_bound(from, end, lastOf(network, prefix));
    return static_cast<uint32_t>(to - from);
}

int fillAddressPlaces(const AddressEntries& list, const PlacedNetworks& placed, const LocalNetworks& local,
                      const AnsweredAddresses& answered, AddressEntry* into) {
    findListed(list);
    filled = into;
    filledCount = 0;
    filledTotal = 0;
    spanOpen = false;
    // Each network where it is first named.
    int next = 0;
    for (int i = 0; i < list.count; ++i) {
        const AddressEntry& e = list.entry[i];
        if (e.place == PLACE_NONE) {
            if (filledCount == ADDRESS_LIMIT || filledTotal + e.count > ADDRESS_LIMIT) return -1;
            filled[filledCount++] = e;
            filledTotal += e.count;
            spanOpen = false;
        }
        for (; next < placed.count && placed.network[next].entry == i; ++next)
            if (!placeNetwork(placed, next, local, answered)) return -1;
    }
    return filledCount;
}
