// Prints the advice table for tests/release/documentation-matches-program, one
// row a line: the heading, the English and the German (code page 1252), tab-separated.
#include <cstdio>

#include "check/advice.h"

int main() {
    for (int i = 0; i < findingAdviceCount(); ++i) {
        const FindingAdvice& row = findingAdviceAt(i);
        char heading[80];
        describeAdviceRow(row, heading, sizeof heading);
        std::printf("%s\t%s\t%s\n", heading, row.english, row.german);
    }
    return 0;
}
