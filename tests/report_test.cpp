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
    CheckRecord& r = c.record;
    r.result = CHECK_OK;
    r.asked = true;
    r.askedAddress = 0x7F000005;
    r.answered = true;
    r.communityUsed = 1;
    r.slowestAnswerMicroseconds = 3000;
    r.enterpriseKnown = true;
    r.enterpriseNumber = 1347;
    std::strcpy(r.name, "Musterdrucker 4100");
    std::strcpy(r.serial, "QX4100-00815");
    r.macKnown = true;
    const uint8_t mac[MAC_OCTETS] = {0x00, 0xC0, 0xEE, 0x5A, 0x1B, 0x2C};
    std::memcpy(r.mac, mac, sizeof mac);
    return c;
}

CheckedAddress silent() {
    CheckedAddress c{};
    c.text = "127.12.0.9";
    CheckRecord& r = c.record;
    r.result = CHECK_NO_ANSWER;
    r.asked = true;
    r.askedAddress = 0x7F0C0009;
    r.finding.kind = FINDING_SILENT;
    r.finding.question = 1;
    r.finding.attempts = 1;
    r.finding.timeoutMilliseconds = 1000;
    return c;
}

// The whole output of a run of these two, as written to a file.
std::string written(const ReportSettings& settings) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return "(no temporary file)";
    static SummaryCounts counts;
    clearSummary(counts);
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

ReportSettings settingsFor(OutputFormat format) { return ReportSettings{format, ';', false, ONLY_ALL, 1, 1000, 1, nullptr}; }

TEST(Report, CsvForAGermanExcelGoesToTheStreamGiven) {
    const std::string csv = written(settingsFor(FORMAT_CSV));
    ASSERT_EQ(csv.compare(0, 3, "\xEF\xBB\xBF"), 0);
    EXPECT_NE(csv.find("\r\n127.0.0.5;;127.0.0.5;0;suitable;1347;Kyocera;Musterdrucker 4100;QX4100-00815;"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n127.12.0.9;;127.12.0.9;-1;no-answer;"), std::string::npos) << csv;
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
