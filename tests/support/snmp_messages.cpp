#include "support/snmp_messages.h"

// Uses the shortest length form: 127 octets give 7F, 200 give 81 C8, and 300 give 82 01 2C.
// Contents must stay below 65536 octets, the limit of the two-octet form.
Bytes tlv(uint8_t tag, const Bytes& contents) {
    Bytes out{tag};
    size_t n = contents.size();
    if (n < 128) {
        out.push_back(static_cast<uint8_t>(n));
    } else if (n < 256) {
        out.push_back(0x81);
        out.push_back(static_cast<uint8_t>(n));
    } else {
        out.push_back(0x82);
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(n));
    }
    out.insert(out.end(), contents.begin(), contents.end());
    return out;
}

Bytes integer(int32_t value) {
    Bytes contents;
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) contents.push_back(static_cast<uint8_t>(bits >> shift));
    // BER wants the fewest octets that keep the sign, so a leading octet goes only if the next
    // one's top bit repeats it. 128 shrinks to 00 80, not 80, which would read as -128; -1 shrinks
    // to FF.
    while (contents.size() > 1 && ((contents[0] == 0x00 && !(contents[1] & 0x80)) ||
                                   (contents[0] == 0xFF && (contents[1] & 0x80))))
        contents.erase(contents.begin());
    return tlv(0x02, contents);
}

Bytes octets(const std::string& text) { return tlv(0x04, Bytes(text.begin(), text.end())); }

Bytes oid(const Arcs& arcs) {
    Bytes contents;
    // A name with fewer than two arcs cannot fill the combined first octet, so it becomes the
    // single octet 00.
    if (arcs.size() < 2) {
        contents.push_back(0);
    } else {
        // The first two arcs share one octet: 1.3 becomes 43, or 2B.
        contents.push_back(static_cast<uint8_t>(arcs[0] * 40 + arcs[1]));
        for (size_t i = 2; i < arcs.size(); ++i) {
            Bytes groups;
            uint32_t v = arcs[i];
            // Seven bits per octet, built from the low end, with the top bit set on all but the
            // last: 1347 is 10 * 128 + 67, so 8A 43. The loop runs at least once because arc 0
            // still needs an octet.
            do {
                groups.insert(groups.begin(), static_cast<uint8_t>((v & 0x7F) | (groups.empty() ? 0 : 0x80)));
                v >>= 7;
            } while (v);
            contents.insert(contents.end(), groups.begin(), groups.end());
        }
    }
    return tlv(0x06, contents);
}

Bytes nullValue() { return hex("05 00"); }

Bytes binding(const Arcs& name, const Bytes& value) { return tlv(0x30, concat({oid(name), value})); }

Bytes encode(const Reply& reply) {
    Bytes list;
    // Bindings are already encoded elements, so they are joined in the given order. No bindings
    // give an empty list, 30 00.
    for (const Bytes& b : reply.bindings) list.insert(list.end(), b.begin(), b.end());
    Bytes pdu = concat({integer(reply.requestId), integer(reply.errorStatus),
                        integer(reply.errorIndex), tlv(0x30, list)});
    return tlv(0x30, concat({integer(reply.version), octets(reply.community), tlv(reply.pduTag, pdu)}));
}

namespace {

// Reads one element with a short or long definite length.
bool element(const Bytes& in, size_t& at, size_t end, uint8_t& tag, size_t& start, size_t& length) {
    if (at + 2 > end) return false;
    tag = in[at];
    uint8_t first = in[at + 1];
    size_t p = at + 2;
    if (first < 0x80) {
        length = first;
    } else {
        size_t k = first & 0x7F;
        // Takes one or two length octets, which covers any UDP datagram. 80, the indefinite form,
        // gives k = 0 and is refused.
        if (k < 1 || k > 2 || p + k > end) return false;
        length = 0;
        for (size_t i = 0; i < k; ++i) length = (length << 8) | in[p++];
    }
    if (p + length > end) return false;
    start = p;
    at = p + length;
    return true;
}

bool integerAt(const Bytes& in, size_t& at, size_t end, int32_t& value) {
    uint8_t tag;
    size_t start, length;
    if (!element(in, at, end, tag, start, length) || tag != 0x02 || length < 1 || length > 4) return false;
    // Starting from all ones extends the sign of a short negative value: FF 7F becomes FFFFFF7F,
    // which is -129.
    uint32_t v = (in[start] & 0x80) ? 0xFFFFFFFF : 0;
    for (size_t i = 0; i < length; ++i) v = (v << 8) | in[start + i];
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

bool parseRequest(const Bytes& in, Request& request) {
    size_t at = 0, start, length;
    uint8_t tag;
    if (!element(in, at, in.size(), tag, start, length) || tag != 0x30) return false;
    size_t end = start + length;
    at = start;
    if (!integerAt(in, at, end, request.version)) return false;
    if (!element(in, at, end, tag, start, length) || tag != 0x04) return false;
    request.community.assign(in.begin() + static_cast<long>(start), in.begin() + static_cast<long>(start + length));
    if (!element(in, at, end, tag, start, length)) return false;
    request.pduType = tag;
    // From here on the PDU is the bound, so a field cannot run into what follows it.
    end = start + length;
    at = start;
    // Both must be present and are read to move the cursor, but their values are not kept.
    int32_t errorStatus, errorIndex;
    if (!integerAt(in, at, end, request.requestId) || !integerAt(in, at, end, errorStatus) ||
        !integerAt(in, at, end, errorIndex))
        return false;
    if (!element(in, at, end, tag, start, length) || tag != 0x30) return false;
    // Steps into the list and then into its first binding; later bindings and the value beside the
    // name are not looked at.
    at = start;
    if (!element(in, at, end, tag, start, length) || tag != 0x30) return false;
    at = start;
    if (!element(in, at, end, tag, start, length) || tag != 0x06 || length < 1) return false;
    request.name.clear();
    request.name.push_back(in[start] / 40);
    request.name.push_back(in[start] % 40);
    uint32_t v = 0;
    for (size_t i = start + 1; i < start + length; ++i) {
        // Undoes the seven-bit groups: 8A leaves 10, then 43 gives 10 * 128 + 67 = 1347. A clear
        // top bit ends the arc.
        v = (v << 7) | (in[i] & 0x7F);
        if (!(in[i] & 0x80)) {
            request.name.push_back(v);
            v = 0;
        }
    }
    return true;
}

bool parseDiscovery(const Bytes& in, int32_t& msgId, int32_t& requestId) {
    size_t at = 0, start, length;
    uint8_t tag;
    int32_t version;
    if (!element(in, at, in.size(), tag, start, length) || tag != 0x30) return false;
    const size_t end = start + length;
    at = start;
    if (!integerAt(in, at, end, version) || version != 3) return false;
    if (!element(in, at, end, tag, start, length) || tag != 0x30) return false;
    // A cursor of its own for the header, because the main one already stands behind it, at the
    // security parameters.
    size_t inGlobal = start;
    if (!integerAt(in, inGlobal, start + length, msgId)) return false;
    if (!element(in, at, end, tag, start, length) || tag != 0x04) return false;  // security parameters
    if (!element(in, at, end, tag, start, length) || tag != 0x30) return false;  // scoped PDU
    at = start;
    const size_t scopedEnd = start + length;
    for (int field = 0; field < 2; ++field) {  // context engine id and name
        if (!element(in, at, scopedEnd, tag, start, length) || tag != 0x04) return false;
    }
    // The PDU's tag is not checked; the request-id is its first field whatever the type.
    if (!element(in, at, scopedEnd, tag, start, length)) return false;
    at = start;
    return integerAt(in, at, start + length, requestId);
}

// The engine id goes in twice, in the security parameters and as the context engine id of the
// scoped PDU. The user name and the authentication and privacy parameters stay empty, as a
// discovery has no user yet.
Bytes encodeReport(int32_t msgId, int32_t requestId, const Bytes& engineId) {
    const Bytes empty = octets("");
    // The flags are one zero octet: no authentication, no privacy, no further report wanted. The
    // string is built by count because a literal "\0" would convert to an empty one. The closing 3
    // names the user-based security model.
    const Bytes globalData = tlv(0x30, concat({integer(msgId), integer(65507), octets(std::string(1, '\0')),
                                              integer(3)}));
    const Bytes usm = tlv(0x30, concat({tlv(0x04, engineId), integer(1), integer(12), empty, empty, empty}));
    const Bytes report = binding({1, 3, 6, 1, 6, 3, 15, 1, 1, 4, 0}, hex("41 01 01"));
    const Bytes pdu = tlv(0xA8, concat({integer(requestId), integer(0), integer(0), tlv(0x30, report)}));
    // The security parameters are a sequence carried inside an octet string, hence the extra 04
    // wrapper around usm.
    return tlv(0x30, concat({integer(3), globalData, tlv(0x04, usm), tlv(0x30, concat({tlv(0x04, engineId), empty, pdu}))}));
}

std::string arcsText(const Arcs& arcs) {
    std::string out;
    for (size_t i = 0; i < arcs.size(); ++i) out += (i ? "." : "") + std::to_string(arcs[i]);
    return out;
}

bool isProbe(const Bytes& datagram) {
    Request request;
    return !parseRequest(datagram, request) || request.version != 0;
}
