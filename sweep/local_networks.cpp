/*
 * Turns the interface addresses into two lists: every address of this computer, and the distinct
 * networks worth sweeping. The first is filled before any filter, so isOwnAddress also knows
 * loopback addresses and those of interfaces that are down.
 */
#include "sweep/local_networks.h"

#include <cstring>

#include "sweep/address_list.h"

namespace {

int prefixOf(uint32_t mask) {
    int prefix = 0;
    for (; mask & 0x80000000u; mask <<= 1) ++prefix;
    return prefix;
}

// Prefix 0 stands apart because shifting 32 bits by 32 is undefined.
uint32_t maskOf(int prefix) { return prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix); }

bool loopbackOrLinkLocal(uint32_t address) {
    return (address >> 24) == 127 || (address >> 16) == ((169u << 8) | 254u);
}

}  // namespace

void takeLocalNetworks(const InterfaceAddresses& interfaces, LocalNetworks& networks) {
    networks.count = 0;
    networks.ownCount = 0;
    for (int i = 0; i < interfaces.count; ++i) {
        const InterfaceAddress& a = interfaces.address[i];
        networks.own[networks.ownCount++] = a.address;
        const int interfacePrefix = prefixOf(a.mask);
        // A /32 holds this computer's address alone.
        if (!a.up || a.loopback || loopbackOrLinkLocal(a.address) || interfacePrefix == 32) continue;
        const int prefix = interfacePrefix < LOCAL_SHORTEST_PREFIX ? LOCAL_SHORTEST_PREFIX : interfacePrefix;
        const uint32_t network = a.address & maskOf(prefix);
        bool taken = false;
        for (int n = 0; n < networks.count; ++n)
            taken = taken || (networks.network[n].network == network && networks.network[n].prefix == prefix);
        // Two addresses in one network leave one entry, with the first one's address and name.
        if (taken) continue;
        LocalNetwork& local = networks.network[networks.count++];
        local.network = network;
        local.prefix = prefix;
        local.interfacePrefix = interfacePrefix;
        local.interfaceNetwork = a.address & a.mask;
        local.address = a.address;
        local.broadcast = a.pointToPoint || interfacePrefix > 30 ? 0 : (a.address & a.mask) | ~a.mask;
        std::memcpy(local.interfaceName, a.interfaceName, sizeof local.interfaceName);
    }
}

bool isOwnAddress(const LocalNetworks& networks, uint32_t address) {
    for (int i = 0; i < networks.ownCount; ++i)
        if (networks.own[i] == address) return true;
    return false;
}
