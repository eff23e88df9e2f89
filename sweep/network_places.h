// The places of the address list that stand for whole networks
// (sweep/address_list.h), filled in before the run: --local's with every
// address of this computer's networks, those of --discover with the agents
// that answered there (sweep/discovery.h). An address is asked once: one that
// the run lists anywhere else, or that a network before has placed, is not
// placed again, and this computer's own addresses never are.
#pragma once

#include <cstdint>

#include "sweep/address_list.h"
#include "sweep/local_networks.h"

// Networks named by places, at most: this computer's and the blocks given.
enum { PLACED_NETWORK_CAPACITY = 1024 };

struct PlacedNetwork {
    uint32_t network;  // first number in the highest octet
    int prefix;
    uint32_t broadcast;  // where --discover asks; 0: nowhere
    int local;           // which of this computer's networks (LocalNetworks), or -1 for a block given
    int entry;           // the list's entry that names it first
};

struct PlacedNetworks {
    PlacedNetwork network[PLACED_NETWORK_CAPACITY];
    int count;
    bool discovered;  // found by broadcast, not swept
    bool overflow;    // more networks than the capacity
};

// A list's entries (sweep/address_list.h).
struct AddressEntries {
    const AddressEntry* entry;
    int count;
};

// Whether the list holds a place (--local, --discover).
bool holdsPlaces(const AddressEntries& list);
// The networks the list's places name, in their order, each once.
void findPlacedNetworks(const AddressEntries& list, const LocalNetworks& local, PlacedNetworks& placed);

// The first of the networks that holds the address, or -1.
int placedNetworkOf(const PlacedNetworks& placed, uint32_t address);

// Agents that answered, in address order, each once (sweep/discovery.h).
struct AnsweredAddresses {
    const uint32_t* address;
    uint32_t count;
};
// How many of them lie in the network.
uint32_t answeredIn(const AnsweredAddresses& answered, uint32_t network, int prefix);

struct AddressInterval {
    uint32_t first;
    uint32_t last;
};
// The addresses the list gives outside its places, merged in address order:
// the fill's scratch table, its caller's (512 KB: static, never on a stack).
struct ListedAddresses {
    AddressInterval interval[ADDRESS_LIMIT];
    int count;
};

// The list with its places filled in, into `filled` (room for ADDRESS_LIMIT
// entries): each network swept, or with those of `answered` in it when
// discovered, without the addresses the list gives itself (gathered in
// `listed`). Returns the entries' number, or -1 when they would hold more
// than ADDRESS_LIMIT addresses.
int fillAddressPlaces(const AddressEntries& list, const PlacedNetworks& placed, const LocalNetworks& local,
                      const AnsweredAddresses& answered, ListedAddresses& listed, AddressEntry* filled);
