// Finds the SNMP agents of whole networks at once, as the printing systems that
// look for printers on a segment do: question 1 (GetNext on enterprises) to
// each network's broadcast address, with each community in turn, its attempts a
// wait apart and paced as a check's are. Each sender that answers it with a
// GetResponse to that very request is an agent found; a device that ignores
// broadcasts is not.
#pragma once

#include <cstdint>

#include "sweep/address_list.h"
#include "sweep/network_places.h"

struct DiscoveryPlan {
    uint32_t broadcast[PLACED_NETWORK_CAPACITY];  // first number in the highest octet
    int count;
    // Answers from these (this computer's own agent) are no agent found.
    uint32_t own[INTERFACE_ADDRESS_CAPACITY];
    int ownCount;
    int attempts;             // of each community, a wait apart
    int timeoutMilliseconds;  // each attempt's wait
    int rate;                 // datagrams a second at most
    int communityCount;       // of the communities set (snmp/snmp_client.h), each in turn
};

struct DiscoveryFound {
    uint32_t address[ADDRESS_LIMIT];  // in address order, each once
    uint32_t count;
    uint32_t ownAnswers;  // answers from this computer's own addresses, ignored
    uint32_t leftOut;     // answers of agents past ADDRESS_LIMIT, not kept
    // Of each broadcast address: the UdpFailure of a send that did not go, and
    // the system's code for it; 0 when every send went.
    int failure[PLACED_NETWORK_CAPACITY];
    int systemError[PLACED_NETWORK_CAPACITY];
    // The socket could not be opened, or not for broadcasts: nothing was asked.
    int socketFailure;
    int socketSystemError;
};

// Asks, waits for the answers until the last attempt's wait has ended, and
// returns what was found. One discovery at a time: it keeps a receive buffer.
void discoverAgents(const DiscoveryPlan& plan, DiscoveryFound& found);

// The plan for the networks placed (sweep/network_places.h): their broadcast
// addresses, without those that have none.
void planDiscovery(const PlacedNetworks& placed, const LocalNetworks& local, DiscoveryPlan& plan);
