// What a failed check found: the question that decided its result and what
// happened there, in words scripts can match (English) and in the dialog's
// German.
#pragma once

#include <cstdint>

#include "snmp/messages.h"
#include "snmp/probes.h"

enum FindingKind {
    FINDING_NONE,            // the printer passed
    FINDING_SILENT,          // no datagram accepted in any attempt
    FINDING_REFUSED,         // ICMP port unreachable: no agent listens there
    FINDING_UNREACHABLE,     // no route, host or network unreachable, a send that failed
    FINDING_ERROR_STATUS,    // the agent answered with a nonzero error-status
    FINDING_OUTSIDE,         // a GetNext answered with no object below the subtree
    FINDING_UNDECODABLE,     // a reply that did not decode
    FINDING_EMPTY,           // the name, the serial number or the interface addresses
    FINDING_ENTERPRISE_ZERO, // the first object under enterprises has the number 0
    FINDING_UNRESOLVED,      // the host name did not resolve; nothing was asked
};

// What the SNMPv2c and SNMPv3 probes found when question 1 stayed silent.
enum ProbeFinding {
    PROBES_NOT_SENT,       // not silent at question 1, or a single attempt left no time
    PROBES_UNANSWERED,
    PROBES_V2C,            // the SNMPv2c GetNext was answered
    PROBES_V3,             // the SNMPv3 discovery was answered, with the engine id
    PROBES_V2C_AND_V3,
    PROBES_UNSENT,         // none answered, and not every one could be sent
};

struct CheckFinding {
    FindingKind kind;
    int question;                     // 1 to 7; 0 when nothing was asked
    int attempts;                     // silent: how many, of how long
    int timeoutMilliseconds;
    int failure;                      // refused, unreachable: the UdpFailure
    int systemError;                  //   and the system's code
    uint32_t router;                  // silent: a router that reported the printer unreachable (network order)
    int routerFailure;                //   UDP_ROUTER_NET_UNREACHABLE or UDP_ROUTER_HOST_UNREACHABLE
    int32_t errorStatus;              // error-status
    int32_t errorIndex;
    int snmpResult;                   // undecodable: the SnmpResult
    uint32_t object[SNMP_OID_CAPACITY];  // outside: the object named, if any
    int32_t objectLength;
    bool resolverUnreachable;         // unresolved: the resolver did not answer
    ProbeFinding probes;              // silent at question 1: what the probes found
    int probeCommunity;               //   the community (1-based) the SNMPv2c probe was answered with
    int communities;                  //   of how many asked
    uint8_t engineId[SNMP_ENGINE_ID_CAPACITY];  // the SNMPv3 agent's
    int32_t engineIdLength;
};

enum { FINDING_TEXT_CAPACITY = 320 };

// The word scripts match ("silent", "error-status", ..., "enterprise 0"), or ""
// for FINDING_NONE.
const char* findingWord(FindingKind kind);
// The page's German words for the kind ("keine Antwort"), code page 1252; ""
// for FINDING_NONE.
const char* findingGermanWord(FindingKind kind);
// Their number in the string table; 0 for FINDING_NONE.
int findingGermanWordId(FindingKind kind);
// Every kind, for --help and the summaries; FINDING_NONE excluded.
int findingKindCount();
FindingKind findingKindAt(int index);

// "question 4 prtGeneralPrinterName.1: error-status noSuchName (index 1)";
// empty for FINDING_NONE.
void formatFinding(const CheckFinding& finding, char* text, int capacity);

// Fetches the German text of a string resource into `buffer`; the dialog reads
// the string table. nullptr: the text beside the number, as the string table holds it.
typedef void (*StringLoader)(int stringId, const char* text, char* buffer, int capacity);
// "Einzelheiten: Frage 4 (Druckername): Der Drucker kennt dieses Objekt nicht
// (noSuchName)." in code page 1252; empty for FINDING_NONE.
void formatFindingGerman(const CheckFinding& finding, StringLoader load, char* text, int capacity);
