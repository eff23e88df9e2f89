// How a run asks its questions: the attempts of each, the wait of each attempt,
// the communities and the trace. The caller's, passed with every question; the
// dialog asks with the defaults, the console program with its options.
#pragma once

#include "snmp/messages.h"
#include "snmp/trace.h"

enum {
    SNMP_ATTEMPTS = 3,
    SNMP_TIMEOUT_MILLISECONDS = 5000,
    SNMP_COMMUNITIES = 16,
};

struct SnmpSettings {
    int attempts;             // 1 to 10
    int timeoutMilliseconds;  // 100 to 60000
    // Question 1 is asked with each in turn, in this order, until one is answered.
    SnmpCommunity communities[SNMP_COMMUNITIES];
    int communityCount;       // 1 to 16
    SnmpTracer tracer;        // no hook: no trace
};

// 3 attempts of 5 s, "public" alone, no trace.
SnmpSettings snmpDefaultSettings();
// Each returns false, changing nothing, when out of range: a count not 1 to 16
// or a text longer than 32 octets; attempts not 1 to 10; a wait not 100 to 60000 ms.
bool snmpSetCommunities(SnmpSettings& settings, const char* const* texts, int count);
bool snmpSetAttempts(SnmpSettings& settings, int attempts);
bool snmpSetTimeoutMilliseconds(SnmpSettings& settings, int milliseconds);
