// The bound on checks in flight where addresses lie on a directly attached
// network: which addresses are there, the kernel's limit, and the share taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sweep/neighbour_table.h"

namespace {

uint32_t dotted(unsigned a, unsigned b, unsigned c, unsigned d) { return a << 24 | b << 16 | c << 8 | d; }

TEST(NeighbourTable, HalfTheTableForOnLinkChecks) {
    const struct {
        int jobs, limit, kept;
    } cases[] = {
        {65534, 1024, 512},     // Debian's stock limit: a /16 at once would overflow it
        {16384, 1024, 512},     // the Windows program's most
        {300, 1024, 300},       // fewer than the share: as asked
        {512, 1024, 512},
        {513, 1024, 512},
        {65534, 262144, 65534}, // a raised limit holds a /16
        {100, 1, 1},            // at least one check goes on
    };
    for (const auto& c : cases) EXPECT_EQ(onLinkWaitingLimit(c.jobs, c.limit), c.kept) << c.jobs << " " << c.limit;
}

TEST(NeighbourTable, AddressesMeetTheNetworksAttached) {
    OnLinkNetworks networks{};
    networks.network[0] = dotted(192, 168, 1, 0);
    networks.mask[0] = 0xFFFFFF00u;
    networks.network[1] = dotted(10, 0, 0, 0);
    networks.mask[1] = 0xFFFF0000u;
    networks.count = 2;
    const struct {
        uint32_t first, count;
        int network;
    } cases[] = {
        {dotted(192, 168, 1, 77), 1, 0},
        {dotted(192, 168, 2, 1), 1, -1},
        {dotted(192, 168, 0, 0), 65536, 0},   // a /16 around the /24
        {dotted(192, 168, 0, 0), 256, -1},    // the /24 before it
        {dotted(192, 168, 0, 200), 100, 0},   // a range that runs into it
        {dotted(10, 0, 255, 255), 2, 1},      // the last address, then the next network's first
        {dotted(10, 1, 0, 0), 256, -1},
        {dotted(10, 0, 3, 4), 0, -1},
        {0xFFFFFF00u, 256, -1},               // the end of the address space
    };
    for (const auto& c : cases) EXPECT_EQ(onLinkNetworkOf(networks, c.first, c.count), c.network) << std::hex << c.first;
}

// The test namespace has loopback only, which keeps no neighbour table.
TEST(NeighbourTable, LoopbackIsNoAttachedNetwork) {
    OnLinkNetworks networks;
    networks.count = -1;
    readOnLinkNetworks(networks);
    EXPECT_EQ(networks.count, 0);
}

TEST(NeighbourTable, TheLimitAsTheKernelWritesIt) {
    const struct {
        const char* text;
        int limit;
    } cases[] = {
        {"1024\n", 1024}, {"262144\n", 262144}, {"128", 128}, {"", 0}, {"many\n", 0}, {"-5\n", 0}, {"12 13\n", 0},
    };
    const std::string path = testing::TempDir() + "gc_thresh3";
    for (const auto& c : cases) {
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(c.text, file);
        std::fclose(file);
        EXPECT_EQ(readNeighbourLimit(path.c_str()), c.limit) << c.text;
    }
    std::remove(path.c_str());
    EXPECT_EQ(readNeighbourLimit(path.c_str()), 0);
}

}  // namespace
