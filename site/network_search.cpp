#include "site/network_search.h"

#include <cstdio>

#include "check/texts.h"
#include "site/address_input.h"
#include "site/row_texts.h"
#include "sweep/discovery.h"
#include "ui/message_box.h"

namespace {

enum { LINE_CAPACITY = 40, NAMES_CAPACITY = 768 };

// One search or fill at a time, on the window's thread; the search's own
// thread writes only `found`.
InterfaceAddresses interfaces;
LocalNetworks local;
PlacedNetworks placed;
DiscoveryPlan plan;
DiscoveryFound found;
SweepSettings searchSettings;
HANDLE searchThread;
HWND searchWindow;
char lines[ADDRESS_LIMIT * LINE_CAPACITY];

// This computer's networks, as the places of a list that holds one.
bool findNetworks(AddressPlace place) {
    readInterfaceAddresses(interfaces);
    takeLocalNetworks(interfaces, local);
    const AddressEntry entry = {nullptr, 0, 0, place, 0, nullptr};
    const AddressEntries list = {&entry, 1};
    findPlacedNetworks(list, local, placed);
    return local.count > 0;
}

int putDotted(char* text, uint32_t address) {
    return std::sprintf(text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255, (address >> 8) & 255, address & 255);
}

// "198.18.4.0/22 (eth0), 10.4.0.0/22 (wlan0)", in the window's code page.
void nameNetworks(char* names, int capacity) {
    char utf8[NAMES_CAPACITY];
    int used = 0;
    utf8[0] = 0;
    for (int n = 0; n < placed.count && used < NAMES_CAPACITY - 128; ++n) {
        const PlacedNetwork& p = placed.network[n];
        if (n > 0) used += std::sprintf(utf8 + used, ", ");
        used += putDotted(utf8 + used, p.network);
        used += std::sprintf(utf8 + used, "/%d", p.prefix);
        if (p.local >= 0) used += std::snprintf(utf8 + used, 64, " (%s)", local.network[p.local].interfaceName);
    }
    typedToWindowText(utf8, names, capacity);
}

void tellNetworks(int stringId, char* told, int capacity) {
    char names[NAMES_CAPACITY];
    nameNetworks(names, sizeof names);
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
int putMembers(char* text, const LocalNetwork& network) {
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

DWORD WINAPI searchAgents(void*) {
    const DiscoveryOutcome outcome = discoverAgents(searchSettings, plan, found);
    PostMessageA(searchWindow, WM_SITE_FOUND, outcome, 0);
    return 0;
}

}  // namespace

bool putThisNetwork(HWND field, char* told, int capacity) {
    if (!findNetworks(PLACE_LOCAL)) {
        formatString(IDS_SITE_ERROR_NO_NETWORK, nullptr, told, capacity);
        return false;
    }
    int used = 0;
    for (int n = 0; n < placed.count; ++n) used += putMembers(lines + used, local.network[placed.network[n].local]);
    lines[used] = 0;
    if (!appendToField(field, lines)) {
        formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, told, capacity);
        return false;
    }
    tellNetworks(IDS_SITE_NETWORKS_TAKEN, told, capacity);
    return true;
}

bool startPrinterSearch(HWND window, const SweepSettings& settings, char* told, int capacity) {
    if (!findNetworks(PLACE_DISCOVER)) {
        formatString(IDS_SITE_ERROR_NO_NETWORK, nullptr, told, capacity);
        return false;
    }
    planDiscovery(placed, local, plan);
    if (plan.count == 0) {
        formatString(IDS_SITE_ERROR_NO_BROADCAST, nullptr, told, capacity);
        return false;
    }
    searchSettings = settings;
    searchWindow = window;
    searchThread = CreateThread(nullptr, 0, searchAgents, nullptr, 0, nullptr);
    if (searchThread == nullptr) {
        formatString(IDS_SITE_ERROR_NO_THREAD, nullptr, told, capacity);
        return false;
    }
    tellNetworks(IDS_SITE_SEARCHING, told, capacity);
    return true;
}

bool takeFoundPrinters(HWND field, int outcome, char* told, int capacity) {
    WaitForSingleObject(searchThread, INFINITE);
    CloseHandle(searchThread);
    searchThread = nullptr;
    if (outcome == DISCOVERY_SETTINGS_REFUSED) {
        formatString(IDS_SITE_ERROR_COMMUNITY, nullptr, told, capacity);
        return false;
    }
    if (outcome != DISCOVERY_DONE) {
        formatString(IDS_SITE_ERROR_NO_BROADCAST, nullptr, told, capacity);
        return false;
    }
    // An answer from outside the networks asked is no printer of theirs.
    int used = 0;
    uint32_t agents = 0;
    for (uint32_t i = 0; i < found.count; ++i) {
        if (placedNetworkOf(placed, found.address[i]) < 0) continue;
        used += putSpan(lines + used, found.address[i], found.address[i]);
        ++agents;
    }
    lines[used] = 0;
    if (agents == 0) {
        tellNetworks(IDS_SITE_NO_AGENT_FOUND, told, capacity);
        return true;
    }
    if (!appendToField(field, lines)) {
        formatString(IDS_SITE_ERROR_FIELD_FULL, nullptr, told, capacity);
        return false;
    }
    char names[NAMES_CAPACITY];
    nameNetworks(names, sizeof names);
    const DWORD_PTR values[] = {agents, reinterpret_cast<DWORD_PTR>(names)};
    formatString(IDS_SITE_AGENTS_FOUND, values, told, capacity);
    return true;
}
