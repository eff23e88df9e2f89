#include "sweep/output_text.h"

#include <cstddef>
#include <cstdint>

#include "check/utf8.h"
#include "sweep/streams.h"

namespace {

// The longest text a printer sends (256 octets, each escaped to at most six
// characters) goes to the console in one write.
enum { OUTPUT_CAPACITY = 1536 };

// 0x80..0x9F of code page 1252; 0 where the code page leaves a hole.
const uint16_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// One text on its way out: UTF-16 for a Windows console, UTF-8 otherwise.
// The octets end the object, with no padding after them, so that
// AddressSanitizer sees a character written past them.
struct Output {
    int count;
    bool console;
    std::FILE* stream;
    uint16_t units[OUTPUT_CAPACITY];
    char octets[OUTPUT_CAPACITY];
};
static_assert(sizeof(Output) == offsetof(Output, octets) + OUTPUT_CAPACITY, "padding after the octets");

void beginOutput(Output& out, std::FILE* stream) {
    out.stream = stream;
    out.count = 0;
    out.console = isWindowsConsole(stream);
    // What printf left in the stream's buffer goes first.
    if (out.console) std::fflush(stream);
}

void flushOutput(Output& out) {
    if (out.console) {
        writeToConsole(out.stream, out.units, out.count);
    } else {
        std::fwrite(out.octets, 1, static_cast<size_t>(out.count), out.stream);
    }
    out.count = 0;
}

void put(Output& out, uint32_t codePoint) {
    if (out.console) {
        if (out.count + 2 > OUTPUT_CAPACITY) flushOutput(out);
        if (codePoint >= 0x10000) {
            out.units[out.count++] = static_cast<uint16_t>(0xD800 | ((codePoint - 0x10000) >> 10));
            out.units[out.count++] = static_cast<uint16_t>(0xDC00 | (codePoint & 0x3FF));
        } else {
            out.units[out.count++] = static_cast<uint16_t>(codePoint);
        }
        return;
    }
    if (out.count + 4 > OUTPUT_CAPACITY) flushOutput(out);
    out.count += encodeUtf8(codePoint, out.octets + out.count);
}

void putEscaped(Output& out, uint8_t octet, TextStyle style) {
    static const char digits[] = "0123456789ABCDEF";
    put(out, '\\');
    if (style == TEXT_JSON) {
        put(out, 'u');
        put(out, '0');
        put(out, '0');
    } else {
        put(out, 'x');
    }
    put(out, static_cast<uint8_t>(digits[octet >> 4]));
    put(out, static_cast<uint8_t>(digits[octet & 0x0F]));
}

// A printable character, with what its place in the format asks of it.
void putCharacter(Output& out, uint32_t codePoint, TextStyle style) {
    if (style == TEXT_HTML) {
        const char* reference = codePoint == '&'    ? "&amp;"
                                : codePoint == '<'  ? "&lt;"
                                : codePoint == '>'  ? "&gt;"
                                : codePoint == '"'  ? "&quot;"
                                : codePoint == '\'' ? "&#39;"
                                                    : nullptr;
        if (reference != nullptr) {
            for (const char* p = reference; *p; ++p) put(out, static_cast<uint8_t>(*p));
            return;
        }
    }
    if (style == TEXT_CSV_QUOTED && codePoint == '"') put(out, '"');
    if ((style == TEXT_JSON && codePoint == '"') || codePoint == '\\') put(out, '\\');
    put(out, codePoint);
}

// No C0 or C1 control character, no DEL, and not 0 (a hole in code page 1252).
bool isPrintable(uint32_t codePoint) {
    return codePoint >= 0x20 && (codePoint < 0x7F || codePoint >= 0xA0);
}

}  // namespace

void writeConsoleText(std::FILE* stream, const char* cp1252, TextStyle style) {
    Output out;
    beginOutput(out, stream);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(cp1252); *p; ++p) {
        uint32_t codePoint = *p;
        if (codePoint >= 0x80 && codePoint < 0xA0) codePoint = cp1252High[codePoint - 0x80];
        if (isPrintable(codePoint)) {
            putCharacter(out, codePoint, style);
        } else {
            putEscaped(out, *p, style);
        }
    }
    flushOutput(out);
}

// A valid UTF-8 character comes out as the very octets it came in.
void writeTypedText(std::FILE* stream, const char* typed, TextStyle style) {
    Output out;
    beginOutput(out, stream);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(typed); *p;) {
        uint32_t codePoint;
        int length = decodeUtf8(p, codePoint);
        if (length > 0 && isPrintable(codePoint)) {
            putCharacter(out, codePoint, style);
            p += length;
        } else {
            putEscaped(out, *p++, style);
        }
    }
    flushOutput(out);
}
