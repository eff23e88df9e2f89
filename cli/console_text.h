// Texts for a terminal or a file. Every octet that is not a printable character
// is written as \xHH, so that nothing a printer sends (nor a stray character
// typed) can steer the terminal or split a TSV line. A Windows console gets the
// text whole as UTF-16; everything else, and a redirected Windows stream, UTF-8.
#pragma once

#include <cstdio>

// Finds out whether stdout and stderr are Windows consoles; call once before writing.
void prepareConsole();
// A text from the printer or the program, read as code page 1252, as the dialog shows it.
void writeConsoleText(std::FILE* stream, const char* cp1252);
// What the user typed, as typed: UTF-8 passed through (POSIX); read in the ANSI code page, as argv carries it (Windows).
void writeTypedText(std::FILE* stream, const char* typed);
