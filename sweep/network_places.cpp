/*
 * Replaces the places in an address list, such as a block or this computer's networks, by the
 * addresses they stand for. findPlacedNetworks first lists the networks the places name, each
 * once; fillAddressPlaces then needs that result with the same list, since each network points
 * back to its entry by index. Filling copies plain entries and puts each network's addresses where
 * it was first named, leaving out those listed, placed earlier or this computer's own. Entries and
 * addresses both stay within ADDRESS_LIMIT.
 */
#include "sweep/network_places.h"

#include <algorithm>

#include "check/address_text.h"

namespace {

// The fill under way: the entries so far, and their addresses.
struct Fill {
    AddressEntry* entries;
    int count;
    uint64_t total;
    bool spanOpen;  // the last entry filled is a network's span, which may grow
};

uint32_t lastOf(uint32_t network, int prefix) {
    return network | static_cast<uint32_t>((uint64_t{1} << (32 - prefix)) - 1);
}

// Gathers the addresses written out in the list as sorted intervals that neither overlap nor
// touch, the form isListed needs for its binary search. The interval array must have room for one
// per list entry before merging.
void findListed(const AddressEntries& list, ListedAddresses& found) {
    AddressInterval* const interval = found.interval;
    int count = 0;
    for (int i = 0; i < list.count; ++i) {
        const AddressEntry& e = list.entry[i];
        uint32_t address;
        if (e.place != PLACE_NONE || e.count == 0) continue;
        // A host name's address is known only when it is resolved, in the run.
        if (e.text != nullptr && readAddressText(e.text, address) != ADDRESS_TEXT_DOTTED) continue;
        interval[count++] = {e.first, e.first + (e.count - 1)};
    }
    std::sort(interval, interval + count,
              [](const AddressInterval& a, const AddressInterval& b) { return a.first < b.first; });
    int merged = 0;
    for (int i = 0; i < count; ++i) {
        if (merged > 0 && static_cast<uint64_t>(interval[i].first) <= uint64_t{interval[merged - 1].last} + 1) {
            interval[merged - 1].last = std::max(interval[merged - 1].last, interval[i].last);
        } else {
            interval[merged++] = interval[i];
        }
    }
    found.count = merged;
}

bool isListed(const ListedAddresses& listed, uint32_t address) {
    const AddressInterval* const end = listed.interval + listed.count;
    // Finds the first interval that starts after the address; only the one before it can hold the
    // address.
    const AddressInterval* after = std::upper_bound(listed.interval, end, address,
                                                    [](uint32_t a, const AddressInterval& i) { return a < i.first; });
    return after != listed.interval && after[-1].last >= address;
}

// One more address of a network; false when the run would hold too many.
bool place(Fill& fill, uint32_t address) {
    if (fill.total == ADDRESS_LIMIT) return false;
    ++fill.total;
    if (fill.spanOpen) {
        AddressEntry& last = fill.entries[fill.count - 1];
        // An address that follows the open span directly lengthens it, so a whole network costs
        // one entry instead of one per address.
        if (static_cast<uint64_t>(last.first) + last.count == address) {
            ++last.count;
            return true;
        }
    }
    if (fill.count == ADDRESS_LIMIT) return false;
    fill.entries[fill.count++] = {nullptr, address, 1, PLACE_NONE, 0, nullptr};
    fill.spanOpen = true;
    return true;
}

// The network's addresses, or its agents that answered, but those listed,
// placed before or this computer's.
bool placeNetwork(Fill& fill, const ListedAddresses& listed, const PlacedNetworks& placed, int n, const LocalNetworks& local,
                  const AnsweredAddresses& answered) {
    const PlacedNetwork& p = placed.network[n];
    const uint32_t last = lastOf(p.network, p.prefix);
    // Only the networks before that overlap this one can hold its addresses.
    bool overlap = false;
    // Worked out once per network, to spare the search through the placed networks for each
    // address when nothing overlaps.
    for (int m = 0; m < n && !overlap; ++m) {
        const PlacedNetwork& before = placed.network[m];
        overlap = before.network <= last && lastOf(before.network, before.prefix) >= p.network;
    }
    // placedNetworkOf gives the first network that holds an address, so an index below n means an
    // earlier network has already dealt with it.
    const auto wanted = [&](uint32_t address) {
        return !isListed(listed, address) && !isOwnAddress(local, address) &&
               !(overlap && placedNetworkOf(placed, address) < n);
    };
    if (placed.discovered) {
        // The answered addresses must be in ascending order: the search jumps to the first one in
        // the network, and the loop stops at the first one beyond it.
        const uint32_t* from = std::lower_bound(answered.address, answered.address + answered.count, p.network);
        for (const uint32_t* a = from; a != answered.address + answered.count && *a <= last; ++a)
            if (wanted(*a) && !place(fill, *a)) return false;
    } else {
        const AddressSpan members = blockMembers(p.network, p.prefix);
        // The counter has 64 bits so that the loop also ends for a block that reaches
        // 255.255.255.255.
        for (uint64_t a = members.first; a < uint64_t{members.first} + members.count; ++a) {
            if (!wanted(static_cast<uint32_t>(a))) {
                fill.spanOpen = false;
            } else if (!place(fill, static_cast<uint32_t>(a))) {
                return false;
            }
        }
    }
    // Closed here so that the next network starts an entry of its own, even when its addresses
    // follow on directly.
    fill.spanOpen = false;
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
    // Tested after the search for duplicates, so a network named again does not count as overflow
    // when the table is full.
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
    // Discovery takes this computer's networks only when the list names no block and no local
    // place. Otherwise it adds no network and only limits the named ones to agents that answered.
    const bool discoverNamesLocal = !hasPlace(list, PLACE_BLOCK) && !hasPlace(list, PLACE_LOCAL);
    for (int i = 0; i < list.count; ++i) {
        const AddressEntry& e = list.entry[i];
        if (e.place == PLACE_BLOCK) {
            // A prefix above 30 has no broadcast address, hence 0; -1 says that the network comes
            // from no local one.
            addPlaced(placed, i, e.first, e.prefix, e.prefix <= 30 ? lastOf(e.first, e.prefix) : 0, -1);
        } else if (namesLocal(e.place, discoverNamesLocal)) {
            for (int n = 0; n < local.count; ++n) {
                const LocalNetwork& l = local.network[n];
                addPlaced(placed, i, l.network, l.prefix, l.broadcast, n);
            }
        }
    }
}

// Where networks overlap, the lowest index wins; placeNetwork relies on this.
int placedNetworkOf(const PlacedNetworks& placed, uint32_t address) {
    for (int n = 0; n < placed.count; ++n) {
        const PlacedNetwork& p = placed.network[n];
        if (address >= p.network && address <= lastOf(p.network, p.prefix)) return n;
    }
    return -1;
}

// Counts by two binary searches, so the answered addresses must be in ascending order.
uint32_t answeredIn(const AnsweredAddresses& answered, uint32_t network, int prefix) {
    const uint32_t* end = answered.address + answered.count;
    const uint32_t* from = std::lower_bound(answered.address, end, network);
    const uint32_t* to = std::upper_bound(from, end, lastOf(network, prefix));
    return static_cast<uint32_t>(to - from);
}

// Returns the number of entries written, or -1 when they would pass the limit; `into` then holds a
// partial fill. It needs room for ADDRESS_LIMIT entries.
int fillAddressPlaces(const AddressEntries& list, const PlacedNetworks& placed, const LocalNetworks& local,
                      const AnsweredAddresses& answered, ListedAddresses& listed, AddressEntry* into) {
    findListed(list, listed);
    Fill fill = {into, 0, 0, false};
    // Each network where it is first named.
    int next = 0;
    for (int i = 0; i < list.count; ++i) {
        const AddressEntry& e = list.entry[i];
        if (e.place == PLACE_NONE) {
            if (fill.count == ADDRESS_LIMIT || fill.total + e.count > ADDRESS_LIMIT) return -1;
            fill.entries[fill.count++] = e;
            fill.total += e.count;
            // Keeps a later placed address from lengthening the copied entry.
            fill.spanOpen = false;
        }
        // Placed networks stand in the order of their entries, so `next` only moves forward.
        for (; next < placed.count && placed.network[next].entry == i; ++next)
            if (!placeNetwork(fill, listed, placed, next, local, answered)) return -1;
    }
    return fill.count;
}
