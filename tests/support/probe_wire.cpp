// The probes' builders and readers for the integration tests, which do the
// sending and receiving themselves:
//   probe-wire v2c COMMUNITY REQUEST-ID     the SNMPv2c GetNext on enterprises, in hex
//   probe-wire v3 MSGID REQUEST-ID          the SNMPv3 discovery message, in hex
//   probe-wire read-v2c REQUEST-ID HEX      the reader's result
//   probe-wire read-v3 MSGID HEX            the reader's result, then the engine id in hex
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "snmp/probes.h"
#include "support/hex.h"
#include "support/objects.h"

namespace {

int32_t number(const char* text) { return static_cast<int32_t>(std::strtol(text, nullptr, 0)); }

int printProbe(const uint8_t* probe, int32_t length) {
    if (length == 0) return 1;
    std::printf("%s\n", toHex(probe, static_cast<size_t>(length)).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: probe-wire v2c|v3|read-v2c|read-v3 ...\n");
        return 2;
    }
    const std::string command = argv[1];
    uint8_t probe[SNMP_PROBE_SIZE];
    if (command == "v2c") {
        const uint8_t* community = reinterpret_cast<const uint8_t*>(argv[2]);
        return printProbe(probe, snmpBuildV2cGetNext(probe, community, static_cast<int32_t>(std::strlen(argv[2])),
                                                     number(argv[3]), enterprisesArcs.data(),
                                                     countOf(enterprisesArcs)));
    }
    if (command == "v3") return printProbe(probe, snmpBuildV3Discovery(probe, number(argv[2]), number(argv[3])));
    const Bytes datagram = hex(argv[3]);
    const int32_t length = static_cast<int32_t>(datagram.size());
    if (command == "read-v2c") {
        std::printf("%d\n", snmpReadV2cAnswer(datagram.data(), length, number(argv[2])));
        return 0;
    }
    if (command == "read-v3") {
        uint8_t engineId[SNMP_ENGINE_ID_CAPACITY];
        int32_t engineIdLength = 0;
        int result = snmpReadV3Answer(datagram.data(), length, number(argv[2]), engineId, engineIdLength);
        std::printf("%d %s\n", result, toHex(engineId, static_cast<size_t>(engineIdLength)).c_str());
        return 0;
    }
    std::fprintf(stderr, "probe-wire: unknown command %s\n", argv[1]);
    return 2;
}
