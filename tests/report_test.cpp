// The writers on a stream of the caller's, as a window writes the file the
// user chose: the summary's counts are the caller's too, so a second file of
// the same results is the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sweep/report.h"

namespace {

CheckedAddress passed() {
    CheckedAddress c{};
    c.text = "127.0.0.5";
    c.asked = true;
    std::strcpy(c.dotted, "127.0.0.5");
    c.result = CHECK_OK;
    std::strcpy(c.line, "1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87");
    c.answered = true;
    c.communityUsed = 1;
    c.slowestAnswerMicroseconds = 3000;
    c.enterpriseNumber = 1347;
    c.nameLength = 18;
    c.serialLength = 12;
    return c;
}

CheckedAddress silent() {
    CheckedAddress c{};
    c.text = "127.12.0.9";
    c.asked = true;
    std::strcpy(c.dotted, "127.12.0.9");
    c.result = CHECK_NO_ANSWER;
    c.finding.kind = FINDING_SILENT;
    c.finding.question = 1;
    c.finding.attempts = 1;
    c.finding.timeoutMilliseconds = 1000;
    return c;
}

// The whole output of a run of these two, as written to a file.
std::string written(const ReportSettings& settings) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return "(no temporary file)";
    SummaryCounts counts{};
    writeReportStart(file, settings, 2);
    for (const CheckedAddress& checked : {passed(), silent()}) {
        writeReport(file, settings, checked);
        countForSummary(counts, checked);
    }
    writeReportEnd(file, settings, counts, 2, 0);
    std::rewind(file);
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

ReportSettings settingsFor(OutputFormat format) { return ReportSettings{format, ';', false, ONLY_ALL, 1, 1000, 1}; }

TEST(Report, CsvForAGermanExcelGoesToTheStreamGiven) {
    const std::string csv = written(settingsFor(FORMAT_CSV));
    ASSERT_EQ(csv.compare(0, 3, "\xEF\xBB\xBF"), 0);
    EXPECT_NE(csv.find("\r\n127.0.0.5;127.0.0.5;0;suitable;1347;Musterdrucker 4100;QX4100-00815;00C3BAFCBE87;"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n127.12.0.9;127.12.0.9;-1;no-answer;"), std::string::npos) << csv;
    size_t lines = 0;
    for (size_t at = csv.find('\n'); at != std::string::npos; at = csv.find('\n', at + 1), ++lines)
        EXPECT_EQ(csv[at - 1], '\r') << at;
    EXPECT_EQ(lines, 3u);
}

// The page's summary counts what this run's caller counted, nothing else: the
// same results give the same page however often it is written.
TEST(Report, PageCountsOnlyWhatItsCallerCounted) {
    std::string first = written(settingsFor(FORMAT_HTML));
    std::string second = written(settingsFor(FORMAT_HTML));
    // The head says when it was written.
    for (std::string* page : {&first, &second}) {
        const size_t run = page->find("<p class=\"run\">");
        ASSERT_NE(run, std::string::npos);
        page->erase(run, page->find("</p>", run) - run);
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("2 Adressen gepr\xC3\xBC" "ft"), std::string::npos) << first;
    const std::string text = written(settingsFor(FORMAT_TEXT));
    EXPECT_NE(text.find("\n2 checked: 1 suitable, 1 not suitable\n"), std::string::npos) << text;
}

}  // namespace
