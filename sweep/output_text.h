// Texts for a terminal or a file, in the style of their format (below). A
// Windows console gets the text whole as UTF-16; everything else, and a
// redirected Windows stream, UTF-8.
#pragma once

#include <cstdio>

#include "sweep/streams.h"

// How a text stands in its format. The text format (and stderr) writes every
// octet that is no printable character as \xHH, so that nothing a printer sends
// can steer the terminal; TSV also a backslash as \\, so that every escape can
// be undone and no control character splits a line. CSV, JSON and HTML carry the
// characters themselves: a CSV field as it is (escaped as in the text format on
// a terminal), or inside its quotes with a quote doubled; a JSON string with
// quote, backslash and every control character escaped (\u00HH); HTML with
// & < > " ' and every control character as character references. An octet of
// typed text that is no part of a UTF-8 character is written \xHH in every
// style but JSON's.
enum TextStyle { TEXT_PLAIN, TEXT_TSV, TEXT_CSV, TEXT_CSV_QUOTED, TEXT_JSON, TEXT_HTML };

// A text from the printer or the program, read as code page 1252, as the dialog shows it.
void writeConsoleText(std::FILE* stream, const char* cp1252, TextStyle style = TEXT_PLAIN);
// What the user typed (an argument or a list file's line), in UTF-8, as typed.
void writeTypedText(std::FILE* stream, const char* typed, TextStyle style = TEXT_PLAIN);
