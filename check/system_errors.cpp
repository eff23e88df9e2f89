/*
 * Finds the words for a system's error code. A row carries the Linux and the Windows code side by
 * side, and windowsCodes, fixed when compiling, decides which of the two findSystemError compares.
 * The row returned lies in static storage, so the pointer stays valid and the caller frees
 * nothing.
 */
#include "check/system_errors.h"

#include "check/texts.h"

namespace {

#ifdef _WIN32
const bool windowsCodes = true;
#else
const bool windowsCodes = false;
#endif

const SystemErrorWords systemErrors[] = {
    {101, 10051, "this computer has no route to that network", IDS_SYSTEM_NET_UNREACHABLE,
     TEXT_SYSTEM_NET_UNREACHABLE},                                                   // ENETUNREACH
    {100, 10050, "the network connection of this computer is down", IDS_SYSTEM_NET_DOWN,
     TEXT_SYSTEM_NET_DOWN},                                                          // ENETDOWN
    {102, 10052, "the request's time to live ran out on the way", IDS_SYSTEM_NET_RESET,
     TEXT_SYSTEM_NET_RESET},                                                         // ENETRESET
    {113, 10065, "there is no route to the printer", IDS_SYSTEM_HOST_UNREACHABLE,
     TEXT_SYSTEM_HOST_UNREACHABLE},                                                  // EHOSTUNREACH
    {112, 10064, "the printer is off or not on the network", IDS_SYSTEM_HOST_DOWN,
     TEXT_SYSTEM_HOST_DOWN},                                                         // EHOSTDOWN
    {13, 10013, "access denied by a firewall or a route of this computer", IDS_SYSTEM_ACCESS_DENIED,
     TEXT_SYSTEM_ACCESS_DENIED},                                                     // EACCES
    {1, 0, "a firewall of this computer does not permit the request", IDS_SYSTEM_NOT_PERMITTED,
     TEXT_SYSTEM_NOT_PERMITTED},                                                     // EPERM
    {105, 10055, "this computer has no buffer space left for the request", IDS_SYSTEM_NO_BUFFERS,
     TEXT_SYSTEM_NO_BUFFERS},                                                        // ENOBUFS
    {99, 10049, "this computer has no address of its own to send from", IDS_SYSTEM_NO_ADDRESS,
     TEXT_SYSTEM_NO_ADDRESS},                                                        // EADDRNOTAVAIL
};

}  // namespace

const SystemErrorWords* findSystemError(int systemError) {
    // A 0 in a row marks a code the platform lacks, as in the EPERM row. Without this test a 0 on
    // Windows would match that row.
    if (systemError == 0) return nullptr;
    for (const SystemErrorWords& row : systemErrors) {
        // 113 finds the EHOSTUNREACH row on Linux; on Windows 10065 finds it, and 113 finds
        // nothing.
        if ((windowsCodes ? row.windowsCode : row.linuxCode) == systemError) return &row;
    }
    return nullptr;
}
