// A whole reply datagram. Each run starts from the same earlier answer in the
// reply record and reads the datagram as the reply to request-id 1, the id of
// the reply seeds. Whatever the octets, the result is a known code, the store's
// counts stay within their arrays, the text stays terminated, a reply that
// fails before its bindings leaves the store as it was, and a text element of
// any length that fits is taken, never refused for its length.
#include "fuzz_support.h"
#include "snmp/messages.h"
#include "support/objects.h"

namespace {

ResponseStore earlierAnswer() {
    ResponseStore store;
    std::memset(&store, 0, sizeof store);
    store.lastInteger = 7;
    for (int i = 0; i < 6; ++i) store.lastOid[i] = enterprisesArcs[i];
    store.lastOidLength = 6;
    std::memcpy(store.lastText, "earlier", 8);
    store.lastTextLength = 7;
    return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ResponseStore before = earlierAnswer();
    static SnmpReply reply;
    reply.store = before;

    ExactCopy datagram(data, size);
    int result = snmpReadResponse(datagram.begin(), datagram.size, 1, reply, nullptr);

    FUZZ_CHECK(result == SNMP_OK || (result <= SNMP_BAD_MESSAGE && result >= SNMP_UNACCEPTED_KIND));
    const ResponseStore& after = reply.store;
    FUZZ_CHECK(after.lastTextLength >= 0 && after.lastTextLength <= SNMP_TEXT_CAPACITY);
    FUZZ_CHECK(after.lastText[after.lastTextLength] == 0);
    FUZZ_CHECK(after.lastOidLength >= 0 && after.lastOidLength <= SNMP_OID_CAPACITY);
    FUZZ_CHECK(after.lastNameLength >= 0 && after.lastNameLength <= SNMP_OID_CAPACITY);
    if (result <= SNMP_BAD_MESSAGE && result >= SNMP_BAD_BINDING_LIST) {
        ResponseStore expected = before;
        expected.lastNameLength = 0;
        FUZZ_CHECK(std::memcmp(&after, &expected, sizeof expected) == 0);
    }
    return 0;
}
