#include "cli/standard_streams.h"


void lockStderr() { flockfile(stderr); }

void unlockStderr() { funlockfile(stderr); }

const char* systemWriteReason() { return nullptr; }
