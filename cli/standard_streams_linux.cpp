#include "cli/standard_streams.h"

#include <unistd.h>

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

void lockStderr() { flockfile(stderr); }

void unlockStderr() { funlockfile(stderr); }

const char* systemWriteReason() { return nullptr; }
