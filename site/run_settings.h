// How the window's run asks: the communities, the wait and the attempts, as
// typed into their fields. The communities are passwords: kept here for the
// run only, never shown or written.
#pragma once

#include "snmp/udp.h"  // Windows Sockets before windows.h

#include <windows.h>

#include "sweep/sweep.h"

// The wait and the attempts of a run with the defaults, as a user types them.
void showDefaultSettings(HWND window);
// The settings of a run of `addresses`; false with the message when a field
// holds what the check does not take.
bool readRunSettings(HWND window, const AddressList& addresses, SweepSettings& settings, char* message, int capacity);
