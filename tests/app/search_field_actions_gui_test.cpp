// Every search field of the windows, found in the sources (search_field_scan.h), with each action
// that takes what it shows, and each way a user leaves it: a row chosen; a text no row has; a text
// several rows begin with, their list closed with Escape; the chosen text with its last letter taken
// back, its list closed; the chosen row's text typed anew, its list closed. The action runs on the
// row the field shows, or it is refused: greyed (a click the toolkit queued before does nothing), or
// with the box that names the field and its text; then nothing is stored and nothing is sent to the
// wrench. The setup page's step field gives a name, not a row: its actions take the text it shows.
// The slot and the new-terminal dialog in the easy mode, the setup page in the easy mode (through the
// frame's preferences button) and in the full mode.

#include "app/CellCombo.h"
#include "app/assembly_slot.h"
#include "app/cv_easy.h"
#include "app/infrastructur_config.h"
#include "app/main_window/main_corvan.h"
#include "app/new_terminal_dialog.h"

#include <gtkmm/expander.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/search_field_scan.h"
#include "window_work_dir.h"
#include "wrench_records.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/infrastructure_setup_parts.h"
#include "app/plant_window.h"
#include "app/terminal_dialog_script.h"

namespace {

using Texts = std::vector<std::string>;

enum class Left { chosen, no_row, several_rows, letter_taken_back, typed_anew };
const Left every_way[] = {Left::chosen, Left::no_row, Left::several_rows, Left::letter_taken_back, Left::typed_anew};

const char *name_of(Left left) {
  switch (left) {
    case Left::chosen: return "ARowChosen";
    case Left::no_row: return "ATextNoRowHas";
    case Left::several_rows: return "ATextSeveralRowsBeginWith";
    case Left::letter_taken_back: return "TheChosenTextOneLetterShort";
    case Left::typed_anew: return "TheChosenTextTypedAnew";
  }
  return "";
}

// What the action does with what the field shows.
enum class Takes {
  row_or_box,     // the row shown, or the box naming the field
  row_or_greyed,  // the row shown, or the action greyed
  text            // the text shown, whatever it is
};

class SearchFieldActions;

struct FieldAction {
  const char *field;    // as the scan of the sources names it
  const char *action;   // a word for the test's name
  Takes takes;
  const char *label;    // what the box calls the field
  const char *choose;   // typed, then Enter, chooses the row
  const char *no_row;   // a text no row begins with
  const char *several;  // a text several rows begin with
  // Opens the window and its form, fills the other fields, leaves the field (last: its list would
  // take the keys meant for another) and takes the action.
  void (*run)(SearchFieldActions &);
  // What the action changes, as stored (and sent to the wrench).
  std::string (*stored)(SearchFieldActions &);
  // That after the action ran on the chosen row; for a field that gives its text, with %s for it.
  const char *ran;
  // For a field that gives its text: the box of an action that refuses a taken name (%s), which the
  // chosen row's text is; null when it takes any.
  const char *taken = nullptr;
};

constexpr uint32_t plant_serial = 204513;  // placed in the terminal's cell

class SearchFieldActions : public PlantWindow, public testing::WithParamInterface<std::tuple<size_t, Left>> {
 public:
  static const std::vector<FieldAction> &table();
  const FieldAction &road() const { return table()[std::get<0>(GetParam())]; }
  Left left() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    PlantWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // More rows, so that a text finds several in each field: steps in the terminal's cell, a
    // sequence, a wrench, two wrenches placed in cells.
    execute_statement(
        "insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'Öl prüfen',2,2),(4,'X_1',2,2),"
        "(5,'XY1',2,2);"
        "insert into sequence (id,name,deleted) values (3,'Doors rear','false');"
        "insert into sequence_joints (sequence,_order,joint) values (3,0,2);"
        "insert into devices (serno,date,type) values (204514,'2026-01-05','Q87-50');"
        "insert into p_infr_wrench (id,wrench,serno,cell_id) values (3,'Q87-200',204512,3),(4,'Q87-50',204513,4);");
  }

  // The window of the usage mode, shown with the keyboard focus.
  void open_window(UsageMode mode) {
    window = std::make_unique<TestWindow>(mode);
    window->stop_idle();
    window->show();
    gui::settle();
    user::focus_window(*window);
  }
  // The easy mode's slot, with a wrench read that holds the steps' sequence.
  assembly_slot &slot() {
    open_window(UsageMode::easy);
    window->get_machine()->sequences = {wrench_sequence("Doors", {2}, 9)};
    fake_wrench_read(plant_serial);
    return *window->easy_frame->slot;
  }
  // The setup page of the mode's window, one section open: in the easy mode the frame's
  // preferences button brings it, in the full mode its tab.
  infrastructur_config &setup(UsageMode mode, Gtk::Expander *infrastructur_config::*section) {
    open_window(mode);
    if (mode == UsageMode::easy)
      user::click(window->easy_frame->preferences_button);
    else
      user::open_page_of(*window->infrastructure_setup);
    infrastructur_config &page = *window->infrastructure_setup;
    user::click(*(page.*section));
    return page;
  }
  // A click on the row of the list whose text begins so.
  static void choose_listed(SimpleTree &list, unsigned columns, const std::string &start) {
    for (const cH_RowDataBase &row : list.getStore()->getModel().get_lines())
      if (row_text(row, columns).rfind(start, 0) == 0) return user::choose_row(list, row);
    ADD_FAILURE() << "no row begins with " << start;
  }

  // The field's row chosen as the user chooses it.
  void choose_row(Gtk::SearchCombo3 &field) {
    user::choose_by_typing(field, road().choose);
    chosen_text = field.entry_text();
    EXPECT_TRUE(field.shows_choice()) << road().choose << " shows " << field.entry_text();
  }
  // Then the field left as the case has it.
  void leave(Gtk::SearchCombo3 &field) {
    Gtk::Entry &entry = user::entry_of(field);
    switch (left()) {
      case Left::chosen: break;
      case Left::no_row: user::replace_text(entry, road().no_row); break;
      case Left::several_rows:
        user::replace_text(entry, road().several);
        EXPECT_GE(field.list_size(), 2u) << road().several;
        break;
      case Left::letter_taken_back: user::take_back_letter(entry); break;
      case Left::typed_anew: user::replace_text(entry, chosen_text); break;
    }
    if (left() != Left::chosen) user::close_list(field);
    shown = field.entry_text();
  }
  void choose_then_leave(Gtk::SearchCombo3 &field) {
    choose_row(field);
    leave(field);
  }
  // The action as the user takes it; a greyed one is clicked only as a click the toolkit queued
  // before it greyed.
  void act(Gtk::Widget &button) {
    before = road().stored(*this);
    greyed = !button.is_sensitive();
    if (greyed)
      user::queued_click(button);
    else if (auto *tool = dynamic_cast<Gtk::ToolButton *>(&button))
      user::click(*tool);
    else
      user::click(dynamic_cast<Gtk::Button &>(button));
  }

  // The terminals' settings rows, the placed wrenches, the steps, the slot rows and what the
  // wrench was asked to activate, as stored.
  std::string settings() {
    return sql("select group_concat(name||'='||wert,';') from (select name,wert from global_settings where userid=0 "
               "and program='" + std::string(plant_terminal_key) + "' order by name)");
  }
  std::string wrenches() {
    return sql("select group_concat(id||'|'||wrench||'|'||serno||'|'||cell_id,';') from "
               "(select * from p_infr_wrench order by id)");
  }
  std::string steps() {
    return sql("select group_concat(id||'|'||step||'|'||seq_id||'|'||inf_id,';') from "
               "(select * from p_infr_process_step order by id)");
  }
  std::string runs() {
    return sql("select group_concat(proc_id,',') from (select proc_id from p_infr_slot order by id)") + " sent " +
           std::to_string(window ? window->get_machine()->activate_argument : 0);
  }

  std::string chosen_text, shown, before;
  bool greyed = false;
};

std::string with_text(const char *format, const std::string &text) {
  std::string out = format;
  const size_t at = out.find("%s");
  return at == std::string::npos ? out : out.replace(at, 2, text);
}

std::string unchosen(const std::string &label, const std::string &text) {
  return "\"" + label + "\" shows \"" + text +
         "\", which was not chosen from its list: nothing was stored.\nPlease choose an entry of the list.";
}

using F = SearchFieldActions;
using Page = infrastructur_config;

// The wrench form: a new wrench of S/N 204514 in "bench", or wrench 1 (Q87-200, 204512, Assembly)
// changed; the fields other than the one left, chosen first.
void new_wrench(F &t, Gtk::SearchCombo3 &(*field)(Page &)) {
  Page &p = t.setup(UsageMode::easy, &Page::wrench_expander);
  Gtk::SearchCombo3 &left = field(p);
  if (&left != p.wrench_serial_combo.get()) user::choose_by_typing(*p.wrench_serial_combo, "204514");
  if (&left != &p.wrench_cell_combo->get_combo()) choose_cell(*p.wrench_cell_combo, "bench");
  t.choose_then_leave(left);
  t.act(*p.new_wrench_button);
}
void change_wrench(F &t, Gtk::SearchCombo3 &(*field)(Page &), const char *row) {
  Page &p = t.setup(UsageMode::easy, &Page::wrench_expander);
  F::choose_listed(*p.wrench_list, 4, row);
  t.choose_then_leave(field(p));
  t.act(*p.save_wrench_button);
}
// The step form: a new step "Fit hoods" of sequence Doors with wrench 1:Assembly, or a step changed;
// the fields other than the one left, filled first.
void new_step(F &t, Gtk::SearchCombo3 &(*field)(Page &)) {
  Page &p = t.setup(UsageMode::full, &Page::process_expander);
  Gtk::SearchCombo3 &left = field(p);
  if (&left != p.step_name_combo.get()) user::replace_text(user::entry_of(*p.step_name_combo), "Fit hoods");
  if (&left != p.step_sequence_combo.get()) user::choose_by_typing(*p.step_sequence_combo, "Doors");
  if (&left != p.step_wrench_combo.get()) user::choose_by_typing(*p.step_wrench_combo, "Assembly");
  t.choose_then_leave(left);
  t.act(*p.new_step_button);
}
void change_step(F &t, Gtk::SearchCombo3 &(*field)(Page &), const char *row) {
  Page &p = t.setup(UsageMode::full, &Page::process_expander);
  F::choose_listed(*p.step_list, 4, row);
  t.choose_then_leave(field(p));
  t.act(*p.save_step_button);
}

Gtk::SearchCombo3 &type_field(Page &p) { return *p.wrench_type_combo; }
Gtk::SearchCombo3 &serial_field(Page &p) { return *p.wrench_serial_combo; }
Gtk::SearchCombo3 &wrench_cell_field(Page &p) { return p.wrench_cell_combo->get_combo(); }
Gtk::SearchCombo3 &name_field(Page &p) { return *p.step_name_combo; }
Gtk::SearchCombo3 &sequence_field(Page &p) { return *p.step_sequence_combo; }
Gtk::SearchCombo3 &step_wrench_field(Page &p) { return *p.step_wrench_combo; }

const char *const wrenches_before = "1|Q87-200|204512|1;2|Q87-50|204513|7;3|Q87-200|204512|3;4|Q87-50|204513|4";
const char *const steps_after_1 = "|1|1;2|Fit doors|2|2;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2";
const char *const steps_before = "1|Mount wheels|1|1;2|Fit doors|2|2;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2";

const std::vector<FieldAction> &SearchFieldActions::table() {
  static const std::string new_wrench_ran = std::string(wrenches_before) + ";5|Q87-200|204514|2";
  static const std::string new_step_ran = std::string(steps_before) + ";6|%s|2|1";
  static const std::string renamed_step_ran = std::string("1|%s") + steps_after_1;
  static const std::vector<FieldAction> roads = {
      {"assembly_slot_glade::step_combo", "Play", Takes::row_or_greyed, nullptr, "Öl", "Schritt 9", "X",
       [](F &t) {
         assembly_slot &s = t.slot();
         t.choose_then_leave(*s.step_combo);
         t.act(*s.play_button);
       },
       [](F &t) { return t.runs(); }, "1,2,3 sent 9"},
      // A terminal that chooses its cell for each slot.
      {"assembly_slot_glade::cell_combo", "Play", Takes::row_or_greyed, nullptr, "Paint", "Kitchen", "Ce",
       [](F &t) {
         execute_statement("update global_settings set wert='0' where name='cell_selection'");
         assembly_slot &s = t.slot();
         t.choose_row(s.cell_combo->get_combo());
         user::choose_by_typing(*s.step_combo, "Öl");  // a step of the chosen cell
         t.leave(s.cell_combo->get_combo());
         t.act(*s.play_button);
       },
       [](F &t) { return t.runs(); }, "1,2,3 sent 9"},
      // The PC no terminal yet: the dialog comes as the window opens; a refused save brings it again,
      // which the user closes.
      {"new_terminal_dialog_glade::cell_combo", "Save", Takes::row_or_box, "fixed to cell", "bench", "Kitchen", "Ce",
       [](F &t) {
         execute_statement("delete from global_settings");
         DialogScript script({[&t](new_terminal_dialog &d) {
           user::focus_window(d);
           user::replace_text(*d.name_entry, "Line 5");
           t.choose_then_leave(d.cell_combo->get_combo());
           t.act(*d.save_button);
         }});
         t.open_window(UsageMode::easy);
         EXPECT_GE(script.runs(), 1u);
       },
       [](F &t) { return t.settings(); }, "cell_selection=2;terminal_name=Line 5"},
      {"infrastructur_config_glade::terminal_cell_combo", "Save", Takes::row_or_box, "fixed cell", "bench", "Kitchen",
       "Ce",
       [](F &t) {
         Page &p = t.setup(UsageMode::full, &Page::terminal_expander);
         F::choose_listed(*p.terminal_list, 3, "Line 3");
         t.choose_then_leave(p.terminal_cell_combo->get_combo());
         t.act(*p.save_terminal_button);
       },
       [](F &t) { return t.settings(); }, "cell_selection=2;terminal_name=Line 3"},
      {"infrastructur_config_glade::wrench_type_combo", "New", Takes::row_or_box, "Wrench Type", "Q87-2", "V12", "Q87",
       [](F &t) { new_wrench(t, type_field); }, [](F &t) { return t.wrenches(); }, new_wrench_ran.c_str()},
      // Two wrenches of the type are known: it is listed twice, and Enter chooses the first of its text.
      {"infrastructur_config_glade::wrench_type_combo", "Save", Takes::row_or_box, "Wrench Type", "Q87-50", "V12", "Q87",
       [](F &t) { change_wrench(t, type_field, "1|"); }, [](F &t) { return t.wrenches(); },
       "1|Q87-50|204512|1;2|Q87-50|204513|7;3|Q87-200|204512|3;4|Q87-50|204513|4"},
      // The type follows the chosen serial, and the serials then offered follow the type.
      {"infrastructur_config_glade::wrench_serial_combo", "New", Takes::row_or_box, "S/N", "204514", "9999", "2045",
       [](F &t) { new_wrench(t, serial_field); }, [](F &t) { return t.wrenches(); },
       "1|Q87-200|204512|1;2|Q87-50|204513|7;3|Q87-200|204512|3;4|Q87-50|204513|4;5|Q87-50|204514|2"},
      {"infrastructur_config_glade::wrench_serial_combo", "Save", Takes::row_or_box, "S/N", "204514", "9999", "2045",
       [](F &t) { change_wrench(t, serial_field, "2|"); }, [](F &t) { return t.wrenches(); },
       "1|Q87-200|204512|1;2|Q87-50|204514|7;3|Q87-200|204512|3;4|Q87-50|204513|4"},
      {"infrastructur_config_glade::wrench_cell_combo", "New", Takes::row_or_box, "Cell", "bench", "Kitchen", "Ce",
       [](F &t) { new_wrench(t, wrench_cell_field); }, [](F &t) { return t.wrenches(); },
       "1|Q87-200|204512|1;2|Q87-50|204513|7;3|Q87-200|204512|3;4|Q87-50|204513|4;5|Q87-50|204514|2"},
      {"infrastructur_config_glade::wrench_cell_combo", "Save", Takes::row_or_box, "Cell", "bench", "Kitchen", "Ce",
       [](F &t) { change_wrench(t, wrench_cell_field, "1|"); }, [](F &t) { return t.wrenches(); },
       "1|Q87-200|204512|2;2|Q87-50|204513|7;3|Q87-200|204512|3;4|Q87-50|204513|4"},
      {"infrastructur_config_glade::step_name_combo", "New", Takes::text, nullptr, "Fit d", "Fit hoods", "X",
       [](F &t) { new_step(t, name_field); }, [](F &t) { return t.steps(); }, new_step_ran.c_str(),
       "The name \"%s\" is already used for another process step.\nPlease enter another process step name.\n"},
      {"infrastructur_config_glade::step_name_combo", "Save", Takes::text, nullptr, "Fit d", "Fit hoods", "X",
       [](F &t) { change_step(t, name_field, "1|"); }, [](F &t) { return t.steps(); }, renamed_step_ran.c_str()},
      {"infrastructur_config_glade::step_sequence_combo", "New", Takes::row_or_box, "Sequence", "Wh", "Hubs", "Door",
       [](F &t) { new_step(t, sequence_field); }, [](F &t) { return t.steps(); },
       "1|Mount wheels|1|1;2|Fit doors|2|2;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2;6|Fit hoods|1|1"},
      {"infrastructur_config_glade::step_sequence_combo", "Save", Takes::row_or_box, "Sequence", "Wh", "Hubs", "Door",
       [](F &t) { change_step(t, sequence_field, "2|"); }, [](F &t) { return t.steps(); },
       "1|Mount wheels|1|1;2|Fit doors|1|2;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2"},
      {"infrastructur_config_glade::step_wrench_combo", "New", Takes::row_or_box, "W-Infrastr.", "Assembly", "Kitchen",
       "Cel", [](F &t) { new_step(t, step_wrench_field); }, [](F &t) { return t.steps(); },
       "1|Mount wheels|1|1;2|Fit doors|2|2;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2;6|Fit hoods|2|1"},
      {"infrastructur_config_glade::step_wrench_combo", "Save", Takes::row_or_box, "W-Infrastr.", "Assembly",
       "Kitchen", "Cel", [](F &t) { change_step(t, step_wrench_field, "2|"); }, [](F &t) { return t.steps(); },
       "1|Mount wheels|1|1;2|Fit doors|2|1;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2"},
  };
  return roads;
}

TEST_P(SearchFieldActions, RunOnTheRowTheFieldShowsOrAreRefused) {
  const FieldAction &r = road();
  r.run(*this);
  ASSERT_FALSE(HasFailure());
  const std::string stored = r.stored(*this);
  if (r.takes == Takes::text) {
    // The name shown is stored, unless a step holds it already and the action refuses that.
    if (r.taken && shown == chosen_text) {
      EXPECT_EQ(boxes, Texts{with_text(r.taken, shown)});
      EXPECT_EQ(stored, before);
    } else {
      EXPECT_EQ(boxes, Texts{});
      EXPECT_EQ(stored, with_text(r.ran, shown));
    }
    return;
  }
  if (left() == Left::chosen) {
    EXPECT_EQ(shown, chosen_text);
    EXPECT_FALSE(greyed);
    EXPECT_EQ(boxes, Texts{});
    EXPECT_EQ(stored, r.ran);
    return;
  }
  EXPECT_NE(shown, "");
  EXPECT_EQ(stored, before) << "the action ran while the field showed " << shown;
  if (r.takes == Takes::row_or_greyed) {
    EXPECT_TRUE(greyed);
    EXPECT_EQ(boxes, Texts{});
  } else {
    EXPECT_FALSE(greyed);
    EXPECT_EQ(boxes, Texts{unchosen(r.label, shown)});
  }
  // The slot as the worker sees it then: Play greyed under a step that was never chosen.
  if (r.takes == Takes::row_or_greyed && left() == Left::no_row && std::string(r.field).find("step") != std::string::npos) {
    EXPECT_FALSE(gui::screenshot("assembly_slot_step_not_chosen", GTK_WIDGET(window->gobj())).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFieldAndWay, SearchFieldActions,
                         testing::Combine(testing::Range(size_t(0), SearchFieldActions::table().size()),
                                          testing::ValuesIn(every_way)),
                         [](const testing::TestParamInfo<std::tuple<size_t, Left>> &info) {
                           const FieldAction &r = SearchFieldActions::table()[std::get<0>(info.param)];
                           std::string field = r.field;
                           field.replace(field.find("::"), 2, "_");
                           return field + "_" + r.action + "_" + name_of(std::get<1>(info.param));
                         });

// The table's fields are those the sources hold: a search field added to a window without a row
// here fails, and so does a row of a field that is gone.
TEST(SearchFieldTable, HoldsEveryFieldTheWindowsDeclare) {
  std::set<std::string> found, rows;
  for (const search_scan::SearchField &f : search_scan::scan_sources().fields) found.insert(f.name());
  for (const FieldAction &r : SearchFieldActions::table()) rows.insert(r.field);
  EXPECT_FALSE(found.empty());
  EXPECT_EQ(rows, found);
}

}  // namespace
