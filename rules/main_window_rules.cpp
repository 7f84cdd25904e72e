/*
 * Fixed texts and per-mode visibility for the main window: version and revision strings in bold
 * markup, the ModeView for each UsageMode, the two combos' texts, and a device name read from a
 * raw field.
 */
#include "rules/main_window_rules.h"

#include "Hooks/i18n.h"
#include "source_revision.h"

const char *const program_version = "1.2.4.0";
const char *const source_revision = NORVANE_SOURCE_REVISION;

namespace {

std::string bold(const std::string &text) { return "<b>" + text + "</b>"; }

std::string tr(const char *text) { return norvane_tr(text); }

}  // namespace

std::string window_title(const std::string &version) { return "Norvane " + version.substr(0, 5); }

std::string version_markup(const std::string &version) { return bold(version); }

std::string revision_markup(const std::string &revision) {
  // Only a revision of exactly 40 characters is cut to its first eight.
  return bold(revision.size() == 40 ? revision.substr(0, 8) : revision);
}

// Only easy selects top page 1, only debug and full show the page tabs, and every other mode hides
// the location and infrastructure parts.
ModeView mode_view(UsageMode mode) {
  switch (mode) {
    case UsageMode::easy:
      return {Show::show, Show::show, Show::keep, true, true, true, 1};
    case UsageMode::debug:
      return {Show::keep, Show::show, Show::keep, false, false, false, 0, true};
    case UsageMode::full:
      return {Show::show, Show::show, Show::show, false, true, false, 0, true};
    default:
      return {Show::hide, Show::keep, Show::hide, false, false, false, 0};
  }
}

std::map<int, std::string> cumulation_texts() {
  return {{0, tr("Time")}, {1, tr("Date")}, {2, tr("Week")}, {3, tr("Month")}, {4, tr("Quarter")}, {5, tr("Year")}};
}

std::map<int, std::string> tara_check_texts() {
  // Only "Off" is translated; the percentages use a comma as written.
  return {{0, tr("Off")}, {1, "50%"},   {2, "25%"},   {3, "12,50%"},
          {4, "6,25%"},   {5, "3,13%"}, {6, "1,56%"}, {7, "0,78%"}};
}

std::string device_name_of(const unsigned char *name_field) {
  std::string name;
  // Stops after 16 bytes even without a zero, so the field need not be terminated.
  for (int i = 0; i < 16 && name_field[i] != 0; ++i) name += char(name_field[i]);
  return name;
}
