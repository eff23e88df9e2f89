// The SNMPv2c and SNMPv3 probes on the wire, and what their readers take as an
// answer. Expected probes and the captured answers come from Net-SNMP 5.9.3
// (snmpgetnext, snmpget and snmpd) and snmpsim 0.4.5 in a loopback namespace.
#include <gtest/gtest.h>

#include <cstring>

#include "snmp/probes.h"
#include "support/hex.h"
#include "support/objects.h"

namespace {

// A refused probe comes back as an empty string, because the builder returns 0 for it. A negative
// code would become a huge size in the cast below.
std::string v2cProbe(const std::string& community, int32_t requestId, const Arcs& oid = enterprisesArcs) {
    // Exactly the probe's room, so a write past it shows under ASan.
    std::vector<uint8_t> buffer(SNMP_PROBE_SIZE);
    // The community is passed with its length and needs no closing zero.
    int32_t length = snmpBuildV2cGetNext(buffer.data(), reinterpret_cast<const uint8_t*>(community.data()),
                                         static_cast<int32_t>(community.size()), requestId, oid.data(),
                                         countOf(oid));
    return toHex(buffer.data(), static_cast<size_t>(length));
}

// Takes two ids because an SNMPv3 message has two: msgId in its global data and requestId in the
// PDU inside. The answer is matched by the first.
std::string v3Probe(int32_t msgId, int32_t requestId) {
    std::vector<uint8_t> buffer(SNMP_PROBE_SIZE);
    int32_t length = snmpBuildV3Discovery(buffer.data(), msgId, requestId);
    return toHex(buffer.data(), static_cast<size_t>(length));
}

int readV2c(const Bytes& datagram, int32_t requestId) {
    // An exactly sized copy, so any read past the datagram shows under ASan.
    std::vector<uint8_t> copy(datagram);
    // The third argument is the request-id of the probe. The reader is handed it directly, so
    // these tests need no session set up beforehand.
    return snmpReadV2cAnswer(copy.data(), static_cast<int32_t>(copy.size()), requestId);
}

// The engine id is kept as hex text, so it can be compared with the constants below. It stays
// empty when the datagram was not taken as an answer.
struct V3Reading {
    int result;
    std::string engineId;
};

V3Reading readV3(const Bytes& datagram, int32_t msgId) {
    std::vector<uint8_t> copy(datagram);
    // One octet more than the reader may use. It is filled with EE like the rest, and a write past
    // the capacity changes it.
    uint8_t engineId[SNMP_ENGINE_ID_CAPACITY + 1];
    std::memset(engineId, 0xEE, sizeof engineId);
    // No engine id can have this length, so finding it unchanged shows that the reader did not set
    // it.
    int32_t engineIdLength = -7;
    int result = snmpReadV3Answer(copy.data(), static_cast<int32_t>(copy.size()), msgId, engineId,
                                  engineIdLength);
    EXPECT_EQ(engineId[SNMP_ENGINE_ID_CAPACITY], 0xEE) << "written past the engine id's room";
    if (result != SNMP_PROBE_ANSWER) {
        // Nothing is handed out from a datagram that is not an answer.
        EXPECT_EQ(engineIdLength, -7);
        EXPECT_EQ(engineId[0], 0xEE);
        return {result, ""};
    }
    // Comes before the conversion to hex, which would otherwise read outside the array when the
    // length is wrong.
    if (engineIdLength < 0 || engineIdLength > SNMP_ENGINE_ID_CAPACITY) return {result, "length out of range"};
    return {result, toHex(engineId, static_cast<size_t>(engineIdLength))};
}

// The same message with its contents cut after `kept` octets and its own length
// put right: every field the reader needs must be missed.
Bytes cutMessage(const Bytes& message, size_t kept) {
    // Skips the two header octets and writes new ones, so it suits messages whose length takes a
    // single octet. kept must stay below 128 for the same reason.
    return concat({{0x30, static_cast<uint8_t>(kept)}, Bytes(message.begin() + 2, message.begin() + 2 + kept)});
}

// snmpgetnext -v2c -c public 127.0.47.1 1.3.6.1.4.1, and with -c Dr8ck-intern.
const char* const netSnmpV2cGetNext =
    "30 26 02 01 01 04 06 70 75 62 6C 69 63 A1 19 02 04 71 12 8A 62 02 01 00 02 01 00 "
    "30 0B 30 09 06 05 2B 06 01 04 01 05 00";
// The community has 12 octets where "public" has 6, so the outer length grows from 26 to 2C and
// the PDU keeps its 19.
const char* const netSnmpV2cGetNextOtherCommunity =
    "30 2C 02 01 01 04 0C 44 72 38 63 6B 2D 69 6E 74 65 72 6E A1 19 02 04 4C 36 5A CE "
    "02 01 00 02 01 00 30 0B 30 09 06 05 2B 06 01 04 01 05 00";
// What snmpget -v3 -l noAuthNoPriv -u x sends first: its discovery.
const char* const netSnmpDiscovery =
    "30 3E 02 01 03 30 11 02 04 35 B8 E3 87 02 03 00 FF E3 04 01 04 02 01 03 "
    "04 10 30 0E 04 00 02 01 00 02 01 00 04 00 04 00 04 00 "
    "30 14 04 00 04 00 A0 0E 02 04 39 54 B6 8D 02 01 00 02 01 00 30 00";

// snmpd's answer to the SNMPv2c probe with request-id 1 (an SNMPv2c-only agent).
const char* const snmpdV2cAnswer =
    "30 29 02 01 01 04 06 70 75 62 6C 69 63 A2 1C 02 01 01 02 01 00 02 01 00 "
    "30 11 30 0F 06 0A 2B 06 01 04 01 8F 65 04 01 00 02 01 00";
// snmpd's and snmpsimd's Reports (usmStatsUnknownEngineIDs) to the discovery with msgID 1.
const char* const snmpdReport =
    "30 6B 02 01 03 30 0E 02 01 01 02 03 00 FF E3 04 01 00 02 01 03 "
    "04 21 30 1F 04 11 80 00 1F 88 80 45 4F 60 01 7A E6 27 6B 00 00 00 00 02 01 01 02 01 03 "
    "04 00 04 00 04 00 "
    "30 33 04 11 80 00 1F 88 80 45 4F 60 01 7A E6 27 6B 00 00 00 00 04 00 A8 1C 02 01 01 "
    "02 01 00 02 01 00 30 11 30 0F 06 0A 2B 06 01 06 03 0F 01 01 04 00 41 01 01";
// In this Report the 17 octets appear twice, in the security parameters and again in the scoped
// PDU. The small report below leaves the second place empty, so a reader must take the id from the
// first.
const char* const snmpdEngineId = "80 00 1F 88 80 45 4F 60 01 7A E6 27 6B 00 00 00 00";
// A shorter engine id of 11 octets, again in both places, with other values for boots and time.
// Nothing in the reader may count on fixed offsets behind the id.
const char* const snmpsimReport =
    "30 5F 02 01 03 30 0E 02 01 01 02 03 00 FF E3 04 01 00 02 01 03 "
    "04 1B 30 19 04 0B 80 00 4F B8 05 76 6D 46 8B 67 40 02 01 02 02 01 0A 04 00 04 00 04 00 "
    "30 2D 04 0B 80 00 4F B8 05 76 6D 46 8B 67 40 04 00 A8 1C 02 01 01 02 01 00 02 01 00 "
    "30 11 30 0F 06 0A 2B 06 01 06 03 0F 01 01 04 00 41 01 01";
const char* const snmpsimEngineId = "80 00 4F B8 05 76 6D 46 8B 67 40";

// A small Report to msgID 7: engine id 80 00 1F 88 04, boots 1, time 2.
const char* const report =
    "30 3C 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
    "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 "
    "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00";

TEST(SnmpProbes, V2cGetNextOctetForOctet) {
    // Id 1 fits one octet. The ids in the next two checks take four, which adds 3 to each length
    // around them: 23 becomes 26 and 16 becomes 19.
    EXPECT_EQ(v2cProbe("public", 1),
              "30 23 02 01 01 04 06 70 75 62 6C 69 63 A1 16 02 01 01 02 01 00 02 01 00 "
              "30 0B 30 09 06 05 2B 06 01 04 01 05 00");
    EXPECT_EQ(v2cProbe("public", 0x71128A62), netSnmpV2cGetNext);
    EXPECT_EQ(v2cProbe("Dr8ck-intern", 0x4C365ACE), netSnmpV2cGetNextOtherCommunity);
}

TEST(SnmpProbes, V2cCommunityOfAtMost32Octets) {
    // The outer length is 3D, or 61: 3 for the version, 2 + 32 for the community and 24 for the
    // PDU with its header.
    const std::string longest(32, 'c');
    EXPECT_EQ(v2cProbe(longest, 1),
              "30 3D 02 01 01 04 20 " + toHex(Bytes(longest.begin(), longest.end())) +
                  " A1 16 02 01 01 02 01 00 02 01 00 30 0B 30 09 06 05 2B 06 01 04 01 05 00");
    // One octet more and no probe is built at all; the community is not shortened to fit.
    EXPECT_EQ(v2cProbe(longest + "c", 1), "");
    // An empty community is allowed and encoded as 04 00. Twenty characters are seven octets in
    // hex, each two digits with a space between.
    EXPECT_EQ(v2cProbe("", 1).substr(0, 20), "30 1D 02 01 01 04 00");
}

TEST(SnmpProbes, V2cTakesAnObjectUpToTheProbesRoom) {
    Arcs oid = {1, 3};
    // An arc carries 7 bits per octet, so 32 bits need five. With one octet for 1.3 that makes 1 +
    // 19 * 5 = 96.
    for (int i = 0; i < 19; ++i) oid.push_back(0xFFFFFFFF);  // five octets each
    // 96 octets of identifier and 32 around it fill the room exactly.
    const std::string fitting = v2cProbe("public", 1, oid);
    // Each octet takes three characters except the last, which has no space after it; hence the +
    // 1 before dividing. The result is 128.
    EXPECT_EQ((fitting.size() + 1) / 3, static_cast<size_t>(SNMP_PROBE_SIZE));
    // 7E is 126, the room less the two header octets. All lengths in a probe this size stay below
    // 128 and so take one octet.
    EXPECT_EQ(fitting.substr(0, 5), "30 7E");
    oid.push_back(0xFFFFFFFF);
    // Another arc would need 133 octets. The builder refuses and does not write a shortened name.
    EXPECT_EQ(v2cProbe("public", 1, oid), "");
}

TEST(SnmpProbes, V3DiscoveryOctetForOctet) {
    // The flags octet 04 asks for a Report, security model 3 is the user-based one, and the engine
    // id is left empty. An agent answers that with a Report carrying its own engine id, which is
    // what the reader looks for.
    EXPECT_EQ(v3Probe(1, 1),
              "30 38 02 01 03 30 0E 02 01 01 02 03 00 FF E3 04 01 04 02 01 03 "
              "04 10 30 0E 04 00 02 01 00 02 01 00 04 00 04 00 04 00 "
              "30 11 04 00 04 00 A0 0B 02 01 01 02 01 00 02 01 00 30 00");
    EXPECT_EQ(v3Probe(0x35B8E387, 0x3954B68D), netSnmpDiscovery);
    // The largest msgId and the smallest request-id take four octets each, the same as the ids of
    // the captured discovery, so the sizes must agree. The smallest value is written as a
    // subtraction because 2147483648 is not an int literal.
    EXPECT_EQ(v3Probe(2147483647, -2147483647 - 1).size(), std::string(netSnmpDiscovery).size());
    // A negative msgId is refused, since SNMPv3 allows 0 to 2147483647. A negative request-id is
    // legal, as the check before shows.
    EXPECT_EQ(v3Probe(-1, 1), "");
}

TEST(SnmpProbes, V2cReaderTakesAGetResponseToTheProbe) {
    const Bytes answer = hex(snmpdV2cAnswer);
    // An answer is a well-formed version 2c GetResponse with the right id. An error status, an
    // exception value or an empty list still counts, since it shows that the agent speaks the
    // version. A version or PDU tag that does not fit is reported as such, apart from damage. In
    // "value past its binding" the binding declares 0E, 14 octets, while the name takes 12 and the
    // value 3: the list has room for them, the binding does not.
    const struct {
        const char* name;
        Bytes datagram;
        int32_t requestId;
        int expected;
    } cases[] = {
        {"snmpd's answer", answer, 1, SNMP_PROBE_ANSWER},
        {"another request-id", answer, 2, SNMP_PROBE_OTHER_ID},
        {"noSuchName", hex("30 29 02 01 01 04 06 70 75 62 6C 69 63 A2 1C 02 01 01 02 01 02 02 01 01 "
                           "30 11 30 0F 06 0A 2B 06 01 04 01 8F 65 04 01 00 02 01 00"), 1, SNMP_PROBE_ANSWER},
        {"endOfMibView", hex("30 23 02 01 01 04 06 70 75 62 6C 69 63 A2 16 02 01 01 02 01 00 02 01 00 "
                             "30 0B 30 09 06 05 2B 06 01 04 01 82 00"), 1, SNMP_PROBE_ANSWER},
        {"no bindings", hex("30 18 02 01 01 04 06 70 75 62 6C 69 63 A2 0B 02 01 01 02 01 00 02 01 00 30 00"),
         1, SNMP_PROBE_ANSWER},
        {"two bindings", hex("30 2F 02 01 01 04 06 70 75 62 6C 69 63 A2 22 02 01 01 02 01 00 02 01 00 "
                             "30 17 30 0A 06 05 2B 06 01 04 01 02 01 00 30 09 06 05 2B 06 01 04 01 82 00"),
         1, SNMP_PROBE_ANSWER},
        {"long-form lengths", hex("30 81 2B 02 01 01 04 06 70 75 62 6C 69 63 A2 82 00 1C 02 01 01 02 01 00 "
                                  "02 01 00 30 11 30 0F 06 0A 2B 06 01 04 01 8F 65 04 01 00 02 01 00"),
         1, SNMP_PROBE_ANSWER},
        {"octets after the message", concat({answer, hex("30 00 05 00")}), 1, SNMP_PROBE_ANSWER},
        {"SNMPv1", hex("30 29 02 01 00 04 06 70 75 62 6C 69 63 A2 1C 02 01 01 02 01 00 02 01 00 "
                       "30 11 30 0F 06 0A 2B 06 01 04 01 8F 65 04 01 00 02 01 00"), 1, SNMP_PROBE_OTHER_VERSION},
        {"SNMPv3", hex(snmpdReport), 1, SNMP_PROBE_OTHER_VERSION},
        {"the probe itself", hex(v2cProbe("public", 1)), 1, SNMP_PROBE_NOT_RESPONSE},
        {"a Report PDU", hex("30 29 02 01 01 04 06 70 75 62 6C 69 63 A8 1C 02 01 01 02 01 00 02 01 00 "
                             "30 11 30 0F 06 0A 2B 06 01 04 01 8F 65 04 01 00 02 01 00"), 1, SNMP_PROBE_NOT_RESPONSE},
        {"community not an OCTET STRING", hex("30 29 02 01 01 44 06 70 75 62 6C 69 63 A2 1C 02 01 01 02 01 00 "
                                             "02 01 00 30 11 30 0F 06 0A 2B 06 01 04 01 8F 65 04 01 00 02 01 00"),
         1, SNMP_PROBE_UNDECODABLE},
        {"request-id of five octets", hex("30 2D 02 01 01 04 06 70 75 62 6C 69 63 A2 20 02 05 00 00 00 00 01 "
                                          "02 01 00 02 01 00 30 11 30 0F 06 0A 2B 06 01 04 01 8F 65 04 01 00 "
                                          "02 01 00"), 1, SNMP_PROBE_UNDECODABLE},
        {"a binding without a value", hex("30 26 02 01 01 04 06 70 75 62 6C 69 63 A2 19 02 01 01 02 01 00 02 01 00 "
                                          "30 0E 30 0C 06 0A 2B 06 01 04 01 8F 65 04 01 00"), 1, SNMP_PROBE_UNDECODABLE},
        {"a binding named by a text", hex("30 22 02 01 01 04 06 70 75 62 6C 69 63 A2 15 02 01 01 02 01 00 02 01 00 "
                                          "30 0A 30 08 04 03 61 62 63 02 01 00"), 1, SNMP_PROBE_UNDECODABLE},
        // Each fits in the datagram and in the element around its parent, not in its parent.
        {"value past its binding", hex("30 29 02 01 01 04 06 70 75 62 6C 69 63 A2 1C 02 01 01 02 01 00 02 01 00 "
                                       "30 11 30 0E 06 0A 2B 06 01 04 01 8F 65 04 01 00 02 01 00"), 1, SNMP_PROBE_UNDECODABLE},
        {"bindings past the PDU", hex("30 29 02 01 01 04 06 70 75 62 6C 69 63 A2 1B 02 01 01 02 01 00 02 01 00 "
                                      "30 11 30 0F 06 0A 2B 06 01 04 01 8F 65 04 01 00 02 01 00"), 1, SNMP_PROBE_UNDECODABLE},
        {"PDU past the message", hex("30 28 02 01 01 04 06 70 75 62 6C 69 63 A2 1C 02 01 01 02 01 00 02 01 00 "
                                     "30 11 30 0F 06 0A 2B 06 01 04 01 8F 65 04 01 00 02 01 00"), 1, SNMP_PROBE_UNDECODABLE},
        {"empty", Bytes(), 1, SNMP_PROBE_UNDECODABLE},
    };
    // The name of the row is printed with a failure, and the remaining rows still run.
    for (const auto& c : cases) EXPECT_EQ(readV2c(c.datagram, c.requestId), c.expected) << c.name;
}

TEST(SnmpProbes, V2cReaderRefusesEveryCutAnswer) {
    const Bytes answer = hex(snmpdV2cAnswer);
    // Here the outer length stays as captured, so each cut datagram is shorter than its own header
    // says. Length 0 covers the empty datagram.
    for (size_t length = 0; length < answer.size(); ++length) {
        EXPECT_EQ(readV2c(Bytes(answer.begin(), answer.begin() + length), 1), SNMP_PROBE_UNDECODABLE)
            << "the first " << length << " octets";
    }
    // Now the outer length is right and the damage lies further in: some inner element is missing
    // or runs past the end. The captured answer has 41 octets of contents, so kept goes from 0 to
    // 40. Adding 2 on the left keeps the unsigned comparison from wrapping.
    for (size_t kept = 0; kept + 2 < answer.size(); ++kept) {
        EXPECT_EQ(readV2c(cutMessage(answer, kept), 1), SNMP_PROBE_UNDECODABLE) << kept << " octets kept";
    }
}

TEST(SnmpProbes, V3ReaderTakesTheEngineIdOfAnAnswerToTheProbe) {
    // Its msgID is 7 while the request-id inside is 9. The rows that accept it are asked for 7, so
    // the inner id takes no part in the match.
    const Bytes small = hex(report);
    // An engine id of 1 to 32 octets is taken; an empty one or one of 33 gives
    // SNMP_PROBE_BAD_ENGINE_ID. That also keeps the probe's own echo, whose engine id is empty,
    // from passing as an answer. The scoped PDU must be present as a SEQUENCE or, when encrypted,
    // an OCTET STRING, but it is not decrypted: the engine id stands before it in the clear. Rows
    // that are refused expect an empty text.
    const struct {
        const char* name;
        Bytes datagram;
        int32_t msgId;
        int expected;
        const char* engineId;
    } cases[] = {
        {"snmpd's Report", hex(snmpdReport), 1, SNMP_PROBE_ANSWER, snmpdEngineId},
        {"snmpsimd's Report", hex(snmpsimReport), 1, SNMP_PROBE_ANSWER, snmpsimEngineId},
        {"a small Report", small, 7, SNMP_PROBE_ANSWER, "80 00 1F 88 04"},
        {"another msgID", hex(snmpdReport), 2, SNMP_PROBE_OTHER_ID, ""},
        {"an encrypted scoped PDU",
         hex("30 30 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 04 05 11 22 33 44 55"),
         7, SNMP_PROBE_ANSWER, "80 00 1F 88 04"},
        {"an engine id of 32 octets",
         hex("30 57 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 04 30 30 2E 04 20 "
             "80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F "
             "02 01 01 02 01 02 04 00 04 00 04 00 30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_ANSWER,
         "80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F"},
        {"long-form lengths",
         hex("30 82 00 3D 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 16 30 14 04 81 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 "
             "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_ANSWER, "80 00 1F 88 04"},
        {"octets after the message", concat({small, hex("04 02 AA BB")}), 7, SNMP_PROBE_ANSWER, "80 00 1F 88 04"},
        {"SNMPv2c", hex(snmpdV2cAnswer), 1, SNMP_PROBE_OTHER_VERSION, ""},
        {"SNMPv1", hex("30 3C 02 01 00 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
                       "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 "
                       "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_OTHER_VERSION, ""},
        {"another security model",
         hex("30 3C 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 02 "
             "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 "
             "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_OTHER_SECURITY, ""},
        {"the probe itself", hex(v3Probe(7, 9)), 7, SNMP_PROBE_BAD_ENGINE_ID, ""},
        {"an empty engine id",
         hex("30 37 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 10 30 0E 04 00 02 01 01 02 01 02 04 00 04 00 04 00 "
             "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_BAD_ENGINE_ID, ""},
        {"an engine id of 33 octets",
         hex("30 58 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 04 31 30 2F 04 21 "
             "80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F A0 "
             "02 01 01 02 01 02 04 00 04 00 04 00 30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_BAD_ENGINE_ID, ""},
        {"msgFlags of two octets",
         hex("30 3D 02 01 03 30 0E 02 01 07 02 02 05 DC 04 02 00 00 02 01 03 "
             "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 "
             "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_UNDECODABLE, ""},
        {"msgID of five octets",
         hex("30 40 02 01 03 30 11 02 05 00 00 00 00 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 "
             "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_UNDECODABLE, ""},
        {"no scoped PDU",
         hex("30 29 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00"),
         7, SNMP_PROBE_UNDECODABLE, ""},
        {"an INTEGER for the scoped PDU",
         hex("30 2C 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 02 01 05"),
         7, SNMP_PROBE_UNDECODABLE, ""},
        // Each fits in the datagram and in the element around its parent, not in its parent.
        {"privacy parameters past the USM parameters",
         hex("30 3C 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 02 "
             "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_UNDECODABLE, ""},
        {"USM parameters past their OCTET STRING",
         hex("30 3C 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 15 30 14 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 "
             "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_UNDECODABLE, ""},
        {"security model past the global data",
         hex("30 3C 02 01 03 30 0C 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 "
             "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_UNDECODABLE, ""},
        {"scoped PDU past the message",
         hex("30 3B 02 01 03 30 0D 02 01 07 02 02 05 DC 04 01 00 02 01 03 "
             "04 15 30 13 04 05 80 00 1F 88 04 02 01 01 02 01 02 04 00 04 00 04 00 "
             "30 11 04 00 04 00 A8 0B 02 01 09 02 01 00 02 01 00 30 00"),
         7, SNMP_PROBE_UNDECODABLE, ""},
        {"empty", Bytes(), 7, SNMP_PROBE_UNDECODABLE, ""},
    };
    for (const auto& c : cases) {
        // readV3 adds its own checks to each row: no write past the capacity, and nothing handed
        // out unless the result is SNMP_PROBE_ANSWER.
        V3Reading reading = readV3(c.datagram, c.msgId);
        EXPECT_EQ(reading.result, c.expected) << c.name;
        EXPECT_EQ(reading.engineId, c.engineId) << c.name;
    }
}

TEST(SnmpProbes, V3ReaderRefusesEveryCutAnswer) {
    // Each message is paired with its own msgID, so a cut cannot be turned away for a foreign id
    // and must be found undecodable.
    const struct {
        const char* text;
        int32_t msgId;
    } answers[] = {{snmpdReport, 1}, {report, 7}};
    for (const auto& [text, msgId] : answers) {
        const Bytes answer = hex(text);
        // The whole length is left out, because the complete message is an answer. The engine id
        // is not compared here; readV3 already checks that it was left untouched.
        for (size_t length = 0; length < answer.size(); ++length) {
            EXPECT_EQ(readV3(Bytes(answer.begin(), answer.begin() + length), msgId).result,
                      SNMP_PROBE_UNDECODABLE)
                << "the first " << length << " octets of " << text;
        }
        // In the small report the engine id is complete after 29 of 60 octets. Cuts from there on
        // still hold the full id, and the reader must refuse them all the same because what
        // follows is damaged or missing.
        for (size_t kept = 0; kept + 2 < answer.size(); ++kept) {
            EXPECT_EQ(readV3(cutMessage(answer, kept), msgId).result, SNMP_PROBE_UNDECODABLE)
                << kept << " octets kept of " << text;
        }
    }
}

}  // namespace
