#ifndef NORVANE_APP_LANGUAGE_COMBOS_H
#define NORVANE_APP_LANGUAGE_COMBOS_H

// The two language combo boxes of the main window: "Program Language" shows program_languages,
// "Wrench Language" the wrench languages of the store; their choices are read by key.

#include <gtkmm/combobox.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/window.h>
#include <sigc++/connection.h>

#include <cstdint>
#include <functional>
#include <string>

// The combo boxes, the kept connections of their "changed" signals (which each fill replaces),
// and the window the boxes belong to. All of them must outlive the connections.
struct LanguageCombos {
  Gtk::ComboBoxText &program_language;
  Gtk::ComboBoxText &wrench_language;
  sigc::connection &program_language_connection;
  sigc::connection &wrench_language_connection;
  Gtk::Window *window;
  // Whether a change of each combo may act now (none given: always). A refused change runs no
  // handler and puts the row back that applies, so that the combo never shows a language that
  // is neither stored nor built.
  std::function<bool()> program_language_free = {};
  std::function<bool()> wrench_language_free = {};
};

// Fills both lists with their handlers disconnected, so that nothing is built or stored here:
// the wrench list ("--" first when with_none) with "DE" active, the program list with the stored
// choice active (applied unless it is empty). Then connects on_program_language_changed and
// build_language_block, each behind its combo's `_free` check, and clears the store's data to 0xFF.
void fill_language_combos(const LanguageCombos &combos, bool with_none);

// Handler of "Program Language": stores, applies and announces the chosen code.
void on_program_language_changed(const LanguageCombos &combos);

// Handler of "Wrench Language": builds the block of the chosen language.
void build_language_block(const Gtk::ComboBox &wrench_language);

// The key of the chosen wrench language (0 when none is active), and choosing one by key (none
// when it is not listed); a change of the active row runs the connected handler.
uint16_t chosen_wrench_language(const Gtk::ComboBox &wrench_language);
void choose_wrench_language(Gtk::ComboBox &wrench_language, uint16_t key);

// The code of the chosen program language ("syslanguage" as listed); empty when none is active.
std::string chosen_program_language(const Gtk::ComboBox &program_language);

#endif
