#include "cli/report.h"

#include <cstdio>
#include <cstring>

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

void writeAddress(const CheckedAddress& checked, TextStyle style = TEXT_PLAIN) {
    if (checked.text != nullptr) {
        writeTypedText(stdout, checked.text, style);
    } else {
        std::fputs(checked.dotted, stdout);
    }
}

// The fields of the spreadsheet and script formats, in their order.
const char* const fieldNames[] = {"address", "asked", "code",    "result",  "enterprise", "name",     "serial",
                                  "mac",     "line",  "message", "finding", "answer_ms",  "community"};
enum { FIELDS = sizeof fieldNames / sizeof fieldNames[0] };

enum { PART_CAPACITY = REPORT_LINE_CAPACITY };

// One result taken apart: every field as text (code page 1252 where it came
// from the printer), or absent.
struct Fields {
    char code[12], enterprise[12], answer[24], community[12];
    char name[PART_CAPACITY], serial[PART_CAPACITY], mac[16];
    char finding[FINDING_TEXT_CAPACITY];
    const char* text[FIELDS];  // nullptr: absent
    bool typed[FIELDS];        // the user's text, not the program's or the printer's
};

void copyPart(char* destination, const char* from, int length) {
    if (length < 0) length = 0;
    if (length > PART_CAPACITY - 1) length = PART_CAPACITY - 1;
    std::memcpy(destination, from, static_cast<size_t>(length));
    destination[length] = 0;
}

void takeApart(const CheckedAddress& checked, Fields& f) {
    const CheckResultRow* row = findCheckResult(checked.result);
    const bool passed = checked.result == CHECK_OK;
    std::snprintf(f.code, sizeof f.code, "%d", static_cast<int>(checked.result));
    formatFinding(checked.finding, f.finding, sizeof f.finding);
    for (int i = 0; i < FIELDS; ++i) f.text[i] = nullptr, f.typed[i] = false;
    f.text[0] = checked.text != nullptr ? checked.text : checked.dotted;
    f.typed[0] = checked.text != nullptr;
    f.text[1] = checked.asked ? checked.dotted : nullptr;
    f.text[2] = f.code;
    f.text[3] = row != nullptr ? row->word : "";
    if (passed) {
        // NUMBER:NAME:SERIAL:MAC, with the name as long as the line holds it.
        std::snprintf(f.enterprise, sizeof f.enterprise, "%d", static_cast<int>(checked.enterpriseNumber));
        const int nameAt = static_cast<int>(std::strlen(f.enterprise)) + 1;
        const int serialAt = nameAt + checked.nameLength + 1;
        copyPart(f.name, checked.line + nameAt, checked.nameLength);
        copyPart(f.serial, checked.line + serialAt, checked.serialLength);
        copyPart(f.mac, checked.line + serialAt + checked.serialLength + 1, 12);
        f.text[4] = f.enterprise, f.text[5] = f.name, f.text[6] = f.serial, f.text[7] = f.mac;
        f.text[8] = checked.line;
    } else {
        f.text[9] = row != nullptr && row->message != nullptr ? row->message : "";
        f.text[10] = f.finding;
    }
    if (checked.answered) {
        std::snprintf(f.answer, sizeof f.answer, "%.1f", checked.slowestAnswerMicroseconds / 1000.0);
        f.text[11] = f.answer;
    }
    // Which community answered, by its place in the options, never its text.
    if (checked.communityUsed > 0) {
        std::snprintf(f.community, sizeof f.community, "%d", checked.communityUsed);
        f.text[12] = f.community;
    }
}

void writeField(const Fields& f, int i, TextStyle style) {
    if (f.typed[i]) {
        writeTypedText(stdout, f.text[i], style);
    } else {
        writeConsoleText(stdout, f.text[i], style);
    }
}

// RFC 4180: a field in quotes where it holds the separator or a quote; line
// breaks never stand in one, as every control character is written escaped.
void writeCsv(const Fields& f, char separator) {
    for (int i = 0; i < FIELDS; ++i) {
        if (i > 0) std::fputc(separator, stdout);
        if (f.text[i] == nullptr) continue;
        const bool quoted = std::strchr(f.text[i], separator) != nullptr || std::strchr(f.text[i], '"') != nullptr;
        if (quoted) std::fputc('"', stdout);
        writeField(f, i, quoted ? TEXT_CSV_QUOTED : TEXT_PLAIN);
        if (quoted) std::fputc('"', stdout);
    }
    std::fputs("\r\n", stdout);
}

// One JSON object a line; numbers as numbers, an absent field as null.
void writeJson(const Fields& f) {
    for (int i = 0; i < FIELDS; ++i) {
        std::printf("%s\"%s\":", i ? "," : "{", fieldNames[i]);
        if (f.text[i] == nullptr) {
            std::fputs("null", stdout);
        } else if (i == 2 || i == 4 || i == 11 || i == 12) {
            std::fputs(f.text[i], stdout);
        } else {
            std::fputc('"', stdout);
            writeField(f, i, TEXT_JSON);
            std::fputc('"', stdout);
        }
    }
    std::fputs("}\n", stdout);
}

bool leftOut(OnlyRows only, const CheckedAddress& checked) {
    switch (only) {
        case ONLY_SUITABLE: return checked.result != CHECK_OK;
        case ONLY_ANSWERING: return !checked.answered;
        case ONLY_ALL: break;
    }
    return false;
}

}  // namespace

void writeReportStart(const ConsoleOptions& options) {
    if (options.format == FORMAT_CSV) {
        // So that Excel reads the umlauts as UTF-8; a console gets UTF-16 and needs none.
        if (!isWindowsConsole(stdout)) std::fputs("\xEF\xBB\xBF", stdout);
        for (int i = 0; i < FIELDS; ++i) {
            if (i > 0) std::fputc(options.separator, stdout);
            std::fputs(fieldNames[i], stdout);
        }
        std::fputs("\r\n", stdout);
    } else if (options.format == FORMAT_TSV && options.header) {
        std::fputs("address\tcode\tline\tasked\tmessage\tfinding\n", stdout);
    }
}

void writeReport(const ConsoleOptions& options, const CheckedAddress& checked) {
    if (leftOut(options.only, checked)) return;
    if (options.format == FORMAT_CSV || options.format == FORMAT_JSON) {
        Fields fields;
        takeApart(checked, fields);
        if (options.format == FORMAT_CSV) {
            writeCsv(fields, options.separator);
        } else {
            writeJson(fields);
        }
        return;
    }
    const OutputFormat format = options.format;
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
