// When stdout takes no more (a full disk, a closed pipe): the system's reason,
// said in one line on stderr. Nothing written after that would reach the
// reader, so the program then ends with EXIT_WRITE_FAILED (cli/console_sweep.h).
#pragma once

#include "cli/standard_streams.h"

// Flushes stdout. nullptr when everything written to it went out; else the
// system's reason, such as "No space left on device" (in `words`, where the
// system's own words are written).
const char* flushStandardOutput(char (&words)[SYSTEM_REASON_CAPACITY]);
// "qvxcheck-cli: the results cannot be written: REASON"
void reportWriteFailure(const char* reason);
