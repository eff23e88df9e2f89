/*
 * Holds the examples --help shows for cmd and answers values that arrive with single quotes still
 * on them. sayHowTheShellTakesIt only adds advice to a usage error, while titleAsTyped turns the
 * title down.
 */
#include "cli/shell.h"

#include <cstdio>
#include <cstring>

#include "cli/options.h"
#include "sweep/output_text.h"

// cmd keeps single quotes as part of an argument and splits it at blanks
// outside double quotes; a ';' is an argument like any other.
const char* const SEPARATOR_EXAMPLE = "--separator ;";
const char* const TITLE_EXAMPLE = "--title \"Praxis Dr. Weber, 2. OG\"";
const char* const QUOTING_NOTE =
    " (\"--separator=;\").\ncmd keeps single quotes as part of a value: write --separator ; or\n"
    "\"--separator=;\", and a text with blanks in double quotes";

void sayHowTheShellTakesIt(const char* option, const char* value) {
    char inner[TITLE_CAPACITY];
    const size_t length = std::strlen(value);
    // Speaks up only for a value with a quote at both ends whose inside fits with its zero: ';'
    // has length 3 and leaves one octet.
    if (length < 2 || value[0] != '\'' || value[length - 1] != '\'' || length - 2 >= sizeof inner) return;
    std::memcpy(inner, value + 1, length - 2);
    inner[length - 2] = 0;
    std::fputs("qvxcheck-cli: cmd keeps single quotes as part of the value: write ", stderr);
    // With a blank inside, cmd would split the unquoted form, so only the double-quoted one is
    // offered.
    if (std::strchr(inner, ' ') == nullptr) {
        std::fprintf(stderr, "%s ", option);
        writeTypedText(stderr, inner);
        std::fputs(" or ", stderr);
    }
    std::fprintf(stderr, "\"%s=", option);
    writeTypedText(stderr, inner);
    std::fputs("\"\n", stderr);
}

bool titleAsTyped(const char* value) {
    // The first character decides: of 'Site A' only 'Site arrives, with no closing quote to look
    // for.
    if (value[0] != '\'') return true;
    std::fprintf(stderr,
                 "qvxcheck-cli: --title begins with a single quote, which cmd keeps as part of the value; "
                 "write the title in double quotes: %s\n",
                 TITLE_EXAMPLE);
    return false;
}
