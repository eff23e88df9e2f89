// The check as steps that a driver runs: it asks the question the steps name,
// waits for the exchange in its own way, and hands the steps what came back;
// they name the next question or end with the result. The dialog's check and
// the console program's single check ask and wait one question at a time
// (check/printer_check.cpp); a sweep keeps many checks in flight at once.
#pragma once

#include <cstdint>

#include "check/printer_check.h"
#include "snmp/exchange.h"

enum { CHECK_LINE_CAPACITY = 256 };

// One check's own state between its questions.
struct CheckSteps {
    int question;          // the one to ask next, 1 to 7; 0 once the result is known
    // The community (0-based, of the settings') question 1 is asked with next,
    // and the later questions with; question 1 is asked again, with request-ids
    // from 1, while the printer stays silent and communities remain.
    int community;
    int32_t nextRequestId;  // of the next question; 1 for question 1 with each community
    CheckResult result;    // when question is 0
    CheckRecord record;
    // CHECK_LINE_CAPACITY octets of the driver's: the identification line after a
    // pass, empty after a failure. While the questions go on it keeps the printer
    // name (first half) and the serial number (second half).
    char* line;
    int32_t enterpriseNumber;
    int interfaceAsked;
    bool haveMac;
    uint8_t mac[6];
};

// Starts a check of the printer at `address` (the first number in the highest
// octet), request-ids from 1: the one start of every driver's checks.
void beginCheckSteps(CheckSteps& steps, uint32_t address, char* line);
// The request of the question the steps name, asked as the settings say: its
// object, request-id, community and whether the probes go with it.
void checkNextRequest(CheckSteps& steps, const SnmpSettings& settings, SnmpQuestion& question);
// What the question gave (the exchange's result), with what the exchange met
// and the reply's values.
void takeAnswer(CheckSteps& steps, const SnmpSettings& settings, int asked, const SnmpExchangeNote& note,
                const ResponseStore& store);
