// Points the SNMP client at a fake agent.
#pragma once

#include <cstring>
#include <string>

#include "snmp/snmp_client.h"

inline void pointAgentAt(const std::string& address) {
    std::memset(&agentAddress, 0, sizeof agentAddress);
    agentAddress.sin_family = AF_INET;
    agentAddress.sin_port = htons(161);
    agentAddress.sin_addr.s_addr = inet_addr(address.c_str());
}
