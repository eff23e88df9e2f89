/*
 * Walks the system's interface list and keeps the IPv4 entries, addresses and masks in host byte
 * order, until the list ends or the array is full. When getifaddrs fails the count stays zero, so
 * a caller sees no addresses rather than an error.
 */
#include "sweep/interface_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

void readInterfaceAddresses(InterfaceAddresses& addresses) {
    addresses.count = 0;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return;
    for (const ifaddrs* i = interfaces; i != nullptr && addresses.count < INTERFACE_ADDRESS_CAPACITY;
         i = i->ifa_next) {
        // Tested before the count goes up, so an entry left out uses no slot.
        if (i->ifa_addr == nullptr || i->ifa_netmask == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
        InterfaceAddress& a = addresses.address[addresses.count++];
        a.address = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        a.mask = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
        // strncpy writes no terminator when the name fills the buffer; the next line does.
        std::strncpy(a.interfaceName, i->ifa_name, INTERFACE_NAME_CAPACITY - 1);
        a.interfaceName[INTERFACE_NAME_CAPACITY - 1] = 0;
        // Up without running is a port with no link: nothing goes out there.
        a.up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_RUNNING) != 0;
        a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        a.pointToPoint = (i->ifa_flags & IFF_POINTOPOINT) != 0;
        a.resolvesNeighbours = !a.loopback && (i->ifa_flags & IFF_NOARP) == 0;
    }
    freeifaddrs(interfaces);
}
