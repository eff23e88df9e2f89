/*
 * Keeps the network and mask of each address whose interface is up and resolves neighbours; two
 * addresses in one network give two equal entries.
 */
#include "sweep/neighbour_table.h"

#include "sweep/interface_addresses.h"

void readOnLinkNetworks(OnLinkNetworks& networks) {
    networks.count = 0;
    InterfaceAddresses interfaces;
    readInterfaceAddresses(interfaces);
    for (int i = 0; i < interfaces.count; ++i) {
        const InterfaceAddress& a = interfaces.address[i];
        if (!a.up || !a.resolvesNeighbours) continue;
        networks.network[networks.count] = a.address & a.mask;
        networks.mask[networks.count] = a.mask;
        ++networks.count;
    }
}
