#include "win32_utf8.h"

#include "Misc/created_file.h"

#include <cerrno>
#include <libintl.h>
#include <unistd.h>

namespace {

const char16_t replacement = 0xFFFD;

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one character at text[i] into cp, moving i past it. False for a malformed sequence, with i
// moved past its longest well-formed beginning (at least one byte).
bool decode_utf8(const std::string &text, size_t &i, char32_t &cp) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) {
    cp = lead;
    return true;
  }
  int more;
  unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0)
      low = 0xA0; // overlong
    if (lead == 0xED)
      high = 0x9F; // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    cp = lead & 0x07;
    if (lead == 0xF0)
      low = 0x90; // overlong
    if (lead == 0xF4)
      high = 0x8F; // beyond U+10FFFF
  } else {
    return false;
  }
  for (int k = 0; k < more; ++k) {
    if (i >= text.size())
      return false;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (k == 0 ? (c < low || c > high) : !is_continuation(c))
      return false;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  return true;
}

void encode_utf8(char32_t cp, std::string &out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

std::u16string utf8_to_utf16(const std::string &text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    if (!decode_utf8(text, i, cp))
      cp = replacement;
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf16_to_utf8(const std::u16string &text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    char32_t cp = u;
    if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
      cp = replacement; // unpaired half
    }
    encode_utf8(cp, out);
  }
  return out;
}

std::string valid_utf8(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t next = i;
    char32_t cp;
    if (decode_utf8(text, next, cp)) {
      out.append(text, i, next - i);
      i = next;
    } else {
      // One byte at a time: a stray lead byte must not swallow the characters after it.
      out += unshown_sign;
      ++i;
    }
  }
  return out;
}

int access_utf8(const std::string &path, int mode) { return access(path.c_str(), mode) == 0 ? 0 : -1; }

FILE *fopen_utf8(const std::string &path, const std::string &mode) {
  // A file the program writes is opened by the one opener, which never cuts what it has not made
  // sure is a regular file: appending or updating in place has no such opener, and no writer asks.
  if (mode.find_first_of("a+") != std::string::npos) {
    errno = EINVAL;
    return nullptr;
  }
  if (mode.find('w') == std::string::npos) return std::fopen(path.c_str(), "r");
  int error = 0;
  FILE *file = open_regular_stream(path, error);
  if (!file) errno = error == not_a_regular_file ? ENXIO : error;
  return file;
}

void bind_base_catalog(const char *directory) {
  bindtextdomain("Ardelnix_Base", directory ? directory : "/usr/share/locale");
  bind_textdomain_codeset("Ardelnix_Base", "UTF-8");
}

std::string utf8_prefix(const std::string &text, size_t characters) {
  size_t end = 0;
  for (size_t started = 0; end < text.size(); ++end)
    if (!is_continuation(static_cast<unsigned char>(text[end])) && started++ == characters) break;
  return text.substr(0, end);
}

void utf8_drop_last(std::string &text) {
  size_t end = text.size();
  while (end > 0 && is_continuation(static_cast<unsigned char>(text[end - 1]))) --end;
  text.erase(end > 0 ? end - 1 : 0);
}
