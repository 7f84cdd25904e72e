// Everything the window code keeps for the whole process, put back as a fresh process starts, so
// that the cases of one gui program pass in any order in one process. WindowWorkDir calls it on
// entering and leaving; a listener calls it around every case too, for fixtures without a work
// directory, and hides the windows a case left on screen (they would take the keyboard focus and
// look like the next case's boxes).
#ifndef NORVANE_TESTS_APP_PROCESS_STATE_H
#define NORVANE_TESTS_APP_PROCESS_STATE_H

#include "Global_Settings.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/progress_pulse.h"
#include "app/corvanteril.h"
#include "app/load_lang_dialog.h"
#include "app/main_window/main_corvan.h"
#include "datastore/language_store.h"
#include "datastore/own_writes.h"
#include "datastore/program_languages.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"
#include "devicelink/CorvanStateMachine.h"
#include "devicelink/libserial_common.h"
#include "devicelink/repeat_log.h"
#include "platform/adapter_addresses.h"
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <gtkmm/window.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "error_box_recorder.h"

// glibc's count of catalog changes: gettext looks its translations up anew once it changes.
extern "C" int _nl_msg_cat_cntr;

namespace process_state {

// LANGUAGE and the messages locale as the process found them (the toolkit set the locale from the
// environment before the first case).
struct Start {
  std::optional<std::string> language;
  std::string messages_locale;
};
inline const Start &start() {
  static const Start found = [] {
    Start s;
    if (const char *language = std::getenv("LANGUAGE")) s.language = language;
    if (const char *locale = std::setlocale(LC_MESSAGES, nullptr)) s.messages_locale = locale;
    return s;
  }();
  return found;
}

// Hides every window still on screen; a window owned by a live object stays alive, only unseen.
inline void hide_windows() {
  for (Gtk::Window *window : Gtk::Window::list_toplevels())
    if (window->is_visible()) window->hide();
}

}  // namespace process_state

// The serial port a window looks for its wrench on while none is plugged: not there.
constexpr const char *no_wrench_port = "/nonexistent/wrench";

// The conversation's statics: no poll due, no upload pending, a restart after a write.
inline void reset_conversation_state() {
  CorvanStateMachine::next_poll_time = 0;
  CorvanStateMachine::upload_pending = false;
  CorvanStateMachine::restart_after_write = true;
}

inline void reset_process_state() {
  const process_state::Start &start = process_state::start();
  reset_conversation_state();
  set_connection_reopening(nullptr);
  com_forget_open_results();  // the serial ports' failed opens are printed again
  repeat_forget_all(program_budget());  // and every line the program told
  // The main window's.
  deferred_unselect = false;
  main_window = nullptr;
  delete transfer_window;  // a case that left one would make the next one's "first" transfer its second
  transfer_window = nullptr;
  set_progress_pulse(nullptr);
  // The stores: no window told of the commits, none of them left to take.
  set_own_write_listener(nullptr);
  take_own_writes();
  language_store = LanguageStore();
  language_database_file = "norvane_i18n.db";
  program_languages.clear();
  locale_languages.clear();
  current_user_id = -1;
  Global_Settings::use_database(false);
  set_link_address_source({});
  // The language gettext translates into.
  default_language = "de";
  if (start.language)
    setenv("LANGUAGE", start.language->c_str(), 1);
  else
    unsetenv("LANGUAGE");
  if (!start.messages_locale.empty()) std::setlocale(LC_MESSAGES, start.messages_locale.c_str());
  ++_nl_msg_cat_cntr;
  // The boxes: none built, none answered but by the recorders a fixture holds.
  set_dialog_presenter(nullptr);
  ErrorBoxRecorder::reinstall();
}

namespace process_state {

struct ResetAroundEveryCase : testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override {
    hide_windows();
    reset_process_state();
  }
  void OnTestEnd(const testing::TestInfo &) override {
    hide_windows();
    reset_process_state();
  }
};
inline const bool listening = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new ResetAroundEveryCase);
  return true;
}();

}  // namespace process_state

#endif
