// Stands in for the HTML Help control in the window tests: Wine's own cannot
// show text popups. Appends each request it gets to the file named by
// QVX_HELP_LOG, one line per call. It shows no popup; with QVX_HELP_SHOWS set
// it answers as a control that showed one, with the caller's window.
#include <windows.h>
#include <htmlhelp.h>

#include <cstdio>

namespace {

void writeHex(FILE* out, const char* text) {
    if (text == nullptr) {
        std::fputs("null", out);
        return;
    }
    std::fputc('x', out);  // so that an empty text still has a word
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        std::fprintf(out, "%02X", *c);
}

}  // namespace

extern "C" HWND WINAPI HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("QVX_HELP_LOG", path, sizeof path)) return nullptr;
    FILE* out = std::fopen(path, "a");
    if (out == nullptr) return nullptr;
    std::fprintf(out, "caller=%lu command=%u file=", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(caller)),
                 command);
    writeHex(out, file);
    if (command == HH_DISPLAY_TEXT_POPUP && data != 0) {
        const HH_POPUP* popup = reinterpret_cast<const HH_POPUP*>(data);
        std::fprintf(out, " cbStruct=%d ownInstance=%d idString=%u x=%ld y=%ld fg=%08lX bg=%08lX"
                          " margins=%ld,%ld,%ld,%ld font=",
                     popup->cbStruct, popup->hinst == GetModuleHandleA(nullptr), popup->idString,
                     popup->pt.x, popup->pt.y, popup->clrForeground, popup->clrBackground,
                     popup->rcMargins.left, popup->rcMargins.top, popup->rcMargins.right,
                     popup->rcMargins.bottom);
        writeHex(out, popup->pszFont);
        std::fputs(" text=", out);
        writeHex(out, popup->pszText);
    }
    std::fputc('\n', out);
    std::fclose(out);
    return GetEnvironmentVariableA("QVX_HELP_SHOWS", path, sizeof path) ? caller : nullptr;
}
