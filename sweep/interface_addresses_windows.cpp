#include "sweep/interface_addresses.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <cstring>

#include "check/utf8.h"

namespace {

// What GetAdaptersAddresses writes: Microsoft advises 15 KB for a start; a
// computer with many adapters and addresses needs more.
enum { ADAPTER_LIST_OCTETS = 256 * 1024 };

// The name in UTF-8, cut to fit before a character that would not.
void copyName(const wchar_t* wide, char* name) {
    name[0] = 0;
    if (wide == nullptr) return;
    // A friendly name holds at most 256 characters, each at most four octets.
    char whole[1025];
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, whole, sizeof whole, nullptr, nullptr) == 0) return;
    const size_t length = utf8FittingLength(whole, INTERFACE_NAME_CAPACITY - 1);
    std::memcpy(name, whole, length);
    name[length] = 0;
}

}  // namespace

void readInterfaceAddresses(InterfaceAddresses& addresses) {
    addresses.count = 0;
    // On the caller's stack, which is far larger: read once per search.
    alignas(8) unsigned char adapterList[ADAPTER_LIST_OCTETS];
    ULONG size = sizeof adapterList;
    IP_ADAPTER_ADDRESSES* adapters = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(adapterList);
    const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    if (GetAdaptersAddresses(AF_INET, flags, nullptr, adapters, &size) != NO_ERROR) return;
    for (const IP_ADAPTER_ADDRESSES* adapter = adapters; adapter != nullptr; adapter = adapter->Next) {
        for (const IP_ADAPTER_UNICAST_ADDRESS* u = adapter->FirstUnicastAddress; u != nullptr; u = u->Next) {
            if (addresses.count == INTERFACE_ADDRESS_CAPACITY) return;
            const sockaddr* socketAddress = u->Address.lpSockaddr;
            if (socketAddress == nullptr || socketAddress->sa_family != AF_INET) continue;
            InterfaceAddress& a = addresses.address[addresses.count++];
            a.address = ntohl(reinterpret_cast<const sockaddr_in*>(socketAddress)->sin_addr.s_addr);
            const int prefix = u->OnLinkPrefixLength <= 32 ? u->OnLinkPrefixLength : 32;
            a.mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
            // The name the user knows ("Ethernet", "WLAN"), not the adapter's GUID.
            copyName(adapter->FriendlyName, a.interfaceName);
            a.up = adapter->OperStatus == IfOperStatusUp;
            a.loopback = adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
            a.pointToPoint = adapter->IfType == IF_TYPE_PPP || adapter->IfType == IF_TYPE_TUNNEL;
            a.resolvesNeighbours = !a.loopback && !a.pointToPoint;
        }
    }
}
