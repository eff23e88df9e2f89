// Time of one request built and one reply decoded, and of the OBJECT
// IDENTIFIER codec that both lean on.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "snmp/ber.h"
#include "snmp/settings.h"

namespace {

const uint32_t enterprises[] = {1, 3, 6, 1, 4, 1};
const uint32_t prtGeneralPrinterName1[] = {1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 16, 1};

// The sample printer's answer to the Get for prtGeneralPrinterName.1,
// request-id 1: "Musterdrucker 4100".
const uint8_t printerNameReply[] = {
    0x30, 0x3b, 0x02, 0x01, 0x00, 0x04, 0x06, 0x70, 0x75, 0x62, 0x6c, 0x69, 0x63, 0xa2, 0x2e,
    0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x23, 0x30, 0x21, 0x06, 0x0b,
    0x2b, 0x06, 0x01, 0x02, 0x01, 0x2b, 0x05, 0x01, 0x01, 0x10, 0x01, 0x04, 0x12, 0x4d, 0x75,
    0x73, 0x74, 0x65, 0x72, 0x64, 0x72, 0x75, 0x63, 0x6b, 0x65, 0x72, 0x20, 0x34, 0x31, 0x30,
    0x30};

// Its answer to the GetNext on enterprises, request-id 1: the object named is
// 1.3.6.1.4.1.1347.40.1.1.1.1.1.
const uint8_t enterprisesReply[] = {
    0x30, 0x3d, 0x02, 0x01, 0x00, 0x04, 0x06, 0x70, 0x75, 0x62, 0x6c, 0x69, 0x63, 0xa2, 0x30,
    0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x25, 0x30, 0x23, 0x06, 0x0d,
    0x2b, 0x06, 0x01, 0x04, 0x01, 0x8a, 0x43, 0x28, 0x01, 0x01, 0x01, 0x01, 0x01, 0x04, 0x12,
    0x4d, 0x75, 0x73, 0x74, 0x65, 0x72, 0x64, 0x72, 0x75, 0x63, 0x6b, 0x65, 0x72, 0x20, 0x34,
    0x31, 0x30, 0x30};

void buildRequest(benchmark::State& state, uint8_t pduType, const uint32_t* oid, int32_t count,
                  int32_t id) {
    uint8_t request[SNMP_REQUEST_SIZE];
    const SnmpSettings settings = snmpDefaultSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(snmpWriteRequest(request, pduType, settings.communities[0], id, oid, count));
        benchmark::ClobberMemory();
    }
}

void BM_BuildGetNextEnterprises(benchmark::State& state) {
    buildRequest(state, SNMP_GET_NEXT_REQUEST, enterprises, 6, 1);
}

void BM_BuildGetPrinterName(benchmark::State& state) {
    buildRequest(state, SNMP_GET_REQUEST, prtGeneralPrinterName1, 12, 4);
}

// The reply carries request-id 1.
void parseReply(benchmark::State& state, const uint8_t* reply, int32_t length) {
    static SnmpReply record;
    if (snmpReadResponse(reply, length, 1, record, nullptr) != 1) {
        state.SkipWithError("the reply does not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(snmpReadResponse(reply, length, 1, record, nullptr));
        benchmark::ClobberMemory();
    }
}

void BM_ParsePrinterNameReply(benchmark::State& state) {
    parseReply(state, printerNameReply, sizeof printerNameReply);
}

void BM_ParseGetNextEnterprisesReply(benchmark::State& state) {
    parseReply(state, enterprisesReply, sizeof enterprisesReply);
}

void BM_EncodeOid(benchmark::State& state) {
    uint8_t buffer[64];
    for (auto _ : state) {
        int32_t counter = sizeof buffer;
        benchmark::DoNotOptimize(berEncodeOid(buffer, counter, 0x06, prtGeneralPrinterName1, 12));
        benchmark::ClobberMemory();
    }
}

void BM_DecodeOid(benchmark::State& state) {
    uint8_t element[64];
    int32_t counter = sizeof element;
    const int32_t length =
        static_cast<int32_t>(berEncodeOid(element, counter, 0x06, prtGeneralPrinterName1, 12) -
                             element);
    uint32_t places[32];
    for (auto _ : state) {
        int32_t available = length;
        int32_t count = 32;
        uint8_t tag;
        benchmark::DoNotOptimize(berDecodeOid(element, available, tag, places, count));
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_BuildGetNextEnterprises);
BENCHMARK(BM_BuildGetPrinterName);
BENCHMARK(BM_ParsePrinterNameReply);
BENCHMARK(BM_ParseGetNextEnterprisesReply);
BENCHMARK(BM_EncodeOid);
BENCHMARK(BM_DecodeOid);

BENCHMARK_MAIN();
