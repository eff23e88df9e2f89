#include "sweep/output_text.h"

#include <cstddef>
#include <cstdint>

#include "check/utf8.h"
#include "sweep/streams.h"

namespace {

// The longest text a printer sends (256 octets, each escaped to at most six
// characters) goes to the console in one write.
enum { OUTPUT_CAPACITY = 1536 };

// One text on its way out: UTF-16 for a Windows console, UTF-8 otherwise.
// The octets end the object, with no padding after them, so that
// AddressSanitizer sees a character written past them.
struct Output {
    int count;
    bool console;
    signed char terminal;  // a person reads it (1) or not (0); -1 until a control character asks
    std::FILE* stream;
    uint16_t units[OUTPUT_CAPACITY];
    char octets[OUTPUT_CAPACITY];
};
static_assert(sizeof(Output) == offsetof(Output, octets) + OUTPUT_CAPACITY, "padding after the octets");

void beginOutput(Output& out, std::FILE* stream) {
    out.stream = stream;
    out.count = 0;
    out.console = isWindowsConsole(stream);
    out.terminal = -1;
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
    if (style == TEXT_HTML) {
        put(out, '&');
        put(out, '#');
        put(out, 'x');
    } else {
        put(out, '\\');
        if (style == TEXT_JSON) {
            put(out, 'u');
            put(out, '0');
            put(out, '0');
        } else {
            put(out, 'x');
        }
    }
    put(out, static_cast<uint8_t>(digits[octet >> 4]));
    put(out, static_cast<uint8_t>(digits[octet & 0x0F]));
    if (style == TEXT_HTML) put(out, ';');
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
    if (codePoint == '\\' && (style == TEXT_TSV || style == TEXT_JSON)) put(out, '\\');
    if (style == TEXT_JSON && codePoint == '"') put(out, '\\');
    put(out, codePoint);
}

// No C0 or C1 control character, no DEL, and not 0.
bool isPrintable(uint32_t codePoint) {
    return codePoint >= 0x20 && (codePoint < 0x7F || codePoint >= 0xA0);
}

// A character that is no printable one: CSV carries it as it is, unless a
// terminal would take it as a command; the others escape it, each in its own way.
void putControl(Output& out, uint32_t codePoint, TextStyle style) {
    if (style == TEXT_CSV || style == TEXT_CSV_QUOTED) {
        if (out.terminal < 0) out.terminal = isTerminal(out.stream) ? 1 : 0;
        if (out.terminal == 0) {
            put(out, codePoint);
            return;
        }
    }
    putEscaped(out, static_cast<uint8_t>(codePoint), style);
}

}  // namespace

void writeConsoleText(std::FILE* stream, const char* cp1252, TextStyle style) {
    Output out;
    beginOutput(out, stream);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(cp1252); *p; ++p) {
        const uint32_t codePoint = cp1252CodePoint(*p);
        if (isPrintable(codePoint)) {
            putCharacter(out, codePoint, style);
        } else {
            // A control, or an octet the code page leaves empty: its octet, as
            // the dialog's clipboard holds it.
            putControl(out, *p, style);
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
        } else if (length > 0 && (style == TEXT_CSV || style == TEXT_CSV_QUOTED || style == TEXT_JSON ||
                                  style == TEXT_HTML)) {
            // A control character: JSON and HTML escape the character, CSV carries it.
            putControl(out, codePoint, style);
        } else {
            // The text format and TSV say each octet. No UTF-8 at all: no format
            // can carry the octet, so it is said as TSV says it (JSON has only
            // its own escape).
            if (length == 0) length = 1;
            for (int i = 0; i < length; ++i) putEscaped(out, p[i], style == TEXT_JSON ? TEXT_JSON : TEXT_TSV);
        }
        p += length;
    }
    flushOutput(out);
}
