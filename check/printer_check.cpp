#include "check/printer_check.h"

#include <cstdio>
#include <cstring>

#include "check/address_text.h"
#include "snmp/snmp_client.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#endif

namespace {

const uint32_t enterprises[] = {1, 3, 6, 1, 4, 1};
const uint32_t hostResources[] = {1, 3, 6, 1, 2, 1, 25};
const uint32_t printerMib[] = {1, 3, 6, 1, 2, 1, 43};
const uint32_t printerName1[] = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 16, 1};
const uint32_t serialNumber1[] = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 17, 1};
const uint32_t physAddress1[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 1};
const uint32_t physAddress2[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 2};

#define OID_COUNT(oid) static_cast<int32_t>(sizeof(oid) / sizeof(oid[0]))

// The scrambled address: line place i shows stored octet macOrder[i] XOR macMask[i].
const int macOrder[6] = {3, 0, 5, 1, 4, 2};
const uint8_t macMask[6] = {0x5A, 0xC3, 0x96, 0x3C, 0xA5, 0x69};

enum { TEXT_CAPACITY = 128, LINE_CAPACITY = 256, MAC_OCTETS = 6, MAC_DIGITS = 12 };

// One per thread, like the client's state, so that checks on several threads do not meet.
thread_local char identificationLine[LINE_CAPACITY];

// Takes the last reply's text, up to its first zero octet and at most 127 octets.
void takeText(char* destination) {
    const char* text = reinterpret_cast<const char*>(responseStore.lastText);
    size_t length = strnlen(text, TEXT_CAPACITY - 1);
    std::memcpy(destination, text, length);
    destination[length] = 0;
}

// A Get whose reply holds no text value must read as empty, never as an
// earlier reply's text.
int getText(const uint32_t* oid, int32_t count) {
    responseStore.lastText[0] = 0;
    responseStore.lastTextLength = 0;
    return snmpGet(oid, count);
}

// Real interfaces often begin with 00 (Brother, Kyocera, Ricoh, ...): an address
// is six or more octets that are not all zero.
bool takeMacAddress(uint8_t* mac) {
    if (responseStore.lastTextLength < MAC_OCTETS) return false;
    uint8_t any = 0;
    for (int i = 0; i < MAC_OCTETS; ++i) any |= responseStore.lastText[i];
    if (any == 0) return false;
    std::memcpy(mac, responseStore.lastText, MAC_OCTETS);
    return true;
}

void buildLine(int32_t enterpriseNumber, const char* name, const char* serial, const uint8_t* mac) {
    char number[12];
    int numberLength = std::snprintf(number, sizeof number, "%d", enterpriseNumber);
    // The serial number and the address always stand whole; a long name gives way.
    int fixed = numberLength + 3 + static_cast<int>(std::strlen(serial)) + MAC_DIGITS;
    int nameRoom = (LINE_CAPACITY - 1) - fixed;
    std::snprintf(identificationLine, sizeof identificationLine,
                  "%s:%.*s:%s:%02X%02X%02X%02X%02X%02X", number, nameRoom, name, serial,
                  mac[macOrder[0]] ^ macMask[0], mac[macOrder[1]] ^ macMask[1],
                  mac[macOrder[2]] ^ macMask[2], mac[macOrder[3]] ^ macMask[3],
                  mac[macOrder[4]] ^ macMask[4], mac[macOrder[5]] ^ macMask[5]);
}

// getaddrinfo rather than gethostbyname: it is safe with checks on several threads.
bool resolveHostName(const char* name, uint32_t& address) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return false;
    address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

}  // namespace

bool pointAgentAtPrinter(const char* addressText) {
    std::memset(&agentAddress, 0, sizeof agentAddress);
    agentAddress.sin_family = AF_INET;
    agentAddress.sin_port = htons(161);
    uint32_t address;
    switch (readAddressText(addressText, address)) {
        case ADDRESS_TEXT_DOTTED: break;
        case ADDRESS_TEXT_HOST_NAME:
            if (!resolveHostName(addressText, address)) return false;
            break;
        case ADDRESS_TEXT_REFUSED: return false;
    }
    agentAddress.sin_addr.s_addr = htonl(address);
    return true;
}

CheckResult runPrinterCheck(const char* addressText) {
    if (!pointAgentAtPrinter(addressText)) return CHECK_HOST_NOT_RESOLVED;
    return askPrinter();
}

CheckResult askPrinter() {
    requestId = 1;
    identificationLine[0] = 0;

    if (snmpGetNextInSubtree(enterprises, OID_COUNT(enterprises)) != 1) return CHECK_NO_ANSWER;
    const int32_t enterpriseNumber = static_cast<int32_t>(responseStore.lastName[6]);

    if (snmpGetNextInSubtree(hostResources, OID_COUNT(hostResources)) != 1)
        return CHECK_MIBS_MISSING;
    if (snmpGetNextInSubtree(printerMib, OID_COUNT(printerMib)) != 1) return CHECK_MIBS_MISSING;

    char name[TEXT_CAPACITY];
    if (getText(printerName1, OID_COUNT(printerName1)) < 0) return CHECK_NO_ANSWER;
    takeText(name);

    char serial[TEXT_CAPACITY];
    if (getText(serialNumber1, OID_COUNT(serialNumber1)) < 0) return CHECK_NO_ANSWER;
    takeText(serial);

    uint8_t mac[MAC_OCTETS];
    if (getText(physAddress1, OID_COUNT(physAddress1)) < 0) return CHECK_NO_ANSWER;
    bool haveMac = takeMacAddress(mac);
    if (!haveMac) {
        if (getText(physAddress2, OID_COUNT(physAddress2)) < 0) return CHECK_NO_ANSWER;
        haveMac = takeMacAddress(mac);
    }

    if (name[0] == 0) return CHECK_NO_PRINTER_NAME;
    if (serial[0] == 0) return CHECK_NO_SERIAL_NUMBER;
    if (!haveMac) return CHECK_NO_MAC_ADDRESS;
    if (enterpriseNumber == 0) return CHECK_NO_ENTERPRISE_MIB;

    buildLine(enterpriseNumber, name, serial, mac);
    return CHECK_OK;
}

const char* getIdentificationLine() { return identificationLine; }
