// The check as steps that a driver runs: it asks the question the steps name,
// waits for the exchange in its own way, and hands the steps what came back;
// they name the next question or end with the result. The dialog's check and
// the console program's single check ask and wait one question at a time
// (check/printer_check.cpp); a sweep keeps many checks in flight at once.
#pragma once

#include <cstdint>

#include "check/check_record.h"
#include "check/questions.h"
#include "snmp/exchange.h"

// One check's own state between its questions; what it finds goes straight
// into the driver's record.
struct CheckSteps {
    int question;          // the one to ask next, 1 to 7; 0 once the record has the result
    // The community (0-based, of the settings') question 1 is asked with next,
    // and the later questions with; question 1 is asked again, with request-ids
    // from 1, while the printer stays silent and communities remain.
    int community;
    int32_t nextRequestId;  // of the next question; 1 for question 1 with each community
    CheckRecord* record;
};

// Starts a check of the printer at `address` (the first number in the highest
// octet), request-ids from 1, and its record afresh: the one start of every
// driver's checks.
void beginCheckSteps(CheckSteps& steps, uint32_t address, CheckRecord& record);
// The request of the question the steps name, asked as the settings say: its
// object, request-id, community and whether the probes go with it.
void checkNextRequest(CheckSteps& steps, const SnmpSettings& settings, SnmpQuestion& question);
// What the question gave (the exchange's result), with what the exchange met
// and the reply's values.
void takeAnswer(CheckSteps& steps, const SnmpSettings& settings, int asked, const SnmpExchangeNote& note,
                const ResponseStore& store);
