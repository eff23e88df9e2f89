// Time of reading an address text by the rule of check/address_text.h: the
// label characters' table is looked up once for each character from U+0080 on.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "check/address_text.h"
#include "check/utf8.h"

namespace {

// 117 octets: German, Greek and Japanese labels and a ZWNJ after a virama.
const char longName[] =
    "drucker-3.b\xC3\xBC" "ro-\xC3\xBC" "berm\xC3\xA4\xC3\x9F" "ig.\xCE\xB5\xCE\xBA\xCF\x84\xCF\x85\xCF\x80"
    "\xCF\x89\xCF\x84\xCE\xAE\xCF\x82.\xE3\x83\x97\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\xBB"
    "\xE6\x9D\xB1\xE4\xBA\xAC.\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8C\xE0\xA4\xB7.druckerei-beispiel-gmbh.example";

void BM_FindStrayCharacterInALongName(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(findStrayCharacter(longName));
}

void BM_ReadAddressTextOfALongName(benchmark::State& state) {
    uint32_t address;
    if (readAddressText(longName, address) != ADDRESS_TEXT_HOST_NAME) state.SkipWithError("not a host name");
    for (auto _ : state) benchmark::DoNotOptimize(readAddressText(longName, address));
}

void BM_FindStrayCharacterInADottedAddress(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(findStrayCharacter("192.168.100.200"));
}

// Every code point from U+0080 on, one at a time in a label: the table's
// lookup over its whole range.
void BM_FindStrayCharacterForEveryCodePoint(benchmark::State& state) {
    for (auto _ : state) {
        uint32_t refused = 0;
        for (uint32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (c == 0xD800) c = 0xE000;
            char label[5];
            label[encodeUtf8(c, label)] = 0;
            refused += findStrayCharacter(label) != 0;
        }
        benchmark::DoNotOptimize(refused);
    }
}

}  // namespace

BENCHMARK(BM_FindStrayCharacterInALongName);
BENCHMARK(BM_ReadAddressTextOfALongName);
BENCHMARK(BM_FindStrayCharacterInADottedAddress);
BENCHMARK(BM_FindStrayCharacterForEveryCodePoint)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
