/*
 * Row members are converted to and from text. Writing goes through the program's formatting
 * helpers. Reading refuses empty text first, then parses. A bool accepts fixed words in any case,
 * and for any other text it warns and falls back on the text's integer.
 */
#include "Misc/EntryValue_easy.h"

#include "Misc/program_output.h"
#include "auto_conversion.h"

#include <cstdlib>
#include <stdexcept>
#include <strings.h>

namespace EntryValue_easy {

namespace {
void require_text(const std::string &text) {
  // The exception's message is the empty text itself.
  if (text.empty()) throw std::out_of_range(text);
}

bool one_of(const std::string &text, std::initializer_list<const char *> words) {
  for (const char *w : words)
    if (strcasecmp(text.c_str(), w) == 0) return true;
  return false;
}
} // namespace

std::string to_text(int v) { return int_text(v); }
std::string to_text(double v) { return double_text(v); }
std::string to_text(bool v) { return bool_text(v); }

void from_text(const std::string &text, std::string &v) { v = text; }
void from_text(const std::string &, nil &) {}

void from_text(const std::string &text, int &v) {
  require_text(text);
  v = int_from_text(text.c_str());
}

void from_text(const std::string &text, long &v) {
  require_text(text);
  // Base 10 with no end pointer: trailing characters are ignored, and text without leading digits
  // gives 0.
  v = std::strtol(text.c_str(), nullptr, 10);
}

void from_text(const std::string &text, double &v) {
  require_text(text);
  v = double_from_text(text.c_str());
}

void from_text(const std::string &text, float &v) {
  require_text(text);
  // The text is read at double precision and narrowed to float afterwards.
  v = float(double_from_text(text.c_str()));
}

void from_text(const std::string &text, bool &v) {
  require_text(text);
  if (one_of(text, {"true", "yes", "ja", "t"}))
    v = true;
  else if (one_of(text, {"false", "no", "nein", "f"}))
    v = false;
  else {
    program_line(repeat_stream::error, "strange bool value:") << "strange bool value: \"" << text << "\"";
    // After the warning, "2" gives true and "0" gives false.
    v = int_from_text(text.c_str()) != 0;
  }
}

} // namespace EntryValue_easy
