#include "sweep/report.h"

#include <cstdio>
#include <cstring>

#include "check/check_results.h"
#include "check/findings.h"
#include "check/texts.h"
#include "cli/console_text.h"
#include "sweep/report_html.h"
#include "sweep/result_fields.h"
#include "sweep/summary.h"
#include "snmp/snmp_client.h"

namespace {

// The Windows C runtime's text mode puts a CR before every LF it writes.
#ifdef _WIN32
const char* const CSV_LINE_END = "\n";
#else
const char* const CSV_LINE_END = "\r\n";
#endif

// A printer's text that a spreadsheet would take for a formula.
bool readsAsFormula(const char* text) {
    return text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' || text[0] == '\t' ||
           text[0] == '\r';
}

// RFC 4180: a field in quotes where it holds the separator or a quote; line
// breaks never stand in one, as every control character is written escaped.
// A printer's text that would run as a formula gets a leading ', which
// spreadsheets read as "this is text". Where the separator is ';', as in the
// locales that write a decimal comma, a measure is written with one.
void writeCsv(const Fields& f, char separator) {
    for (int i = 0; i < FIELDS; ++i) {
        const FieldRow& row = resultFields[i];
        const char* text = f.text[row.field];
        if (i > 0) std::fputc(separator, stdout);
        if (text == nullptr) continue;
        if (row.kind == KIND_MEASURE && separator == ';') {
            for (const char* p = text; *p; ++p) std::fputc(*p == '.' ? ',' : *p, stdout);
            continue;
        }
        const bool quoted = std::strchr(text, separator) != nullptr || std::strchr(text, '"') != nullptr;
        if (quoted) std::fputc('"', stdout);
        if (row.kind == KIND_PRINTER && readsAsFormula(text)) std::fputc('\'', stdout);
        writeField(stdout, f, row, quoted ? TEXT_CSV_QUOTED : TEXT_PLAIN);
        if (quoted) std::fputc('"', stdout);
    }
    std::fputs(CSV_LINE_END, stdout);
}

// One JSON object a line; numbers as numbers, an absent field as null.
void writeJson(const Fields& f) {
    for (int i = 0; i < FIELDS; ++i) {
        const FieldRow& row = resultFields[i];
        std::printf("%s\"%s\":", i ? "," : "{", row.name);
        if (f.text[row.field] == nullptr) {
            std::fputs("null", stdout);
        } else if (row.kind == KIND_COUNT || row.kind == KIND_MEASURE) {
            std::fputs(f.text[row.field], stdout);
        } else {
            std::fputc('"', stdout);
            writeField(stdout, f, row, TEXT_JSON);
            std::fputc('"', stdout);
        }
    }
    std::fputs("}\n", stdout);
}

void writeTsv(const Fields& f) {
    for (int i = 0; i < tsvColumnCount; ++i) {
        if (i > 0) std::fputc('\t', stdout);
        writeField(stdout, f, resultFields[tsvColumns[i]], TEXT_PLAIN);
    }
    std::fputc('\n', stdout);
}

void writeText(const CheckedAddress& checked, const Fields& f) {
    const CheckRecord& record = checked.record;
    const CheckResultRow* row = findCheckResult(record.result);
    writeField(stdout, f, resultFields[FIELD_ADDRESS], TEXT_PLAIN);
    if (checked.hostName && record.asked) std::printf(" (%s)", f.text[FIELD_ASKED]);
    std::printf(": ");
    writeConsoleText(stdout, record.result == CHECK_OK ? TEXT_VERDICT_SUITABLE : TEXT_VERDICT_UNSUITABLE);
    // Which community answered, by its place: the community itself is a password.
    if (snmpCommunityCount() > 1 && record.communityUsed > 0)
        std::printf("\n  community %d of %d", record.communityUsed, snmpCommunityCount());
    std::printf("\n  ");
    if (record.result == CHECK_OK) {
        writeField(stdout, f, resultFields[FIELD_LINE], TEXT_PLAIN);
        std::printf("\n");
        return;
    }
    writeField(stdout, f, resultFields[FIELD_MESSAGE], TEXT_PLAIN);
    // The German message is the dialog's; what the check found, in its terms.
    std::printf("\n  ");
    writeField(stdout, f, resultFields[FIELD_FINDING], TEXT_PLAIN);
    std::printf("\n  result %d: %s\n", static_cast<int>(record.result), row ? row->meaning : "");
}

bool leftOut(OnlyRows only, const CheckedAddress& checked) {
    switch (only) {
        case ONLY_SUITABLE: return checked.record.result != CHECK_OK;
        case ONLY_ANSWERING: return !checked.record.answered;
        case ONLY_ALL: break;
    }
    return false;
}

void writeTextSummary(uint32_t total, uint32_t leftOutCount) {
    const unsigned checked = summaryChecked();
    const unsigned suitable = summarySuitable();
    std::printf("\n%u checked: %u suitable, %u not suitable\n", checked, suitable, checked - suitable);
    if (leftOutCount > 0) std::printf("interrupted: %u of %u addresses left out\n", leftOutCount, total);
    const SummaryCounts& counts = summaryCounts();
    for (int i = 0; i < checkResultCount() && i < SUMMARY_RESULTS; ++i) {
        const CheckResultRow& row = checkResultRow(i);
        if (row.result == CHECK_OK || counts.byResult[i] == 0) continue;
        std::printf("  %u %s (%d)\n", counts.byResult[i], row.brief, static_cast<int>(row.result));
        for (int k = 0; k < findingKindCount(); ++k) {
            const FindingKind kind = findingKindAt(k);
            for (int q = 0; q < SUMMARY_QUESTIONS; ++q) {
                const unsigned count = counts.byFinding[i][kind][q];
                if (count == 0) continue;
                if (q == 0) {
                    std::printf("    %s: %u\n", findingWord(kind), count);
                } else {
                    const CheckQuestion& question = checkQuestion(q);
                    std::printf("    %s at question %d %s: %u\n", findingWord(kind), question.number, question.name,
                                count);
                }
            }
        }
    }
}

}  // namespace

void writeReportStart(const ConsoleOptions& options, uint32_t total) {
    if (options.format == FORMAT_CSV) {
        // So that Excel reads the umlauts as UTF-8; a console gets UTF-16 and needs none.
        if (!isWindowsConsole(stdout)) std::fputs("\xEF\xBB\xBF", stdout);
        for (int i = 0; i < FIELDS; ++i) {
            if (i > 0) std::fputc(options.separator, stdout);
            std::fputs(resultFields[i].name, stdout);
        }
        std::fputs(CSV_LINE_END, stdout);
    } else if (options.format == FORMAT_TSV && options.header) {
        for (int i = 0; i < tsvColumnCount; ++i)
            std::printf("%s%s", i > 0 ? "\t" : "", resultFields[tsvColumns[i]].name);
        std::fputc('\n', stdout);
    } else if (options.format == FORMAT_HTML) {
        writePageStart(options, total);
    }
}

void writeReport(const ConsoleOptions& options, const CheckedAddress& checked) {
    if (leftOut(options.only, checked)) return;
    Fields fields;
    takeApart(checked, fields);
    switch (options.format) {
        case FORMAT_TEXT: writeText(checked, fields); break;
        case FORMAT_TSV: writeTsv(fields); break;
        case FORMAT_CSV: writeCsv(fields, options.separator); break;
        case FORMAT_JSON: writeJson(fields); break;
        case FORMAT_HTML: writePageRow(checked, fields); break;
    }
}

void writeReportEnd(const ConsoleOptions& options, uint32_t total, uint32_t leftOutCount) {
    if (options.format == FORMAT_TEXT && total > 1) writeTextSummary(total, leftOutCount);
    if (options.format == FORMAT_HTML) writePageEnd(total, leftOutCount);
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
