#include "ui/message_box.h"

#include "ui/program_instance.h"

namespace {

enum { PATTERN_CAPACITY = 1024, TITLE_CAPACITY = 256 };

void showBox(HWND owner, int titleId, const char* text, UINT icon) {
    char title[TITLE_CAPACITY];
    LoadStringA(programInstance, titleId, title, sizeof title);
    MessageBoxA(owner, text, title, MB_OK | icon);
}

}  // namespace

void formatString(int stringId, const DWORD_PTR* values, char* text, int capacity) {
    char pattern[PATTERN_CAPACITY];
    if (LoadStringA(programInstance, stringId, pattern, sizeof pattern) <= 0) pattern[0] = 0;
    // Without values, the text stands as it is: FormatMessage would read a %1 in it.
    const DWORD flags = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY |
                        (values == nullptr ? FORMAT_MESSAGE_IGNORE_INSERTS : 0);
    if (FormatMessageA(flags, pattern, 0, 0, text, static_cast<DWORD>(capacity),
                       reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(values))) == 0)
        lstrcpynA(text, pattern, capacity);
}

void showWarning(HWND owner, int titleId, const char* text) { showBox(owner, titleId, text, MB_ICONWARNING); }
void showInformation(HWND owner, int titleId, const char* text) { showBox(owner, titleId, text, MB_ICONINFORMATION); }
