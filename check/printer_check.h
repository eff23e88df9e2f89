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

// What a check found besides its result.
struct CheckRecord {
    bool asked;                         // the text named a printer, which was asked
    uint32_t askedAddress;              // its IPv4 address, the first number in the highest octet
    CheckFinding finding;               // FINDING_NONE after a pass
    bool answered;                      // the printer answered any question
    // The community (1-based, of the settings') that question 1 was
    // answered with, and the check went on with; 0 when none was.
    int communityUsed;
    int64_t slowestAnswerMicroseconds;  // the slowest of the questions answered
    // After a pass, the identification line's parts: the enterprise number,
    // then the name and the serial number as the line holds them.
    int32_t enterpriseNumber;
    int nameLength;
    int serialLength;
};

struct CheckSteps;
struct SnmpReplyRoom;
struct SnmpSettings;

// The dialog's check: asks the agent at the address (dotted IPv4 or a host
// name, read as check/address_text.h says) its questions one after another,
// with the default settings, and returns the first failure, or CHECK_OK. When
// question 1 stays silent, the finding tells what the SNMPv2c and SNMPv3 probes
// found. The line and the record are the process's, kept until the next check.
CheckResult runPrinterCheck(const char* addressText);
// The line the last passing check left; empty after a check that failed past
// the address resolution.
const char* getIdentificationLine();
// What the last check found besides its result.
const CheckRecord& getCheckRecord();

// A check of the printer at `address` (the first number in the highest octet),
// asked and waited for one question at a time on this thread, as the settings
// say: question 1 with each community in turn while the printer stays silent.
// The steps, the line (CHECK_LINE_CAPACITY octets) and the room for the
// replies are the caller's; the steps hold the record at the end.
CheckResult askPrinter(CheckSteps& steps, uint32_t address, char* line, const SnmpSettings& settings,
                       SnmpReplyRoom& room);
