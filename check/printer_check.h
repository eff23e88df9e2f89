// The decision whether a network printer can be used with Quorvex.
#pragma once

#include <cstdint>

#include "check/check_record.h"
#include "check/check_results.h"
#include "check/findings.h"
#include "check/questions.h"

// Room for an address text as typed: at most 127 characters and the zero.
enum { ADDRESS_TEXT_CAPACITY = 128 };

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
// What the last check found.
const CheckRecord& getCheckRecord();

// A check of the printer at `address` (the first number in the highest octet),
// asked and waited for one question at a time on this thread, as the settings
// say: question 1 with each community in turn while the printer stays silent.
// What it found goes to `record`; the room for the replies is the caller's.
CheckResult askPrinter(uint32_t address, CheckRecord& record, const SnmpSettings& settings, SnmpReplyRoom& room);
