#include <signal.h>

#include <cstdlib>

#include "cli/program.h"

int main(int argc, char** argv) {
    // A closed pipe on stdout is a write error the run reports, not a silent end.
    signal(SIGPIPE, SIG_IGN);
    return runProgram(argc, argv);
}

bool startNetwork() { return true; }

void stopNetwork() {}

const char* environmentText(const char* name) { return std::getenv(name); }
