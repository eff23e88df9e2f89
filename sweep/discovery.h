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
#include "sweep/sweep.h"

// Where the question goes; the communities, attempts, wait and rate are a
// run's (sweep/sweep.h).
struct DiscoveryPlan {
    uint32_t broadcast[PLACED_NETWORK_CAPACITY];  // first number in the highest octet
    int count;
    // Answers from these (this computer's own agent) are no agent found.
    uint32_t own[INTERFACE_ADDRESS_CAPACITY];
    int ownCount;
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
    int socketSystemError;  // DISCOVERY_NO_SOCKET: the system's code, 0 when it gave none
};

enum DiscoveryOutcome {
    DISCOVERY_DONE,
    DISCOVERY_SETTINGS_REFUSED,  // attempts, wait or a community out of range: nothing asked
    DISCOVERY_NO_SOCKET,         // none could be opened, or not for broadcasts: nothing asked
};

// Asks with each community of the settings in turn, their attempts a wait
// apart and at their rate, waits for the answers until the last attempt's
// wait has ended, and leaves what was found. One discovery at a time: it
// keeps a receive buffer.
DiscoveryOutcome discoverAgents(const SweepSettings& settings, const DiscoveryPlan& plan, DiscoveryFound& found);

// The plan for the networks placed (sweep/network_places.h): their broadcast
// addresses, without those that have none.
void planDiscovery(const PlacedNetworks& placed, const LocalNetworks& local, DiscoveryPlan& plan);
