// A site of printers in one process, for bench/site: every address of a block
// answers from its own address, each with a behaviour drawn from a seed.
//   site-simulator list FIRST COUNT SEED    each printer: address, kind, latency in ms
//   site-simulator serve FIRST COUNT SEED   answers until SIGINT or SIGTERM
// FIRST is the first printer's address; the others follow it, COUNT in all.
// One socket bound to port 161 of every local address hears the whole block
// (loopback in a namespace of its own); IP_PKTINFO tells which printer was
// asked, and the answer goes from that address. A refusing printer is refused
// by the namespace's firewall (bench/site adds the rule from the list), which
// sends a real ICMP port unreachable; this process never hears it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "snmp/ber.h"

namespace {

enum PrinterKind { ANSWERING, SLOW, SLEEPER, SILENT, REFUSING };
const char* const kindNames[] = {"answering", "slow", "sleeper", "silent", "refusing"};

// Out of 100: 89 answering in 1 to 30 ms, 2 taking 200 ms, 2 asleep for their
// first request, 4 silent, 3 refusing.
const int kindShares[] = {89, 2, 2, 4, 3};
enum { SLOW_MILLISECONDS = 200, LATENCY_LEAST = 1, LATENCY_MOST = 30 };

struct Printer {
    PrinterKind kind;
    int latencyMilliseconds;
};

uint64_t mixed(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The same seed gives every printer the same behaviour in every run.
Printer printerOf(uint64_t seed, uint32_t index) {
    const uint64_t draw = mixed(mixed(seed) ^ index);
    int share = static_cast<int>(draw % 100);
    int kind = 0;
    while (share >= kindShares[kind]) share -= kindShares[kind++];
    Printer p;
    p.kind = static_cast<PrinterKind>(kind);
    p.latencyMilliseconds = p.kind == SLOW ? SLOW_MILLISECONDS
                                           : LATENCY_LEAST + static_cast<int>((draw >> 32) % (LATENCY_MOST - LATENCY_LEAST + 1));
    return p;
}

int64_t nowMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The objects every printer serves, in their order; the values that differ
// from printer to printer are made when answering.
enum ObjectName { SYS_DESCR, PHYS_ADDRESS_1, HOST_UPTIME, PRINTER_NAME, SERIAL_NUMBER, ENTERPRISE_OBJECT, OBJECTS };
struct ObjectId {
    uint32_t arcs[16];
    int32_t count;
};
const ObjectId objectIds[OBJECTS] = {
    {{1, 3, 6, 1, 2, 1, 1, 1, 0}, 9},
    {{1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 1}, 11},
    {{1, 3, 6, 1, 2, 1, 25, 1, 1, 0}, 10},
    {{1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 16, 1}, 12},
    {{1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 17, 1}, 12},
    {{1, 3, 6, 1, 4, 1, 1347, 40, 1, 1, 1, 1, 1}, 13},
};

int compareArcs(const uint32_t* a, int32_t aCount, const uint32_t* b, int32_t bCount) {
    for (int32_t i = 0; i < aCount && i < bCount; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return aCount == bCount ? 0 : (aCount < bCount ? -1 : 1);
}

// The object a Get (exact) or GetNext (the next one) finds, or -1.
int objectFor(bool getNext, const uint32_t* arcs, int32_t count) {
    for (int o = 0; o < OBJECTS; ++o) {
        const int order = compareArcs(objectIds[o].arcs, objectIds[o].count, arcs, count);
        if (getNext ? order > 0 : order == 0) return o;
    }
    return -1;
}

// A request as far as the site needs it: SNMPv1 with the community "public",
// a Get or GetNext of one object. Anything else goes unanswered, as the
// probes do.
struct Request {
    bool getNext;
    int32_t requestId;
    uint32_t arcs[32];
    int32_t count;
};

bool readRequest(const uint8_t* datagram, int32_t length, Request& r) {
    int32_t counter = length;
    uint8_t tag;
    const uint8_t* p = berDecodeHeader(datagram, counter, tag);
    if (p == nullptr || tag != 0x30) return false;
    int32_t version;
    p = berDecodeInteger(p, counter, tag, version, 4);
    if (p == nullptr || tag != 0x02 || version != 0) return false;
    uint8_t community[32];
    int32_t communityLength = sizeof community;
    p = berDecodeOctetString(p, counter, tag, community, communityLength);
    if (p == nullptr || tag != 0x04 || communityLength != 6 || std::memcmp(community, "public", 6) != 0) return false;
    p = berDecodeHeader(p, counter, tag);
    if (p == nullptr || (tag != 0xA0 && tag != 0xA1)) return false;
    r.getNext = tag == 0xA1;
    p = berDecodeInteger(p, counter, tag, r.requestId, 4);
    int32_t ignored;
    if (p) p = berDecodeInteger(p, counter, tag, ignored, 4);
    if (p) p = berDecodeInteger(p, counter, tag, ignored, 4);
    if (p) p = berDecodeHeader(p, counter, tag);
    if (p) p = berDecodeHeader(p, counter, tag);
    r.count = 32;
    if (p) p = berDecodeOid(p, counter, tag, r.arcs, r.count);
    return p != nullptr && tag == 0x06;
}

// Wraps `inner` (already at `at`) in a header with this tag: the header goes
// just before it, so each enclosing element is put in front of the last.
uint8_t* wrap(uint8_t* at, int32_t length, uint8_t tag) {
    uint8_t header[4];
    int32_t room = sizeof header;
    const uint8_t* end = berEncodeHeader(header, room, tag, length);
    const int32_t size = static_cast<int32_t>(end - header);
    std::memcpy(at - size, header, static_cast<size_t>(size));
    return at - size;
}

enum { REPLY_SIZE = 512 };

// The reply of printer `number` (1 for the first), at `address`; its length.
int32_t buildReply(uint32_t number, uint32_t address, const Request& r, uint8_t* reply) {
    const int object = objectFor(r.getNext, r.arcs, r.count);
    // The binding first, at the end of the buffer, then what encloses it.
    uint8_t binding[256];
    int32_t room = sizeof binding;
    uint8_t* p = berEncodeOid(binding, room, 0x06, object < 0 ? r.arcs : objectIds[object].arcs,
                              object < 0 ? r.count : objectIds[object].count);
    char text[64];
    switch (object) {
        case SYS_DESCR:
            p = berEncodeOctetString(p, room, 0x04, reinterpret_cast<const uint8_t*>("Standortdrucker"), 15);
            break;
        case PHYS_ADDRESS_1: {
            const uint8_t mac[6] = {0x02, 0x51, static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
                                    static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
            p = berEncodeOctetString(p, room, 0x04, mac, 6);
            break;
        }
        case HOST_UPTIME: {
            const int32_t ticks = 4711;
            p = berEncodeInteger(p, room, 0x43, ticks, 4);
            break;
        }
        case PRINTER_NAME:
        case ENTERPRISE_OBJECT:
            std::snprintf(text, sizeof text, "Standortdrucker %u", number);
            p = berEncodeOctetString(p, room, 0x04, reinterpret_cast<const uint8_t*>(text),
                                     static_cast<int32_t>(std::strlen(text)));
            break;
        case SERIAL_NUMBER:
            std::snprintf(text, sizeof text, "SITE-%05u", number);
            p = berEncodeOctetString(p, room, 0x04, reinterpret_cast<const uint8_t*>(text),
                                     static_cast<int32_t>(std::strlen(text)));
            break;
        default:
            p = berEncodeOctetString(p, room, 0x05, nullptr, 0);
            break;
    }
    const int32_t bindingLength = static_cast<int32_t>(p - binding);
    uint8_t* start = reply + REPLY_SIZE - bindingLength;
    std::memcpy(start, binding, static_cast<size_t>(bindingLength));
    start = wrap(start, bindingLength, 0x30);
    start = wrap(start, static_cast<int32_t>(reply + REPLY_SIZE - start), 0x30);
    // request-id, error-status (noSuchName past the objects), error-index
    uint8_t fields[32];
    room = sizeof fields;
    const int32_t status = object < 0 ? 2 : 0;
    const int32_t index = object < 0 ? 1 : 0;
    p = berEncodeInteger(fields, room, 0x02, r.requestId, 4);
    p = berEncodeInteger(p, room, 0x02, status, 4);
    p = berEncodeInteger(p, room, 0x02, index, 4);
    start -= p - fields;
    std::memcpy(start, fields, static_cast<size_t>(p - fields));
    start = wrap(start, static_cast<int32_t>(reply + REPLY_SIZE - start), 0xA2);
    static const uint8_t head[] = {0x02, 0x01, 0x00, 0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c'};
    start -= sizeof head;
    std::memcpy(start, head, sizeof head);
    start = wrap(start, static_cast<int32_t>(reply + REPLY_SIZE - start), 0x30);
    const int32_t length = static_cast<int32_t>(reply + REPLY_SIZE - start);
    std::memmove(reply, start, static_cast<size_t>(length));
    return length;
}

// An answer waiting for its time: the replies are built when they go.
struct Pending {
    int64_t due;
    uint32_t printer;
    sockaddr_in asker;
    Request request;
};

enum { PENDING_LIMIT = 1 << 17, SITE_LIMIT = 1 << 16, BATCH = 64 };

Pending pending[PENDING_LIMIT];  // a binary heap by due time
int32_t pendingCount;
int64_t busyUntil[SITE_LIMIT];   // one request at a time: the next starts after it
bool awake[SITE_LIMIT];          // a sleeper has slept through its first request
Printer printers[SITE_LIMIT];

void pushPending(const Pending& entry) {
    int32_t at = pendingCount++;
    while (at > 0 && pending[(at - 1) / 2].due > entry.due) {
        pending[at] = pending[(at - 1) / 2];
        at = (at - 1) / 2;
    }
    pending[at] = entry;
}

void popPending() {
    const Pending last = pending[--pendingCount];
    int32_t at = 0;
    for (;;) {
        int32_t child = 2 * at + 1;
        if (child >= pendingCount) break;
        if (child + 1 < pendingCount && pending[child + 1].due < pending[child].due) ++child;
        if (pending[child].due >= last.due) break;
        pending[at] = pending[child];
        at = child;
    }
    if (pendingCount > 0) pending[at] = last;
}

volatile sig_atomic_t stopping;
void stop(int) { stopping = 1; }

struct Counts {
    long received, answered, slept, unanswered, overflowed;
};

// Sends the answers that are due: from the printer's address to the asker.
void sendDue(int socket, uint32_t first, Counts& counts) {
    const int64_t now = nowMicroseconds();
    while (pendingCount > 0 && pending[0].due <= now) {
        static uint8_t replies[BATCH][REPLY_SIZE];
        static mmsghdr messages[BATCH];
        static iovec parts[BATCH];
        static sockaddr_in askers[BATCH];
        static union {
            cmsghdr header;
            uint8_t room[CMSG_SPACE(sizeof(in_pktinfo))];
        } controls[BATCH];
        int batch = 0;
        while (batch < BATCH && pendingCount > 0 && pending[0].due <= now) {
            const Pending& p = pending[0];
            const uint32_t address = first + p.printer;
            parts[batch].iov_base = replies[batch];
            parts[batch].iov_len = static_cast<size_t>(buildReply(p.printer + 1, address, p.request, replies[batch]));
            askers[batch] = p.asker;
            std::memset(&messages[batch], 0, sizeof messages[batch]);
            msghdr& m = messages[batch].msg_hdr;
            m.msg_name = &askers[batch];
            m.msg_namelen = sizeof askers[batch];
            m.msg_iov = &parts[batch];
            m.msg_iovlen = 1;
            m.msg_control = controls[batch].room;
            m.msg_controllen = sizeof controls[batch].room;
            cmsghdr* c = CMSG_FIRSTHDR(&m);
            c->cmsg_level = IPPROTO_IP;
            c->cmsg_type = IP_PKTINFO;
            c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
            in_pktinfo from;
            std::memset(&from, 0, sizeof from);
            from.ipi_spec_dst.s_addr = htonl(address);
            std::memcpy(CMSG_DATA(c), &from, sizeof from);
            popPending();
            ++batch;
        }
        for (int sent = 0; sent < batch;) {
            const int went = sendmmsg(socket, messages + sent, static_cast<unsigned>(batch - sent), 0);
            if (went < 0) {
                if (errno == EINTR) continue;
                std::perror("site-simulator: sendmmsg");
                break;
            }
            sent += went;
            counts.answered += went;
        }
    }
}

// Takes what has come: each request is answered after its printer's latency,
// once the printer is done with the one before.
void receiveAll(int socket, uint32_t first, uint32_t count, Counts& counts) {
    static uint8_t datagrams[BATCH][1500];
    static mmsghdr messages[BATCH];
    static iovec parts[BATCH];
    static sockaddr_in askers[BATCH];
    static union {
        cmsghdr header;
        uint8_t room[256];
    } controls[BATCH];
    for (;;) {
        for (int i = 0; i < BATCH; ++i) {
            parts[i].iov_base = datagrams[i];
            parts[i].iov_len = sizeof datagrams[i];
            std::memset(&messages[i], 0, sizeof messages[i]);
            msghdr& m = messages[i].msg_hdr;
            m.msg_name = &askers[i];
            m.msg_namelen = sizeof askers[i];
            m.msg_iov = &parts[i];
            m.msg_iovlen = 1;
            m.msg_control = controls[i].room;
            m.msg_controllen = sizeof controls[i].room;
        }
        const int got = recvmmsg(socket, messages, BATCH, MSG_DONTWAIT, nullptr);
        if (got <= 0) return;
        const int64_t now = nowMicroseconds();
        for (int i = 0; i < got; ++i) {
            ++counts.received;
            uint32_t asked = 0;
            for (cmsghdr* c = CMSG_FIRSTHDR(&messages[i].msg_hdr); c; c = CMSG_NXTHDR(&messages[i].msg_hdr, c)) {
                if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_PKTINFO) continue;
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                asked = ntohl(info.ipi_addr.s_addr);
            }
            const uint32_t printer = asked - first;
            Pending entry;
            if (asked < first || printer >= count ||
                !readRequest(datagrams[i], static_cast<int32_t>(messages[i].msg_len), entry.request)) {
                ++counts.unanswered;
                continue;
            }
            const Printer& p = printers[printer];
            if (p.kind == SILENT || p.kind == REFUSING) {
                ++counts.unanswered;
                continue;
            }
            if (p.kind == SLEEPER && !awake[printer]) {
                awake[printer] = true;
                ++counts.slept;
                continue;
            }
            if (pendingCount == PENDING_LIMIT) {
                ++counts.overflowed;
                continue;
            }
            const int64_t start = busyUntil[printer] > now ? busyUntil[printer] : now;
            entry.due = start + static_cast<int64_t>(p.latencyMilliseconds) * 1000;
            busyUntil[printer] = entry.due;
            entry.printer = printer;
            entry.asker = askers[i];
            pushPending(entry);
        }
    }
}

int serve(uint32_t first, uint32_t count, uint64_t seed) {
    for (uint32_t i = 0; i < count; ++i) printers[i] = printerOf(seed, i);
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    // Room for the first questions of a whole site between two reads.
    const int room = 64 << 20;
    setsockopt(s, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room);
    setsockopt(s, SOL_SOCKET, SO_SNDBUFFORCE, &room, sizeof room);
    sockaddr_in any;
    std::memset(&any, 0, sizeof any);
    any.sin_family = AF_INET;
    any.sin_port = htons(161);
    if (s < 0 || setsockopt(s, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 ||
        bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        std::perror("site-simulator: port 161");
        return 1;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = stop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::printf("serving %u printers\n", count);
    std::fflush(stdout);
    Counts counts;
    std::memset(&counts, 0, sizeof counts);
    while (!stopping) {
        pollfd watched = {s, POLLIN, 0};
        timespec wait = {1, 0};
        if (pendingCount > 0) {
            const int64_t left = pending[0].due - nowMicroseconds();
            wait.tv_sec = left > 0 ? left / 1000000 : 0;
            wait.tv_nsec = left > 0 ? (left % 1000000) * 1000 : 0;
        }
        ppoll(&watched, 1, &wait, nullptr);
        receiveAll(s, first, count, counts);
        sendDue(s, first, counts);
    }
    std::fprintf(stderr,
                 "site-simulator: %ld requests, %ld answered, %ld slept through, %ld unanswered, %ld without room\n",
                 counts.received, counts.answered, counts.slept, counts.unanswered, counts.overflowed);
    close(s);
    return 0;
}

int list(uint32_t first, uint32_t count, uint64_t seed) {
    for (uint32_t i = 0; i < count; ++i) {
        const Printer p = printerOf(seed, i);
        in_addr address;
        address.s_addr = htonl(first + i);
        std::printf("%s %s %d\n", inet_ntoa(address), kindNames[p.kind], p.latencyMilliseconds);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    in_addr first;
    const bool listing = argc == 5 && std::strcmp(argv[1], "list") == 0;
    const bool serving = argc == 5 && std::strcmp(argv[1], "serve") == 0;
    const long count = argc == 5 ? std::strtol(argv[3], nullptr, 10) : 0;
    if ((!listing && !serving) || inet_aton(argv[2], &first) == 0 || count < 1 || count > SITE_LIMIT ||
        ntohl(first.s_addr) + static_cast<uint64_t>(count) > 0x100000000ull) {
        std::fprintf(stderr, "usage: site-simulator list|serve FIRST-ADDRESS COUNT SEED (COUNT up to %d)\n",
                     SITE_LIMIT);
        return 2;
    }
    const uint64_t seed = std::strtoull(argv[4], nullptr, 10);
    return listing ? list(ntohl(first.s_addr), static_cast<uint32_t>(count), seed)
                   : serve(ntohl(first.s_addr), static_cast<uint32_t>(count), seed);
}
