#include "site/network_search.h"

#include <cstdio>

#include "check/texts.h"
#include "site/row_texts.h"
#include "ui/message_box.h"

namespace {

enum { NAMES_CAPACITY = 768 };

// This computer's networks, as the places of a list that holds one.
bool findNetworks(NetworkSearch& search, AddressPlace place) {
    readInterfaceAddresses(search.interfaces);
    takeLocalNetworks(search.interfaces, search.local);
    const AddressEntry entry = {nullptr, 0, 0, place, 0, nullptr};
    const AddressEntries list = {&entry, 1};
    findPlacedNetworks(list, search.local, search.placed);
    return search.local.count > 0;
}

int putDotted(char* text, uint32_t address) {
    formatDotted(address, text);
    return lstrlenA(text);
}

// "198.18.4.0/22 (eth0), 10.4.0.0/22 (wlan0)", in the window's code page.
void nameNetworks(const NetworkSearch& search, char* names, int capacity) {
    char utf8[NAMES_CAPACITY];
    int used = 0;
    utf8[0] = 0;
    for (int n = 0; n < search.placed.count && used < NAMES_CAPACITY - 128; ++n) {
        const PlacedNetwork& p = search.placed.network[n];
        if (n > 0) used += std::sprintf(utf8 + used, ", ");
        used += putDotted(utf8 + used, p.network);
        used += std::sprintf(utf8 + used, "/%d", p.prefix);
        if (p.local >= 0) used += std::snprintf(utf8 + used, 64, " (%s)", search.local.network[p.local].interfaceName);
    }
    typedToWindowText(utf8, names, capacity);
}

void tellNetworks(const NetworkSearch& search, int stringId, char* told, int capacity) {
    char names[NAMES_CAPACITY];
    nameNetworks(search, names, sizeof names);
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(names)};
    formatString(stringId, values, told, capacity);
}

int putSpan(char* text, uint32_t first, uint32_t last) {
    int length = putDotted(text, first);
    if (last != first) {
        text[length++] = '-';
        length += putDotted(text + length, last);
    }
    text[length++] = '\r';
    text[length++] = '\n';
    return length;
}

// The network's members, this computer's own addresses left out, as ranges.
int putMembers(char* text, const LocalNetworks& local, const LocalNetwork& network) {
    const AddressSpan members = blockMembers(network.network, network.prefix);
    int used = 0;
    uint32_t first = members.first;
    const uint32_t end = members.first + members.count;
    for (uint32_t address = members.first; address < end; ++address) {
        if (!isOwnAddress(local, address)) continue;
        if (address > first) used += putSpan(text + used, first, address - 1);
        first = address + 1;
    }
    if (first < end) used += putSpan(text + used, first, end - 1);
    return used;
}

DWORD WINAPI searchAgents(void* parameter) {
    NetworkSearch& search = *static_cast<NetworkSearch*>(parameter);
    const DiscoveryOutcome outcome = discoverAgents(search.settings, search.plan, search.found);
    PostMessageA(search.window, WM_SITE_FOUND, outcome, 0);
    return 0;
}

}  // namespace

bool putThisNetwork(NetworkSearch& search, AddressInput& input, HWND field, char* told, int capacity) {
    if (!findNetworks(search, PLACE_LOCAL)) {
        formatString(IDS_SITE_ERROR_NO_NETWORK, nullptr, told, capacity);
        return false;
    }
    int used = 0;
    for (int n = 0; n < search.placed.count; ++n)
        used += putMembers(search.lines + used, search.local, search.local.network[search.placed.network[n].local]);
    search.lines[used] = 0;
    if (!appendToField(input, field, search.lines)) {
        formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, told, capacity);
        return false;
    }
    tellNetworks(search, IDS_SITE_NETWORKS_TAKEN, told, capacity);
    return true;
}

bool startPrinterSearch(NetworkSearch& search, HWND window, const SweepSettings& settings, char* told, int capacity) {
    if (!findNetworks(search, PLACE_DISCOVER)) {
        formatString(IDS_SITE_ERROR_NO_NETWORK, nullptr, told, capacity);
        return false;
    }
    planDiscovery(search.placed, search.local, search.plan);
    if (search.plan.count == 0) {
        formatString(IDS_SITE_ERROR_NO_BROADCAST, nullptr, told, capacity);
        return false;
    }
    search.settings = settings;
    search.window = window;
    search.thread = CreateThread(nullptr, 0, searchAgents, &search, 0, nullptr);
    if (search.thread == nullptr) {
        formatString(IDS_SITE_ERROR_NO_THREAD, nullptr, told, capacity);
        return false;
    }
    tellNetworks(search, IDS_SITE_SEARCHING, told, capacity);
    return true;
}

bool takeFoundPrinters(NetworkSearch& search, AddressInput& input, HWND field, int outcome, char* told, int capacity) {
    WaitForSingleObject(search.thread, INFINITE);
    CloseHandle(search.thread);
    search.thread = nullptr;
    if (outcome == DISCOVERY_SETTINGS_REFUSED) {
        formatString(IDS_SITE_ERROR_COMMUNITY, nullptr, told, capacity);
        return false;
    }
    if (outcome != DISCOVERY_DONE) {
        formatString(IDS_SITE_ERROR_NO_BROADCAST, nullptr, told, capacity);
        return false;
    }
    // An answer from outside the networks asked is no printer of theirs.
    const DiscoveryFound& found = search.found;
    int used = 0;
    uint32_t agents = 0;
    for (uint32_t i = 0; i < found.count; ++i) {
        if (placedNetworkOf(search.placed, found.address[i]) < 0) continue;
        used += putSpan(search.lines + used, found.address[i], found.address[i]);
        ++agents;
    }
    search.lines[used] = 0;
    if (agents == 0) {
        tellNetworks(search, IDS_SITE_NO_AGENT_FOUND, told, capacity);
        return true;
    }
    if (!appendToField(input, field, search.lines)) {
        formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, told, capacity);
        return false;
    }
    char names[NAMES_CAPACITY];
    nameNetworks(search, names, sizeof names);
    const DWORD_PTR values[] = {agents, reinterpret_cast<DWORD_PTR>(names)};
    formatString(IDS_SITE_AGENTS_FOUND, values, told, capacity);
    return true;
}
