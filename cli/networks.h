// --local and --discover, before the run: this computer's networks read, the
// networks asked by broadcast, the list's places filled in (sweep/network_places.h),
// and each told on stderr.
#pragma once

#include "cli/options.h"
#include "cli/trace.h"
#include "sweep/address_list.h"
#include "sweep/discovery.h"
#include "sweep/interface_addresses.h"
#include "sweep/local_networks.h"
#include "sweep/network_places.h"

enum { NETWORKS_FILLED = -1 };

// This computer's networks as read, placed and asked, and the list's entries
// they fill in: the caller's (static: 2.9 MB).
struct ConsoleNetworks {
    InterfaceAddresses interfaces;
    LocalNetworks local;
    PlacedNetworks placed;
    DiscoveryPlan plan;
    DiscoveryFound found;
    ListedAddresses listed;
    AddressEntry filled[ADDRESS_LIMIT];
};

// NETWORKS_FILLED when the run goes on (also when the list holds no place), or
// the exit status it ends with: EXIT_USAGE when no network of this computer is
// up, or the networks bring too many addresses (nothing sent then);
// EXIT_SOME_FAILED when no agent answered, or nothing could be asked.
// A --verbose trace of the discovery keeps its state in `trace`.
int fillNetworks(const ConsoleOptions& options, TraceState& trace, AddressList& addresses, ConsoleNetworks& networks);
