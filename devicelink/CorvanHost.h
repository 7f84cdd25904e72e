#ifndef NORVANE_DEVICELINK_CORVANHOST_H
#define NORVANE_DEVICELINK_CORVANHOST_H

// What the wrench conversation needs of the program around it: the main window's status and
// device pages, the language choice, the transfer progress window and the easy frame's assembly
// slot. Its boxes go through the dialog hook and its pulses through the progress pulse hook, as
// every other part's do. The main window implements it; tests use a recording fake, so the
// conversation runs without a display.

#include "devicelink/UsageMode.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CorvanHost {
public:
  virtual ~CorvanHost() = default;

  // The status: "loading data from device", "idle", "...", "saving data on device",
  // "data saved: N sequences" (translated). Whether a transfer runs is the conversation's
  // transfer_running(), which the host asks again here.
  virtual void set_status(const std::string &text, bool busy) = 0;
  virtual void set_write_completed(bool completed) = 0;
  virtual void set_device_buttons_sensitive(bool sensitive) = 0;
  // The link went away; transfer_cut: a read, write or language upload was cut by it, which the
  // window tells the user.
  virtual void report_lost_connection(bool transfer_cut) = 0;
  virtual void reset_device_page() = 0;
  virtual void show_connection_state() = 0;
  virtual void show_device_info() = 0;
  virtual void show_load_counters() = 0;
  virtual void show_device_messages() = 0;
  // Asks the conversation for the messages again when connected.
  virtual void refresh_messages() = 0;
  // Everything read is there: fill the pages, store the results.
  virtual void import_device_data() = 0;
  virtual UsageMode get_mode() const = 0;

  // The lock page's three value labels.
  enum LockField { lock_state_field, lock_field, unlock_field };
  virtual void show_lock_value(LockField field, const std::string &hex) = 0;

  // The wrench language chosen in the main window: two ASCII letters, first in the low byte;
  // language_none ("--") when none is chosen.
  static constexpr uint16_t language_none = '-' | ('-' << 8);
  // "DE": the language of the built-in German block.
  static constexpr uint16_t language_builtin = 'D' | ('E' << 8);
  virtual uint16_t chosen_wrench_language() const = 0;
  // Records the connected wrench; true when a language upload is due for it.
  virtual bool check_new_wrench() = 0;

  // A wrench language block: the 8 header bytes sent at the end of an upload (big-font offset,
  // texts offset, the two letters, two zero bytes) and the data part sent before them.
  struct LanguageBlock {
    std::array<uint8_t, 8> header{};
    std::vector<uint8_t> data;
  };
  // The block last built from the language database. A host without one offers no upload.
  virtual LanguageBlock built_language_block() const { return {}; }
  // The built-in German block, and whether it stands in for "DE". Taking the block is part of an
  // upload: the host's store holds no whole block of its own afterwards (its length becomes the
  // built-in one's), so this is no mere look-up.
  virtual LanguageBlock builtin_language_block() { return {}; }
  virtual bool builtin_language_selected() const { return false; }
  // The byte that names a language to the wrench (0 when the table has none), and its name.
  virtual uint8_t language_byte(uint16_t /*code*/) const { return 0; }
  virtual std::string language_name(uint16_t /*code*/) const { return {}; }

  // The transfer progress window: created or shown with a label (markup) and a fraction; hidden
  // only while it exists.
  virtual void progress_show(const std::string &markup, double fraction) = 0;
  virtual void progress_hide() = 0;
  // The same window for a language upload: created or shown naming the language; the share sent.
  virtual void progress_show_language(const std::string & /*name*/) {}
  virtual void progress_fraction(double /*fraction*/) {}

  // The easy frame: whether this terminal is recognised, and its assembly slot's notices.
  virtual bool terminal_valid() const = 0;
  virtual void device_connected() = 0;
  virtual void device_disconnected() = 0;
};

#endif
