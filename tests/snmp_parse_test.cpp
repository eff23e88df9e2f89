// Reading GetResponse datagrams into a reply record.
#include <gtest/gtest.h>

#include <cstring>

#include "snmp/messages.h"
#include "support/snmp_messages.h"

namespace {

// Short names for the shared arcs: the first is the usual name in a reply, the second marks a
// later binding whose arrival shows that the walk went on.
const Arcs& printerName1 = printerNameArcs;
const Arcs& sysObjectId = sysObjectIdArcs;

// The record the replies are read into, and the request-id they must carry.
SnmpReply reply;
int32_t expectedId;

void expectReplyTo(int32_t id) { expectedId = id; }

int parse(const Bytes& datagram) {
    // An exactly sized copy, so any read past the datagram shows under ASan.
    std::vector<uint8_t> copy(datagram);
    return snmpReadResponse(copy.data(), static_cast<int32_t>(copy.size()), expectedId, reply, nullptr);
}

// Puts known values into every field, so a test sees what a reply changed.
void fillStore() {
    reply.store.lastInteger = 4711;
    for (int i = 0; i < 32; ++i) reply.store.lastOid[i] = 900 + static_cast<uint32_t>(i);
    reply.store.lastOidLength = 5;
    std::memset(reply.store.lastText, 0, sizeof reply.store.lastText);
    std::strcpy(reinterpret_cast<char*>(reply.store.lastText), "earlier");
    reply.store.lastTextLength = 7;
}

std::string lastText() { return reinterpret_cast<const char*>(reply.store.lastText); }
std::string lastOid() {
    return arcsText(Arcs(reply.store.lastOid, reply.store.lastOid + reply.store.lastOidLength));
}
std::string lastName() {
    return arcsText(Arcs(reply.store.lastName, reply.store.lastName + reply.store.lastNameLength));
}

// Id 7 is the one the fixture announces in SetUp, so this reply is accepted until a test changes
// something.
Reply replyWith(const Bytes& value) {
    Reply r;
    r.requestId = 7;
    r.bindings = {binding(printerName1, value)};
    return r;
}

// SetUp runs before each test: first a request with id 7, then the known values. Tests that decode
// several replies refill the store themselves where they check what was left alone.
class SnmpParseResponse : public ::testing::Test {
protected:
    void SetUp() override {
        expectReplyTo(7);
        fillStore();
    }
};

TEST_F(SnmpParseResponse, StoresEachElementByItsKind) {
    const struct {
        const char* value;
        const char* text;      // expected lastText
        int32_t integer;       // expected lastInteger
    } cases[] = {
        {"04 09 4D 75 73 74 65 72 20 34 31", "Muster 41", 4711},
        {"40 04 7F 00 00 01", "\x7F", 4711},  // IpAddress: raw octets, read as text up to the zero
        {"44 02 41 42", "AB", 4711},
        {"45 01 43", "C", 4711},
        {"02 01 FE", "earlier", -2},
        {"41 05 00 FF FF FF FF", "earlier", -1},
        {"42 01 2A", "earlier", 42},
        {"43 02 01 00", "earlier", 256},
        {"03 01 05", "earlier", 5},
        {"05 00", "earlier", 4711},
        {"46 09 00 FF FF FF FF FF FF FF FF", "earlier", 4711},
    };
    for (const auto& c : cases) {
        fillStore();
        ASSERT_EQ(parse(encode(replyWith(hex(c.value)))), 1) << c.value;
        EXPECT_EQ(lastText(), c.text) << c.value;
        EXPECT_EQ(reply.store.lastInteger, c.integer) << c.value;
        EXPECT_EQ(lastOid(), arcsText(printerName1)) << c.value;
        EXPECT_EQ(lastName(), arcsText(printerName1)) << c.value;
    }
}

TEST_F(SnmpParseResponse, TextKeepsAnyOctetsAndItsLength) {
    ASSERT_EQ(parse(encode(replyWith(hex("04 06 00 C0 EE 49 17 26")))), 1);
    EXPECT_EQ(reply.store.lastTextLength, 6);
    EXPECT_EQ(toHex(reply.store.lastText, 7), "00 C0 EE 49 17 26 00");

    std::string longest(256, 'x');
    ASSERT_EQ(parse(encode(replyWith(octets(longest)))), 1);
    EXPECT_EQ(reply.store.lastTextLength, 256);
    EXPECT_EQ(reply.store.lastText[256], 0);
    EXPECT_EQ(lastText(), longest);
}

TEST_F(SnmpParseResponse, ObjectIdentifierValueOverwritesLastOidButNotTheName) {
    // The arc 1347 needs two octets in base 128, 10 * 128 + 67. The name is stored first and the
    // value then replaces it in lastOid, so code that needs the object's name must read lastName.
    ASSERT_EQ(parse(encode(replyWith(oid({1, 3, 6, 1, 4, 1, 1347, 41})))), 1);
    EXPECT_EQ(lastOid(), "1.3.6.1.4.1.1347.41");
    EXPECT_EQ(lastName(), arcsText(printerName1));
}

TEST_F(SnmpParseResponse, EmptyListChangesNothingButForgetsTheName) {
    Reply r;
    r.requestId = 7;
    ASSERT_EQ(parse(encode(r)), 1);
    EXPECT_EQ(lastText(), "earlier");
    EXPECT_EQ(reply.store.lastInteger, 4711);
    EXPECT_EQ(reply.store.lastOidLength, 5);
    EXPECT_EQ(reply.store.lastNameLength, 0);
}

TEST_F(SnmpParseResponse, BindingsMayHoldAnyNumberOfElements) {
    Reply r;
    r.requestId = 7;
    r.bindings = {hex("30 00"), tlv(0x30, concat({integer(3), octets("a"), octets("bc")})),
                  binding(sysObjectId, integer(9))};
    ASSERT_EQ(parse(encode(r)), 1);
    EXPECT_EQ(lastText(), "bc");
    EXPECT_EQ(reply.store.lastInteger, 9);
    EXPECT_EQ(lastName(), arcsText(sysObjectId));
}

// Each way a reply can be wrong, and the code that tells it.
TEST_F(SnmpParseResponse, EveryFailureHasItsCode) {
    // Builds the good reply with one field changed, so a row's code can be put down to that
    // change.
    auto with = [](void (*change)(Reply&)) {
        Reply r = replyWith(octets("neu"));
        change(r);
        return encode(r);
    };
    const Bytes good = encode(replyWith(octets("neu")));
    // 32 octets is the longest community accepted in a reply, and 33 has a code of its own.
    std::string community32(32, 'c');
    std::string community33(33, 'c');
    Reply r32 = replyWith(octets("neu"));
    r32.community = community32;
    Reply r33 = replyWith(octets("neu"));
    r33.community = community33;

    // Each row departs from the good reply in one place. An error-index without a status is told
    // apart from a true error status. The three SNMPv2 exception values and a SEQUENCE inside a
    // binding share SNMP_UNACCEPTED_KIND, because their tags are not among the accepted kinds.
    const struct {
        const char* what;
        Bytes datagram;
        int code;
    } cases[] = {
        {"well formed", good, SNMP_OK},
        {"community of 32 octets", encode(r32), SNMP_OK},
        {"nothing", Bytes{}, SNMP_BAD_MESSAGE},
        {"not a SEQUENCE", concat({Bytes{0x31}, Bytes(good.begin() + 1, good.end())}), SNMP_BAD_MESSAGE},
        {"message longer than the datagram", Bytes(good.begin(), good.end() - 1), SNMP_BAD_MESSAGE},
        {"version 1 (SNMPv2c)", with([](Reply& r) { r.version = 1; }), SNMP_BAD_VERSION},
        {"community of 33 octets", encode(r33), SNMP_BAD_COMMUNITY},
        {"other request-id", with([](Reply& r) { r.requestId = 8; }), SNMP_WRONG_REQUEST_ID},
        {"noSuchName", with([](Reply& r) { r.errorStatus = 2; r.errorIndex = 1; }), SNMP_ERROR_STATUS},
        {"tooBig", with([](Reply& r) { r.errorStatus = 1; }), SNMP_ERROR_STATUS},
        {"error-index without status", with([](Reply& r) { r.errorIndex = 1; }), SNMP_ERROR_INDEX},
        {"binding not a SEQUENCE", with([](Reply& r) { r.bindings = {tlv(0x31, oid({1, 3}))}; }),
         SNMP_BAD_BINDING},
        {"INTEGER of five octets", encode(replyWith(hex("02 05 01 02 03 04 05"))), SNMP_BAD_INTEGER},
        {"OBJECT IDENTIFIER unfinished", encode(replyWith(hex("06 02 2B 86"))), SNMP_BAD_OID},
        {"Gauge of six octets", encode(replyWith(hex("42 06 00 00 00 00 00 01"))), SNMP_BAD_UNSIGNED},
        {"NULL with contents", encode(replyWith(hex("05 01 00"))), SNMP_BAD_NULL},
        {"Counter64 of ten octets", encode(replyWith(hex("46 0A 00 00 00 00 00 00 00 00 00 01"))),
         SNMP_BAD_COUNTER64},
        {"OCTET STRING of indefinite length", encode(replyWith(hex("04 80 61 00 00"))), SNMP_BAD_TEXT},
        {"Opaque with a five-octet length", encode(replyWith(hex("44 85 00 00 00 00 01 61"))),
         SNMP_BAD_TEXT},
        {"noSuchObject", encode(replyWith(hex("80 00"))), SNMP_UNACCEPTED_KIND},
        {"noSuchInstance", encode(replyWith(hex("81 00"))), SNMP_UNACCEPTED_KIND},
        {"endOfMibView", encode(replyWith(hex("82 00"))), SNMP_UNACCEPTED_KIND},
        {"SEQUENCE inside a binding", encode(replyWith(hex("30 00"))), SNMP_UNACCEPTED_KIND},
    };
    for (const auto& c : cases) {
        expectReplyTo(7);
        EXPECT_EQ(parse(c.datagram), c.code) << c.what;
    }

    // A list header that is not a SEQUENCE: 0x31 in place of the list's 0x30.
    Bytes list = good;
    // Counted from the end, since the list is the last thing in the message. The binding takes 20
    // octets (2 of header, 13 of name, 5 of value) and the list header 2, so the header starts 22
    // octets before the end.
    size_t at = list.size() - 2 - binding(printerName1, octets("neu")).size();
    // Makes sure the arithmetic hit the list header. Otherwise the change below would damage
    // something else and give another code.
    ASSERT_EQ(list[at], 0x30);
    list[at] = 0x31;
    EXPECT_EQ(parse(list), SNMP_BAD_BINDING_LIST);
}

// Only a GetResponse answers: every other PDU of SNMPv1 and SNMPv2 is refused.
TEST_F(SnmpParseResponse, EveryOtherPduIsRefused) {
    for (uint8_t pdu = 0xA0; pdu <= 0xA8; ++pdu) {
        if (pdu == SNMP_GET_RESPONSE) continue;
        Reply r = replyWith(octets("neu"));
        r.pduTag = pdu;
        expectReplyTo(7);
        // The tag is turned into an int because a uint8_t would be printed as a character.
        EXPECT_EQ(parse(encode(r)), SNMP_NOT_GET_RESPONSE) << std::hex << int{pdu};
        EXPECT_EQ(lastText(), "earlier");
    }
}

// A text of any length is taken: lastText keeps its first 256 octets and the
// zero, and the walk goes on after the whole element.
TEST_F(SnmpParseResponse, LongTextKeepsItsFirst256OctetsAndTheWalkGoesOn) {
    for (size_t length : {257u, 484u, 65000u}) {
        std::string text(length, 'y');
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
        for (uint8_t tag : {0x04, 0x40, 0x44, 0x45}) {
            fillStore();
            std::memset(reply.store.lastText, 0xEE, sizeof reply.store.lastText);
            Reply r;
            r.requestId = 7;
            r.bindings = {binding(printerName1, tlv(tag, Bytes(text.begin(), text.end()))),
                          binding(sysObjectId, integer(31))};
            expectReplyTo(7);
            ASSERT_EQ(parse(encode(r)), SNMP_OK) << length;
            EXPECT_EQ(reply.store.lastTextLength, SNMP_TEXT_CAPACITY) << length;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.store.lastText), 256),
                      text.substr(0, 256))
                << length;
            EXPECT_EQ(reply.store.lastText[256], 0) << length;
            EXPECT_EQ(reply.store.lastInteger, 31) << length;
            EXPECT_EQ(lastName(), arcsText(sysObjectId)) << length;
        }
    }
}

TEST_F(SnmpParseResponse, ErrorStatusLeavesTheStoreAlone) {
    Reply r = replyWith(octets("neu"));
    r.errorStatus = 2;
    ASSERT_EQ(parse(encode(r)), SNMP_ERROR_STATUS);
    EXPECT_EQ(lastText(), "earlier");
    EXPECT_EQ(reply.store.lastOidLength, 5);
}

TEST_F(SnmpParseResponse, ExceptionValueFailsAfterTheNameWasStored) {
    ASSERT_EQ(parse(encode(replyWith(hex("80 00")))), SNMP_UNACCEPTED_KIND);
    // Elements are stored as they are met and not taken back on failure: the name is already in
    // lastOid when its value is refused. After a negative result the store may be a mix of old and
    // new.
    EXPECT_EQ(lastOid(), arcsText(printerName1));
    EXPECT_EQ(lastText(), "earlier");
}

TEST_F(SnmpParseResponse, LongLengthFormsAndTrailingOctetsAreAccepted) {
    // The whole reply with long-form lengths everywhere, and junk after the message.
    Bytes name = oid(printerName1);
    // The lengths are written by hand, working outwards. The value takes 6 octets and the name 13,
    // so the binding holds 19 (82 00 13), the list 23 (81 17), the PDU 39 (81 27) and the message
    // 53 (81 35). Each fits one octet, so the casts lose nothing.
    Bytes value = hex("04 81 03 61 62 63");
    Bytes bindingBytes = concat({hex("30 82 00"), Bytes{static_cast<uint8_t>(name.size() + value.size())}, name, value});
    Bytes list = concat({hex("30 81"), Bytes{static_cast<uint8_t>(bindingBytes.size())}, bindingBytes});
    // The request-id has its length in four octets, 84 00 00 00 01, and is still the plain value
    // 7. Leading zeros in a length are accepted.
    Bytes pdu = concat({hex("02 84 00 00 00 01 07 02 01 00 02 01 00"), list});
    Bytes message = concat({hex("02 01 00"), octets("public"), hex("A2 81"),
                            Bytes{static_cast<uint8_t>(pdu.size())}, pdu});
    Bytes datagram = concat({hex("30 81"), Bytes{static_cast<uint8_t>(message.size())}, message, hex("DE AD")});
    ASSERT_EQ(parse(datagram), 1);
    EXPECT_EQ(lastText(), "abc");
}

TEST_F(SnmpParseResponse, ElementRunningPastItsBindingIsDecodedWhole) {
    // The first binding declares its name and one octet more: the value begins
    // inside it and ends outside. It is still taken whole, and the next binding
    // starts right after it.
    Bytes name = oid(printerName1);
    Bytes first = concat({Bytes{0x30, static_cast<uint8_t>(name.size() + 1)}, name, octets("lang")});
    Bytes second = binding(sysObjectId, integer(5));
    Reply r;
    r.requestId = 7;
    r.bindings = {first, second};
    ASSERT_EQ(parse(encode(r)), 1);
    EXPECT_EQ(lastText(), "lang");
    EXPECT_EQ(reply.store.lastInteger, 5);
    EXPECT_EQ(lastName(), arcsText(sysObjectId));
}

TEST_F(SnmpParseResponse, NoElementIsReadPastTheDatagram) {
    // Headers consistent with the datagram; the value claims six octets where two
    // remain. The message counter would allow it (the list and binding headers are
    // never taken off it), the datagram does not.
    Bytes list = tlv(0x30, tlv(0x30, concat({oid(printerName1), hex("04 06 61 62")})));
    Bytes pdu = tlv(0xA2, concat({integer(7), integer(0), integer(0), list}));
    Bytes datagram = tlv(0x30, concat({integer(0), octets("public"), pdu}));
    EXPECT_EQ(parse(datagram), SNMP_BAD_TEXT);
    EXPECT_EQ(lastText(), "earlier");
}

// Octets after the message, after the PDU inside the message and after the list
// inside the PDU change nothing: they are never taken for an element, even where
// an element's length reaches into them.
TEST_F(SnmpParseResponse, OctetsAfterTheMessageThePduOrTheListChangeNothing) {
    const Bytes junk = hex("01 41 DE AD");
    const Bytes value = octets("abc");
    const Bytes list = tlv(0x30, binding(printerName1, value));
    const Bytes ids = concat({integer(7), integer(0), integer(0)});
    auto message = [&](const Bytes& pduContents, const Bytes& afterPdu) {
        return tlv(0x30, concat({integer(0), octets("public"), tlv(0xA2, pduContents), afterPdu}));
    };
    // 50 empty bindings in the long form take 150 octets of the list that the
    // message counter never gives back, then a 256-octet text begins.
    Bytes empties;
    for (int i = 0; i < 50; ++i) empties = concat({empties, hex("30 81 00")});
    // 04 82 01 00 opens a text of 256 octets, and the list ends right there. One row puts 256
    // octets behind the message, so they exist in the datagram but belong to nothing; only the end
    // of the list can stop the read.
    const Bytes longStart = concat({empties, hex("30 01 04 82 01 00")});
    const Bytes longMessage = tlv(0x30, concat({integer(0), octets("public"),
                                                tlv(0xA2, concat({ids, tlv(0x30, longStart)}))}));
    // In the two hand-written rows the list 30 03 30 01 04 ends on the value's tag. The octets 01
    // 41 after the message would complete it to the text "A", so a decoder that looked past the
    // list would give the two rows different results.
    const struct {
        const char* what;
        int32_t requestId;
        Bytes datagram;
        int result;
        std::string text;
    } cases[] = {
        {"nothing after", 7, message(concat({ids, list}), {}), SNMP_OK, "abc"},
        {"after the message", 7, concat({message(concat({ids, list}), {}), junk}), SNMP_OK, "abc"},
        {"after the PDU", 7, message(concat({ids, list}), junk), SNMP_OK, "abc"},
        {"after the list", 7, message(concat({ids, list, junk}), {}), SNMP_OK, "abc"},
        // The printer name's value claims one octet; the list ends before it.
        {"a value reaching past the list", 0x1234,
         hex("30 16 02 01 00 04 00 a2 0f 02 02 12 34 02 01 00 02 01 00 30 03 30 01 04 01 41"), SNMP_BAD_TEXT,
         "earlier"},
        {"the same without the octets after", 0x1234,
         hex("30 16 02 01 00 04 00 a2 0f 02 02 12 34 02 01 00 02 01 00 30 03 30 01 04"), SNMP_BAD_TEXT,
         "earlier"},
        {"a long text wholly after the message", 7, concat({longMessage, Bytes(256, 'Z')}), SNMP_BAD_TEXT,
         "earlier"},
    };
    for (const auto& c : cases) {
        // One kind of row uses another request-id, so the expected id is set anew for each, along
        // with the store.
        expectReplyTo(c.requestId);
        fillStore();
        EXPECT_EQ(parse(c.datagram), c.result) << c.what;
        EXPECT_EQ(lastText(), c.text) << c.what;
    }
}

TEST_F(SnmpParseResponse, EveryTruncationOfAGoodReplyFails) {
    Bytes good = encode(replyWith(octets("Musterdrucker 4100")));
    // Starts with an empty datagram and stops one octet short of the whole. In each cut the outer
    // length promises more than is there, so nothing is stored.
    for (size_t n = 0; n < good.size(); ++n) {
        fillStore();
        Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_LT(parse(cut), 0) << n;
        EXPECT_EQ(lastText(), "earlier") << n;
    }
    // The uncut reply must pass, or the loop above would prove nothing: a reply broken in some
    // other way would fail at every length too.
    EXPECT_EQ(parse(good), 1);
}

TEST_F(SnmpParseResponse, LongIdentifierKeepsItsFirst32ArcsAndTheWalkGoesOn) {
    Arcs name = {1, 3, 6, 1, 4, 1, 1248, 1, 1, 2, 1, 3, 22};
    for (char c : std::string("Network Interface Unit")) name.push_back(static_cast<uint8_t>(c));
    ASSERT_EQ(name.size(), 35u);
    Reply r;
    r.requestId = 7;
    r.bindings = {binding(name, octets("nach"))};
    ASSERT_EQ(parse(encode(r)), 1);
    EXPECT_EQ(reply.store.lastOidLength, 32);
    EXPECT_EQ(reply.store.lastNameLength, 32);
    EXPECT_EQ(lastName(), arcsText(Arcs(name.begin(), name.begin() + 32)));
    EXPECT_EQ(lastText(), "nach");
}

}  // namespace
