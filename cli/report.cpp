#include "cli/report.h"

#include <cstdio>

#include "check/failure_messages.h"
#include "check/texts.h"
#include "cli/console_text.h"

namespace {

// What each result means, in a few words, for the summary.
struct ResultMeaning {
    CheckResult result;
    const char* meaning;
};

const ResultMeaning resultMeanings[] = {
    {CHECK_NO_ANSWER, "no answer"},
    {CHECK_MIBS_MISSING, "no Host Resources or Printer MIB"},
    {CHECK_NO_PRINTER_NAME, "no printer name"},
    {CHECK_NO_SERIAL_NUMBER, "no serial number"},
    {CHECK_NO_MAC_ADDRESS, "no MAC address"},
    {CHECK_NO_ENTERPRISE_MIB, "no enterprise MIB of its own"},
    {CHECK_HOST_NOT_RESOLVED, "host name not resolved"},
};

unsigned checkedCount;
unsigned suitableCount;
unsigned countByResult[sizeof resultMeanings / sizeof resultMeanings[0]];

void writeAddress(const CheckedAddress& checked) {
    if (checked.text != nullptr) {
        writeTypedText(stdout, checked.text);
    } else {
        std::fputs(checked.dotted, stdout);
    }
}

}  // namespace

void writeReport(OutputFormat format, const CheckedAddress& checked) {
    const CheckResult result = checked.result;
    writeAddress(checked);
    if (format == FORMAT_TSV) {
        std::printf("\t%d\t", static_cast<int>(result));
        writeConsoleText(stdout, result == CHECK_OK ? checked.line : "");
        std::printf("\t%s\n", checked.dotted);
        return;
    }
    if (checked.hostName && checked.asked) std::printf(" (%s)", checked.dotted);
    std::printf(": ");
    writeConsoleText(stdout, result == CHECK_OK ? TEXT_VERDICT_SUITABLE : TEXT_VERDICT_UNSUITABLE);
    std::printf("\n  ");
    if (result == CHECK_OK) {
        writeConsoleText(stdout, checked.line);
    } else {
        const FailureMessage* message = findFailureMessage(result);
        writeConsoleText(stdout, message ? message->text : "");
    }
    std::printf("\n");
}

void countForSummary(CheckResult result) {
    ++checkedCount;
    if (result == CHECK_OK) ++suitableCount;
    for (unsigned i = 0; i < sizeof resultMeanings / sizeof resultMeanings[0]; ++i) {
        if (resultMeanings[i].result == result) ++countByResult[i];
    }
}

void writeSummary() {
    std::printf("\n%u checked: %u suitable, %u not suitable\n", checkedCount, suitableCount,
                checkedCount - suitableCount);
    for (unsigned i = 0; i < sizeof resultMeanings / sizeof resultMeanings[0]; ++i) {
        if (countByResult[i] > 0)
            std::printf("  %u %s (%d)\n", countByResult[i], resultMeanings[i].meaning,
                        static_cast<int>(resultMeanings[i].result));
    }
}
