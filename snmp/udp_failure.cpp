// What each failure is, whatever the platform's sockets: kept apart from them
// so that a stand-in for the sockets (the fuzzing build) names failures alike.
#include "snmp/udp.h"

UdpFailure udpFailureFromIcmp(int type, int code) {
    if (type != 3) return UDP_FAILED;
    switch (code) {
        case 0:   // network unreachable
        case 6:   // network unknown
        case 11: return UDP_NET_UNREACHABLE;  // for this type of service
        case 1:   // host unreachable
        case 7:   // host unknown
        case 8:   // source host isolated
        case 12: return UDP_HOST_UNREACHABLE;  // for this type of service
        case 2: return UDP_PROTOCOL_UNREACHABLE;
        case 3: return UDP_REFUSED;
        case 4: return UDP_FRAGMENTATION_NEEDED;
        case 9: return UDP_NET_PROHIBITED;
        case 10: return UDP_HOST_PROHIBITED;
        case 13:  // communication administratively prohibited
        case 14:  // host precedence violation
        case 15: return UDP_PROHIBITED;  // precedence cut-off
        default: return UDP_FAILED;
    }
}

const char* udpFailureText(int failure) {
    switch (failure) {
        case UDP_NET_UNREACHABLE: return "network unreachable: no route to the printer's network";
        case UDP_HOST_UNREACHABLE: return "host unreachable: no route to the printer";
        case UDP_PROHIBITED: return "ICMP communication administratively prohibited: a filter rejects the request";
        case UDP_NET_PROHIBITED: return "ICMP network administratively prohibited";
        case UDP_HOST_PROHIBITED: return "ICMP host administratively prohibited";
        case UDP_FRAGMENTATION_NEEDED: return "ICMP fragmentation needed: the request is too large for a link on the way";
        case UDP_BLACKHOLE_ROUTE: return "a blackhole route of this computer drops the request";
        case UDP_PROHIBIT_ROUTE: return "a prohibit route of this computer forbids the request";
        case UDP_PROTOCOL_UNREACHABLE: return "ICMP protocol unreachable: the printer's system reports no UDP";
        default: return "";
    }
}
