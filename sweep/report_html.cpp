#include "sweep/report_html.h"

#include <cstdio>
#include <ctime>

#include "check/check_results.h"
#include "check/findings.h"
#include "check/texts.h"
#include "cli/console_text.h"
#include "snmp/snmp_client.h"
#include "sweep/summary.h"

namespace {

// Marks beside the colours, so that the verdict reads without them.
const char MARK_SUITABLE[] = "&#x2713;";
const char MARK_UNSUITABLE[] = "&#x2717;";

void say(const char* cp1252) { writeConsoleText(stdout, cp1252, TEXT_HTML); }

void cell(const Fields& f, ResultField field, const char* className) {
    std::printf("<td class=\"%s\">", className);
    writeField(stdout, f, resultFields[field], TEXT_HTML);
    std::fputs("</td>", stdout);
}

// Milliseconds with a decimal comma, as a German reader writes them.
void putGermanDecimal(const char* text) {
    for (const char* p = text; *p; ++p) std::fputc(*p == '.' ? ',' : *p, stdout);
}

const char STYLE[] =
    "@page{size:A4 landscape;margin:10mm}"
    "body{font-family:sans-serif;font-size:10pt;color:#111;margin:1em}"
    "main{display:flex;flex-direction:column}#summary{order:1}#results{order:2}"
    "h1{font-size:16pt;margin:0 0 .3em}h2{font-size:12pt;margin:1em 0 .3em}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{border:1px solid #999;padding:2px 4px;text-align:left;vertical-align:top}"
    ".address,.asked,.verdict,.enterprise,.answer_ms{white-space:nowrap}"
    ".name,.serial,.line{overflow-wrap:anywhere}"
    "th{background:#e8e8e8}thead{display:table-header-group}tr{break-inside:avoid}"
    "tr.ok .verdict{background:#d9f2d9}tr.fail .verdict{background:#f8d7d7}"
    ".answer_ms{text-align:right}"
    ".interrupted{border:2px solid #b00;padding:4px;font-weight:bold}"
    "svg text{font-family:sans-serif;font-size:12px}"
    "@media print{body{margin:0;font-size:8pt}}";

// The summary's rows: each result that occurred, under a failing one its
// findings by kind and question.
enum { BAR_HEIGHT = 18, LABEL_WIDTH = 300, BAR_WIDTH = 320 };

int chartRows() {
    const SummaryCounts& counts = summaryCounts();
    int rows = 0;
    for (int i = 0; i < checkResultCount() && i < SUMMARY_RESULTS; ++i) {
        if (counts.byResult[i] == 0) continue;
        ++rows;
        for (int k = 0; k < SUMMARY_KINDS; ++k)
            for (int q = 0; q < SUMMARY_QUESTIONS; ++q) rows += counts.byFinding[i][k][q] > 0;
    }
    return rows;
}

void bar(int row, unsigned count, unsigned checked, bool finding, bool suitable) {
    const int y = row * (BAR_HEIGHT + 4);
    const int width = checked > 0 ? static_cast<int>(static_cast<uint64_t>(BAR_WIDTH) * count / checked) : 0;
    std::printf("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>", LABEL_WIDTH,
                y + (finding ? 3 : 0), width > 0 ? width : 1, finding ? BAR_HEIGHT - 6 : BAR_HEIGHT,
                suitable ? "#2e8b2e" : finding ? "#e49a9a" : "#c0392b");
    std::printf("<text x=\"%d\" y=\"%d\">%u</text>", LABEL_WIDTH + (width > 0 ? width : 1) + 6,
                y + BAR_HEIGHT - 5, count);
}

void writeChart() {
    const SummaryCounts& counts = summaryCounts();
    const unsigned checked = summaryChecked();
    const int rows = chartRows();
    std::printf("<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" aria-label=\"",
                LABEL_WIDTH + BAR_WIDTH + 60, rows * (BAR_HEIGHT + 4), LABEL_WIDTH + BAR_WIDTH + 60,
                rows * (BAR_HEIGHT + 4));
    say("Ergebnisse nach Art");
    std::fputs("\">\n", stdout);
    int row = 0;
    for (int i = 0; i < checkResultCount() && i < SUMMARY_RESULTS; ++i) {
        if (counts.byResult[i] == 0) continue;
        const CheckResultRow& result = checkResultRow(i);
        const bool suitable = result.result == CHECK_OK;
        std::printf("<g class=\"result\"><text x=\"0\" y=\"%d\">%s ", row * (BAR_HEIGHT + 4) + BAR_HEIGHT - 5,
                    suitable ? MARK_SUITABLE : MARK_UNSUITABLE);
        say(result.german);
        if (!suitable) std::printf(" (%d)", static_cast<int>(result.result));
        std::fputs("</text>", stdout);
        bar(row++, counts.byResult[i], checked, false, suitable);
        std::fputs("</g>\n", stdout);
        for (int k = 0; k < findingKindCount(); ++k) {
            const FindingKind kind = findingKindAt(k);
            for (int q = 0; q < SUMMARY_QUESTIONS; ++q) {
                const unsigned count = counts.byFinding[i][kind][q];
                if (count == 0) continue;
                std::printf("<g class=\"finding\"><text x=\"20\" y=\"%d\">", row * (BAR_HEIGHT + 4) + BAR_HEIGHT - 5);
                say(findingGermanWord(kind));
                if (q > 0) {
                    std::fputs(", ", stdout);
                    say(checkQuestion(q).germanLabel);
                }
                std::fputs("</text>", stdout);
                bar(row++, count, checked, true, false);
                std::fputs("</g>\n", stdout);
            }
        }
    }
    std::fputs("</svg>\n", stdout);
}

void writeTimeout(int milliseconds) {
    if (milliseconds % 1000 == 0) {
        std::printf("%d", milliseconds / 1000);
    } else {
        std::printf("%d,%d", milliseconds / 1000, milliseconds % 1000 / 100);
    }
}

}  // namespace

void writePageStart(const ConsoleOptions& options, uint32_t total) {
    std::fputs("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
               "style-src 'unsafe-inline'\">\n<title>",
               stdout);
    say(TEXT_APP_TITLE);
    std::printf("</title>\n<style>%s</style>\n</head>\n<body>\n<header>\n<h1>", STYLE);
    say(TEXT_APP_TITLE);
    std::fputs("</h1>\n<p class=\"run\">", stdout);
    char when[40];
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr || std::strftime(when, sizeof when, "%d.%m.%Y um %H:%M Uhr", local) == 0) when[0] = 0;
    std::printf("%u %s, ", total, total == 1 ? "Adresse" : "Adressen");
    say("gepr\374ft am ");
    say(when);
    const int attempts = snmpAttempts();
    std::printf(", jede Frage mit bis zu %d %s und je ", attempts, attempts == 1 ? "Versuch" : "Versuchen");
    writeTimeout(snmpTimeoutMilliseconds());
    // How many communities, never their text: a community is a password.
    const int communities = snmpCommunityCount();
    std::printf(" s Wartezeit, %d %s.</p>\n", communities, communities == 1 ? "Community" : "Communitys");
    if (options.only != ONLY_ALL) {
        std::fputs("<p class=\"only\">", stdout);
        say(options.only == ONLY_SUITABLE ? "Die Tabelle zeigt nur die geeigneten Drucker"
                                          : "Die Tabelle zeigt nur die Drucker, die geantwortet haben");
        say("; die Zusammenfassung z\344hlt alle Adressen.");
        std::fputs("</p>\n", stdout);
    }
    std::fputs("</header>\n<main>\n<section id=\"results\">\n<h2>", stdout);
    say("Alle Adressen");
    std::fputs("</h2>\n<table>\n<thead><tr>", stdout);
    static const char* const headings[] = {
        "Adresse", "Abgefragt", "Ergebnis", "Druckername", "Seriennummer", "Enterprise", "Kennung",
        "Meldung", "Einzelheiten", "Antwortzeit (ms)",
    };
    for (const char* heading : headings) {
        std::fputs("<th>", stdout);
        say(heading);
        std::fputs("</th>", stdout);
    }
    std::fputs("</tr></thead>\n<tbody>\n", stdout);
}

void writePageRow(const CheckedAddress& checked, const Fields& f) {
    const CheckRecord& record = checked.record;
    const bool suitable = record.result == CHECK_OK;
    std::printf("<tr class=\"%s\">", suitable ? "ok" : "fail");
    cell(f, FIELD_ADDRESS, "address");
    cell(f, FIELD_ASKED, "asked");
    std::printf("<td class=\"verdict\" data-code=\"%d\">%s ", static_cast<int>(record.result),
                suitable ? MARK_SUITABLE : MARK_UNSUITABLE);
    say(suitable ? "geeignet" : "nicht geeignet");
    std::fputs("</td>", stdout);
    cell(f, FIELD_NAME, "name");
    cell(f, FIELD_SERIAL, "serial");
    cell(f, FIELD_ENTERPRISE, "enterprise");
    cell(f, FIELD_LINE, "line");
    cell(f, FIELD_MESSAGE, "message");
    // The German line for the installer, the English finding for support staff.
    std::fputs("<td class=\"detail\"", stdout);
    if (f.text[FIELD_FINDING] != nullptr) {
        std::fputs(" title=\"", stdout);
        writeField(stdout, f, resultFields[FIELD_FINDING], TEXT_HTML);
        std::fputs("\">", stdout);
        char detail[FINDING_TEXT_CAPACITY + 200];
        formatFindingGerman(record.finding, nullptr, detail, sizeof detail);
        say(detail);
    } else {
        std::fputc('>', stdout);
    }
    std::fputs("</td><td class=\"answer_ms\">", stdout);
    if (f.text[FIELD_ANSWER_MS] != nullptr) putGermanDecimal(f.text[FIELD_ANSWER_MS]);
    std::fputs("</td></tr>\n", stdout);
}

void writePageEnd(uint32_t total, uint32_t leftOut) {
    std::fputs("</tbody>\n</table>\n</section>\n<section id=\"summary\">\n<h2>", stdout);
    say("Zusammenfassung");
    std::fputs("</h2>\n", stdout);
    if (leftOut > 0) {
        std::printf("<p class=\"interrupted\">");
        say("Abgebrochen: ");
        std::printf("%u von %u Adressen ", leftOut, total);
        say("wurden nicht zu Ende gepr\374ft und fehlen in der Tabelle.");
        std::fputs("</p>\n", stdout);
    }
    const unsigned checked = summaryChecked();
    const unsigned suitable = summarySuitable();
    std::printf("<p class=\"totals\">%u ", checked);
    say(checked == 1 ? "Adresse gepr\374ft: " : "Adressen gepr\374ft: ");
    std::printf("<span class=\"suitable\">%s %u ", MARK_SUITABLE, suitable);
    say("geeignet");
    std::printf("</span>, <span class=\"unsuitable\">%s %u ", MARK_UNSUITABLE, checked - suitable);
    say("nicht geeignet");
    std::fputs("</span></p>\n", stdout);
    if (checked > 0) writeChart();
    std::fputs("</section>\n</main>\n</body>\n</html>\n", stdout);
}
