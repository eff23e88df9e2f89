/*
 * Uses stdio's own lock on stderr and leaves write failures to errno.
 */
#include "cli/standard_streams.h"


void lockStderr() { flockfile(stderr); }

void unlockStderr() { funlockfile(stderr); }

const char* systemWriteReason(char (&)[SYSTEM_REASON_CAPACITY]) { return nullptr; }
