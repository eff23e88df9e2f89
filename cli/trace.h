// The --verbose trace: for every question of a check, what was asked and what
// came back, decoded for support staff. Written to stderr, so that the verdicts
// on stdout stay as scripts read them. The community is never shown.
#pragma once

#include <cstdint>

#include "snmp/trace.h"

enum { TRACE_LINE_CAPACITY = 4096 };

// What the trace knows of the check and the question under way: the driver's,
// one for the thread that asks. Each line is gathered here and written whole.
struct TraceState {
    const char* address;
    int questionNumber;
    uint8_t pduType;
    const uint32_t* oid;
    int32_t oidCount;
    bool replied;
    bool replyLineBare;   // the reply's line has nothing after its octet count yet
    int failedAttempts;
    bool inBinding;
    int elementsInBinding;
    bool lineOpen;
    char line[TRACE_LINE_CAPACITY];
    int lineLength;
};

// A tracer that writes to stderr, keeping what it knows in `state`.
SnmpTracer consoleTracer(TraceState& state);
// Starts the trace for the check of one address (kept until the check ends);
// the questions are numbered from 1.
void traceBeginCheck(TraceState& state, const char* address);
