#include "ui/clipboard.h"

#include <cstring>

int copyTextToClipboard(HWND window, const char* text) {
    if (!OpenClipboard(window)) return 0;
    EmptyClipboard();
    size_t size = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr) {
        CloseClipboard();
        return 0;
    }
    void* memory = GlobalLock(block);
    if (memory == nullptr) {
        // The clipboard never owned the block, so it is ours to free.
        GlobalFree(block);
        CloseClipboard();
        return 0;
    }
    std::memcpy(memory, text, size);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    return 1;
}
