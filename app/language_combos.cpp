/*
 * Fills and reads the program and wrench language combo boxes. Each combo maps its rows to keys by
 * position, through a map rebuilt from the store each time it is read. Both "changed" handlers are
 * connected after filling, behind an optional check that can refuse a change and put the previous
 * row back. Reads and writes by key go through the same maps, so the store's lists must not change
 * between a fill and a read.
 */
#include "app/language_combos.h"

#include "Misc/program_output.h"
#include "datastore/language_store.h"
#include "datastore/program_languages.h"
#include "platform/environment.h"
#include "widgets/ComboValueMap.h"

#include <memory>
#include <string>

namespace {

using WrenchLanguages = ComboValueMap<uint16_t>;
using ProgramLanguages = ComboValueMap<std::string>;

// The combo boxes map rows by position: these maps have the store's keys in the store's order.
WrenchLanguages::Map wrench_language_map() {
  // The map follows the store's current wrench list, so it must be built after
  // fill_wrench_languages for the positions to match the rows.
  WrenchLanguages::Map map;
  for (const auto &entry : language_store.wrench_languages) map.emplace(entry.first, entry.second);
  return map;
}

ProgramLanguages::Map program_language_map() {
  ProgramLanguages::Map map;
  for (const auto &entry : program_languages) map.emplace(entry.first, entry.second);
  return map;
}

// The change handler of `combo` behind its check. `applied` is the row that applies: the one shown
// when the handler was connected, then each one the handler took.
sigc::connection connect_checked(Gtk::ComboBox &combo, sigc::connection &connection,
                                 const std::function<bool()> &is_free, const std::function<void()> &handler) {
  // The last accepted row sits in a shared int so that every copy of the handler reads and updates
  // the same value across calls.
  auto applied = std::make_shared<int>(combo.get_active_row_number());
  return combo.signal_changed().connect([&combo, &connection, is_free, handler, applied] {
    // On refusal the connection is blocked around set_active; without that, putting the old row
    // back would run this handler again and ask the check a second time.
    if (is_free && !is_free()) {
      connection.block();
      combo.set_active(*applied);
      connection.unblock();
      return;
    }
    *applied = combo.get_active_row_number();
    handler();
  });
}

}  // namespace

void fill_language_combos(const LanguageCombos &combos, bool with_none) {
  // Filling and choosing the active rows below would otherwise run the old handlers and build or
  // store a language during the fill.
  combos.program_language_connection.disconnect();
  combos.wrench_language_connection.disconnect();

  language_store.fill_wrench_languages(with_none);
  const WrenchLanguages::Map wrench_languages = wrench_language_map();
  WrenchLanguages::fill(combos.wrench_language, wrench_languages);
  // The wrench combo starts on the builtin language key, whatever was chosen before the fill.
  WrenchLanguages::set_active_key(combos.wrench_language, wrench_languages, builtin_language_key);

  const ProgramLanguages::Map languages = program_language_map();
  ProgramLanguages::fill(combos.program_language, languages);
  const ProgramLanguageChoice choice = program_language_choice(program_language_setting());
  // The stored choice is only shown here; it is set as the UI language and logged only when
  // choice.apply is set.
  ProgramLanguages::set_active_key(combos.program_language, languages, choice.active_key);
  if (choice.apply) {
    set_ui_language(choice.language);
    program_line(repeat_stream::output) << "Global_Settings langage :" << choice.language;
  }

  // The caller may pass a temporary, as the main window does with a braced list; the copy keeps
  // the same references, so the handlers still reach the real widgets and connections after this
  // function returns.
  const LanguageCombos bound = combos;
  // The connection is stored in the same member that the handler holds by reference, so the
  // handler's block() acts on its own connection.
  combos.program_language_connection =
      connect_checked(combos.program_language, combos.program_language_connection, combos.program_language_free,
                      [bound] { on_program_language_changed(bound); });
  combos.wrench_language_connection =
      connect_checked(combos.wrench_language, combos.wrench_language_connection, combos.wrench_language_free,
                      [bound] { build_language_block(bound.wrench_language); });
  // The store's language data is cleared last, after the handlers are connected, so a block is
  // built only when a wrench language is chosen later.
  language_store.clear_language_data();
}

void on_program_language_changed(const LanguageCombos &combos) {
  // The code is looked up in a map rebuilt from program_languages, matching the order the fill
  // used; a combo with no active row gives an empty code.
  const std::string code = ProgramLanguages::get_active_key(combos.program_language, program_language_map());
  program_language_chosen(combos.window, code);
}

void build_language_block(const Gtk::ComboBox &wrench_language) {
  language_store.build_language_block(chosen_wrench_language(wrench_language));
}

uint16_t chosen_wrench_language(const Gtk::ComboBox &wrench_language) {
  // An unlisted or inactive row gives key 0, which the main window then treats as no language.
  return WrenchLanguages::get_active_key(wrench_language, wrench_language_map());
}

void choose_wrench_language(Gtk::ComboBox &wrench_language, uint16_t key) {
  WrenchLanguages::set_active_key(wrench_language, wrench_language_map(), key);
}

std::string chosen_program_language(const Gtk::ComboBox &program_language) {
  return ProgramLanguages::get_active_key(program_language, program_language_map());
}
