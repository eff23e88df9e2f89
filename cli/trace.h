// The --verbose trace: for every question of a check, what was asked and what
// came back, decoded for support staff. Written to stderr, so that the verdicts
// on stdout stay as scripts read them. The community is never shown.
#pragma once

// Starts the trace for the check of one address; the questions are numbered from 1.
void traceBeginCheck(const char* address);
// Installs the trace on the SNMP client.
void enableTrace();
