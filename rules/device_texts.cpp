/*
 * Formats wrench data for labels: bold_markup and the name functions pass text through escaped,
 * while numbers are built with snprintf and integer arithmetic, so no locale takes part.
 */
#include "rules/device_texts.h"

#include "Misc/Datum.h"
#include "win32_utf8.h"

#include <cstdio>
#include <ctime>

namespace {

// Replaces the five markup-special characters with entities and passes every other byte unchanged,
// so multibyte UTF-8 survives.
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
  // The magnitude is held in 64 bits because negating INT32_MIN overflows int32; the sign is
  // printed on its own, so -5 gives "-0.005" rather than dropping it with a zero integer part.
  const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%03lld", value < 0 ? "-" : "", (long long)(magnitude / 1000),
                (long long)(magnitude % 1000));
  return buffer;
}

TopLoadTexts top_load_texts(int32_t load, uint32_t time) {
  const std::time_t t = time;
  std::tm local{};
  // A zero load, a failed localtime_r or an invalid date gives all three texts empty.
  if (load == 0 || !localtime_r(&t, &local)) return {};
  const Ardelnix::Datum date(t);
  if (!date.is_valid()) return {};
  char clock[16];
  // The hour is not zero-padded: 9:05 shows as "9:05".
  std::snprintf(clock, sizeof clock, "%d:%02d", local.tm_hour, local.tm_min);
  return {"<b>" + thousandths_text(load) + " Nm</b>", bold_markup(date.iso_text()), bold_markup(clock)};
}

std::string escaped_device_name(const std::string &name) { return escaped(valid_utf8(name)); }

std::string device_name_markup(const std::string &name) {
  return "<span foreground=\"#ee6f02\" size=\"x-large\">" + escaped_device_name(name) + "</span>";
}
