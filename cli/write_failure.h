// When stdout takes no more (a full disk, a closed pipe): the system's reason,
// said in one line on stderr. Nothing written after that would reach the
// reader, so the program then ends with EXIT_WRITE_FAILED (cli/console_sweep.h).
#pragma once

// Flushes stdout. nullptr when everything written to it went out; else the
// system's reason, such as "No space left on device".
const char* flushStandardOutput();
// "qvxcheck-cli: the results cannot be written: REASON"
void reportWriteFailure(const char* reason);
