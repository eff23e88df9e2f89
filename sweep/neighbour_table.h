// Checks of addresses on a directly attached network: the kernel keeps a
// neighbour (ARP) entry for each address it sends to there, from the first
// datagram until its resolution fails or the entry is collected. A table that
// overflows drops datagrams and refuses sends, so the addresses there that
// wait for their first answer are kept within a share of it.
#pragma once

#include <cstdint>

enum { ON_LINK_NETWORK_CAPACITY = 64 };

// This host's IPv4 networks on interfaces that resolve neighbours (neither
// loopback nor NOARP), first number in the highest octet.
struct OnLinkNetworks {
    uint32_t network[ON_LINK_NETWORK_CAPACITY];
    uint32_t mask[ON_LINK_NETWORK_CAPACITY];
    int count;
};

void readOnLinkNetworks(OnLinkNetworks& networks);
// The network (an index) that holds one of `count` addresses from `first` on,
// or -1.
int onLinkNetworkOf(const OnLinkNetworks& networks, uint32_t first, uint32_t count);

// The entries the kernel's neighbour table holds at most (Linux's gc_thresh3),
// read from `path`; 0 when it cannot be read (a network namespace of its own
// shows none, though the table is shared with the whole host).
extern const char* const NEIGHBOUR_LIMIT_PATH;
int readNeighbourLimit(const char* path);
// The limit assumed when none can be read: the kernel's default.
enum { NEIGHBOUR_LIMIT_DEFAULT = 1024 };

// How many addresses on a directly attached network a run of `jobs` checks in
// flight lets wait for their first answer at once: half the table's limit, so
// that the entries of the checks answered or ended and the host's other
// neighbours fit beside them.
int onLinkWaitingLimit(int jobs, int neighbourLimit);
