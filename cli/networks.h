// --local and --discover, before the run: this computer's networks read, the
// networks asked by broadcast, the list's places filled in (sweep/network_places.h),
// and each told on stderr.
#pragma once

#include "cli/options.h"
#include "sweep/address_list.h"

enum { NETWORKS_FILLED = -1 };

// NETWORKS_FILLED when the run goes on (also when the list holds no place), or
// the exit status it ends with: EXIT_USAGE when no network of this computer is
// up, or the networks bring too many addresses (nothing sent then);
// EXIT_SOME_FAILED when no agent answered, or nothing could be asked.
int fillNetworks(const ConsoleOptions& options, AddressList& addresses);
