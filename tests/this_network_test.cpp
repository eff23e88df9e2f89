// This computer's own networks as --local and --discover take them from its
// interfaces, and the places of the address list filled in with them: each
// address once, in the order given.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sweep/local_networks.h"
#include "sweep/network_places.h"

namespace {

uint32_t dotted(unsigned a, unsigned b, unsigned c, unsigned d) { return a << 24 | b << 16 | c << 8 | d; }

uint32_t maskOf(int prefix) { return prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix); }

struct Interface {
    const char* name;
    uint32_t address;
    int prefix;
    bool up, loopback, pointToPoint;
};

InterfaceAddresses interfacesOf(std::initializer_list<Interface> list) {
    InterfaceAddresses interfaces{};
    for (const Interface& i : list) {
        InterfaceAddress& a = interfaces.address[interfaces.count++];
        a.address = i.address;
        a.mask = maskOf(i.prefix);
        std::strcpy(a.interfaceName, i.name);
        a.up = i.up;
        a.loopback = i.loopback;
        a.pointToPoint = i.pointToPoint;
        a.resolvesNeighbours = !i.loopback && !i.pointToPoint;
    }
    return interfaces;
}

LocalNetworks localOf(std::initializer_list<Interface> list) {
    const InterfaceAddresses interfaces = interfacesOf(list);
    LocalNetworks local;
    takeLocalNetworks(interfaces, local);
    return local;
}

TEST(LocalNetworks, EveryNetworkOfAnInterfaceThatIsUpButLoopbackAndLinkLocal) {
    const LocalNetworks local = localOf({
        {"lo", dotted(127, 0, 0, 1), 8, true, true, false},
        {"eth0", dotted(192, 168, 1, 20), 24, true, false, false},
        {"eth1", dotted(10, 9, 0, 1), 24, false, false, false},       // down: a cable pulled
        {"eth2", dotted(169, 254, 7, 3), 16, true, false, false},     // link-local
        {"wlan0", dotted(10, 4, 1, 7), 22, true, false, false},
        {"eth0", dotted(192, 168, 1, 21), 24, true, false, false},    // a second address there
        {"tun0", dotted(10, 8, 0, 2), 32, true, false, true},         // this address alone
        {"ppp0", dotted(10, 64, 0, 1), 24, true, false, true},        // no broadcast on a link to one peer
        {"eth3", dotted(172, 16, 5, 6), 31, true, false, false},      // one peer, no broadcast address
    });
    const struct {
        uint32_t network;
        int prefix;
        uint32_t broadcast;
        const char* name;
    } expected[] = {
        {dotted(192, 168, 1, 0), 24, dotted(192, 168, 1, 255), "eth0"},
        {dotted(10, 4, 0, 0), 22, dotted(10, 4, 3, 255), "wlan0"},
        {dotted(10, 64, 0, 0), 24, 0, "ppp0"},
        {dotted(172, 16, 5, 6), 31, 0, "eth3"},
    };
    ASSERT_EQ(local.count, 4);
    for (int n = 0; n < local.count; ++n) {
        EXPECT_EQ(local.network[n].network, expected[n].network) << n;
        EXPECT_EQ(local.network[n].prefix, expected[n].prefix) << n;
        EXPECT_EQ(local.network[n].interfacePrefix, expected[n].prefix) << n;
        EXPECT_EQ(local.network[n].broadcast, expected[n].broadcast) << n;
        EXPECT_STREQ(local.network[n].interfaceName, expected[n].name) << n;
    }
    // Every address of this computer is its own, on any interface, up or not.
    EXPECT_EQ(local.ownCount, 9);
    for (uint32_t own : {dotted(192, 168, 1, 21), dotted(10, 9, 0, 1), dotted(169, 254, 7, 3), dotted(10, 8, 0, 2)})
        EXPECT_TRUE(isOwnAddress(local, own)) << std::hex << own;
    EXPECT_FALSE(isOwnAddress(local, dotted(192, 168, 1, 22)));
}

TEST(LocalNetworks, ANetworkLargerThanASixteenIsCutToTheSixteenAroundThisComputer) {
    const LocalNetworks local = localOf({
        {"eth0", dotted(10, 4, 7, 1), 8, true, false, false},
        {"eth1", dotted(172, 20, 3, 4), 16, true, false, false},   // a /16 stays whole
        {"eth2", dotted(100, 64, 9, 9), 10, true, false, false},
    });
    ASSERT_EQ(local.count, 3);
    EXPECT_EQ(local.network[0].network, dotted(10, 4, 0, 0));
    EXPECT_EQ(local.network[0].prefix, 16);
    EXPECT_EQ(local.network[0].interfacePrefix, 8);
    // Asked at the broadcast address of the whole network, which its agents hear.
    EXPECT_EQ(local.network[0].broadcast, dotted(10, 255, 255, 255));
    EXPECT_EQ(local.network[1].network, dotted(172, 20, 0, 0));
    EXPECT_EQ(local.network[1].interfacePrefix, 16);
    EXPECT_EQ(local.network[2].network, dotted(100, 64, 0, 0));
    EXPECT_EQ(local.network[2].broadcast, dotted(100, 127, 255, 255));
}

// The addresses a list names, in its order, as the run takes them.
std::vector<uint32_t> addressesOf(const AddressEntry* entries, int count) {
    std::vector<uint32_t> addresses;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(entries[i].place, PLACE_NONE) << i;
        for (uint32_t a = 0; a < entries[i].count; ++a) addresses.push_back(entries[i].first + a);
    }
    return addresses;
}

void append(std::vector<uint32_t>& addresses, uint32_t first, uint32_t last) {
    for (uint64_t a = first; a <= last; ++a) addresses.push_back(static_cast<uint32_t>(a));
}

AddressEntry listed(const char* text, uint32_t first, uint32_t count) { return {text, first, count, PLACE_NONE, 0, nullptr}; }
AddressEntry place(AddressPlace kind, uint32_t first = 0, int prefix = 0) {
    return {nullptr, first, 0, kind, static_cast<uint8_t>(prefix), nullptr};
}

ListedAddresses listedRoom;
AddressEntry filled[ADDRESS_LIMIT];

// The list filled in; -1 as the count when it holds too many.
std::vector<uint32_t> fill(std::vector<AddressEntry> entries, const LocalNetworks& local,
                           std::vector<uint32_t> answered = {}, int* count = nullptr) {
    const AddressEntries list = {entries.data(), static_cast<int>(entries.size())};
    PlacedNetworks placed;
    findPlacedNetworks(list, local, placed);
    const AnsweredAddresses answers = {answered.data(), static_cast<uint32_t>(answered.size())};
    const int filledCount = fillAddressPlaces(list, placed, local, answers, listedRoom, filled);
    if (count != nullptr) *count = filledCount;
    return filledCount < 0 ? std::vector<uint32_t>{} : addressesOf(filled, filledCount);
}

const LocalNetworks office = localOf({{"eth0", dotted(192, 168, 1, 1), 24, true, false, false}});

TEST(NetworkPlaces, LocalSweepsEveryAddressButThisComputersOwn) {
    std::vector<uint32_t> expected;
    append(expected, dotted(192, 168, 1, 2), dotted(192, 168, 1, 254));
    EXPECT_EQ(fill({place(PLACE_LOCAL)}, office), expected);
    // Twice is once.
    EXPECT_EQ(fill({place(PLACE_LOCAL), place(PLACE_LOCAL)}, office), expected);
}

TEST(NetworkPlaces, AddressesGivenTooAreCheckedOnceInTheOrderGiven) {
    // 192.168.1.7 --local 192.168.1.9-10 drucker 10.0.0.5
    std::vector<uint32_t> expected = {dotted(192, 168, 1, 7)};
    append(expected, dotted(192, 168, 1, 2), dotted(192, 168, 1, 6));
    expected.push_back(dotted(192, 168, 1, 8));
    append(expected, dotted(192, 168, 1, 11), dotted(192, 168, 1, 254));
    append(expected, dotted(192, 168, 1, 9), dotted(192, 168, 1, 10));
    // A host name is known only when resolved: it takes no address from the network.
    expected.push_back(0);
    expected.push_back(dotted(10, 0, 0, 5));
    EXPECT_EQ(fill({listed("192.168.1.7", dotted(192, 168, 1, 7), 1), place(PLACE_LOCAL),
                    listed(nullptr, dotted(192, 168, 1, 9), 2), listed("drucker", 0, 1),
                    listed("10.0.0.5", dotted(10, 0, 0, 5), 1)},
                   office),
              expected);
}

TEST(NetworkPlaces, OverlappingNetworksPlaceEachAddressOnce) {
    const LocalNetworks two = localOf({{"eth0", dotted(10, 4, 1, 1), 24, true, false, false},
                                       {"eth1", dotted(10, 4, 0, 9), 22, true, false, false}});
    std::vector<uint32_t> expected;
    append(expected, dotted(10, 4, 1, 2), dotted(10, 4, 1, 254));
    append(expected, dotted(10, 4, 0, 1), dotted(10, 4, 0, 8));
    append(expected, dotted(10, 4, 0, 10), dotted(10, 4, 0, 255));
    append(expected, dotted(10, 4, 2, 0), dotted(10, 4, 3, 254));
    EXPECT_EQ(fill({place(PLACE_LOCAL)}, two), expected);
}

TEST(NetworkPlaces, NoRunOfMoreThanTheLimit) {
    const LocalNetworks two = localOf({{"eth0", dotted(10, 4, 1, 1), 16, true, false, false},
                                       {"eth1", dotted(10, 5, 0, 9), 16, true, false, false}});
    int count = 0;
    fill({place(PLACE_LOCAL)}, two, {}, &count);
    EXPECT_EQ(count, -1);
    // One /16 and its own address out: 65,533, and three more fit.
    const LocalNetworks one = localOf({{"eth0", dotted(10, 4, 1, 1), 16, true, false, false}});
    EXPECT_EQ(fill({place(PLACE_LOCAL), listed(nullptr, dotted(10, 9, 0, 1), 3)}, one).size(), 65536u);
    fill({place(PLACE_LOCAL), listed(nullptr, dotted(10, 9, 0, 1), 4)}, one, {}, &count);
    EXPECT_EQ(count, -1);
}

TEST(NetworkPlaces, DiscoveryPlacesTheAgentsThatAnsweredInTheNetworksAsked) {
    const std::vector<uint32_t> answered = {dotted(10, 9, 9, 9), dotted(192, 168, 1, 5), dotted(192, 168, 1, 6),
                                            dotted(192, 168, 1, 40), dotted(192, 168, 2, 3)};
    // --discover alone: this computer's networks; an answer from outside them is not placed.
    EXPECT_EQ(fill({place(PLACE_DISCOVER)}, office, answered),
              (std::vector<uint32_t>{dotted(192, 168, 1, 5), dotted(192, 168, 1, 6), dotted(192, 168, 1, 40)}));
    // A block given names the networks instead, and an address given is not repeated.
    EXPECT_EQ(fill({listed("192.168.1.40", dotted(192, 168, 1, 40), 1), place(PLACE_DISCOVER),
                    place(PLACE_BLOCK, dotted(192, 168, 0, 0), 16)},
                   office, answered),
              (std::vector<uint32_t>{dotted(192, 168, 1, 40), dotted(192, 168, 1, 5), dotted(192, 168, 1, 6),
                                     dotted(192, 168, 2, 3)}));
    // With --local too, this computer's networks and the block.
    EXPECT_EQ(fill({place(PLACE_DISCOVER), place(PLACE_BLOCK, dotted(10, 9, 9, 0), 24), place(PLACE_LOCAL)},
                   office, answered),
              (std::vector<uint32_t>{dotted(10, 9, 9, 9), dotted(192, 168, 1, 5), dotted(192, 168, 1, 6),
                                     dotted(192, 168, 1, 40)}));
}

TEST(NetworkPlaces, PlacedNetworksCarryTheirBroadcastAddress) {
    const std::vector<AddressEntry> entries = {place(PLACE_DISCOVER), place(PLACE_BLOCK, dotted(10, 4, 0, 0), 22),
                                               place(PLACE_BLOCK, dotted(10, 4, 0, 0), 22),
                                               place(PLACE_BLOCK, dotted(10, 5, 0, 0), 31), place(PLACE_LOCAL)};
    PlacedNetworks placed;
    findPlacedNetworks({entries.data(), static_cast<int>(entries.size())}, office, placed);
    EXPECT_TRUE(placed.discovered);
    ASSERT_EQ(placed.count, 3);
    EXPECT_EQ(placed.network[0].broadcast, dotted(10, 4, 3, 255));
    EXPECT_EQ(placed.network[0].local, -1);
    EXPECT_EQ(placed.network[1].broadcast, 0u);
    EXPECT_EQ(placed.network[2].broadcast, dotted(192, 168, 1, 255));
    EXPECT_EQ(placed.network[2].local, 0);
    const std::vector<uint32_t> answered = {dotted(10, 4, 0, 1), dotted(10, 4, 3, 254), dotted(10, 4, 4, 0)};
    EXPECT_EQ(answeredIn({answered.data(), 3}, dotted(10, 4, 0, 0), 22), 2u);
    EXPECT_EQ(answeredIn({answered.data(), 3}, dotted(10, 4, 4, 0), 24), 1u);
    EXPECT_EQ(answeredIn({answered.data(), 3}, dotted(10, 3, 0, 0), 16), 0u);
}

}  // namespace
