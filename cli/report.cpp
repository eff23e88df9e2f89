#include "cli/report.h"

#include <cstdio>

#include "check/failure_messages.h"
#include "check/texts.h"
#include "cli/console_text.h"

namespace {

// What each result means for support staff: a few words for the summary, and
// what the check found, for the text format and --help.
struct ResultMeaning {
    CheckResult result;
    const char* brief;
    const char* meaning;
};

const ResultMeaning resultMeanings[] = {
    {CHECK_OK, "suitable", "suitable: every question answered; the identification line follows"},
    {CHECK_NO_ANSWER, "no answer",
     "no usable answer (silent, undecodable, an error such as noSuchName)"},
    {CHECK_MIBS_MISSING, "no Host Resources or Printer MIB",
     "no object under the Host Resources MIB or under the Printer MIB"},
    {CHECK_NO_PRINTER_NAME, "no printer name", "the printer name (prtGeneralPrinterName.1) is empty"},
    {CHECK_NO_SERIAL_NUMBER, "no serial number",
     "the serial number (prtGeneralSerialNumber.1) is empty"},
    {CHECK_NO_MAC_ADDRESS, "no MAC address",
     "no MAC address on interface 1 or 2 (six octets, not all zero)"},
    {CHECK_NO_ENTERPRISE_MIB, "no enterprise MIB of its own",
     "the first object under enterprises has the enterprise number 0"},
    {CHECK_HOST_NOT_RESOLVED, "host name not resolved", "the host name does not resolve; nothing was asked"},
};
enum { RESULT_KINDS = sizeof resultMeanings / sizeof resultMeanings[0] };

unsigned countByResult[RESULT_KINDS];

const ResultMeaning* findMeaning(CheckResult result) {
    for (const ResultMeaning& row : resultMeanings) {
        if (row.result == result) return &row;
    }
    return nullptr;
}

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
    const FailureMessage* message = result == CHECK_OK ? nullptr : findFailureMessage(result);
    writeAddress(checked);
    if (format == FORMAT_TSV) {
        std::printf("\t%d\t", static_cast<int>(result));
        writeConsoleText(stdout, result == CHECK_OK ? checked.line : "");
        std::printf("\t%s\t", checked.dotted);
        writeConsoleText(stdout, message ? message->text : "");
        std::printf("\n");
        return;
    }
    if (checked.hostName && checked.asked) std::printf(" (%s)", checked.dotted);
    std::printf(": ");
    writeConsoleText(stdout, result == CHECK_OK ? TEXT_VERDICT_SUITABLE : TEXT_VERDICT_UNSUITABLE);
    std::printf("\n  ");
    if (result == CHECK_OK) {
        writeConsoleText(stdout, checked.line);
        std::printf("\n");
        return;
    }
    writeConsoleText(stdout, message ? message->text : "");
    // The German message is the dialog's; what the check found, in its terms.
    const ResultMeaning* meaning = findMeaning(result);
    std::printf("\n  result %d: %s\n", static_cast<int>(result), meaning ? meaning->meaning : "");
}

void countForSummary(CheckResult result) {
    for (int i = 0; i < RESULT_KINDS; ++i) {
        if (resultMeanings[i].result == result) ++countByResult[i];
    }
}

void writeSummary() {
    unsigned checked = 0;
    for (int i = 0; i < RESULT_KINDS; ++i) checked += countByResult[i];
    const unsigned suitable = countByResult[0];
    std::printf("\n%u checked: %u suitable, %u not suitable\n", checked, suitable, checked - suitable);
    for (int i = 1; i < RESULT_KINDS; ++i) {
        if (countByResult[i] > 0)
            std::printf("  %u %s (%d)\n", countByResult[i], resultMeanings[i].brief,
                        static_cast<int>(resultMeanings[i].result));
    }
}

void writeResultMeanings(std::FILE* stream) {
    for (const ResultMeaning& row : resultMeanings)
        std::fprintf(stream, "  %3d  %s\n", static_cast<int>(row.result), row.meaning);
}
