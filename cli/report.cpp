#include "cli/report.h"

#include <cstdio>

#include "check/check_results.h"
#include "check/findings.h"
#include "check/texts.h"
#include "cli/console_text.h"
#include "snmp/snmp_client.h"

namespace {

enum { RESULT_ROWS = 16, FINDING_KINDS = 16 };

unsigned countByResult[RESULT_ROWS];
unsigned countByFinding[RESULT_ROWS][FINDING_KINDS];

int resultIndex(CheckResult result) {
    for (int i = 0; i < checkResultCount() && i < RESULT_ROWS; ++i) {
        if (checkResultRow(i).result == result) return i;
    }
    return -1;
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
    const CheckResultRow* row = findCheckResult(result);
    const char* message = row != nullptr && row->message != nullptr ? row->message : "";
    char finding[FINDING_TEXT_CAPACITY];
    formatFinding(checked.finding, finding, sizeof finding);
    writeAddress(checked);
    if (format == FORMAT_TSV) {
        std::printf("\t%d\t", static_cast<int>(result));
        writeConsoleText(stdout, result == CHECK_OK ? checked.line : "");
        std::printf("\t%s\t", checked.dotted);
        writeConsoleText(stdout, message);
        std::printf("\t");
        writeConsoleText(stdout, finding);
        std::printf("\n");
        return;
    }
    if (checked.hostName && checked.asked) std::printf(" (%s)", checked.dotted);
    std::printf(": ");
    writeConsoleText(stdout, result == CHECK_OK ? TEXT_VERDICT_SUITABLE : TEXT_VERDICT_UNSUITABLE);
    // Which community answered, by its place: the community itself is a password.
    if (snmpCommunityCount() > 1 && checked.communityUsed > 0)
        std::printf("\n  community %d of %d", checked.communityUsed, snmpCommunityCount());
    std::printf("\n  ");
    if (result == CHECK_OK) {
        writeConsoleText(stdout, checked.line);
        std::printf("\n");
        return;
    }
    writeConsoleText(stdout, message);
    // The German message is the dialog's; what the check found, in its terms.
    std::printf("\n  ");
    writeConsoleText(stdout, finding);
    std::printf("\n  result %d: %s\n", static_cast<int>(result), row ? row->meaning : "");
}

void countForSummary(const CheckedAddress& checked) {
    const int index = resultIndex(checked.result);
    if (index < 0) return;
    ++countByResult[index];
    if (static_cast<int>(checked.finding.kind) < FINDING_KINDS) ++countByFinding[index][checked.finding.kind];
}

void writeSummary() {
    unsigned checked = 0;
    for (int i = 0; i < RESULT_ROWS; ++i) checked += countByResult[i];
    const unsigned suitable = countByResult[resultIndex(CHECK_OK)];
    std::printf("\n%u checked: %u suitable, %u not suitable\n", checked, suitable, checked - suitable);
    for (int i = 0; i < checkResultCount() && i < RESULT_ROWS; ++i) {
        const CheckResultRow& row = checkResultRow(i);
        if (row.result == CHECK_OK || countByResult[i] == 0) continue;
        std::printf("  %u %s (%d)\n", countByResult[i], row.brief, static_cast<int>(row.result));
        for (int k = 0; k < findingKindCount(); ++k) {
            const FindingKind kind = findingKindAt(k);
            if (countByFinding[i][kind] > 0) std::printf("    %u %s\n", countByFinding[i][kind], findingWord(kind));
        }
    }
}

void writeResultMeanings(std::FILE* stream) {
    for (int i = 0; i < checkResultCount(); ++i) {
        const CheckResultRow& row = checkResultRow(i);
        std::fprintf(stream, "  %3d  %s\n", static_cast<int>(row.result), row.meaning);
    }
    std::fputs("Findings (the line under a failure; the sixth TSV column), by their word:\n ", stream);
    for (int k = 0; k < findingKindCount(); ++k)
        std::fprintf(stream, "%s %s", k ? "," : "", findingWord(findingKindAt(k)));
    std::fputs("\n", stream);
}
