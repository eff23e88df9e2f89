#include "cli/trace.h"

#include <cinttypes>
#include <cstdio>

#include "cli/console_text.h"
#include "snmp/ber.h"
#include "snmp/snmp_client.h"

namespace {

enum { TRACE_OID_CAPACITY = 128, TRACE_TEXT_CAPACITY = 256 };

const char* traceAddress = "";
int questionNumber;

void say(const char* text) { std::fputs(text, stderr); }

void printOid(const uint32_t* oid, int32_t count) {
    for (int32_t i = 0; i < count; ++i) std::fprintf(stderr, i ? ".%" PRIu32 : "%" PRIu32, oid[i]);
}

// Which octets can stand as they are: none below 0x20 and no DEL, and for
// plain text none above 0x7E either.
bool allOctetsIn(const uint8_t* octets, int32_t size, uint8_t highest) {
    for (int32_t i = 0; i < size; ++i) {
        if (octets[i] < 0x20 || octets[i] == 0x7F || octets[i] > highest) return false;
    }
    return true;
}

void printQuoted(const uint8_t* octets, int32_t size) {
    char text[TRACE_TEXT_CAPACITY + 1];
    for (int32_t i = 0; i < size; ++i) text[i] = static_cast<char>(octets[i]);
    text[size] = 0;
    say("\"");
    writeConsoleText(stderr, text);
    say("\"");
}

// Plain text as text. Anything else (a MAC address, a zero octet, accents) as
// hex, followed by the code page 1252 reading when it has no control octets.
void printOctets(uint8_t tag, const uint8_t* octets, int32_t size) {
    if (tag == 0x40 && size == 4) {
        std::fprintf(stderr, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
    } else if (size == 0) {
        say("\"\" (empty)");
    } else if (allOctetsIn(octets, size, 0x7E)) {
        printQuoted(octets, size);
    } else {
        say("hex");
        for (int32_t i = 0; i < size; ++i) std::fprintf(stderr, " %02X", octets[i]);
        if (allOctetsIn(octets, size, 0xFF)) {
            say(" (");
            printQuoted(octets, size);
            say(")");
        }
    }
}

const char* errorStatusName(int32_t status) {
    static const char* const names[] = {
        "noError", "tooBig", "noSuchName: the agent does not have this object", "badValue",
        "readOnly", "genErr"};
    return status >= 0 && status <= 5 ? names[status] : "unknown";
}

const char* pduName(uint8_t tag) {
    switch (tag) {
        case 0xA0: return "GetRequest";
        case 0xA1: return "GetNextRequest";
        case 0xA2: return "GetResponse";
        case 0xA3: return "SetRequest";
        case 0xA4: return "Trap";
        case 0xA8: return "Report";
        default: return "unknown PDU";
    }
}

// What a Get's result means: 1, or where the reply failed.
const char* getResultMeaning(int result, bool replied) {
    switch (result) {
        case 1: return "the reply was decoded";
        case -1: return replied ? "the reply is not a SEQUENCE that fits the datagram" : "no reply";
        case -2: return "the version is not an INTEGER 0";
        case -3: return "the community is not an OCTET STRING of at most 32 octets";
        case -4: return "the PDU is not a GetResponse";
        case -5: return "the request-id is not the one asked with";
        case -6: return "the error-status is not 0";
        case -7: return "the error-index is not 0";
        case -8: return "the variable-bindings are not a SEQUENCE that fits";
        case -9: return "a variable binding is not a SEQUENCE that fits";
        case -10: return "an INTEGER does not decode";
        case -11: return "an OBJECT IDENTIFIER does not decode";
        case -12: return "a BIT STRING, Counter, Gauge or TimeTicks does not decode";
        case -13: return "a NULL does not decode";
        case -14: return "a Counter64 does not decode";
        case -15: return "a text value does not decode or is longer than 256 octets";
        case -16: return "a value of a kind that is not accepted";
        default: return "unknown result";
    }
}

// One element inside a binding, decoded and printed by its kind. Returns the
// position after it, or nullptr after saying why it does not decode.
const uint8_t* describeElement(const uint8_t* p, const uint8_t* end) {
    int32_t counter = static_cast<int32_t>(end - p);
    if (counter < 1) {
        say("the binding runs past the end of the datagram");
        return nullptr;
    }
    const int32_t before = counter;
    uint8_t tag = p[0];
    const uint8_t* after = nullptr;
    switch (tag) {
        case 0x02: {
            int32_t value;
            after = berDecodeInteger(p, counter, tag, value, 4);
            if (after) std::fprintf(stderr, "INTEGER %" PRId32, value);
            break;
        }
        case 0x03:
        case 0x41:
        case 0x42:
        case 0x43: {
            static const char* const names[] = {"Counter", "Gauge", "TimeTicks"};
            uint32_t value;
            after = berDecodeUnsigned(p, counter, tag, value, 4);
            if (after)
                std::fprintf(stderr, "%s %" PRIu32, tag == 0x03 ? "BIT STRING" : names[tag - 0x41],
                             value);
            break;
        }
        case 0x04:
        case 0x40:
        case 0x44:
        case 0x45: {
            static const char* const names[] = {"IpAddress", "", "", "", "Opaque", "NsapAddress"};
            uint8_t octets[TRACE_TEXT_CAPACITY];
            int32_t size = TRACE_TEXT_CAPACITY;
            after = berDecodeOctetString(p, counter, tag, octets, size);
            if (after) {
                std::fprintf(stderr, "%s ", tag == 0x04 ? "OCTET STRING" : names[tag - 0x40]);
                printOctets(tag, octets, size);
            }
            break;
        }
        case 0x05:
            after = berDecodeNull(p, counter, tag);
            if (after) say("NULL");
            break;
        case 0x06: {
            uint32_t oid[TRACE_OID_CAPACITY];
            int32_t size = TRACE_OID_CAPACITY;
            if (berDecodeOid(p, counter, tag, oid, size)) {
                say("OBJECT IDENTIFIER ");
                printOid(oid, size);
                if (size == TRACE_OID_CAPACITY) say("...");
                // An identifier longer than the buffer is passed over whole.
                after = p + (before - counter);
            }
            break;
        }
        case 0x46: {
            uint32_t value[2];
            after = berDecodeCounter64(p, counter, tag, value, 8);
            if (after)
                std::fprintf(stderr, "Counter64 %" PRIu64,
                             (static_cast<uint64_t>(value[0]) << 32) | value[1]);
            break;
        }
        case 0x80:
        case 0x81:
        case 0x82: {
            static const char* const names[] = {"noSuchObject", "noSuchInstance", "endOfMibView"};
            after = berDecodeNull(p, counter, tag);
            if (after) std::fprintf(stderr, "%s (an SNMPv2 exception, not accepted)", names[tag - 0x80]);
            break;
        }
        default:
            std::fprintf(stderr, "an element of kind %02X, not accepted", tag);
            return nullptr;
    }
    if (after == nullptr) std::fprintf(stderr, "an element of kind %02X that does not decode", tag);
    return after;
}

// Walks the variable bindings, one line each: the name, then its value.
void describeBindings(const uint8_t* p, int32_t list, const uint8_t* end) {
    while (list > 0) {
        const uint8_t* bindingStart = p;
        int32_t binding = list;
        uint8_t tag;
        say("  binding: ");
        p = berDecodeHeader(p, binding, tag);
        if (p == nullptr || tag != 0x30) {
            say("not a SEQUENCE that fits in the list\n");
            return;
        }
        if (binding == 0) say("empty");
        // The first element is the object named, the others its value.
        for (int element = 0; binding > 0; ++element) {
            if (element > 0) say(element == 1 ? " = " : ", ");
            const uint8_t* after = describeElement(p, end);
            if (after == nullptr) {
                say("\n");
                return;
            }
            binding -= static_cast<int32_t>(after - p);
            p = after;
        }
        say("\n");
        list -= static_cast<int32_t>(p - bindingStart);
    }
}

// The reply's envelope on one line, its bindings on the following ones. Stops
// at the first element that does not decode and says which. The community's
// contents are skipped: a trace is often pasted where others read it.
void describeReply(const uint8_t* reply, int32_t length) {
    const uint8_t* end = reply + length;
    int32_t m = length;
    uint8_t tag;
    int32_t value;
    const uint8_t* p = berDecodeHeader(reply, m, tag);
    if (p == nullptr || tag != 0x30) return say("does not decode: not a SEQUENCE that fits\n");
    p = berDecodeInteger(p, m, tag, value, 4);
    if (p == nullptr || tag != 0x02) return say("does not decode: the version is not an INTEGER\n");
    if (value != 0) {
        std::fprintf(stderr, "version %" PRId32 "%s, not SNMPv1 (0)\n", value,
                     value == 1 ? " (SNMPv2c)" : "");
        return;
    }
    uint8_t community[TRACE_TEXT_CAPACITY];
    int32_t communitySize = TRACE_TEXT_CAPACITY;
    p = berDecodeOctetString(p, m, tag, community, communitySize);
    if (p == nullptr || tag != 0x04) return say("does not decode: the community\n");
    if (communitySize > SNMP_COMMUNITY_CAPACITY)
        return say("the community is longer than 32 octets\n");
    p = berDecodeHeader(p, m, tag);
    if (p == nullptr) return say("does not decode: the PDU does not fit\n");
    say(pduName(tag));
    if (tag != SNMP_GET_RESPONSE) return say(", not a GetResponse\n");

    static const char* const fields[] = {"request-id", "error-status", "error-index"};
    for (const char* field : fields) {
        p = berDecodeInteger(p, m, tag, value, 4);
        if (p == nullptr || tag != 0x02) {
            std::fprintf(stderr, ", does not decode: the %s\n", field);
            return;
        }
        std::fprintf(stderr, ", %s %" PRId32, field, value);
        if (field == fields[1]) std::fprintf(stderr, " (%s)", errorStatusName(value));
    }
    int32_t list = m;
    p = berDecodeHeader(p, list, tag);
    if (p == nullptr || tag != 0x30)
        return say(", does not decode: the variable-bindings are not a SEQUENCE that fits\n");
    say("\n");
    describeBindings(p, list, end);
}

void traceQuestion(const SnmpQuestionTrace& trace) {
    const bool isGetNext = trace.pduType == SNMP_GET_NEXT_REQUEST;
    writeConsoleText(stderr, traceAddress);
    std::fprintf(stderr, " question %d: %s ", ++questionNumber, isGetNext ? "GetNext" : "Get");
    printOid(trace.oid, trace.oidCount);
    std::fprintf(stderr, " (request-id %" PRId32 ")\n", trace.requestId);

    const bool replied = trace.replyAccepted != 0;
    if (trace.datagramsTooLong > 0)
        std::fprintf(stderr, "  %d attempt(s) spoilt by a reply over %d octets\n", trace.datagramsTooLong,
                     static_cast<int>(SNMP_RECEIVE_SIZE));
    if (trace.datagramsFromElsewhere > 0)
        std::fprintf(stderr, "  %d attempt(s) spoilt by a datagram from another address or port\n",
                     trace.datagramsFromElsewhere);
    if (replied) {
        std::fprintf(stderr, "  reply in attempt %d, %" PRId32 " octets: ", trace.attempts,
                     trace.replyLength);
        describeReply(trace.reply, trace.replyLength);
    } else if (trace.attempts == 0) {
        say("  not asked: the request does not fit\n");
    } else {
        std::fprintf(stderr, "  no reply accepted in %d attempts\n", trace.attempts);
    }

    std::fprintf(stderr, "  result %d: ", trace.result);
    if (!isGetNext) {
        say(getResultMeaning(trace.result, replied));
    } else if (trace.result == 1 || trace.result == 0) {
        say(trace.result == 1 ? "the object named lies below " : "the object named lies outside ");
        printOid(trace.oid, trace.oidCount);
    } else {
        say(replied ? "no usable reply" : "no reply");
    }
    say("\n");
}

}  // namespace

void traceBeginCheck(const char* address) {
    traceAddress = address;
    questionNumber = 0;
}

void enableTrace() { snmpSetTraceHook(traceQuestion); }
