// This computer's own networks, as a run takes them when they are not typed
// (--local and --discover, the site window's "Dieses Netzwerk" and "Drucker
// suchen"): the directly attached IPv4 network of every address on an
// interface that is up, but loopback and link-local ones; and every address of
// this computer, which is never asked.
#pragma once

#include <cstdint>

#include "sweep/interface_addresses.h"

// A network larger than a sweep takes is cut to the /16 around this
// computer's address.
enum { LOCAL_SHORTEST_PREFIX = 16 };

struct LocalNetwork {
    uint32_t network;       // first number in the highest octet
    int prefix;             // LOCAL_SHORTEST_PREFIX to 31
    int interfacePrefix;    // the interface's own, shorter than `prefix` when it was cut
    uint32_t interfaceNetwork;  // the first address of the interface's own
    uint32_t address;       // this computer's address there
    // Where a question to every agent of the interface's whole network goes;
    // 0 where there is none (a /31, a link to one peer).
    uint32_t broadcast;
    char interfaceName[INTERFACE_NAME_CAPACITY];
};

struct LocalNetworks {
    LocalNetwork network[INTERFACE_ADDRESS_CAPACITY];
    int count;
    uint32_t own[INTERFACE_ADDRESS_CAPACITY];  // every IPv4 address of this computer
    int ownCount;
};

// The networks in the system's order, each once.
void takeLocalNetworks(const InterfaceAddresses& interfaces, LocalNetworks& networks);
bool isOwnAddress(const LocalNetworks& networks, uint32_t address);
