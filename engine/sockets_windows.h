// What the Windows engine threads' sockets keep (engine/sockets_windows.cpp).
#pragma once

#include <winsock2.h>

// WSAPoll looks at every socket of its set each time: a bounded set.
enum { ENGINE_CHECK_LIMIT = 16384 };

// The poll set holds the wake and the groups' sockets first, then those of the
// checks in flight, kept dense. A check's own socket is known as
// ENGINE_OWN_SOCKET_KEYS plus its index.
enum {
    ENGINE_WAKE_KEY = ENGINE_GROUP_LIMIT * SNMP_PROBE_KINDS,
    ENGINE_OWN_SOCKET_KEYS = ENGINE_WAKE_KEY + 1,
};

// The looks after a send: udpReceive's, then the wait's end.
enum { ENGINE_LOOKS = UDP_REFUSAL_LOOKS + 1 };

// A check's own socket, and its place among the looks. It is watched from
// the check's first question to its end: what comes between two questions,
// before the next one's request went, is read then and is not its answer.
struct EngineOwnSocket {
    UdpSocket socket;
    bool open;
    int32_t pollIndex;
    uint32_t sends;           // so that a receive knows when its attempt is over
    int64_t sentAt;
    int8_t lookStage;         // which look comes next, or -1
    int32_t lookPrevious;
    int32_t lookNext;
};

struct EngineThreadSockets {
    // Opened with the thread's first groups and kept, so that a wake that
    // comes late never meets a socket closed or taken by another.
    bool wakeOpen;
    UdpSocket wake;
    UdpSocket groups[ENGINE_GROUP_LIMIT][SNMP_PROBE_KINDS];
    int groupCount;
    WSAPOLLFD pollSet[ENGINE_OWN_SOCKET_KEYS + ENGINE_CHECK_LIMIT];
    int32_t pollKey[ENGINE_OWN_SOCKET_KEYS + ENGINE_CHECK_LIMIT];
    int pollCount;
    // The looks of each stage come in the order of the sends: a list each.
    int32_t looksFirst[ENGINE_LOOKS];
    int32_t looksLast[ENGINE_LOOKS];
    int waitMilliseconds;     // each attempt's, the time of the last look
};

struct EngineSockets {
    EngineThreadSockets threads[ENGINE_THREAD_LIMIT];
    EngineOwnSocket own[ENGINE_CHECK_LIMIT];  // by the check's index, of every thread
};
