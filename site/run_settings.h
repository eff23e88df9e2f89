// How the window's run asks: the communities, the wait and the attempts, as
// typed into their fields. The communities are passwords: kept here for the
// run only, never shown or written.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include "sweep/sweep.h"

enum { COMMUNITY_OCTETS = 32 };

// The communities of the run or search being started, in UTF-8 as the
// console takes them; the settings point into them.
struct RunCommunities {
    char text[SNMP_COMMUNITIES][COMMUNITY_OCTETS + 1];
};

// The wait and the attempts of a run with the defaults, as a user types them.
void showDefaultSettings(HWND window);
// The settings of a run of `addresses`, their communities kept in
// `communities`; false with the message when a field holds what the check
// does not take.
bool readRunSettings(HWND window, const AddressList& addresses, RunCommunities& communities, SweepSettings& settings,
                     char* message, int capacity);
