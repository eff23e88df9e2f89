#include "sweep/typed_settings.h"

bool readWholeNumber(const char* text, int lowest, int highest, int& number) {
    number = 0;
    if (*text == 0) return false;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9') return false;
        number = number * 10 + (*text - '0');
        if (number > highest) return false;
    }
    return number >= lowest;
}

bool readSeconds(const char* text, int& milliseconds) {
    int whole = 0, fraction = 0, wholeDigits = 0, fractionDigits = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9' && wholeDigits < 3; ++p, ++wholeDigits) whole = whole * 10 + (*p - '0');
    if (*p == '.' || *p == ',') {
        for (++p; *p >= '0' && *p <= '9' && fractionDigits < 3; ++p, ++fractionDigits)
            fraction = fraction * 10 + (*p - '0');
    }
    if (*p != 0 || wholeDigits + fractionDigits == 0) return false;
    for (int i = fractionDigits; i < 3; ++i) fraction *= 10;
    milliseconds = whole * 1000 + fraction;
    return milliseconds >= 100 && milliseconds <= 60000;
}
