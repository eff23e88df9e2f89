// The decision whether a network printer can be used with Quorvex.
#pragma once

#include <cstdint>

#include "check/check_record.h"
#include "check/check_results.h"
#include "check/findings.h"
#include "check/questions.h"

// Room for an address text as typed: at most 127 characters and the zero.
enum { ADDRESS_TEXT_CAPACITY = 128 };

// Asks the agent at the address (dotted IPv4 or a host name, read as
// check/address_text.h says) its questions one after another and returns the
// first failure, or CHECK_OK. Question 1 is asked with each community of the
// SNMP client in turn while the printer stays silent; when it stays silent to
// all, the finding tells what the SNMPv2c and SNMPv3 probes found. What it
// found is this thread's record (getCheckRecord).
CheckResult runPrinterCheck(const char* addressText);
// The same in two steps, for a caller that keeps the record itself: points
// the SNMP client at the printer and starts the record, false when the text
// names none (the record then says why, with CHECK_HOST_NOT_RESOLVED, and
// nothing is sent); then the questions, which fill in the rest of the record.
bool pointAgentAtPrinter(const char* addressText, CheckRecord& record);
CheckResult askPrinter(CheckRecord& record);

// The line the last passing check of runPrinterCheck on this thread left: the
// module's buffer itself (one per thread). Empty after a check that failed past
// the address resolution.
const char* getIdentificationLine();

// What the last check of runPrinterCheck on this thread found.
const CheckRecord& getCheckRecord();
