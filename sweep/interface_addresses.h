// This computer's IPv4 addresses, with the network and the interface of each,
// as the system lists them: what the neighbour bound (sweep/neighbour_table.h)
// and this computer's own networks (sweep/local_networks.h) are read from.
// Each platform's reader is a file of its own.
#pragma once

#include <cstdint>

enum { INTERFACE_ADDRESS_CAPACITY = 64, INTERFACE_NAME_CAPACITY = 48 };

struct InterfaceAddress {
    uint32_t address;  // first number in the highest octet
    uint32_t mask;
    char interfaceName[INTERFACE_NAME_CAPACITY];  // UTF-8, cut to fit
    bool up;                   // the interface is up and carries traffic (a cable, a link)
    bool loopback;
    bool resolvesNeighbours;   // the system asks ARP for its neighbours there
    bool pointToPoint;         // a link to one peer, which knows no broadcast
};

struct InterfaceAddresses {
    InterfaceAddress address[INTERFACE_ADDRESS_CAPACITY];
    int count;  // those past the capacity are left out
};

// Every IPv4 address of every interface, in the system's order; none when the
// system cannot list them.
void readInterfaceAddresses(InterfaceAddresses& addresses);
