#include "check/check_target.h"

#include <cstring>

#include "check/address_text.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#endif

namespace {

CheckTarget fromResolverError(int error) {
    return error == EAI_AGAIN || error == EAI_FAIL ? TARGET_RESOLVER_UNREACHABLE : TARGET_NO_SUCH_NAME;
}

uint32_t addressOf(const sockaddr* found) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(found)->sin_addr.s_addr);
}

// getaddrinfo rather than gethostbyname: it is safe on several threads at once.
// The name is UTF-8; Windows' getaddrinfo would read it in the ANSI code page,
// so there it goes to GetAddrInfoW as UTF-16.
CheckTarget resolveHostName(const char* name, uint32_t& address) {
#ifdef _WIN32
    wchar_t wide[ADDRESS_TEXT_CAPACITY];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide, ADDRESS_TEXT_CAPACITY) == 0)
        return TARGET_NO_SUCH_NAME;
    ADDRINFOW hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    ADDRINFOW* found = nullptr;
    const int error = GetAddrInfoW(wide, nullptr, &hints, &found);
    if (error != 0 || found == nullptr) return fromResolverError(error);
    address = addressOf(found->ai_addr);
    FreeAddrInfoW(found);
#else
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name, nullptr, &hints, &found);
    if (error != 0 || found == nullptr) return fromResolverError(error);
    address = addressOf(found->ai_addr);
    freeaddrinfo(found);
#endif
    return TARGET_FOUND;
}

}  // namespace

CheckTarget findCheckTarget(const char* addressText, uint32_t& address) {
    switch (readAddressText(addressText, address)) {
        case ADDRESS_TEXT_DOTTED: return TARGET_FOUND;
        case ADDRESS_TEXT_HOST_NAME: return resolveHostName(addressText, address);
        case ADDRESS_TEXT_REFUSED: break;
    }
    return TARGET_REFUSED;
}

void recordNoTarget(CheckTarget target, CheckRecord& record) {
    std::memset(&record, 0, sizeof record);
    record.result = CHECK_HOST_NOT_RESOLVED;
    record.finding.kind = FINDING_UNRESOLVED;
    record.finding.resolverUnreachable = target == TARGET_RESOLVER_UNREACHABLE;
}
