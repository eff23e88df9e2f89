// A control that loads but has no HtmlHelpA: the dialog must stay silent.
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI notHtmlHelp() { return 0; }
