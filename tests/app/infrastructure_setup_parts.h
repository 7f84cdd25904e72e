#ifndef NORVANE_TESTS_APP_INFRASTRUCTURE_SETUP_PARTS_H
#define NORVANE_TESTS_APP_INFRASTRUCTURE_SETUP_PARTS_H

// The setup page in a window of its own over the plant's database, with a wrench connection the test
// sets, the boxes answered and recorded, and what a user reaches: list rows by their texts, the
// fields' entries and choices, tool buttons, each reached through the user's helpers. Include it
// after user_input.h.

#include "Hooks/dialog_hook.h"
#include "app/cell_combo_parts.h"
#include "app/infrastructur_config.h"
#include "app/program_errors.h"
#include "datastore/infrastructure_test_db.h"

#include <gtkmm/button.h>
#include <gtkmm/expander.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FakeConnection : WrenchConnectionView {
  bool connected = false;
  uint32_t serial = 0;
  std::string device_name;
  Gtk::Window *window = nullptr;
  bool wrench_connected() const override { return connected; }
  uint32_t connected_serial() const override { return serial; }
  std::string get_device_name() const override { return device_name; }
  Gtk::Window *question_parent() override { return window; }
  // What the window says while an import runs: no input of the page may act.
  bool refusing = false;
  bool setup_allowed() const override { return !refusing; }
};

// A row's cells joined by "|".
inline std::string row_text(const cH_RowDataBase &row, unsigned columns) {
  std::string text;
  for (unsigned c = 0; c < columns; ++c) text += (c ? "|" : "") + row->column_value(c, nullptr)->text();
  return text;
}

class SetupPage : public PlantDb {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    static bool handler = (install_exception_handler(), true);
    (void)handler;
    PlantDb::SetUp();
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return r.kind == DialogRequest::question ? answer : int(dialog_ok);
    });
    page = std::make_unique<infrastructur_config>(nullptr);
    window.add(*page);
    window.show();
    connection.window = &window;
  }
  void TearDown() override {
    page.reset();
    set_dialog_answerer({});
    PlantDb::TearDown();
  }

  // Every row of a list, in the order it was loaded.
  static std::vector<std::string> rows(SimpleTree &list, unsigned columns) {
    std::vector<std::string> texts;
    for (const cH_RowDataBase &row : list.getStore()->getModel().get_lines()) texts.push_back(row_text(row, columns));
    return texts;
  }
  std::vector<std::string> terminals() { return rows(*page->terminal_list, 3); }
  std::vector<std::string> wrenches() { return rows(*page->wrench_list, 4); }
  std::vector<std::string> steps() { return rows(*page->step_list, 4); }

  // A click on the list's row whose text begins with `start`; with `off`, a Ctrl-click that unchooses it.
  static void choose(SimpleTree &list, const std::string &start, unsigned columns, bool off = false) {
    for (const cH_RowDataBase &row : list.getStore()->getModel().get_lines())
      if (row_text(row, columns).rfind(start, 0) == 0) return off ? user::unchoose_row(list, row) : user::choose_row(list, row);
    ADD_FAILURE() << "no row begins with " << start;
  }
  // A click on a section's heading: its list and form come up.
  static void open(Gtk::Expander &section) {
    EXPECT_FALSE(section.get_expanded());
    user::click(section);
  }
  // Runs `f` as a signal handler runs, so what it lets out reaches the program's handler.
  static void as_handler(const std::function<void()> &f) {
    Gtk::Button button;
    button.signal_clicked().connect(f);
    button.clicked();
  }
  // The user types over a search field's text (each key searches) or clicks its arrow (which lists
  // everything); user::choose_by_typing chooses.
  static void type(Gtk::SearchCombo3 &combo, const std::string &text) { user::replace_text(user::entry_of(combo), text); }
  static void arrow(Gtk::SearchCombo3 &combo) { user::click(user::arrow_of(combo)); }
  // What the field offers now.
  static std::vector<std::string> offered(Gtk::SearchCombo3 &combo) { return choices_of(user::entry_of(combo)); }

  Gtk::Window window;
  std::unique_ptr<infrastructur_config> page;
  FakeConnection connection;
  std::vector<std::string> boxes;
  int answer = dialog_yes;
};

}  // namespace

#endif
