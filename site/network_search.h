// "Dieses Netzwerk" and "Drucker suchen": this computer's own networks, as the
// console's --local and --discover take them, put into the address field.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include "site/address_input.h"
#include "sweep/discovery.h"
#include "sweep/sweep.h"

// Posted to the window when the agents' answers are in: wParam the DiscoveryOutcome.
enum { WM_SITE_FOUND = WM_APP + 3 };

enum { SEARCH_TEXT_CAPACITY = 1024, SEARCH_LINE_CAPACITY = 40 };

// This computer's networks and what was asked and found on them. One search
// or fill at a time, on the window's thread; the search's own thread writes
// only `found`.
struct NetworkSearch {
    InterfaceAddresses interfaces;
    LocalNetworks local;
    PlacedNetworks placed;
    DiscoveryPlan plan;
    DiscoveryFound found;
    SweepSettings settings;
    HANDLE thread;
    HWND window;
    char lines[ADDRESS_LIMIT * SEARCH_LINE_CAPACITY];  // for the field
};

// Every address of this computer's networks but its own, as ranges, added
// to the field; the networks said in `told`. False with the message in `told`
// when no network but loopback is up.
bool putThisNetwork(NetworkSearch& search, AddressInput& input, HWND field, char* told, int capacity);
// Asks every agent of this computer's networks at once, on a thread of its
// own, with the settings' communities, attempts and wait; WM_SITE_FOUND
// follows. False with the message when nothing can be asked; `told` says what
// is asked either way.
bool startPrinterSearch(NetworkSearch& search, HWND window, const SweepSettings& settings, char* told, int capacity);
// After WM_SITE_FOUND: the agents that answered, added to the field, and
// what was found in `told`; false with the message when nothing could be asked.
bool takeFoundPrinters(NetworkSearch& search, AddressInput& input, HWND field, int outcome, char* told, int capacity);
