// The engine's sockets, one file per platform: each engine thread sends its
// checks' questions and probes and waits for what comes to all of them at once.
// On Linux the checks share a few groups of sockets bound to no printer
// (epoll, the error queue for ICMP reports); under Windows each check has a
// socket of its own connected to the printer (WSAPoll, and a few looks at the
// socket's error, where Wine keeps a refusal without waking the poll).
#pragma once

#include <cstdint>

#include "snmp/exchange.h"
#include "snmp/udp.h"

// Each engine thread has up to ENGINE_GROUP_LIMIT groups of sockets; a
// printer has at most one check in flight in each group.
enum { ENGINE_THREAD_LIMIT = 4, ENGINE_GROUP_LIMIT = 16 };

// The platform's EngineSockets, what every engine thread's sockets keep, and
// ENGINE_CHECK_LIMIT, the checks in flight it has room for: declared where
// the engine's room is, so the record that holds them is complete for its
// owner.
#ifdef _WIN32
#include "engine/sockets_windows.h"
#else
#include "engine/sockets_linux.h"
#endif

// Where a datagram or a report came to.
enum EngineSocketKind { ENGINE_QUESTION_SOCKET, ENGINE_PROBE_V2C_SOCKET, ENGINE_PROBE_V3_SOCKET };

struct EngineArrival {
    int32_t flight;          // the check it is for, or -1: the one in `group` whose printer `from` is
    int group;
    EngineSocketKind kind;
    int received;            // the datagram's length, or the UdpFailure the network reported
    int systemError;         // with a failure
    sockaddr_in from;        // the sender; with a report, the printer it concerns
    uint32_t router;         // with a router's report, the router (network order)
    const uint8_t* datagram;
};
// Called with the context given to engineWait.
typedef void (*EngineArrivalHandler)(void* context, const EngineArrival& arrival);

// Each function is for the sockets of engine thread `thread`, in `sockets`.
// Opens up to `wanted` groups (at least one, or the failure and the system's
// code); returns how many. `waitMilliseconds`: each attempt's wait, when the
// sockets are looked at for the last time (engineNextLook).
int engineOpenGroups(EngineSockets& sockets, int thread, int wanted, int waitMilliseconds, int& failure, int& systemError);
void engineCloseGroups(EngineSockets& sockets, int thread);
// Sends a check's question or probe to its printer: 1 or a UdpFailure
// (UDP_NO_ROOM when the system has no room for it now).
int engineSendQuestion(EngineSockets& sockets, int thread, int32_t flight, int group, const sockaddr_in& agent, const uint8_t* octets,
                       int32_t length);
int engineSendProbe(EngineSockets& sockets, int thread, int group, int which, const sockaddr_in& agent, const uint8_t* octets,
                    int32_t length);
// The check's question has ended: nothing more of it is listened for.
void engineQuestionEnded(EngineSockets& sockets, int thread, int32_t flight);
// The check has ended, or is dropped: what its questions had is given back.
void engineCheckEnded(EngineSockets& sockets, int thread, int32_t flight);
// Waits up to `left` microseconds (-1: no limit, 0: not at all) for something
// to come, and hands each datagram and report to `handler` with `context`, a
// few per socket; each datagram is read into `datagram` (SNMP_RECEIVE_SIZE
// octets); true when engineWake woke it (or had woken it since the last
// wait). With no socket open it sleeps at most UNWAKEABLE_PAUSE microseconds
// and says true.
enum { UNWAKEABLE_PAUSE = 10000 };
bool engineWait(EngineSockets& sockets, int thread, int64_t left, uint8_t* datagram, EngineArrivalHandler handler,
                void* context);
// Wakes the thread's wait, from any thread, once it has opened its groups
// (before: nothing); a wake not waited for is seen by its next wait.
void engineWake(EngineSockets& sockets, int thread);
// When the sockets want to be looked at again without waking the wait, or 0.
int64_t engineNextLook(EngineSockets& sockets, int thread);
