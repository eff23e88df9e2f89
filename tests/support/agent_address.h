// Points the SNMP client at a fake agent without running a check, the way the
// check itself does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "check/printer_check.h"

inline void pointAgentAt(const std::string& address) {
    CheckRecord record;
    ASSERT_TRUE(pointAgentAtPrinter(address.c_str(), record)) << address;
}
