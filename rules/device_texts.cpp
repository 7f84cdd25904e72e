#include "rules/device_texts.h"

#include "Misc/Datum.h"

#include <cstdio>
#include <ctime>

namespace {

std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Length of the valid UTF-8 sequence at `at` (at most `left` bytes), 0 when there is none.
std::size_t utf8_sequence(const unsigned char *at, std::size_t left) {
  const unsigned char c = at[0];
  std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || n > left) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((at[i] & 0xC0) != 0x80) return 0;
  const uint32_t lead = n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  uint32_t code = n == 1 ? c : lead;
  for (std::size_t i = 1; i < n; ++i) code = (code << 6) | (at[i] & 0x3F);
  // overlong forms, surrogates and values past U+10FFFF are not UTF-8
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return n;
}

std::string valid_utf8(const std::string &text) {
  std::string out;
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8_sequence(bytes + i, text.size() - i);
    if (n == 0) {
      out += '?';
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace

std::string bold_markup(const std::string &text) { return "<b>" + escaped(text) + "</b>"; }

std::string nominal_markup(uint32_t nominal) { return "<b>" + std::to_string(nominal / 1000) + " N\u00B7m</b>"; }

std::string version_text(const uint8_t *version) {
  char buffer[20];
  std::snprintf(buffer, sizeof buffer, "%d.%d.%d", version[2], version[1], version[0]);
  return buffer;
}

std::string hardware_text(uint8_t device_type, uint8_t revision) {
  char buffer[20];
  std::snprintf(buffer, sizeof buffer, "%d.%02d", device_type, revision);
  return buffer;
}

std::string thousandths_text(int32_t value) {
  const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%03lld", value < 0 ? "-" : "", (long long)(magnitude / 1000),
                (long long)(magnitude % 1000));
  return buffer;
}

TopLoadTexts top_load_texts(int32_t load, uint32_t time) {
  const std::time_t t = time;
  std::tm local{};
  if (load == 0 || !localtime_r(&t, &local)) return {};
  const Ardelnix::Datum date(t);
  if (!date.is_valid()) return {};
  char clock[16];
  std::snprintf(clock, sizeof clock, "%d:%02d", local.tm_hour, local.tm_min);
  return {"<b>" + thousandths_text(load) + " Nm</b>", bold_markup(date.iso_text()), bold_markup(clock)};
}

std::string device_name_markup(const std::string &name) {
  return "<span foreground=\"#ee6f02\" size=\"x-large\">" + escaped(valid_utf8(name)) + "</span>";
}
