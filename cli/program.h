// qvxcheck-cli between the platform's entry point (main_linux.cpp,
// main_windows.cpp) and the run: the arguments in UTF-8, as typed.
#pragma once

int runProgram(int argc, char** argv);

// An environment variable in UTF-8, as the arguments come (Windows' getenv
// would give it in the ANSI code page); nullptr when it is not set.
const char* environmentText(const char* name);

// What the platform needs before anything is sent and after the run:
// Windows Sockets. False, said on stderr, when it cannot be had.
bool startNetwork();
void stopNetwork();
