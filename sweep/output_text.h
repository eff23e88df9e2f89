// Texts for a terminal or a file. Every octet that is not a printable character
// is written as \xHH and a backslash as \\, so that nothing a printer sends
// (nor a stray character typed) can steer the terminal or split a TSV line, and
// every \xHH stands for one octet. A Windows console gets the
// text whole as UTF-16; everything else, and a redirected Windows stream, UTF-8.
#pragma once

#include <cstdio>

#include "sweep/streams.h"

// How a text stands in its format: as it is (text, TSV), inside a CSV field's
// quotes (a quote doubled), inside a JSON string (quote and backslash escaped,
// and what is no printable character as \u00HH instead of \xHH), or in HTML
// (as plain, with & < > " ' as character references).
enum TextStyle { TEXT_PLAIN, TEXT_CSV_QUOTED, TEXT_JSON, TEXT_HTML };

// A text from the printer or the program, read as code page 1252, as the dialog shows it.
void writeConsoleText(std::FILE* stream, const char* cp1252, TextStyle style = TEXT_PLAIN);
// What the user typed (an argument or a list file's line), in UTF-8, as typed.
void writeTypedText(std::FILE* stream, const char* typed, TextStyle style = TEXT_PLAIN);
