// What the platform's UDP operations share (snmp/udp_common.cpp): they keep the
// system's code of each failure for udpSystemError.
#pragma once

#include "snmp/udp.h"

// Keeps the code and returns the failure it means.
int udpFailed(int systemError);
// Keeps the code and returns UDP_NO_ROOM.
int udpNoRoom(int systemError);
void udpKeepSystemError(int systemError);
