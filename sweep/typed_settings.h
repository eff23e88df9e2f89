// A run's numbers as a user types them, on a command line or in a window's
// field: whole numbers, and seconds with a decimal point or comma.
#pragma once

// A whole number from `lowest` to `highest`, written in decimal.
bool readWholeNumber(const char* text, int lowest, int highest, int& number);
// Seconds with at most three decimals after a point or a comma (as German
// writes it), as milliseconds from 100 to 60000.
bool readSeconds(const char* text, int& milliseconds);
