// Texts for a terminal: code page 1252 in, UTF-8 out, control characters escaped
// so that nothing a printer sends can steer the terminal or split a TSV line.
#pragma once

#include <cstdio>

void prepareConsole();
void writeConsoleText(std::FILE* stream, const char* cp1252);
