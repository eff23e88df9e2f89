#include "sweep/output_text.h"

#include <cstddef>
#include <cstdint>

#include "check/utf8.h"

#ifdef _WIN32
#include <windows.h>
#endif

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

#ifdef _WIN32
// The consoles behind stdout and stderr; nullptr when redirected to a file or pipe.
HANDLE stdoutConsole;
HANDLE stderrConsole;

HANDLE consoleBehind(DWORD standardHandle) {
    HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)
               ? handle
               : nullptr;
}
#endif

// One text on its way out: UTF-16 for a Windows console, UTF-8 otherwise.
// The octets end the object, with no padding after them, so that
// AddressSanitizer sees a character written past them.
struct Output {
    int count;
    std::FILE* stream;
#ifdef _WIN32
    HANDLE console;
    wchar_t units[OUTPUT_CAPACITY];
#endif
    char octets[OUTPUT_CAPACITY];
};
static_assert(sizeof(Output) == offsetof(Output, octets) + OUTPUT_CAPACITY, "padding after the octets");

void beginOutput(Output& out, std::FILE* stream) {
    out.stream = stream;
    out.count = 0;
#ifdef _WIN32
    out.console = stream == stdout ? stdoutConsole : stream == stderr ? stderrConsole : nullptr;
    // What printf left in the stream's buffer goes first.
    if (out.console != nullptr) std::fflush(stream);
#endif
}

void flushOutput(Output& out) {
#ifdef _WIN32
    if (out.console != nullptr) {
        for (int done = 0; done < out.count;) {
            DWORD written = 0;
            if (!WriteConsoleW(out.console, out.units + done, static_cast<DWORD>(out.count - done),
                               &written, nullptr) ||
                written == 0)
                break;
            done += static_cast<int>(written);
        }
        out.count = 0;
        return;
    }
#endif
    std::fwrite(out.octets, 1, static_cast<size_t>(out.count), out.stream);
    out.count = 0;
}

void put(Output& out, uint32_t codePoint) {
#ifdef _WIN32
    if (out.console != nullptr) {
        if (out.count + 2 > OUTPUT_CAPACITY) flushOutput(out);
        if (codePoint >= 0x10000) {
            out.units[out.count++] = static_cast<wchar_t>(0xD800 | ((codePoint - 0x10000) >> 10));
            out.units[out.count++] = static_cast<wchar_t>(0xDC00 | (codePoint & 0x3FF));
        } else {
            out.units[out.count++] = static_cast<wchar_t>(codePoint);
        }
        return;
    }
#endif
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

void prepareConsole() {
#ifdef _WIN32
    stdoutConsole = consoleBehind(STD_OUTPUT_HANDLE);
    stderrConsole = consoleBehind(STD_ERROR_HANDLE);
#endif
}

bool isWindowsConsole(std::FILE* stream) {
#ifdef _WIN32
    return (stream == stdout && stdoutConsole != nullptr) || (stream == stderr && stderrConsole != nullptr);
#else
    (void)stream;
    return false;
#endif
}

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
