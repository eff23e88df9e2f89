#include "cli/console_text.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// 0x80..0x9F of code page 1252; 0 where the code page leaves a hole.
const uint16_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void putUtf8(std::FILE* stream, uint32_t codePoint) {
    if (codePoint < 0x80) {
        std::fputc(static_cast<int>(codePoint), stream);
    } else if (codePoint < 0x800) {
        std::fputc(static_cast<int>(0xC0 | (codePoint >> 6)), stream);
        std::fputc(static_cast<int>(0x80 | (codePoint & 0x3F)), stream);
    } else {
        std::fputc(static_cast<int>(0xE0 | (codePoint >> 12)), stream);
        std::fputc(static_cast<int>(0x80 | ((codePoint >> 6) & 0x3F)), stream);
        std::fputc(static_cast<int>(0x80 | (codePoint & 0x3F)), stream);
    }
}

}  // namespace

void prepareConsole() {
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
}

void writeConsoleText(std::FILE* stream, const char* cp1252) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(cp1252); *p; ++p) {
        uint32_t codePoint = *p;
        if (codePoint >= 0x80 && codePoint < 0xA0) codePoint = cp1252High[codePoint - 0x80];
        if (codePoint < 0x20 || codePoint == 0x7F || codePoint == 0) {
            std::fprintf(stream, "\\x%02X", *p);
        } else {
            putUtf8(stream, codePoint);
        }
    }
}
