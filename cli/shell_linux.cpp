#include "cli/shell.h"

// A bare ';' would end the command.
const char* const SEPARATOR_EXAMPLE = "--separator ';'";
const char* const TITLE_EXAMPLE = "--title 'Praxis Dr. Weber, 2. OG'";
const char* const QUOTING_NOTE = "";

// The shell takes its quotes away: any that reach the program were meant.
void sayHowTheShellTakesIt(const char*, const char*) {}

bool titleAsTyped(const char*) { return true; }
