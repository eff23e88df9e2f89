/*
 * Builds the progress text in the caller's buffer and draws it over itself on stderr.
 * formatProgress adds piece after piece through a LineBuilder, so a full buffer cuts the text
 * short. drawProgress and eraseProgress share the width kept in ProgressLine, which tells the next
 * call how many columns to blank.
 */
#include "cli/progress_line.h"

#include <cstdarg>
#include <cstdio>

namespace {

// length leaves out the terminating zero and stays below capacity.
struct LineBuilder {
    char* text;
    size_t capacity;
    size_t length;
};

void append(LineBuilder& line, const char* format, ...) {
    if (line.length + 1 >= line.capacity) return;
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(line.text + line.length, line.capacity - line.length, format, arguments);
    va_end(arguments);
    if (written > 0) line.length += static_cast<size_t>(written);
    // vsnprintf returns the length the uncut text would have had, so a cut piece takes length past
    // the end. Set back to capacity - 1, it makes later pieces return at once.
    if (line.length >= line.capacity) line.length = line.capacity - 1;
}

// 65534 as "65,534"; a run has at most 65,536 addresses.
void appendCount(LineBuilder& line, uint32_t count) {
    if (count >= 1000) {
        append(line, "%u,%03u", count / 1000, count % 1000);
    } else {
        append(line, "%u", count);
    }
}

void appendElapsed(LineBuilder& line, uint64_t milliseconds) {
    const unsigned seconds = static_cast<unsigned>(milliseconds / 1000);
    if (seconds < 3600) {
        append(line, "%u:%02u elapsed", seconds / 60, seconds % 60);
    } else {
        append(line, "%u:%02u:%02u elapsed", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
}

// Seconds under a minute, then minutes, then hours and minutes.
void appendLeft(LineBuilder& line, uint64_t milliseconds) {
    // Rounded up, with 0 taken as 1, so that "0 s" never shows: 1,200 ms gives 2 s.
    const uint64_t seconds = milliseconds == 0 ? 1 : (milliseconds + 999) / 1000;
    if (seconds < 60) {
        append(line, ", about %u s left", static_cast<unsigned>(seconds));
        return;
    }
    // To the nearest minute: 89 s gives 1, 90 s gives 2, and 3,570 s already gives 60, shown as 1
    // h.
    const uint64_t minutes = (seconds + 30) / 60;
    if (minutes < 60) {
        append(line, ", about %u min left", static_cast<unsigned>(minutes));
    } else if (minutes % 60 == 0) {
        append(line, ", about %u h left", static_cast<unsigned>(minutes / 60));
    } else {
        append(line, ", about %u h %u min left", static_cast<unsigned>(minutes / 60),
               static_cast<unsigned>(minutes % 60));
    }
}

}  // namespace

void formatProgress(const ProgressCounts& counts, char* text, size_t capacity) {
    LineBuilder line = {text, capacity, 0};
    text[0] = 0;
    append(line, "checked ");
    appendCount(line, counts.checked);
    append(line, " of ");
    appendCount(line, counts.total);
    append(line, ", ");
    appendCount(line, counts.suitable);
    append(line, " suitable, ");
    appendElapsed(line, counts.elapsedMilliseconds);
    if (counts.leftMilliseconds >= 0) appendLeft(line, static_cast<uint64_t>(counts.leftMilliseconds));
}

void drawProgress(ProgressLine& shown, const char* line) {
    // The carriage return is counted by fprintf but takes no column.
    int width = std::fprintf(stderr, "\r%s", line) - 1;
    // Blanks over what a longer line before left.
    if (width < shown.shownWidth) width += std::fprintf(stderr, "%*s", shown.shownWidth - width, "");
    // The blanks count too: 50 columns drawn over 60 leave 60, until eraseProgress sets 0.
    shown.shownWidth = width;
    std::fflush(stderr);
}

void eraseProgress(ProgressLine& shown) {
    if (shown.shownWidth == 0) return;
    std::fprintf(stderr, "\r%*s\r", shown.shownWidth, "");
    std::fflush(stderr);
    shown.shownWidth = 0;
}
