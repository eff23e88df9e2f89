// What the Linux engine threads' sockets keep (engine/sockets_linux.cpp).
#pragma once

#include <sys/epoll.h>

// A /16 in flight at once.
enum { ENGINE_CHECK_LIMIT = 65536 };

// A group: the question socket, then one for each kind of probe.
enum { ENGINE_SOCKETS_PER_GROUP = 1 + SNMP_PROBE_KINDS };

struct EngineThreadSockets {
    UdpSocket sockets[ENGINE_GROUP_LIMIT][ENGINE_SOCKETS_PER_GROUP];
    int groupCount;
    int pollDescriptor;
    // Opened with the thread's first groups and kept, so that a wake that
    // comes late never meets a descriptor closed or taken by another file.
    bool wakeOpen;
    int wakeDescriptor;
    epoll_event ready[ENGINE_GROUP_LIMIT * ENGINE_SOCKETS_PER_GROUP + 1];
};

struct EngineSockets {
    EngineThreadSockets threads[ENGINE_THREAD_LIMIT];
};
