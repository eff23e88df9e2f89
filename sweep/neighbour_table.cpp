/*
 * Finds which attached network a range of addresses touches, and derives from the kernel's table
 * limit how many such addresses may wait at once.
 */
#include "sweep/neighbour_table.h"

#include <cstdio>
#include <cstdlib>

const char* const NEIGHBOUR_LIMIT_PATH = "/proc/sys/net/ipv4/neigh/default/gc_thresh3";

int onLinkNetworkOf(const OnLinkNetworks& networks, uint32_t first, uint32_t count) {
    if (count == 0) return -1;
    const uint64_t last = static_cast<uint64_t>(first) + count - 1;
    for (int n = 0; n < networks.count; ++n) {
        const uint64_t low = networks.network[n];
        const uint64_t high = low + ~networks.mask[n];
        if (first <= high && last >= low) return n;
    }
    return -1;
}

int readNeighbourLimit(const char* path) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) return 0;
    char text[32];
    const bool read = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    if (!read) return 0;
    char* end;
    const long limit = std::strtol(text, &end, 10);
    // Only a positive number alone on its line counts.
    if (end == text || (*end != '\n' && *end != 0) || limit <= 0 || limit > 1 << 30) return 0;
    return static_cast<int>(limit);
}

int onLinkWaitingLimit(int jobs, int neighbourLimit) {
    // 1024 gives 512; a limit of 0 or 1 still gives 1, so a run can go on.
    const int share = neighbourLimit / 2 > 0 ? neighbourLimit / 2 : 1;
    return jobs < share ? jobs : share;
}
