// The decision whether a network printer can be used with Quorvex.
#pragma once

#include <cstdint>

#include "check/findings.h"
#include "check/questions.h"

enum CheckResult : int32_t {
    CHECK_OK = 0,
    CHECK_NO_ANSWER = -1,
    CHECK_MIBS_MISSING = -2,
    CHECK_NO_PRINTER_NAME = -4,
    CHECK_NO_SERIAL_NUMBER = -5,
    CHECK_NO_MAC_ADDRESS = -6,
    CHECK_NO_ENTERPRISE_MIB = -7,
    CHECK_HOST_NOT_RESOLVED = -8,
};

// Room for an address text as typed: at most 127 characters and the zero.
enum { ADDRESS_TEXT_CAPACITY = 128 };

// Asks the agent at the address (dotted IPv4 or a host name, read as
// check/address_text.h says) its questions one after another and returns the
// first failure, or CHECK_OK. Question 1 is asked with each community of the
// SNMP client in turn while the printer stays silent; when it stays silent to
// all, the finding tells what the SNMPv2c and SNMPv3 probes found.
CheckResult runPrinterCheck(const char* addressText);
// The same in two steps, for a caller that tells what the text named: points
// the SNMP client at the printer, false when the text names none (the check's
// result is then CHECK_HOST_NOT_RESOLVED and nothing is sent); then the questions.
bool pointAgentAtPrinter(const char* addressText);
CheckResult askPrinter();

// The line the last passing check on this thread left: the module's buffer
// itself (one per thread). Empty after a check that failed past the address
// resolution.
const char* getIdentificationLine();

// What the last check on this thread found besides its result.
struct CheckRecord {
    bool asked;                         // the text named a printer, which was asked
    uint32_t askedAddress;              // its IPv4 address, the first number in the highest octet
    CheckFinding finding;               // FINDING_NONE after a pass
    bool answered;                      // the printer answered any question
    // The community (1-based, of snmpCommunityCount()) that question 1 was
    // answered with, and the check went on with; 0 when none was.
    int communityUsed;
    int64_t slowestAnswerMicroseconds;  // the slowest of the questions answered
    // After a pass, the identification line's parts: the enterprise number,
    // then the name and the serial number as the line holds them.
    int32_t enterpriseNumber;
    int nameLength;
    int serialLength;
};
const CheckRecord& getCheckRecord();
