#include "check/findings.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "check/questions.h"
#include "check/system_errors.h"
#include "check/texts.h"
#include "snmp/udp.h"

namespace {

// One row per finding and the variant of it that its values call for; the
// English after the word, the German in the string table. %1 to %5 are the
// values. The PROBED rows are what a silent question 1 adds after its own row,
// the ROUTER rows what a silent question adds last.
enum Variant {
    PLAIN, ONE_ATTEMPT, NO_SUCH_NAME, NOTHING_NAMED, NET_UNREACHABLE, HOST_UNREACHABLE, PROHIBITED, NET_PROHIBITED,
    HOST_PROHIBITED, FRAGMENTATION_NEEDED, BLACKHOLE_ROUTE, PROHIBIT_ROUTE, PROTOCOL_UNREACHABLE,
    RESOLVER_UNREACHABLE, PROBED_UNANSWERED, PROBED_V2C, PROBED_V3, PROBED_V2C_AND_V3, PROBED_UNSENT,
    ROUTER_NET_UNREACHABLE, ROUTER_HOST_UNREACHABLE,
};
struct FindingText {
    FindingKind kind;
    Variant variant;
    const char* english;
    int stringId;
    const char* german;
};

const FindingText findingTexts[] = {
    {FINDING_SILENT, PLAIN, " (%1 of %2 s)", IDS_FINDING_SILENT, TEXT_FINDING_SILENT},
    {FINDING_SILENT, ONE_ATTEMPT, " (%1 of %2 s)", IDS_FINDING_SILENT_ONCE, TEXT_FINDING_SILENT_ONCE},
    {FINDING_SILENT, PROBED_UNANSWERED, "; no answer to SNMPv2c or SNMPv3 either",
     IDS_FINDING_PROBES_UNANSWERED, TEXT_FINDING_PROBES_UNANSWERED},
    {FINDING_SILENT, PROBED_V2C, "; answers SNMPv2c with %4", IDS_FINDING_PROBES_V2C,
     TEXT_FINDING_PROBES_V2C},
    {FINDING_SILENT, PROBED_V3, "; answers SNMPv3 (engine id %3), not SNMPv1 or SNMPv2c with %4",
     IDS_FINDING_PROBES_V3, TEXT_FINDING_PROBES_V3},
    {FINDING_SILENT, PROBED_V2C_AND_V3, "; answers SNMPv2c with %4 and SNMPv3 (engine id %3)",
     IDS_FINDING_PROBES_V2C_AND_V3, TEXT_FINDING_PROBES_V2C_AND_V3},
    {FINDING_SILENT, PROBED_UNSENT, "; the probes could not be sent", IDS_FINDING_PROBES_UNSENT,
     TEXT_FINDING_PROBES_UNSENT},
    {FINDING_SILENT, ROUTER_NET_UNREACHABLE, "; the router %5 reported the printer's network unreachable",
     IDS_FINDING_ROUTER_NET_UNREACHABLE, TEXT_FINDING_ROUTER_NET_UNREACHABLE},
    {FINDING_SILENT, ROUTER_HOST_UNREACHABLE, "; the router %5 reported the printer unreachable",
     IDS_FINDING_ROUTER_HOST_UNREACHABLE, TEXT_FINDING_ROUTER_HOST_UNREACHABLE},
    {FINDING_REFUSED, PLAIN, " (ICMP port unreachable: no SNMP agent listens at this address)",
     IDS_FINDING_REFUSED, TEXT_FINDING_REFUSED},
    {FINDING_UNREACHABLE, NET_UNREACHABLE, " (%3)", IDS_FINDING_NET_UNREACHABLE,
     TEXT_FINDING_NET_UNREACHABLE},
    {FINDING_UNREACHABLE, HOST_UNREACHABLE, " (%3)", IDS_FINDING_HOST_UNREACHABLE,
     TEXT_FINDING_HOST_UNREACHABLE},
    {FINDING_UNREACHABLE, PROHIBITED, " (%3)", IDS_FINDING_PROHIBITED, TEXT_FINDING_PROHIBITED},
    {FINDING_UNREACHABLE, NET_PROHIBITED, " (%3)", IDS_FINDING_NET_PROHIBITED,
     TEXT_FINDING_NET_PROHIBITED},
    {FINDING_UNREACHABLE, HOST_PROHIBITED, " (%3)", IDS_FINDING_HOST_PROHIBITED,
     TEXT_FINDING_HOST_PROHIBITED},
    {FINDING_UNREACHABLE, FRAGMENTATION_NEEDED, " (%3)", IDS_FINDING_FRAGMENTATION_NEEDED,
     TEXT_FINDING_FRAGMENTATION_NEEDED},
    {FINDING_UNREACHABLE, BLACKHOLE_ROUTE, " (%3)", IDS_FINDING_BLACKHOLE_ROUTE,
     TEXT_FINDING_BLACKHOLE_ROUTE},
    {FINDING_UNREACHABLE, PROHIBIT_ROUTE, " (%3)", IDS_FINDING_PROHIBIT_ROUTE,
     TEXT_FINDING_PROHIBIT_ROUTE},
    {FINDING_UNREACHABLE, PROTOCOL_UNREACHABLE, " (%3)", IDS_FINDING_PROTOCOL_UNREACHABLE,
     TEXT_FINDING_PROTOCOL_UNREACHABLE},
    {FINDING_UNREACHABLE, PLAIN, " (the request cannot be sent: %3)", IDS_FINDING_NOT_SENT,
     TEXT_FINDING_NOT_SENT},
    {FINDING_ERROR_STATUS, NO_SUCH_NAME, " noSuchName (index %2)", IDS_FINDING_NO_SUCH_NAME,
     TEXT_FINDING_NO_SUCH_NAME},
    {FINDING_ERROR_STATUS, PLAIN, " %1 (index %2)", IDS_FINDING_ERROR_STATUS,
     TEXT_FINDING_ERROR_STATUS},
    {FINDING_OUTSIDE, PLAIN, " (%1)", IDS_FINDING_OUTSIDE, TEXT_FINDING_OUTSIDE},
    {FINDING_OUTSIDE, NOTHING_NAMED, " (no object named)", IDS_FINDING_NOTHING_NAMED,
     TEXT_FINDING_NOTHING_NAMED},
    {FINDING_UNDECODABLE, PLAIN, " (%1: %2)", IDS_FINDING_UNDECODABLE, TEXT_FINDING_UNDECODABLE},
    {FINDING_EMPTY, PLAIN, "", IDS_FINDING_EMPTY, TEXT_FINDING_EMPTY},
    {FINDING_ENTERPRISE_ZERO, PLAIN, " (%1)", IDS_FINDING_ENTERPRISE_ZERO,
     TEXT_FINDING_ENTERPRISE_ZERO},
    {FINDING_UNRESOLVED, PLAIN, " (no such name)", IDS_FINDING_NO_SUCH_HOST,
     TEXT_FINDING_NO_SUCH_HOST},
    {FINDING_UNRESOLVED, RESOLVER_UNREACHABLE, " (the resolver cannot be reached)",
     IDS_FINDING_RESOLVER_UNREACHABLE, TEXT_FINDING_RESOLVER_UNREACHABLE},
};

// Which row an unreachable printer's failure reads.
const struct {
    int failure;
    Variant variant;
} unreachableVariants[] = {
    {UDP_NET_UNREACHABLE, NET_UNREACHABLE},   {UDP_HOST_UNREACHABLE, HOST_UNREACHABLE},
    {UDP_PROHIBITED, PROHIBITED},             {UDP_NET_PROHIBITED, NET_PROHIBITED},
    {UDP_HOST_PROHIBITED, HOST_PROHIBITED},   {UDP_FRAGMENTATION_NEEDED, FRAGMENTATION_NEEDED},
    {UDP_BLACKHOLE_ROUTE, BLACKHOLE_ROUTE},   {UDP_PROHIBIT_ROUTE, PROHIBIT_ROUTE},
    {UDP_PROTOCOL_UNREACHABLE, PROTOCOL_UNREACHABLE},
};

// What in a reply did not decode, in German, by the client's result.
const struct {
    int result;
    int stringId;
    const char* german;
} replyFaults[] = {
    {SNMP_BAD_MESSAGE, IDS_REPLY_BAD_MESSAGE, TEXT_REPLY_BAD_MESSAGE},
    {SNMP_BAD_VERSION, IDS_REPLY_BAD_VERSION, TEXT_REPLY_BAD_VERSION},
    {SNMP_BAD_COMMUNITY, IDS_REPLY_BAD_COMMUNITY, TEXT_REPLY_BAD_COMMUNITY},
    {SNMP_NOT_GET_RESPONSE, IDS_REPLY_NOT_GET_RESPONSE, TEXT_REPLY_NOT_GET_RESPONSE},
    {SNMP_WRONG_REQUEST_ID, IDS_REPLY_WRONG_REQUEST_ID, TEXT_REPLY_WRONG_REQUEST_ID},
    {SNMP_ERROR_STATUS, IDS_REPLY_ERROR_STATUS, TEXT_REPLY_ERROR_STATUS},
    {SNMP_ERROR_INDEX, IDS_REPLY_ERROR_INDEX, TEXT_REPLY_ERROR_INDEX},
    {SNMP_BAD_BINDING_LIST, IDS_REPLY_BAD_BINDING_LIST, TEXT_REPLY_BAD_BINDING_LIST},
    {SNMP_BAD_BINDING, IDS_REPLY_BAD_BINDING, TEXT_REPLY_BAD_BINDING},
    {SNMP_BAD_INTEGER, IDS_REPLY_BAD_INTEGER, TEXT_REPLY_BAD_INTEGER},
    {SNMP_BAD_OID, IDS_REPLY_BAD_OID, TEXT_REPLY_BAD_OID},
    {SNMP_BAD_UNSIGNED, IDS_REPLY_BAD_UNSIGNED, TEXT_REPLY_BAD_UNSIGNED},
    {SNMP_BAD_NULL, IDS_REPLY_BAD_NULL, TEXT_REPLY_BAD_NULL},
    {SNMP_BAD_COUNTER64, IDS_REPLY_BAD_COUNTER64, TEXT_REPLY_BAD_COUNTER64},
    {SNMP_BAD_TEXT, IDS_REPLY_BAD_TEXT, TEXT_REPLY_BAD_TEXT},
    {SNMP_UNACCEPTED_KIND, IDS_REPLY_UNACCEPTED_KIND, TEXT_REPLY_UNACCEPTED_KIND},
};

// Every kind but FINDING_NONE, in the order the summaries count them: the word
// scripts match and the page's German words (code page 1252).
const struct {
    FindingKind kind;
    const char* word;
    const char* german;
    int stringId;
} kinds[] = {
    {FINDING_SILENT, "silent", TEXT_RESULT_WORD_NO_ANSWER, IDS_RESULT_WORD_NO_ANSWER},
    {FINDING_REFUSED, "refused", TEXT_KIND_REFUSED, IDS_KIND_REFUSED},
    {FINDING_UNREACHABLE, "unreachable", TEXT_KIND_UNREACHABLE, IDS_KIND_UNREACHABLE},
    {FINDING_ERROR_STATUS, "error-status", TEXT_KIND_ERROR_STATUS, IDS_KIND_ERROR_STATUS},
    {FINDING_OUTSIDE, "outside", TEXT_KIND_OUTSIDE, IDS_KIND_OUTSIDE},
    {FINDING_UNDECODABLE, "undecodable", TEXT_KIND_UNDECODABLE, IDS_KIND_UNDECODABLE},
    {FINDING_EMPTY, "empty", TEXT_KIND_EMPTY, IDS_KIND_EMPTY},
    {FINDING_ENTERPRISE_ZERO, "enterprise 0", TEXT_KIND_ENTERPRISE_ZERO, IDS_KIND_ENTERPRISE_ZERO},
    {FINDING_UNRESOLVED, "unresolved", TEXT_RESULT_WORD_HOST_NOT_RESOLVED, IDS_RESULT_WORD_HOST_NOT_RESOLVED},
};

Variant variantOf(const CheckFinding& finding) {
    switch (finding.kind) {
        case FINDING_SILENT: return finding.attempts == 1 ? ONE_ATTEMPT : PLAIN;
        case FINDING_ERROR_STATUS: return finding.errorStatus == 2 ? NO_SUCH_NAME : PLAIN;
        case FINDING_OUTSIDE: return finding.objectLength == 0 ? NOTHING_NAMED : PLAIN;
        case FINDING_UNREACHABLE:
            for (const auto& row : unreachableVariants) {
                if (row.failure == finding.failure) return row.variant;
            }
            return PLAIN;
        case FINDING_UNRESOLVED: return finding.resolverUnreachable ? RESOLVER_UNREACHABLE : PLAIN;
        default: return PLAIN;
    }
}

const FindingText* findRow(FindingKind kind, Variant variant) {
    for (const FindingText& row : findingTexts) {
        if (row.kind == kind && row.variant == variant) return &row;
    }
    return nullptr;
}

const FindingText* findText(const CheckFinding& finding) { return findRow(finding.kind, variantOf(finding)); }

// What a silent question 1 adds: the probes' row, or nullptr.
const FindingText* findProbeText(const CheckFinding& finding) {
    if (finding.kind != FINDING_SILENT) return nullptr;
    switch (finding.probes) {
        case PROBES_UNANSWERED: return findRow(FINDING_SILENT, PROBED_UNANSWERED);
        case PROBES_V2C: return findRow(FINDING_SILENT, PROBED_V2C);
        case PROBES_V3: return findRow(FINDING_SILENT, PROBED_V3);
        case PROBES_V2C_AND_V3: return findRow(FINDING_SILENT, PROBED_V2C_AND_V3);
        case PROBES_UNSENT: return findRow(FINDING_SILENT, PROBED_UNSENT);
        default: return nullptr;
    }
}

// What a silent question adds when a router reported the printer unreachable, or nullptr.
const FindingText* findRouterText(const CheckFinding& finding) {
    if (finding.kind != FINDING_SILENT || finding.router == 0) return nullptr;
    return findRow(FINDING_SILENT, finding.routerFailure == UDP_ROUTER_NET_UNREACHABLE ? ROUTER_NET_UNREACHABLE
                                                                                        : ROUTER_HOST_UNREACHABLE);
}

enum { VALUE_CAPACITY = FINDING_TEXT_CAPACITY, VALUES = 5 };
struct Values {
    char text[VALUES][VALUE_CAPACITY];
};

void putOid(char* text, const uint32_t* oid, int32_t count) {
    int length = 0;
    text[0] = 0;
    for (int32_t i = 0; i < count && length < VALUE_CAPACITY - 1; ++i)
        length += std::snprintf(text + length, static_cast<size_t>(VALUE_CAPACITY - length),
                                i ? ".%" PRIu32 : "%" PRIu32, oid[i]);
}

// The probes' engine id in hex (%3), and the community the SNMPv2c probe was
// answered with, or the ones it was not (%4).
void putProbeValues(const CheckFinding& finding, Values& values) {
    const int32_t octets = finding.engineIdLength < SNMP_ENGINE_ID_CAPACITY ? finding.engineIdLength
                                                                            : SNMP_ENGINE_ID_CAPACITY;
    for (int32_t i = 0; i < octets; ++i)
        std::snprintf(values.text[2] + 2 * i, 3, "%02x", finding.engineId[i]);
    if (finding.communities <= 1) {
        std::snprintf(values.text[3], VALUE_CAPACITY, "this community");
    } else if (finding.probeCommunity > 0) {
        std::snprintf(values.text[3], VALUE_CAPACITY, "community %d of %d", finding.probeCommunity,
                      finding.communities);
    } else {
        std::snprintf(values.text[3], VALUE_CAPACITY, "any of the %d communities", finding.communities);
    }
}

void load(StringLoader loader, int stringId, const char* german, char* buffer, int capacity) {
    if (loader != nullptr) {
        loader(stringId, german, buffer, capacity);
    } else {
        std::snprintf(buffer, static_cast<size_t>(capacity), "%s", german);
    }
}

void appendLoaded(char* text, int capacity, StringLoader loader, int stringId, const char* german,
                  const Values& values);

// Why the request did not go or did not arrive: in English the failure's own
// words (%3), or the system error's where it has none; in German (%1) the
// system error's words; each with the code after them.
void putSystemError(const CheckFinding& finding, bool english, StringLoader loader, Values& values) {
    const SystemErrorWords* words = findSystemError(finding.systemError);
    if (english) {
        std::snprintf(values.text[2], VALUE_CAPACITY, "%s", udpFailureText(finding.failure));
        if (values.text[2][0] != 0) return;
        if (words != nullptr) {
            std::snprintf(values.text[2], VALUE_CAPACITY, "%s, error %d", words->english, finding.systemError);
        } else {
            udpDescribeSystemError(finding.systemError, values.text[2], VALUE_CAPACITY);
        }
        return;
    }
    Values error;
    std::memset(&error, 0, sizeof error);
    if (words != nullptr) load(loader, words->stringId, words->german, error.text[0], VALUE_CAPACITY);
    std::snprintf(error.text[1], VALUE_CAPACITY, "%d", finding.systemError);
    if (words != nullptr) {
        appendLoaded(values.text[0], VALUE_CAPACITY, loader, IDS_SYSTEM_ERROR, TEXT_SYSTEM_ERROR, error);
    } else {
        appendLoaded(values.text[0], VALUE_CAPACITY, loader, IDS_SYSTEM_ERROR_UNNAMED, TEXT_SYSTEM_ERROR_UNNAMED, error);
    }
}

// What stands for %1 to %5; `english` picks the words that differ by language,
// the German ones read through `loader`.
void fillValues(const CheckFinding& finding, bool english, StringLoader loader, Values& values) {
    std::memset(&values, 0, sizeof values);
    switch (finding.kind) {
        case FINDING_SILENT:
            if (english) {
                std::snprintf(values.text[0], VALUE_CAPACITY, "%d attempt%s", finding.attempts,
                              finding.attempts == 1 ? "" : "s");
            } else {
                std::snprintf(values.text[0], VALUE_CAPACITY, "%d", finding.attempts);
            }
            std::snprintf(values.text[1], VALUE_CAPACITY, "%g", finding.timeoutMilliseconds / 1000.0);
            putProbeValues(finding, values);
            {
                const uint32_t router = ntohl(finding.router);
                std::snprintf(values.text[4], VALUE_CAPACITY, "%u.%u.%u.%u", router >> 24, (router >> 16) & 255,
                              (router >> 8) & 255, router & 255);
            }
            break;
        case FINDING_UNREACHABLE: putSystemError(finding, english, loader, values); break;
        case FINDING_ERROR_STATUS:
            std::snprintf(values.text[0], VALUE_CAPACITY, "%s", snmpErrorStatusName(finding.errorStatus));
            std::snprintf(values.text[1], VALUE_CAPACITY, "%" PRId32, finding.errorIndex);
            break;
        case FINDING_OUTSIDE:
        case FINDING_ENTERPRISE_ZERO: putOid(values.text[0], finding.object, finding.objectLength); break;
        case FINDING_UNDECODABLE:
            if (english) {
                std::snprintf(values.text[0], VALUE_CAPACITY, "%s", snmpResultName(finding.snmpResult, true));
                std::snprintf(values.text[1], VALUE_CAPACITY, "%s", snmpResultMeaning(finding.snmpResult, true));
                break;
            }
            load(loader, IDS_REPLY_UNKNOWN, TEXT_REPLY_UNKNOWN, values.text[0], VALUE_CAPACITY);
            for (const auto& row : replyFaults) {
                if (row.result == finding.snmpResult) load(loader, row.stringId, row.german, values.text[0], VALUE_CAPACITY);
            }
            break;
        default: break;
    }
}

// Appends `format` with %1 to %5 replaced by the values; never past `capacity`.
void append(char* text, int capacity, const char* format, const Values& values) {
    int length = static_cast<int>(std::strlen(text));
    for (const char* p = format; *p && length < capacity - 1; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '0' + VALUES) {
            for (const char* v = values.text[p[1] - '1']; *v && length < capacity - 1; ++v) text[length++] = *v;
            ++p;
        } else {
            text[length++] = *p;
        }
    }
    text[length] = 0;
}

void appendLoaded(char* text, int capacity, StringLoader loader, int stringId, const char* german,
                  const Values& values) {
    char format[FINDING_TEXT_CAPACITY];
    load(loader, stringId, german, format, sizeof format);
    append(text, capacity, format, values);
}

}  // namespace

const char* findingWord(FindingKind kind) {
    for (const auto& row : kinds) {
        if (row.kind == kind) return row.word;
    }
    return "";
}

const char* findingGermanWord(FindingKind kind) {
    for (const auto& row : kinds) {
        if (row.kind == kind) return row.german;
    }
    return "";
}

int findingGermanWordId(FindingKind kind) {
    for (const auto& row : kinds) {
        if (row.kind == kind) return row.stringId;
    }
    return 0;
}

int findingKindCount() { return sizeof kinds / sizeof kinds[0]; }
FindingKind findingKindAt(int index) { return kinds[index].kind; }

void formatFinding(const CheckFinding& finding, char* text, int capacity) {
    text[0] = 0;
    const FindingText* row = findText(finding);
    if (row == nullptr) return;
    Values values;
    if (finding.question >= 1) {
        const CheckQuestion& question = checkQuestion(finding.question);
        std::snprintf(text, static_cast<size_t>(capacity), "question %d %s: ", question.number, question.name);
    }
    fillValues(finding, true, nullptr, values);
    append(text, capacity, findingWord(finding.kind), values);
    append(text, capacity, row->english, values);
    if (const FindingText* probes = findProbeText(finding)) append(text, capacity, probes->english, values);
    if (const FindingText* router = findRouterText(finding)) append(text, capacity, router->english, values);
}

void formatFindingGerman(const CheckFinding& finding, StringLoader load, char* text, int capacity) {
    text[0] = 0;
    const FindingText* row = findText(finding);
    if (row == nullptr) return;
    Values values;
    fillValues(finding, false, load, values);
    // "Einzelheiten: %1" around the question and what was found there.
    char detail[FINDING_TEXT_CAPACITY];
    detail[0] = 0;
    if (finding.question >= 1) {
        const CheckQuestion& question = checkQuestion(finding.question);
        appendLoaded(detail, sizeof detail, load, question.stringId, question.germanLabel, values);
        append(detail, sizeof detail, ": ", values);
    }
    appendLoaded(detail, sizeof detail, load, row->stringId, row->german, values);
    if (const FindingText* probes = findProbeText(finding)) {
        append(detail, sizeof detail, " ", values);
        appendLoaded(detail, sizeof detail, load, probes->stringId, probes->german, values);
    }
    if (const FindingText* router = findRouterText(finding)) {
        append(detail, sizeof detail, " ", values);
        appendLoaded(detail, sizeof detail, load, router->stringId, router->german, values);
    }
    Values whole;
    std::memset(&whole, 0, sizeof whole);
    std::snprintf(whole.text[0], VALUE_CAPACITY, "%s", detail);
    appendLoaded(text, capacity, load, IDS_DETAIL, TEXT_DETAIL, whole);
}
