#ifndef ARDELNIX_AUTO_CONVERSION_H
#define ARDELNIX_AUTO_CONVERSION_H

// Numbers as text, the same everywhere (cells, SQL values, settings keys, pages).
// None of them depends on the user's locale.

#include <cstdint>
#include <string>

std::string int_text(int value);                    // "%i"
std::string int64_text(std::int64_t value);
std::string int_text_padded(int value, int width);  // "%0*i": int_text_padded(-7, 3) == "-07"
std::string bool_text(bool value);                  // "true" / "false"
std::string ulonglong_text(unsigned long long value);
std::string unsigned_text(unsigned value);
// Empty for the null value; with `sign`, non-negative values get a "+" (0 gives "+0").
std::string signed_int_text(int value, int null_value, bool sign);
// What a default C++ stream writes: 6 significant digits, general notation, "." as decimal point.
std::string double_text(double value);

// Numbers read back from text as the C library reads them: leading white space and a sign allowed,
// reading stops at the first other character, a text without a number gives 0. Nothing is reported.
// The int is clamped to the 32-bit limits, as strtol does with a 32-bit long.
int int_from_text(const char *text);
// The same clamped to 64 bits, the width of SQLite's integers.
std::int64_t int64_from_text(const char *text);
// "." is the decimal point whatever the locale.
double double_from_text(const char *text);

#endif
