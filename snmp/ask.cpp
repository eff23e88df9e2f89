#include "snmp/ask.h"

#include <cstring>

namespace {

// The time left until `deadline`, in whole milliseconds rounded up.
int millisecondsUntil(int64_t deadline) {
    const int64_t left = deadline - udpNowMicroseconds();
    return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
}

// The probes' sockets, each connected to the agent, so that their answers can
// never reach the question's socket.
struct ProbeSockets {
    UdpSocket sockets[SNMP_PROBE_KINDS];
    bool open[SNMP_PROBE_KINDS];
};

void sendProbes(SnmpExchange& x, ProbeSockets& probes, const sockaddr_in& agent) {
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which) {
        if (!snmpExchangeProbeDue(x, which)) continue;
        uint8_t probe[SNMP_PROBE_SIZE];
        const int32_t length = snmpExchangeProbe(x, which, probe);
        UdpSocket& s = probes.sockets[which];
        const int opened =
            length == 0 ? UDP_FAILED : probes.open[which] ? 0 : udpOpen(s, agent, x.settings->timeoutMilliseconds);
        if (opened != 0) {
            snmpExchangeProbeNotSent(x, which, opened, udpNowMicroseconds(), udpSystemError());
            continue;
        }
        probes.open[which] = true;
        const int sent = udpSend(s, probe, length);
        if (sent == 1) {
            snmpExchangeProbeSent(x, which);
        } else {
            snmpExchangeProbeNotSent(x, which, sent, udpNowMicroseconds(), udpSystemError());
        }
    }
}

// Takes what has come to the probes' sockets, without waiting: a few datagrams
// each, whatever they hold.
void collectProbes(SnmpExchange& x, ProbeSockets& probes, SnmpReplyRoom& room) {
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which) {
        if (!probes.open[which]) continue;
        for (int read = 0; read < SNMP_PROBE_READS; ++read) {
            sockaddr_in from;
            std::memset(&from, 0, sizeof from);
            const int received = udpReceive(probes.sockets[which], room.datagram, SNMP_RECEIVE_SIZE, from, 0);
            if (received < 0) break;
            snmpExchangeProbeDatagram(x, which, from, room.datagram, received);
        }
    }
}

// The pause before a request or probe the system had no room for goes again:
// what an earlier attempt's answer brings meanwhile counts, a report does not
// (it is about an attempt whose wait has ended).
SnmpExchangeStep pauseForRoom(SnmpExchange& x, UdpSocket s, SnmpReplyRoom& room) {
    const int pause = (SNMP_NO_ROOM_PAUSE_MICROSECONDS + 999) / 1000;
    sockaddr_in from;
    std::memset(&from, 0, sizeof from);
    const int received = udpReceive(s, room.datagram, SNMP_RECEIVE_SIZE, from, pause);
    if (received < 0) return x.step;
    return snmpExchangeDatagram(x, room.reply, from, room.datagram, received, udpNowMicroseconds());
}

}  // namespace

int snmpAsk(SnmpExchange& x, const SnmpQuestion& question, SnmpReplyRoom& room) {
    SnmpExchangeStep step = snmpExchangeBegin(x, question);
    const sockaddr_in agent = snmpAgentAddress(question.agent);
    UdpSocket s;
    bool open = false;
    ProbeSockets probes;
    std::memset(&probes, 0, sizeof probes);
    while (step != SNMP_EXCHANGE_END) {
        if (step == SNMP_EXCHANGE_SEND_PROBES) {
            sendProbes(x, probes, agent);
            step = snmpExchangeProbesSent(x, udpNowMicroseconds());
            // The probes go after attempt 1, so the question's socket is open.
            if (step == SNMP_EXCHANGE_SEND_PROBES) step = pauseForRoom(x, s, room);
        } else if (step == SNMP_EXCHANGE_SEND) {
            uint8_t request[SNMP_REQUEST_SIZE];
            const int32_t length = snmpExchangeRequest(x, request);
            if (length == 0) break;
            const int opened = open ? 0 : udpOpen(s, agent, question.settings->timeoutMilliseconds);
            if (opened != 0) {
                collectProbes(x, probes, room);
                step = snmpExchangeFailed(x, SNMP_STAGE_OPEN, opened, udpSystemError());
                continue;
            }
            open = true;
            const int sent = udpSend(s, request, length);
            if (sent == 1) {
                step = snmpExchangeSent(x, udpNowMicroseconds());
            } else if (sent == UDP_NO_ROOM) {
                step = snmpExchangeNoRoom(x, udpNowMicroseconds(), udpSystemError());
                if (x.waitingForRoom) step = pauseForRoom(x, s, room);
            } else {
                collectProbes(x, probes, room);
                step = snmpExchangeFailed(x, SNMP_STAGE_SEND, sent, udpSystemError());
            }
        } else {
            const int wait = millisecondsUntil(x.deadline);
            sockaddr_in from;
            std::memset(&from, 0, sizeof from);
            const int received =
                wait == 0 ? UDP_TIMED_OUT : udpReceive(s, room.datagram, SNMP_RECEIVE_SIZE, from, wait);
            // A wait that ended early goes on for what is left of it.
            if (received == UDP_TIMED_OUT && millisecondsUntil(x.deadline) > 0) continue;
            if (received == UDP_ROUTER_NET_UNREACHABLE || received == UDP_ROUTER_HOST_UNREACHABLE) {
                snmpExchangeRouterReport(x, received, from.sin_addr.s_addr);
                continue;
            }
            if (received >= 0) {
                step = snmpExchangeDatagram(x, room.reply, from, room.datagram, received, udpNowMicroseconds());
            } else {
                collectProbes(x, probes, room);
                step = snmpExchangeFailed(x, SNMP_STAGE_RECEIVE, received,
                                          received == UDP_TIMED_OUT ? 0 : udpSystemError());
            }
        }
    }
    if (open) udpClose(s);
    for (int which = 0; which < SNMP_PROBE_KINDS; ++which)
        if (probes.open[which]) udpClose(probes.sockets[which]);
    return x.result;
}
