/*
 * Stores one system code per thread beside the UdpFailure that the platform's operations return,
 * until that thread's next failure overwrites it.
 */
#include "snmp/udp_platform.h"

namespace {

thread_local int lastSystemError;

}  // namespace

int udpFailed(int systemError) {
    lastSystemError = systemError;
    return udpFailureFor(systemError);
}

int udpNoRoom(int systemError) {
    lastSystemError = systemError;
    return UDP_NO_ROOM;
}

void udpKeepSystemError(int systemError) { lastSystemError = systemError; }

int udpSystemError() { return lastSystemError; }

const int udpRefusalLookMilliseconds[UDP_REFUSAL_LOOKS] = {2, 10, 50, 250};

int udpOpenSharedGroup(UdpSocket* group, int count) {
    for (int which = 0; which < count; ++which) {
        const int opened = udpOpenShared(group[which]);
        if (opened == 0) continue;
        const int error = udpSystemError();
        // If the third opening fails, only sockets 0 and 1 are closed; the code read beforehand is
        // put back whatever closing does.
        for (int w = 0; w < which; ++w) udpClose(group[w]);
        udpKeepSystemError(error);
        return opened;
    }
    return 0;
}
