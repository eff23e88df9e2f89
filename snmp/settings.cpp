#include "snmp/settings.h"

#include <cstring>

SnmpSettings snmpDefaultSettings() {
    SnmpSettings settings;
    std::memset(&settings, 0, sizeof settings);
    settings.attempts = SNMP_ATTEMPTS;
    settings.timeoutMilliseconds = SNMP_TIMEOUT_MILLISECONDS;
    const char* const defaultCommunity = "public";
    snmpSetCommunities(settings, &defaultCommunity, 1);
    return settings;
}

bool snmpSetCommunities(SnmpSettings& settings, const char* const* texts, int count) {
    if (count < 1 || count > SNMP_COMMUNITIES) return false;
    for (int i = 0; i < count; ++i) {
        if (std::strlen(texts[i]) > SNMP_COMMUNITY_CAPACITY) return false;
    }
    for (int i = 0; i < count; ++i) {
        SnmpCommunity& community = settings.communities[i];
        community.length = static_cast<int32_t>(std::strlen(texts[i]));
        std::memcpy(community.octets, texts[i], static_cast<size_t>(community.length));
    }
    settings.communityCount = count;
    return true;
}

bool snmpSetAttempts(SnmpSettings& settings, int attempts) {
    if (attempts < 1 || attempts > 10) return false;
    settings.attempts = attempts;
    return true;
}

bool snmpSetTimeoutMilliseconds(SnmpSettings& settings, int milliseconds) {
    if (milliseconds < 100 || milliseconds > 60000) return false;
    settings.timeoutMilliseconds = milliseconds;
    return true;
}
