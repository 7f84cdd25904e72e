#ifndef NORVANE_TESTS_DEVICELINK_LANGUAGE_FAKE_HOST_H
#define NORVANE_TESTS_DEVICELINK_LANGUAGE_FAKE_HOST_H

// A main window stand-in for the language upload: it offers the blocks a test builds, answers the
// language questions as told, and records what the conversation shows.

#include "error_box_recorder.h"
#include "tests/devicelink/quiet_host.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

constexpr uint16_t language_code(const char *two) { return uint16_t(uint8_t(two[0]) | uint8_t(two[1]) << 8); }

// A block as the language builder lays it out: fonts up to the texts at 8192, then the texts.
// The first 60 font bytes are 0xFF (rows of solid glyphs); no 60 bytes of the rest are.
inline CorvanHost::LanguageBlock language_block(const char *letters, size_t length) {
  CorvanHost::LanguageBlock b;
  b.header = {0x00, 0x08, 0x00, 0x20, uint8_t(letters[0]), uint8_t(letters[1]), 0x00, 0x00};
  b.data.resize(length);
  for (size_t i = 0; i < length; ++i)
    b.data[i] = i < 60 ? 0xFF : uint8_t(i * 37 + 11);
  return b;
}

class LanguageFakeHost : public QuietHost {
public:
  void set_status(const std::string &text, bool busy) override { statuses.emplace_back(text, busy); }
  void set_write_completed(bool) override { ++writes_completed; }
  void set_device_buttons_sensitive(bool sensitive) override { buttons.push_back(sensitive); }
  void import_device_data() override {
    ++imports;
    if (on_import)
      on_import(imports);
  }
  uint16_t chosen_wrench_language() const override { return chosen; }
  bool check_new_wrench() override { return std::exchange(new_wrench_wants_upload, false); }
  void progress_show(const std::string &, double) override { progress_visible = true; }
  void progress_hide() override { progress_visible = false; }

  LanguageBlock built_language_block() const override { return built; }
  LanguageBlock builtin_language_block() override { return builtin; }
  bool builtin_language_selected() const override { return builtin_flag; }
  uint8_t language_byte(uint16_t code) const override { return code == language_code("EN") ? 3 : 0; }
  std::string language_name(uint16_t code) const override {
    return code == language_code("EN") ? "English" : code == language_code("DE") ? "Deutsch" : "";
  }
  void progress_show_language(const std::string &name) override {
    progress_visible = true;
    progress_languages.push_back(name);
  }
  void progress_fraction(double fraction) override { fractions.push_back(fraction); }
  void report_lost_connection(bool transfer_cut) override { losses.push_back(transfer_cut); }
  UsageMode get_mode() const override { return mode; }
  bool terminal_valid() const override { return terminal; }

  // What the conversation is offered.
  uint16_t chosen = language_code("EN");
  LanguageBlock built;
  LanguageBlock builtin;
  bool builtin_flag = false;
  bool new_wrench_wants_upload = false;  // answered once, as for a wrench seen the first time
  std::function<void(int)> on_import;    // called with the number of the import
  UsageMode mode = UsageMode::standard;
  bool terminal = true;

  // What it showed.
  std::vector<std::pair<std::string, bool>> statuses;
  std::vector<std::string> errors;
  ErrorBoxRecorder error_boxes{[this](const std::string &text) { errors.push_back(text); }};
  std::vector<bool> buttons;
  std::vector<std::string> progress_languages;
  std::vector<double> fractions;
  bool progress_visible = false;
  std::vector<bool> losses;  // each loss of the link: whether it cut a transfer
  int imports = 0;
  int writes_completed = 0;
};

#endif
