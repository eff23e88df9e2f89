#include "cli/networks.h"

#include <cstdio>

#include "cli/console_sweep.h"
#include "snmp/udp.h"
#include "sweep/checked_address.h"
#include "sweep/discovery.h"
#include "sweep/output_text.h"

namespace {

void putDotted(uint32_t address) {
    char dotted[DOTTED_CAPACITY];
    formatDotted(address, dotted);
    std::fputs(dotted, stderr);
}

// "198.18.4.0/22 (eth0)", or the block alone.
void putNetwork(const PlacedNetwork& network, const LocalNetworks& local) {
    putDotted(network.network);
    std::fprintf(stderr, "/%d", network.prefix);
    if (network.local < 0) return;
    std::fputs(" (", stderr);
    writeTypedText(stderr, local.network[network.local].interfaceName);
    std::fputs(")", stderr);
}

// Between the items of a list of `count`: ", " or " and ".
void putJoin(int index, int count) {
    if (index > 0) std::fputs(index == count - 1 ? " and " : ", ", stderr);
}

// A network larger than a sweep takes, cut to the /16 around this computer's address.
void tellCuts(const ConsoleNetworks& networks) {
    const PlacedNetworks& placed = networks.placed;
    const LocalNetworks& local = networks.local;
    for (int n = 0; n < placed.count; ++n) {
        if (placed.network[n].local < 0) continue;
        const LocalNetwork& l = local.network[placed.network[n].local];
        if (l.interfacePrefix >= l.prefix) continue;
        std::fputs("qvxcheck-cli: the network of ", stderr);
        writeTypedText(stderr, l.interfaceName);
        std::fputs(", ", stderr);
        putDotted(l.interfaceNetwork);
        const int bound = LOCAL_SHORTEST_PREFIX;
        std::fprintf(stderr, "/%d, is larger than /%d: only the /%d around this computer's address ",
                     l.interfacePrefix, bound, bound);
        putDotted(l.address);
        std::fputs(" is taken\n", stderr);
    }
}

void tellSwept(const ConsoleNetworks& networks) {
    const PlacedNetworks& placed = networks.placed;
    std::fputs("qvxcheck-cli: checking ", stderr);
    for (int n = 0; n < placed.count; ++n) {
        putJoin(n, placed.count);
        putNetwork(placed.network[n], networks.local);
    }
    std::fputs("\n", stderr);
}

void tellAsked(const ConsoleNetworks& networks, const SweepSettings& settings) {
    const PlacedNetworks& placed = networks.placed;
    int asked = 0;
    for (int n = 0; n < placed.count; ++n) asked += placed.network[n].broadcast != 0;
    for (int n = 0; n < placed.count; ++n) {
        if (placed.network[n].broadcast != 0) continue;
        std::fputs("qvxcheck-cli: ", stderr);
        putNetwork(placed.network[n], networks.local);
        std::fputs(" has no broadcast address and is not asked\n", stderr);
    }
    if (asked == 0) return;
    std::fputs("qvxcheck-cli: asking the agents of ", stderr);
    for (int n = 0, told = 0; n < placed.count; ++n) {
        if (placed.network[n].broadcast == 0) continue;
        putJoin(told++, asked);
        putNetwork(placed.network[n], networks.local);
    }
    std::fprintf(stderr, " at their broadcast address%s: %d attempt%s of %g s", asked > 1 ? "es" : "",
                 settings.attempts, settings.attempts > 1 ? "s" : "", settings.timeoutMilliseconds / 1000.0);
    if (settings.communityCount > 1) std::fprintf(stderr, " with each of %d communities", settings.communityCount);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

void tellAnswered(const ConsoleNetworks& networks) {
    const PlacedNetworks& placed = networks.placed;
    const DiscoveryPlan& plan = networks.plan;
    const DiscoveryFound& found = networks.found;
    for (int i = 0; i < plan.count; ++i) {
        if (found.failure[i] == 0) continue;
        char reason[160];
        udpDescribeSystemError(found.systemError[i], reason, sizeof reason);
        std::fputs("qvxcheck-cli: the question to ", stderr);
        putDotted(plan.broadcast[i]);
        std::fprintf(stderr, " could not be sent: %s\n", reason);
    }
    const AnsweredAddresses answered = {found.address, found.count};
    std::fputs("qvxcheck-cli: ", stderr);
    int asked = 0;
    for (int n = 0; n < placed.count; ++n) asked += placed.network[n].broadcast != 0;
    for (int n = 0, told = 0; n < placed.count; ++n) {
        const PlacedNetwork& p = placed.network[n];
        if (p.broadcast == 0) continue;
        putJoin(told, asked);
        const uint32_t agents = answeredIn(answered, p.network, p.prefix);
        // "3 agents answered on A, 1 on B and none on C"
        if (told > 0) {
            std::fprintf(stderr, agents == 0 ? "none on " : "%u on ", agents);
        } else if (agents == 0) {
            std::fputs("no agent answered on ", stderr);
        } else {
            std::fprintf(stderr, "%u agent%s answered on ", agents, agents == 1 ? "" : "s");
        }
        putNetwork(p, networks.local);
        ++told;
    }
    std::fputs("\n", stderr);
    uint32_t outside = 0;
    uint32_t first = 0;
    for (uint32_t i = 0; i < found.count; ++i)
        if (placedNetworkOf(placed, found.address[i]) < 0 && outside++ == 0) first = found.address[i];
    if (outside > 0) {
        std::fprintf(stderr, "qvxcheck-cli: %u agent%s outside the networks asked answered too (", outside,
                     outside == 1 ? "" : "s");
        putDotted(first);
        std::fprintf(stderr, "%s), and %s not checked\n", outside > 1 ? ", ..." : "", outside == 1 ? "is" : "are");
    }
    if (found.ownAnswers > 0)
        std::fputs("qvxcheck-cli: this computer's own agent answered too, and is not checked\n", stderr);
    if (found.leftOut > 0)
        std::fprintf(stderr,
                     "qvxcheck-cli: more agents answered than the %d addresses a run holds; the rest are not checked\n",
                     static_cast<int>(ADDRESS_LIMIT));
}

int usage() {
    std::fputs("Try 'qvxcheck-cli --help'.\n", stderr);
    return EXIT_USAGE;
}

}  // namespace

int fillNetworks(const ConsoleOptions& options, TraceState& trace, AddressList& addresses, ConsoleNetworks& networks) {
    const AddressEntries list = {addresses.entries, addresses.entryCount};
    if (!holdsPlaces(list)) return NETWORKS_FILLED;
    const LocalNetworks& local = networks.local;
    const PlacedNetworks& placed = networks.placed;
    DiscoveryFound& found = networks.found;
    readInterfaceAddresses(networks.interfaces);
    takeLocalNetworks(networks.interfaces, networks.local);
    findPlacedNetworks(list, local, networks.placed);
    const char* option = options.discover ? "--discover" : "--local";
    if (local.count == 0) {
        std::fprintf(stderr, "qvxcheck-cli: %s: this computer has no network up besides loopback and link-local "
                             "ones; nothing is sent\n", option);
        return usage();
    }
    if (placed.overflow) {
        std::fprintf(stderr, "qvxcheck-cli: more than %d networks to ask\n", static_cast<int>(PLACED_NETWORK_CAPACITY));
        return usage();
    }
    tellCuts(networks);
    AnsweredAddresses answered = {nullptr, 0};
    if (options.discover) {
        planDiscovery(placed, local, networks.plan);
        SweepSettings settings;
        takeSweepSettings(options, addresses, trace, settings);
        tellAsked(networks, settings);
        if (networks.plan.count == 0) return EXIT_SOME_FAILED;
        const DiscoveryOutcome outcome = discoverAgents(settings, networks.plan, found);
        if (outcome == DISCOVERY_SETTINGS_REFUSED) {
            std::fputs("qvxcheck-cli: the client refuses these attempts, wait or communities\n", stderr);
            return EXIT_USAGE;
        }
        if (outcome == DISCOVERY_NO_SOCKET) {
            char reason[160] = "the system gives no reason";
            if (found.socketSystemError != 0) udpDescribeSystemError(found.socketSystemError, reason, sizeof reason);
            std::fprintf(stderr, "qvxcheck-cli: no socket for broadcasts can be opened: %s\n", reason);
            return EXIT_SOME_FAILED;
        }
        tellAnswered(networks);
        answered = {found.address, found.count};
    } else {
        tellSwept(networks);
    }
    const int count = fillAddressPlaces(list, placed, local, answered, networks.listed, networks.filled);
    if (count < 0 || replaceAddressEntries(addresses, networks.filled, count) != ADDRESS_FINE) {
        std::fprintf(stderr, "qvxcheck-cli: %s brings the addresses to more than 65,536\n", option);
        return usage();
    }
    if (addresses.total == 0) {
        std::fputs(options.discover ? "qvxcheck-cli: no agent answered: nothing to check\n"
                                    : "qvxcheck-cli: no address of these networks is left to check\n",
                   stderr);
        return EXIT_SOME_FAILED;
    }
    return NETWORKS_FILLED;
}
