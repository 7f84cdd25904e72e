#ifndef ARDELNIX_MISC_ENTRYVALUE_EASY_H
#define ARDELNIX_MISC_ENTRYVALUE_EASY_H

// Conversions between the typed members of a generic list row and text: for showing a member, and
// for taking the text of an edited cell. Numbers are read and written with "." whatever the locale.

#include <string>

namespace EntryValue_easy {

// The member type of a column the row does not have.
struct nil {};

std::string to_text(int v);     // "%i"
std::string to_text(double v);  // six significant digits
std::string to_text(bool v);    // "true" / "false"

// For int, long, double, float and bool an empty text throws std::out_of_range carrying it.
void from_text(const std::string &text, std::string &v); // unchanged
void from_text(const std::string &text, nil &v);         // nothing happens
void from_text(const std::string &text, int &v);
void from_text(const std::string &text, long &v);
void from_text(const std::string &text, double &v);
void from_text(const std::string &text, float &v);
// true/yes/ja/t and false/no/nein/f in any case; anything else writes
// strange bool value: "<text>" on standard error and takes the text's integer.
void from_text(const std::string &text, bool &v);

} // namespace EntryValue_easy

#endif
