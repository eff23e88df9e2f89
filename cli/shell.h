// The shell the console program is typed into, on each platform (shell_linux.cpp:
// a POSIX shell; shell_windows.cpp: cmd): how --help writes a value there, and
// what to say when a value comes with quotes that shell leaves on it.
#pragma once

// "--separator ';'" or "--separator ;", for a German Excel.
extern const char* const SEPARATOR_EXAMPLE;
// A title with blanks, quoted as the shell takes it.
extern const char* const TITLE_EXAMPLE;
// What --help adds after "--option=VALUE": how the shell takes quotes.
extern const char* const QUOTING_NOTE;

// After a usage error for `value` of `option`: when the shell left quotes on
// it, a line on stderr that says how to write it there.
void sayHowTheShellTakesIt(const char* option, const char* value);
// False, said on stderr, for a title that the shell cut at its blanks, its
// quotes left on (cmd and 'Praxis Dr. Weber'): the rest would be taken for
// addresses.
bool titleAsTyped(const char* value);
