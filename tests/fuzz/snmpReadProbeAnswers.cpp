// One datagram through both probe readers, as the answer to the SNMPv2c probe
// with request-id 1 and to the discovery with msgID 1, the ids of the seeds.
// Whatever the octets, each reader gives one of its own results, no datagram
// answers both, the engine id is handed out only with an answer and then is
// the first field of the USM parameters, 1 to 32 octets, and an answer is a
// message that fits in the datagram and begins with its version.
#include "fuzz_support.h"
#include "snmp/probes.h"

namespace {

struct Span {
    const uint8_t* begin;
    const uint8_t* end;
};

// The element at the front of `span`, which must fit in it; span moves past it.
bool next(Span& span, uint8_t& tag, Span& contents) {
    ExpectedElement e = expectedElement(span.begin, span.end - span.begin);
    if (!e.fits) return false;
    tag = span.begin[0];
    contents = {e.contents, e.contents + e.length};
    span.begin += e.size();
    return true;
}

// The message fits in the datagram and its first element is the INTEGER `version`.
bool versionIs(const ExactCopy& datagram, int64_t version, Span& message) {
    Span all = {datagram.begin(), datagram.end()};
    Span field;
    uint8_t tag;
    if (!next(all, tag, message) || tag != 0x30) return false;
    if (!next(message, tag, field) || tag != 0x02) return false;
    return field.end - field.begin <= 4 &&
           static_cast<int64_t>(expectedSigned(field.begin, field.end - field.begin)) == version;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExactCopy datagram(data, size);

    int v2c = snmpReadV2cAnswer(datagram.begin(), datagram.size, 1);
    FUZZ_CHECK(v2c == SNMP_PROBE_ANSWER || v2c == SNMP_PROBE_UNDECODABLE || v2c == SNMP_PROBE_OTHER_VERSION ||
               v2c == SNMP_PROBE_OTHER_ID || v2c == SNMP_PROBE_NOT_RESPONSE);
    Span message;
    if (v2c == SNMP_PROBE_ANSWER) FUZZ_CHECK(versionIs(datagram, 1, message));

    uint8_t engineId[SNMP_ENGINE_ID_CAPACITY + 1];
    std::memset(engineId, 0xA5, sizeof engineId);
    int32_t engineIdLength = -1;
    int v3 = snmpReadV3Answer(datagram.begin(), datagram.size, 1, engineId, engineIdLength);
    FUZZ_CHECK(v3 == SNMP_PROBE_ANSWER || v3 == SNMP_PROBE_UNDECODABLE || v3 == SNMP_PROBE_OTHER_VERSION ||
               v3 == SNMP_PROBE_OTHER_ID || v3 == SNMP_PROBE_OTHER_SECURITY || v3 == SNMP_PROBE_BAD_ENGINE_ID);
    FUZZ_CHECK(!(v2c == SNMP_PROBE_ANSWER && v3 == SNMP_PROBE_ANSWER));
    FUZZ_CHECK(engineId[SNMP_ENGINE_ID_CAPACITY] == 0xA5);
    if (v3 != SNMP_PROBE_ANSWER) {
        FUZZ_CHECK(engineIdLength == -1);
        for (uint8_t octet : engineId) FUZZ_CHECK(octet == 0xA5);
        return 0;
    }
    FUZZ_CHECK(engineIdLength >= 1 && engineIdLength <= SNMP_ENGINE_ID_CAPACITY);
    // message: version, global data, security parameters: USM: engine id first.
    FUZZ_CHECK(versionIs(datagram, 3, message));
    Span globalData, parameters, usm, engine;
    uint8_t tag;
    FUZZ_CHECK(next(message, tag, globalData) && tag == 0x30);
    FUZZ_CHECK(next(message, tag, parameters) && tag == 0x04);
    FUZZ_CHECK(next(parameters, tag, usm) && tag == 0x30);
    FUZZ_CHECK(next(usm, tag, engine) && tag == 0x04);
    FUZZ_CHECK(engine.end - engine.begin == engineIdLength);
    FUZZ_CHECK(std::memcmp(engine.begin, engineId, static_cast<size_t>(engineIdLength)) == 0);
    return 0;
}
