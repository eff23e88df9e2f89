#include "sweep/report_html.h"

#include <cstdio>
#include <ctime>

#include "check/advice.h"
#include "check/check_results.h"
#include "check/findings.h"
#include "check/texts.h"
#include "sweep/output_text.h"

namespace {

// Marks beside the colours, so that the verdict reads without them.
const char MARK_SUITABLE[] = "&#x2713;";
const char MARK_UNSUITABLE[] = "&#x2717;";

void say(std::FILE* out, const char* cp1252) { writeConsoleText(out, cp1252, TEXT_HTML); }

void cell(std::FILE* out, const Fields& f, ResultField field, const char* className) {
    std::fprintf(out, "<td class=\"%s\">", className);
    writeField(out, f, resultFields[field], TEXT_HTML);
    std::fputs("</td>", out);
}

// Milliseconds with a decimal comma, as a German reader writes them.
void putGermanDecimal(std::FILE* out, const char* text) {
    for (const char* p = text; *p; ++p) std::fputc(*p == '.' ? ',' : *p, out);
}

// Printed, a row is one line of a few millimetres, the long texts stand once in
// their group, a heading never ends a page, and no group is split.
const char STYLE[] =
    "@page{size:A4 landscape;margin:10mm}"
    "body{font-family:sans-serif;font-size:10pt;color:#111;margin:1em}"
    "main{display:flex;flex-direction:column}#groups{order:1}#summary{order:2}#results{order:3}"
    "h1{font-size:16pt;margin:0 0 .3em}h2{font-size:12pt;margin:1em 0 .3em}h3{font-size:10pt;margin:0 0 .2em}"
    "h1,h2,h3{break-after:avoid}"
    ".title{font-size:14pt;font-weight:bold;margin:0 0 .3em}"
    ".group{border-left:4px solid #c0392b;padding:2px 6px;margin:0 0 6px;break-inside:avoid}"
    ".group.ready{border-color:#2e8b2e}.group.left-out{border-color:#888}"
    ".group p{margin:0 0 2px}.addresses{font-family:monospace}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{border:1px solid #999;padding:1px 3px;text-align:left;vertical-align:top}"
    ".address,.asked,.verdict,.enterprise,.maker,.answer_ms{white-space:nowrap}"
    ".name,.serial,.line{overflow-wrap:anywhere}"
    "th{background:#e8e8e8}thead{display:table-header-group}tr{break-inside:avoid}"
    "tr.ok .verdict{background:#d9f2d9}tr.fail .verdict{background:#f8d7d7}tr.left-out{color:#666}"
    ".answer_ms{text-align:right}"
    ".interrupted{border:2px solid #b00;padding:4px;font-weight:bold}"
    ".chart{width:auto}.chart th,.chart td{border:none;background:none;font-weight:normal;padding:1px 8px 1px 0}"
    ".chart tr.kind th{padding-left:16px}"
    "#summary{break-inside:avoid}"
    "@media print{body{margin:0;font-size:8pt}#results{font-size:7pt;line-height:1.2}"
    "#results th,#results td{padding:0 2px}.finding,.todo{white-space:nowrap}}";

// A bar of the chart: its length the share of the addresses checked, its own
// count beside it.
enum { BAR_WIDTH = 320, BAR_HEIGHT = 12 };

void bar(std::FILE* out, unsigned count, unsigned checked, const char* colour) {
    const int width = checked > 0 ? static_cast<int>(static_cast<uint64_t>(BAR_WIDTH) * count / checked) : 0;
    std::fprintf(out,
                 "<td><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\"><rect width=\"%d\" "
                 "height=\"%d\" fill=\"%s\"/></svg></td><td class=\"count\">%u</td>",
                 BAR_WIDTH, BAR_HEIGHT, width > 0 ? width : 1, BAR_HEIGHT, colour, count);
}

// One row for each result that occurred, under a failing one a row for each
// finding kind and the question it came at: the words in a cell of their own,
// which no bar can run into.
void writeChart(std::FILE* out, const SummaryCounts& counts) {
    const unsigned checked = summaryChecked(counts);
    std::fputs("<table class=\"chart\">\n", out);
    for (int i = 0; i < checkResultCount() && i < SUMMARY_RESULTS; ++i) {
        if (counts.byResult[i] == 0) continue;
        const CheckResultRow& result = checkResultRow(i);
        const bool suitable = result.result == CHECK_OK;
        std::fprintf(out, "<tr class=\"result\"><th>%s ", suitable ? MARK_SUITABLE : MARK_UNSUITABLE);
        say(out, result.german);
        if (!suitable) std::fprintf(out, " (%d)", static_cast<int>(result.result));
        std::fputs("</th>", out);
        bar(out, counts.byResult[i], checked, suitable ? "#2e8b2e" : "#c0392b");
        std::fputs("</tr>\n", out);
        for (int k = 0; k < findingKindCount(); ++k) {
            const FindingKind kind = findingKindAt(k);
            for (int q = 0; q < SUMMARY_QUESTIONS; ++q) {
                const unsigned count = counts.byFinding[i][kind][q];
                if (count == 0) continue;
                std::fputs("<tr class=\"kind\"><th>", out);
                say(out, findingGermanWord(kind));
                if (q > 0) {
                    std::fputs(", ", out);
                    say(out, checkQuestion(q).germanLabel);
                }
                std::fputs("</th>", out);
                bar(out, count, checked, "#e49a9a");
                std::fputs("</tr>\n", out);
            }
        }
    }
    std::fputs("</table>\n", out);
}

// Every address by what to do about it: each group with its count, its
// addresses, the dialog's messages and advice for its printers, once.
void writeGroups(std::FILE* out, const ActionGroups& groups) {
    for (int g = 0; g < actionGroupCount() && g < ACTION_GROUP_LIMIT; ++g) {
        const ActionGroup& group = groups.groups[g];
        if (group.count == 0) continue;
        const bool leftOut = g == actionNotCheckedGroup();
        std::fprintf(out, "<div class=\"group%s\"><h3>%s ",
                     g == ACTION_READY ? " ready" : leftOut ? " left-out" : "",
                     g == ACTION_READY ? MARK_SUITABLE : MARK_UNSUITABLE);
        say(out, actionGroupGermanBrief(g));
        std::fprintf(out, ": <span class=\"count\">%u</span></h3>\n<p class=\"addresses\">", group.count);
        writeGroupAddresses(out, groups, g, "\226", "und %u weitere", TEXT_HTML);
        std::fputs("</p>\n", out);
        for (int i = 0; i < checkResultCount() && i < SUMMARY_RESULTS; ++i) {
            if ((group.results >> i & 1) == 0 || checkResultRow(i).message == nullptr) continue;
            std::fputs("<p class=\"message\">", out);
            say(out, checkResultRow(i).message);
            std::fputs("</p>\n", out);
        }
        for (int row = 0; row < findingAdviceCount() && row < 64; ++row) {
            if ((group.advice >> row & 1) == 0) continue;
            std::fputs("<p class=\"advice\">", out);
            say(out, findingAdviceAt(row).german);
            std::fputs("</p>\n", out);
        }
        if (const char* note = actionGroupGermanNote(g)) {
            std::fputs("<p class=\"advice\">", out);
            say(out, note);
            std::fputs("</p>\n", out);
        }
        std::fputs("</div>\n", out);
    }
}

// "05.01.2026 um 14:03 Uhr (UTC+01:00)": the local time, and how far it is
// from UTC, so that a page read elsewhere says when it was made.
void formatWhen(char* when, size_t capacity) {
    when[0] = 0;
    const std::time_t now = std::time(nullptr);
    const std::tm* found = std::localtime(&now);
    if (found == nullptr) return;
    const std::tm local = *found;
    found = std::gmtime(&now);
    if (found == nullptr) return;
    const std::tm utc = *found;
    // The days between them: at most one, across a year's end too.
    const int days = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1)
                                                  : local.tm_yday - utc.tm_yday;
    const int minutes = days * 1440 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
    const int away = minutes < 0 ? -minutes : minutes;
    const size_t length = std::strftime(when, capacity, "%d.%m.%Y um %H:%M Uhr", &local);
    std::snprintf(when + length, capacity - length, " (UTC%c%02d:%02d)", minutes < 0 ? '-' : '+', away / 60,
                  away % 60);
}

void writeTimeout(std::FILE* out, int milliseconds) {
    if (milliseconds % 1000 == 0) {
        std::fprintf(out, "%d", milliseconds / 1000);
    } else {
        std::fprintf(out, "%d,%d", milliseconds / 1000, milliseconds % 1000 / 100);
    }
}

}  // namespace

void writePageStart(std::FILE* out, const ReportSettings& settings, uint32_t total) {
    std::fputs("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
               "style-src 'unsafe-inline'\">\n<title>",
               out);
    if (settings.title != nullptr) {
        writeTypedText(out, settings.title, TEXT_HTML);
        std::fputs(" \xE2\x80\x93 ", out);
    }
    say(out, TEXT_APP_TITLE);
    std::fprintf(out, "</title>\n<style>%s</style>\n</head>\n<body>\n<header>\n<h1>", STYLE);
    say(out, TEXT_APP_TITLE);
    std::fputs("</h1>\n", out);
    if (settings.title != nullptr) {
        std::fputs("<p class=\"title\">", out);
        writeTypedText(out, settings.title, TEXT_HTML);
        std::fputs("</p>\n", out);
    }
    std::fputs("<p class=\"run\">", out);
    char when[64];
    formatWhen(when, sizeof when);
    std::fprintf(out, "%u %s, ", total, total == 1 ? "Adresse" : "Adressen");
    say(out, "gepr\374ft am ");
    say(out, when);
    const int attempts = settings.attempts;
    std::fprintf(out, ", jede Frage mit bis zu %d %s und je ", attempts, attempts == 1 ? "Versuch" : "Versuchen");
    writeTimeout(out, settings.timeoutMilliseconds);
    // How many communities, never their text: a community is a password.
    const int communities = settings.communityCount;
    std::fprintf(out, " s Wartezeit, %d %s.</p>\n", communities, communities == 1 ? "Community" : "Communitys");
    if (settings.only != ONLY_ALL) {
        std::fputs("<p class=\"only\">", out);
        say(out, settings.only == ONLY_SUITABLE ? "Die Tabelle zeigt nur die geeigneten Drucker"
                                          : "Die Tabelle zeigt nur die Drucker, die geantwortet haben");
        say(out, "; die Zusammenfassung z\344hlt alle Adressen.");
        std::fputs("</p>\n", out);
    }
    std::fputs("</header>\n<main>\n<section id=\"results\">\n<h2>", out);
    say(out, "Alle Adressen");
    std::fputs("</h2>\n<table>\n<thead><tr>", out);
    static const char* const headings[] = {
        "Adresse", "Bezeichnung", "Abgefragt", "Ergebnis", "Enterprise", "Hersteller", "Druckername", "Seriennummer", "Kennung",
        "Befund", "Was tun", "Antwortzeit (ms)",
    };
    for (const char* heading : headings) {
        std::fputs("<th>", out);
        say(out, heading);
        std::fputs("</th>", out);
    }
    std::fputs("</tr></thead>\n<tbody>\n", out);
}

void writePageRow(std::FILE* out, const CheckedAddress& checked, const Fields& f) {
    const CheckRecord& record = checked.record;
    const bool suitable = !checked.leftOut && record.result == CHECK_OK;
    std::fprintf(out, "<tr class=\"%s\">", checked.leftOut ? "left-out" : suitable ? "ok" : "fail");
    cell(out, f, FIELD_ADDRESS, "address");
    cell(out, f, FIELD_LABEL, "label");
    cell(out, f, FIELD_ASKED, "asked");
    if (checked.leftOut) {
        std::fputs("<td class=\"verdict\">", out);
        say(out, "nicht gepr\374ft");
    } else {
        std::fprintf(out, "<td class=\"verdict\" data-code=\"%d\">%s ", static_cast<int>(record.result),
                     suitable ? MARK_SUITABLE : MARK_UNSUITABLE);
        say(out, suitable ? "geeignet" : "nicht geeignet");
    }
    std::fputs("</td>", out);
    cell(out, f, FIELD_ENTERPRISE, "enterprise");
    cell(out, f, FIELD_MAKER, "maker");
    cell(out, f, FIELD_NAME, "name");
    cell(out, f, FIELD_SERIAL, "serial");
    cell(out, f, FIELD_LINE, "line");
    // What was found in a few German words; the dialog's detail line and, for
    // support staff, the English finding when the pointer rests on it.
    std::fputs("<td class=\"finding\"", out);
    if (!checked.leftOut && record.finding.kind != FINDING_NONE) {
        char detail[FINDING_TEXT_CAPACITY + 200];
        formatFindingGerman(record.finding, nullptr, detail, sizeof detail);
        std::fputs(" title=\"", out);
        say(out, detail);
        std::fputs("&#10;", out);
        writeField(out, f, resultFields[FIELD_FINDING], TEXT_HTML);
        std::fputs("\">", out);
        say(out, findingGermanWord(record.finding.kind));
        if (record.finding.question > 0) {
            std::fputs(", ", out);
            say(out, checkQuestion(record.finding.question).germanLabel);
        }
    } else {
        std::fputc('>', out);
    }
    // The group's few words; its advice stands once, at the head.
    std::fputs("</td><td class=\"todo\"", out);
    const int group = actionGroupOf(checked);
    if (f.text[FIELD_ADVICE] != nullptr) {
        std::fputs(" title=\"", out);
        writeField(out, f, resultFields[FIELD_ADVICE], TEXT_HTML);
        std::fputc('"', out);
    }
    std::fputc('>', out);
    if (group != ACTION_READY) say(out, actionGroupGermanBrief(group));
    std::fputs("</td><td class=\"answer_ms\">", out);
    if (f.text[FIELD_ANSWER_MS] != nullptr) putGermanDecimal(out, f.text[FIELD_ANSWER_MS]);
    std::fputs("</td></tr>\n", out);
}

void writePageEnd(std::FILE* out, const SummaryCounts& counts, uint32_t total, uint32_t leftOut) {
    std::fputs("</tbody>\n</table>\n</section>\n<section id=\"groups\">\n<h2>", out);
    say(out, "Was zu tun ist");
    std::fputs("</h2>\n", out);
    if (leftOut > 0) {
        std::fprintf(out, "<p class=\"interrupted\">");
        say(out, "Abgebrochen: ");
        std::fprintf(out, "%u von %u Adressen ", leftOut, total);
        say(out, "wurden nicht zu Ende gepr\374ft; die Tabelle f\374hrt sie als \204nicht gepr\374ft\223.");
        std::fputs("</p>\n", out);
    }
    writeGroups(out, counts.groups);
    std::fputs("</section>\n<section id=\"summary\">\n<h2>", out);
    say(out, "Zusammenfassung");
    std::fputs("</h2>\n", out);
    const unsigned checked = summaryChecked(counts);
    const unsigned suitable = summarySuitable(counts);
    std::fprintf(out, "<p class=\"totals\">%u ", checked);
    say(out, checked == 1 ? "Adresse gepr\374ft: " : "Adressen gepr\374ft: ");
    std::fprintf(out, "<span class=\"suitable\">%s %u ", MARK_SUITABLE, suitable);
    say(out, "geeignet");
    std::fprintf(out, "</span>, <span class=\"unsuitable\">%s %u ", MARK_UNSUITABLE, checked - suitable);
    say(out, "nicht geeignet");
    std::fputs("</span></p>\n", out);
    if (checked > 0) writeChart(out, counts);
    std::fputs("</section>\n</main>\n</body>\n</html>\n", out);
}
