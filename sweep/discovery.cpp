#include "sweep/discovery.h"

#include <algorithm>
#include <cstring>

#include "check/questions.h"
#include "engine/pacing.h"
#include "snmp/exchange.h"
#include "snmp/udp.h"

#ifndef _WIN32
#include <sys/select.h>
#endif

namespace {

// Question 1's, so that an agent answers it as the check's first question.
enum { DISCOVERY_REQUEST_ID = 1 };

// A reply the parser read to its end or to an error-status: a GetResponse of
// SNMPv1 with the request's id, whatever the agent then says.
bool wellFormed(int parsed) {
    return parsed == SNMP_OK || parsed == SNMP_ERROR_STATUS || parsed == SNMP_ERROR_INDEX;
}

bool ignoredSender(const DiscoveryPlan& plan, uint32_t sender) {
    for (int i = 0; i < plan.count; ++i)
        if (plan.broadcast[i] == sender) return true;
    return sender == 0 || sender == 0xFFFFFFFFu;
}

bool ownSender(const DiscoveryPlan& plan, uint32_t sender) {
    for (int i = 0; i < plan.ownCount; ++i)
        if (plan.own[i] == sender) return true;
    return false;
}

// Each answer once, in address order; the repeated ones of later attempts
// and communities are dropped.
void sortAnswers(DiscoveryFound& found) {
    std::sort(found.address, found.address + found.count);
    found.count = static_cast<uint32_t>(std::unique(found.address, found.address + found.count) - found.address);
}

// What the search listens with, and what it found so far.
struct Listener {
    UdpSocket socket;
    const DiscoveryPlan& plan;
    DiscoveryFound& found;
    SnmpReplyRoom room;  // the datagram read last and what it decoded to
};

// Every datagram that is there now.
void readAnswers(Listener& listener) {
    const DiscoveryPlan& plan = listener.plan;
    DiscoveryFound& found = listener.found;
    SnmpReplyRoom& room = listener.room;
    for (;;) {
        sockaddr_in from;
        uint32_t router = 0;
        const int length = udpReceiveAny(listener.socket, room.datagram, sizeof room.datagram, from, false, router);
        if (length == UDP_TIMED_OUT) return;
        // A report of the network, or a datagram too long for any reply.
        if (length < 0 || from.sin_family != AF_INET || from.sin_port != htons(161)) continue;
        const uint32_t sender = ntohl(from.sin_addr.s_addr);
        if (ignoredSender(plan, sender)) continue;
        if (!wellFormed(snmpReadResponse(room.datagram, length, DISCOVERY_REQUEST_ID, room.reply, nullptr))) continue;
        if (ownSender(plan, sender)) {
            ++found.ownAnswers;
            continue;
        }
        // Later attempts and communities bring the same agents again.
        if (found.count == ADDRESS_LIMIT) sortAnswers(found);
        if (found.count < ADDRESS_LIMIT) {
            found.address[found.count++] = sender;
        } else if (!std::binary_search(found.address, found.address + found.count, sender)) {
            ++found.leftOut;
        }
    }
}

// Reads what comes until `until` (udpNowMicroseconds).
void readUntil(Listener& listener, int64_t until) {
    const UdpSocket socket = listener.socket;
    for (;;) {
        readAnswers(listener);
        const int64_t now = udpNowMicroseconds();
        if (now >= until) return;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket, &readable);
        timeval wait;
        wait.tv_sec = static_cast<long>((until - now) / 1000000);
        wait.tv_usec = static_cast<long>((until - now) % 1000000);
        select(static_cast<int>(socket) + 1, &readable, nullptr, nullptr, &wait);
    }
}

}  // namespace

void planDiscovery(const PlacedNetworks& placed, const LocalNetworks& local, DiscoveryPlan& plan) {
    plan.count = 0;
    for (int n = 0; n < placed.count; ++n) {
        const uint32_t broadcast = placed.network[n].broadcast;
        bool asked = broadcast == 0;
        for (int i = 0; i < plan.count; ++i) asked = asked || plan.broadcast[i] == broadcast;
        if (!asked) plan.broadcast[plan.count++] = broadcast;
    }
    plan.ownCount = local.ownCount;
    std::memcpy(plan.own, local.own, sizeof plan.own[0] * static_cast<size_t>(local.ownCount));
}

DiscoveryOutcome discoverAgents(const SweepSettings& settings, const DiscoveryPlan& plan, DiscoveryFound& found) {
    found.count = 0;
    found.ownAnswers = 0;
    found.leftOut = 0;
    found.socketSystemError = 0;
    for (int i = 0; i < plan.count; ++i) found.failure[i] = found.systemError[i] = 0;
    SnmpSettings asking;
    if (!sweepAsking(settings, asking)) return DISCOVERY_SETTINGS_REFUSED;
    UdpSocket socket;
    const int opened = udpOpenShared(socket);
    const int on = 1;
    if (opened != 0 || setsockopt(socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on),
                                  sizeof on) != 0) {
        found.socketSystemError = opened != 0 ? udpSystemError() : 0;
        if (opened == 0) udpClose(socket);
        return DISCOVERY_NO_SOCKET;
    }
    Listener listener{socket, plan, found, {}};
    const CheckQuestion& question = checkQuestion(ASK_ENTERPRISES);
    Pace pace;
    paceStart(pace, settings.rate, udpNowMicroseconds());
    for (int community = 0; community < asking.communityCount; ++community) {
        uint8_t request[SNMP_REQUEST_SIZE];
        const int32_t length = snmpWriteRequest(request, SNMP_GET_NEXT_REQUEST, asking.communities[community],
                                                DISCOVERY_REQUEST_ID, question.oid, question.count);
        for (int attempt = 0; attempt < settings.attempts; ++attempt) {
            for (int n = 0; n < plan.count; ++n) {
                paceRefill(pace, udpNowMicroseconds());
                while (!paceAllows(pace)) {
                    readUntil(listener, paceNextAt(pace));
                    paceRefill(pace, udpNowMicroseconds());
                }
                paceTake(pace, 1);
                const sockaddr_in to = snmpAgentAddress(htonl(plan.broadcast[n]));
                int sent = udpSendTo(socket, to, request, length);
                // No room is no attempt made: sent again after a pause, as a
                // check's request is, for as long as a wait lasts.
                const int64_t givesUp = udpNowMicroseconds() + int64_t{settings.timeoutMilliseconds} * 1000;
                while (sent == UDP_NO_ROOM && udpNowMicroseconds() < givesUp) {
                    readUntil(listener, udpNowMicroseconds() + SNMP_NO_ROOM_PAUSE_MICROSECONDS);
                    sent = udpSendTo(socket, to, request, length);
                }
                if (sent != 1) {
                    found.failure[n] = sent;
                    found.systemError[n] = udpSystemError();
                }
            }
            readUntil(listener, udpNowMicroseconds() + int64_t{settings.timeoutMilliseconds} * 1000);
        }
    }
    udpClose(socket);
    sortAnswers(found);
    return DISCOVERY_DONE;
}
