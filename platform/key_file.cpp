/*
 * Finds one value in key-file text by checking every line, so a later matching key replaces the
 * raw value of an earlier one. Only the last raw value is unescaped, at the very end. A malformed
 * line anywhere, even in another group, gives "", and so does an unknown escape in the chosen
 * value. key_file_value_of reads a whole file in binary mode and passes its text to the same
 * parser.
 */
#include "platform/key_file.h"

#include <fstream>
#include <sstream>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trim_end(std::string s) {
  while (!s.empty() && is_blank(s.back())) s.pop_back();
  return s;
}

// Undoes the value escapes; false for an escape the format does not know (a lone "\" at the end too).
bool unescape(const std::string &raw, std::string &value) {
  value.clear();
  for (std::string::size_type i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      value += raw[i];
      continue;
    }
    // A backslash as the last character has nothing to escape, so raw text ending in "\" fails.
    if (++i == raw.size()) return false;
    switch (raw[i]) {
      case 's': value += ' '; break;
      case 'n': value += '\n'; break;
      case 't': value += '\t'; break;
      case 'r': value += '\r'; break;
      case '\\': value += '\\'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

std::string key_file_value(const std::string &text, const std::string &group, const std::string &key) {
  if (text.find('\0') != std::string::npos) return "";
  std::istringstream lines(text);
  std::string line, current_group, raw;
  bool in_group = false, found = false;
  while (std::getline(lines, line)) {
    // Drops the CR of a CRLF line ending before blanks are measured, so such files parse like LF
    // files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string::size_type start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    line.erase(0, start);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      const std::string header = trim_end(line);
      const std::string::size_type close = header.find(']');
      // After trimming, the header must end with its only "]", have a nonempty name and contain no
      // second "[". For example, "[A]" selects group A, while "[]", "[A]x" and "[A[B]" each reject
      // the whole text.
      if (close != header.size() - 1 || close == 1 || header.find('[', 1) != std::string::npos) return "";
      current_group = header.substr(1, close - 1);
      in_group = true;
      continue;
    }
    const std::string::size_type eq = line.find('=');
    if (eq == std::string::npos || !in_group) return "";
    const std::string name = trim_end(line.substr(0, eq));
    if (name.empty()) return "";
    // Lines of other groups and keys were already validated above, so a malformed later line still
    // rejects the text.
    if (current_group != group || name != key) continue;
    std::string::size_type v = eq + 1;
    while (v < line.size() && is_blank(line[v])) ++v;
    raw = line.substr(v);
    found = true;
  }
  std::string value;
  if (!found || !unescape(raw, value)) return "";
  return value;
}

std::string key_file_value_of(const std::string &path, const std::string &group, const std::string &key) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "";
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return "";
  return key_file_value(text.str(), group, key);
}
