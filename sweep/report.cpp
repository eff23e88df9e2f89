#include "sweep/report.h"

#include <cstdio>
#include <cstring>

#include "check/advice.h"
#include "check/check_results.h"
#include "check/findings.h"
#include "check/texts.h"
#include "sweep/output_text.h"
#include "sweep/report_html.h"
#include "sweep/result_fields.h"

namespace {

// A printer's text that a spreadsheet would take for a formula.
bool readsAsFormula(const char* text) {
    return text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' || text[0] == '\t' ||
           text[0] == '\r';
}

// RFC 4180: a field in quotes where it holds the separator, a quote or a line
// break; every other character as it is, so that a cell holds what the
// printer sent. A printer's text that would run as a formula gets a leading ',
// which spreadsheets read as "this is text". Where the separator is ';', as in
// the locales that write a decimal comma, a measure is written with one.
void writeCsv(std::FILE* out, const Fields& f, char separator) {
    for (int i = 0; i < FIELDS; ++i) {
        const FieldRow& row = resultFields[i];
        const char* text = f.text[row.field];
        if (i > 0) std::fputc(separator, out);
        if (text == nullptr) continue;
        if (row.kind == KIND_MEASURE && separator == ';') {
            for (const char* p = text; *p; ++p) std::fputc(*p == '.' ? ',' : *p, out);
            continue;
        }
        const bool quoted = std::strchr(text, separator) != nullptr || std::strpbrk(text, "\"\r\n") != nullptr;
        if (quoted) std::fputc('"', out);
        if (row.kind == KIND_PRINTER && readsAsFormula(text)) std::fputc('\'', out);
        writeField(out, f, row, quoted ? TEXT_CSV_QUOTED : TEXT_CSV);
        if (quoted) std::fputc('"', out);
    }
    std::fputs(CR_LF_LINE_END, out);
}

// One JSON object a line; numbers as numbers, an absent field as null.
void writeJson(std::FILE* out, const Fields& f) {
    for (int i = 0; i < FIELDS; ++i) {
        const FieldRow& row = resultFields[i];
        std::fprintf(out, "%s\"%s\":", i ? "," : "{", row.name);
        if (f.text[row.field] == nullptr) {
            std::fputs("null", out);
        } else if (row.kind == KIND_COUNT || row.kind == KIND_MEASURE) {
            std::fputs(f.text[row.field], out);
        } else {
            std::fputc('"', out);
            writeField(out, f, row, TEXT_JSON);
            std::fputc('"', out);
        }
    }
    std::fputs("}\n", out);
}

void writeTsv(std::FILE* out, const Fields& f) {
    for (int i = 0; i < tsvColumnCount; ++i) {
        if (i > 0) std::fputc('\t', out);
        writeField(out, f, resultFields[tsvColumns[i]], TEXT_TSV);
    }
    std::fputc('\n', out);
}

void writeText(std::FILE* out, const ReportSettings& settings, const CheckedAddress& checked, const Fields& f) {
    const CheckRecord& record = checked.record;
    const CheckResultRow* row = findCheckResult(record.result);
    writeField(out, f, resultFields[FIELD_ADDRESS], TEXT_PLAIN);
    if (checked.hostName && record.asked) std::fprintf(out, " (%s)", f.text[FIELD_ASKED]);
    if (checked.label != nullptr) {
        std::fputs(" \"", out);
        writeField(out, f, resultFields[FIELD_LABEL], TEXT_PLAIN);
        std::fputc('"', out);
    }
    std::fprintf(out, ": ");
    writeConsoleText(out, record.result == CHECK_OK ? TEXT_VERDICT_SUITABLE : TEXT_VERDICT_UNSUITABLE);
    // Which community answered, by its place: the community itself is a password.
    if (settings.communityCount > 1 && record.communityUsed > 0)
        std::fprintf(out, "\n  community %d of %d", record.communityUsed, settings.communityCount);
    std::fprintf(out, "\n  ");
    if (record.result == CHECK_OK) {
        writeField(out, f, resultFields[FIELD_LINE], TEXT_PLAIN);
        std::fprintf(out, "\n");
        return;
    }
    writeField(out, f, resultFields[FIELD_MESSAGE], TEXT_PLAIN);
    // The German message is the dialog's; what the check found, in its terms.
    std::fprintf(out, "\n  ");
    writeField(out, f, resultFields[FIELD_FINDING], TEXT_PLAIN);
    // What to do, as the dialog says it.
    if (f.text[FIELD_ADVICE] != nullptr) {
        std::fprintf(out, "\n  ");
        writeField(out, f, resultFields[FIELD_ADVICE], TEXT_PLAIN);
    }
    std::fprintf(out, "\n  result %d: %s\n", static_cast<int>(record.result), row ? row->meaning : "");
}

bool onlyLeavesOut(OnlyRows only, const CheckedAddress& checked) {
    switch (only) {
        case ONLY_SUITABLE: return checked.record.result != CHECK_OK;
        case ONLY_ANSWERING: return !checked.record.answered;
        case ONLY_ALL: break;
    }
    return false;
}

// Every address by what to do about it, each group with its count, its
// addresses (a range as the program takes one) and the dialog's advice.
void writeTextGroups(std::FILE* out, const ActionGroups& groups) {
    std::fputs("What to do:\n", out);
    for (int g = 0; g < actionGroupCount() && g < ACTION_GROUP_LIMIT; ++g) {
        const ActionGroup& group = groups.groups[g];
        if (group.count == 0) continue;
        std::fprintf(out, "  %u %s: ", group.count, actionGroupBrief(g));
        writeGroupAddresses(out, groups, g, "-", "and %u more", TEXT_PLAIN);
        std::fputc('\n', out);
        for (int row = 0; row < findingAdviceCount() && row < 64; ++row) {
            if ((group.advice >> row & 1) == 0) continue;
            std::fputs("    ", out);
            writeConsoleText(out, findingAdviceAt(row).german);
            std::fputc('\n', out);
        }
    }
}

void writeTextSummary(std::FILE* out, const char* title, const SummaryCounts& counts, uint32_t total,
                      uint32_t leftOutCount) {
    const unsigned checked = summaryChecked(counts);
    const unsigned suitable = summarySuitable(counts);
    std::fputc('\n', out);
    if (title != nullptr) {
        writeTypedText(out, title);
        std::fputc('\n', out);
    }
    std::fprintf(out, "%u checked: %u suitable, %u not suitable\n", checked, suitable, checked - suitable);
    if (leftOutCount > 0) std::fprintf(out, "interrupted: %u of %u addresses left out\n", leftOutCount, total);
    for (int i = 0; i < checkResultCount() && i < SUMMARY_RESULTS; ++i) {
        const CheckResultRow& row = checkResultRow(i);
        if (row.result == CHECK_OK || counts.byResult[i] == 0) continue;
        std::fprintf(out, "  %u %s (%d)\n", counts.byResult[i], row.brief, static_cast<int>(row.result));
        for (int k = 0; k < findingKindCount(); ++k) {
            const FindingKind kind = findingKindAt(k);
            for (int q = 0; q < SUMMARY_QUESTIONS; ++q) {
                const unsigned count = counts.byFinding[i][kind][q];
                if (count == 0) continue;
                if (q == 0) {
                    std::fprintf(out, "    %s: %u\n", findingWord(kind), count);
                } else {
                    const CheckQuestion& question = checkQuestion(q);
                    std::fprintf(out, "    %s at question %d %s: %u\n", findingWord(kind), question.number,
                                 question.name, count);
                }
            }
        }
    }
    writeTextGroups(out, counts.groups);
}

}  // namespace

void writeReportStart(std::FILE* out, const ReportSettings& settings, uint32_t total) {
    if (settings.format == FORMAT_CSV) {
        // So that Excel reads the umlauts as UTF-8; a console gets UTF-16 and needs none.
        if (!isWindowsConsole(out)) std::fputs("\xEF\xBB\xBF", out);
        for (int i = 0; i < FIELDS; ++i) {
            if (i > 0) std::fputc(settings.separator, out);
            std::fputs(resultFields[i].name, out);
        }
        std::fputs(CR_LF_LINE_END, out);
    } else if (settings.format == FORMAT_TSV && settings.header) {
        for (int i = 0; i < tsvColumnCount; ++i)
            std::fprintf(out, "%s%s", i > 0 ? "\t" : "", resultFields[tsvColumns[i]].name);
        std::fputc('\n', out);
    } else if (settings.format == FORMAT_HTML) {
        writePageStart(out, settings, total);
    }
}

void writeReport(std::FILE* out, const ReportSettings& settings, const CheckedAddress& checked) {
    // An address the run left out is written whatever `only` says, so that the
    // output says it is not whole; the text format's summary says it instead.
    if (checked.leftOut ? settings.format == FORMAT_TEXT : onlyLeavesOut(settings.only, checked)) return;
    Fields fields;
    takeApart(checked, settings.title, fields);
    switch (settings.format) {
        case FORMAT_TEXT: writeText(out, settings, checked, fields); break;
        case FORMAT_TSV: writeTsv(out, fields); break;
        case FORMAT_CSV: writeCsv(out, fields, settings.separator); break;
        case FORMAT_JSON: writeJson(out, fields); break;
        case FORMAT_HTML: writePageRow(out, checked, fields); break;
    }
}

void writeReportEnd(std::FILE* out, const ReportSettings& settings, const SummaryCounts& counts, uint32_t total,
                    uint32_t leftOutCount) {
    // A title is for the summary: it asks for one even for a single address.
    if (settings.format == FORMAT_TEXT && (total > 1 || settings.title != nullptr))
        writeTextSummary(out, settings.title, counts, total, leftOutCount);
    if (settings.format == FORMAT_HTML) writePageEnd(out, counts, total, leftOutCount);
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
