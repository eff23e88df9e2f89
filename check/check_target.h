// The IPv4 address a check's address text names, found without touching any
// check's state: names can be resolved on threads of their own, ahead of the
// checks that need them.
#pragma once

#include <cstdint>

#include "check/printer_check.h"

enum CheckTarget {
    TARGET_FOUND,                 // dotted, or a host name that resolved
    TARGET_NO_SUCH_NAME,          // the resolver knows no such name
    TARGET_RESOLVER_UNREACHABLE,  // the resolver did not answer
    TARGET_REFUSED,               // the text names no printer (check/address_text.h); nothing resolved
};

// Reads the text, and for a host name asks the system's resolver, which may
// take its time (its timeouts, its attempts). TARGET_FOUND leaves the address
// in `address`, the first number in the highest octet.
CheckTarget findCheckTarget(const char* addressText, uint32_t& address);

// The record of a check whose text named no printer: nothing was asked, and
// the finding says why.
void recordNoTarget(CheckTarget target, CheckRecord& record);
