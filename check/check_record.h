// What one check found, in one record from its first question to whatever
// shows it: the result, the finding, and what the printer told on the way.
// The identification line is made from the record's parts, never kept beside them.
#pragma once

#include <cstdint>

#include "check/check_results.h"
#include "check/findings.h"

enum {
    CHECK_TEXT_CAPACITY = 128,  // a name or serial number: at most 127 octets and the zero
    CHECK_LINE_CAPACITY = 256,  // the identification line: at most 255 octets and the zero
    MAC_OCTETS = 6,
    MAC_TEXT_CAPACITY = 13,     // the scrambled address: twelve digits and the zero
};

struct CheckRecord {
    CheckResult result;
    bool asked;                         // the text named a printer, which was asked
    uint32_t askedAddress;              // its IPv4 address, the first number in the highest octet
    CheckFinding finding;               // FINDING_NONE after a pass
    bool answered;                      // the printer answered any question
    // The community (1-based, of the settings') that question 1 was
    // answered with, and the check went on with; 0 when none was.
    int communityUsed;
    int64_t slowestAnswerMicroseconds;  // the slowest of the questions answered
    // What the printer told, whatever the result: the enterprise number once
    // question 1 found an object under enterprises; the name and the serial
    // number as far as they were asked (up to their first zero octet); the
    // first interface address of six octets, not all zero.
    bool enterpriseKnown;
    int32_t enterpriseNumber;
    char name[CHECK_TEXT_CAPACITY];
    char serial[CHECK_TEXT_CAPACITY];
    bool macKnown;
    uint8_t mac[MAC_OCTETS];
};

// How many octets of the name the line holds: the serial number and the
// address always stand whole, a long name gives way.
int identificationNameLength(const CheckRecord& record);
// The interface address as the line shows it: scrambled, twelve hex digits.
void formatScrambledMac(const CheckRecord& record, char* text);
// ENTERPRISE:NAME:SERIAL:MAC into CHECK_LINE_CAPACITY octets; nothing escaped.
void composeIdentificationLine(const CheckRecord& record, char* line);
