// Every search field of the windows, found in the sources (search_field_scan.h), with each action
// that takes what it shows, in every usage mode whose window leads to it (read from what each mode
// shows, mode_view), and each way a user leaves it: a text no row has; a text several rows begin
// with, their list closed with Escape; the chosen text with its last letter taken back, its list
// closed; the chosen row's text typed anew, its list closed; a row chosen. The action runs on the
// row the field shows, or it is refused: greyed (a click the toolkit queued before does nothing),
// or with the box that names the field and its text; then nothing is stored and nothing is sent to
// the wrench. The setup page's step field gives a name, not a row: its actions take the text it
// shows. One window a field and mode, the ways in turn; the chosen row last, as it alone stores.

#include "app/CellCombo.h"
#include "app/assembly_slot.h"
#include "app/cv_easy.h"
#include "app/infrastructur_config.h"
#include "app/main_window/main_corvan.h"
#include "app/new_terminal_dialog.h"
#include "rules/main_navigation.h"
#include "rules/main_window_rules.h"

#include <gtkmm/expander.h>

#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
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

enum class Left { no_row, several_rows, letter_taken_back, typed_anew, chosen };
// In the order a case leaves the field: the chosen row last, as only it may store.
const Left ways_in_turn[] = {Left::no_row, Left::several_rows, Left::letter_taken_back, Left::typed_anew, Left::chosen};

const char *name_of(Left left) {
  switch (left) {
    case Left::chosen: return "a row chosen";
    case Left::no_row: return "a text no row has";
    case Left::several_rows: return "a text several rows begin with";
    case Left::letter_taken_back: return "the chosen text one letter short";
    case Left::typed_anew: return "the chosen text typed anew";
  }
  return "";
}

const char *name_of(UsageMode mode) {
  switch (mode) {
    case UsageMode::standard: return "standard";
    case UsageMode::admin: return "admin";
    case UsageMode::easy: return "easy";
    case UsageMode::debug: return "debug";
    case UsageMode::full: return "full";
  }
  return "";
}

// Where a field sits.
enum class Place { slot, terminal_dialog, setup_page };

// How the user reaches a place.
enum class Road { none, at_start, preferences_button, infrastructure_tab, back_to_assembly };

struct ModeRoads {
  Road slot, terminal_dialog, setup_page;
  Road to(Place place) const {
    switch (place) {
      case Place::slot: return slot;
      case Place::terminal_dialog: return terminal_dialog;
      case Place::setup_page: return setup_page;
    }
    return Road::none;
  }
};

// The roads of a mode, read from what its window shows: the setup page through the easy frame's
// preferences button where the frame is shown, else through the main notebook's tab to the
// Infrastruktur page where the tabs and that page are shown; the frame with its slot where it is
// shown, else through that page's "back to Assembly"; the new-terminal dialog (on a PC not
// registered) where the terminal's recognition runs as the window is built, else on the way back
// to the frame, which recognises the terminal again.
ModeRoads roads_in(UsageMode mode) {
  const ModeView view = mode_view(mode);
  ModeRoads roads{};
  roads.setup_page = view.easy_frame ? Road::preferences_button
                     : view.page_tabs && view.infrastructure != Show::hide ? Road::infrastructure_tab
                                                                            : Road::none;
  const Road back = roads.setup_page == Road::none ? Road::none : Road::back_to_assembly;
  roads.slot = view.easy_frame ? Road::at_start : back;
  roads.terminal_dialog = view.recognise_terminal ? Road::at_start : back;
  return roads;
}

// What the action does with what the field shows.
enum class Takes {
  row_or_box,     // the row shown, or the box naming the field
  row_or_greyed,  // the row shown, or the action greyed
  text            // the text shown, whatever it is
};

class SearchFieldActions;
using Page = infrastructur_config;

struct FieldAction {
  const char *field;    // as the scan of the sources names it
  const char *action;   // a word for the test's name
  Place place;
  Takes takes;
  const char *label;    // what the box calls the field
  const char *choose;   // typed, then Enter, chooses the row
  const char *no_row;   // a text no row begins with
  const char *several;  // a text several rows begin with
  // With the place open: fills the other fields, leaves the field (last: its list would take the
  // keys meant for another) and takes the action.
  void (*attempt)(SearchFieldActions &);
  // What the action changes, as stored (and sent to the wrench).
  std::string (*stored)(SearchFieldActions &);
  // That after the action ran on the chosen row; for a field that gives its text, with %s for it,
  // and %b for what was stored before and %n for the id a new step gets where it adds one.
  const char *ran;
  // For a field that gives its text: the box of an action that refuses a taken name (%s), which the
  // chosen row's text is; null when it takes any.
  const char *taken = nullptr;
  // The setup page's section that holds the form.
  Gtk::Expander *Page::*section = nullptr;
  // What the database holds beyond the plant before the window is built.
  const char *setting = nullptr;
};

constexpr uint32_t plant_serial = 204513;  // placed in the terminal's cell

// The plant's window with more rows, so that a text finds several in each field: steps in the
// terminal's cell, a sequence, a wrench, two wrenches placed in cells.
class SearchFieldWindow : public PlantWindow {
 public:
  void SetUp() override {
    PlantWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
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
    window.reset();
    window = std::make_unique<TestWindow>(mode);
    window->stop_idle();
    window->show();
    gui::settle();
    user::focus_window(*window);
  }
  // The setup page, by the mode's road to it.
  void reach_setup_page(Road road) {
    if (road == Road::preferences_button)
      user::click(window->easy_frame->preferences_button);
    else if (road == Road::infrastructure_tab)
      user::open_page_of(*window->infrastructure_setup);
    else
      ADD_FAILURE() << "no road to the setup page";
    EXPECT_TRUE(window->infrastructure_setup->is_drawable());
  }
};

struct Case {
  size_t row;
  UsageMode mode;
};
void PrintTo(const Case &c, std::ostream *out) { *out << "row " << c.row << " in the " << name_of(c.mode) << " mode"; }

class SearchFieldActions : public SearchFieldWindow, public testing::WithParamInterface<Case> {
 public:
  static const std::vector<FieldAction> &table();
  // Each row of the table in each mode that leads to its place.
  static std::vector<Case> cases() {
    std::vector<Case> found;
    for (size_t row = 0; row < table().size(); ++row)
      for (UsageMode mode : every_usage_mode)
        if (roads_in(mode).to(table()[row].place) != Road::none) found.push_back({row, mode});
    return found;
  }
  const FieldAction &road() const { return table()[GetParam().row]; }
  UsageMode mode() const { return GetParam().mode; }
  Road way_there() const { return roads_in(mode()).to(road().place); }

  // The slot with a wrench read that holds the steps' sequence.
  assembly_slot &open_slot() {
    open_window(mode());
    if (way_there() == Road::back_to_assembly) {
      reach_setup_page(roads_in(mode()).setup_page);
      user::click(window->back_to_assembly_button);
    }
    window->get_machine()->sequences = {wrench_sequence("Doors", {2}, 9)};
    fake_wrench_read(plant_serial);
    return slot();
  }
  assembly_slot &slot() { return *window->easy_frame->slot; }
  // The setup page with the row's section open.
  void open_setup_page() {
    open_window(mode());
    reach_setup_page(way_there());
    user::click(*(page().*road().section));
  }
  Page &page() { return *window->infrastructure_setup; }
  // The dialog comes as the window is built, or on the way back to the frame; a refused save brings
  // it again. Each run takes the next way; the last, a row chosen, registers the terminal.
  void run_terminal_dialog() {
    size_t runs = 0;
    DialogScript script(std::vector<DialogStep>(std::size(ways_in_turn), [this, &runs](new_terminal_dialog &d) {
      dialog = &d;
      user::focus_window(d);
      try_way(ways_in_turn[runs++]);
    }));
    open_window(mode());
    if (way_there() == Road::back_to_assembly) {
      reach_setup_page(roads_in(mode()).setup_page);
      user::click(window->back_to_assembly_button);
    }
    dialog = nullptr;
    EXPECT_EQ(script.runs(), std::size(ways_in_turn));
  }

  // A click on the row of the list whose text begins so.
  static void choose_listed(SimpleTree &list, unsigned columns, const std::string &start) {
    for (const cH_RowDataBase &row : list.getStore()->getModel().get_lines())
      if (row_text(row, columns).rfind(start, 0) == 0) return user::choose_row(list, row);
    ADD_FAILURE() << "no row begins with " << start;
  }

  // The outcome of the way taken before is checked, then the field left the next way.
  void try_way(Left way) {
    check_outcome();
    boxes.clear();
    left = way;
    pending = true;
    road().attempt(*this);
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
    switch (left) {
      case Left::chosen: break;
      case Left::no_row: user::replace_text(entry, road().no_row); break;
      case Left::several_rows:
        user::replace_text(entry, road().several);
        EXPECT_GE(field.list_size(), 2u) << road().several;
        break;
      case Left::letter_taken_back: user::take_back_letter(entry); break;
      case Left::typed_anew: user::replace_text(entry, chosen_text); break;
    }
    if (left != Left::chosen) user::close_list(field);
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
    new_step_id = sql("select coalesce(max(id),0)+1 from p_infr_process_step");
    greyed = !button.is_sensitive();
    if (greyed)
      user::queued_click(button);
    else if (auto *tool = dynamic_cast<Gtk::ToolButton *>(&button))
      user::click(*tool);
    else
      user::click(dynamic_cast<Gtk::Button &>(button));
  }

  // The action ran on the row the field showed, or it was refused and changed nothing.
  void check_outcome() {
    if (!pending) return;
    pending = false;
    const FieldAction &r = road();
    SCOPED_TRACE(std::string("the field left so: ") + name_of(left) + ", showing \"" + shown + "\"");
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
    if (left == Left::chosen) {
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
    if (r.place == Place::slot && left == Left::no_row && mode() == UsageMode::easy &&
        std::string(r.field).find("step") != std::string::npos) {
      EXPECT_FALSE(gui::screenshot("assembly_slot_step_not_chosen", GTK_WIDGET(window->gobj())).empty());
    }
  }

  // The text with %s, %b and %n filled.
  std::string with_text(const char *format, const std::string &text) const {
    std::string out = format;
    const std::pair<const char *, std::string> marks[] = {{"%s", text}, {"%b", before}, {"%n", new_step_id}};
    for (const auto &[mark, value] : marks)
      for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
        out.replace(at, 2, value);
    return out;
  }
  static std::string unchosen(const std::string &label, const std::string &text) {
    return "\"" + label + "\" shows \"" + text +
           "\", which was not chosen from its list: nothing was stored.\nPlease choose an entry of the list.";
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

  new_terminal_dialog *dialog = nullptr;
  Left left = Left::chosen;
  bool pending = false;
  std::string chosen_text, shown, before, new_step_id;
  bool greyed = false;
};

using F = SearchFieldActions;

// The wrench form: a new wrench of S/N 204514 in "bench", or wrench 1 (Q87-200, 204512, Assembly)
// changed; the fields other than the one left, chosen first.
void new_wrench(F &t, Gtk::SearchCombo3 &(*field)(Page &)) {
  Page &p = t.page();
  Gtk::SearchCombo3 &left = field(p);
  if (&left != p.wrench_serial_combo.get()) user::choose_by_typing(*p.wrench_serial_combo, "204514");
  if (&left != &p.wrench_cell_combo->get_combo()) choose_cell(*p.wrench_cell_combo, "bench");
  t.choose_then_leave(left);
  t.act(*p.new_wrench_button);
}
void change_wrench(F &t, Gtk::SearchCombo3 &(*field)(Page &), const char *row) {
  Page &p = t.page();
  F::choose_listed(*p.wrench_list, 4, row);
  t.choose_then_leave(field(p));
  t.act(*p.save_wrench_button);
}
// The step form: a new step "Fit hoods" of sequence Doors with wrench 1:Assembly, or a step changed;
// the fields other than the one left, filled first.
void new_step(F &t, Gtk::SearchCombo3 &(*field)(Page &)) {
  Page &p = t.page();
  Gtk::SearchCombo3 &left = field(p);
  if (&left != p.step_name_combo.get()) user::replace_text(user::entry_of(*p.step_name_combo), "Fit hoods");
  if (&left != p.step_sequence_combo.get()) user::choose_by_typing(*p.step_sequence_combo, "Doors");
  if (&left != p.step_wrench_combo.get()) user::choose_by_typing(*p.step_wrench_combo, "Assembly");
  t.choose_then_leave(left);
  t.act(*p.new_step_button);
}
void change_step(F &t, Gtk::SearchCombo3 &(*field)(Page &), const char *row) {
  Page &p = t.page();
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

const auto wrench_section = &Page::wrench_expander;
const auto step_section = &Page::process_expander;

const std::vector<FieldAction> &SearchFieldActions::table() {
  static const std::string new_wrench_ran = std::string(wrenches_before) + ";5|Q87-200|204514|2";
  static const std::string renamed_step_ran = std::string("1|%s") + steps_after_1;
  static const std::vector<FieldAction> roads = {
      {"assembly_slot_glade::step_combo", "Play", Place::slot, Takes::row_or_greyed, nullptr, "Öl", "Schritt 9", "X",
       [](F &t) {
         t.choose_then_leave(*t.slot().step_combo);
         t.act(*t.slot().play_button);
       },
       [](F &t) { return t.runs(); }, "1,2,3 sent 9"},
      // A terminal that chooses its cell for each slot.
      {"assembly_slot_glade::cell_combo", "Play", Place::slot, Takes::row_or_greyed, nullptr, "Paint", "Kitchen", "Ce",
       [](F &t) {
         assembly_slot &s = t.slot();
         t.choose_row(s.cell_combo->get_combo());
         user::choose_by_typing(*s.step_combo, "Öl");  // a step of the chosen cell
         t.leave(s.cell_combo->get_combo());
         t.act(*s.play_button);
       },
       [](F &t) { return t.runs(); }, "1,2,3 sent 9", nullptr, nullptr,
       "update global_settings set wert='0' where name='cell_selection'"},
      // The PC no terminal yet.
      {"new_terminal_dialog_glade::cell_combo", "Save", Place::terminal_dialog, Takes::row_or_box, "fixed to cell",
       "bench", "Kitchen", "Ce",
       [](F &t) {
         user::replace_text(*t.dialog->name_entry, "Line 5");
         t.choose_then_leave(t.dialog->cell_combo->get_combo());
         t.act(*t.dialog->save_button);
       },
       [](F &t) { return t.settings(); }, "cell_selection=2;terminal_name=Line 5", nullptr, nullptr,
       "delete from global_settings"},
      {"infrastructur_config_glade::terminal_cell_combo", "Save", Place::setup_page, Takes::row_or_box, "fixed cell",
       "bench", "Kitchen", "Ce",
       [](F &t) {
         Page &p = t.page();
         F::choose_listed(*p.terminal_list, 3, "Line 3");
         t.choose_then_leave(p.terminal_cell_combo->get_combo());
         t.act(*p.save_terminal_button);
       },
       [](F &t) { return t.settings(); }, "cell_selection=2;terminal_name=Line 3", nullptr, &Page::terminal_expander},
      {"infrastructur_config_glade::wrench_type_combo", "New", Place::setup_page, Takes::row_or_box, "Wrench Type",
       "Q87-2", "V12", "Q87", [](F &t) { new_wrench(t, type_field); }, [](F &t) { return t.wrenches(); },
       new_wrench_ran.c_str(), nullptr, wrench_section},
      {"infrastructur_config_glade::wrench_type_combo", "Save", Place::setup_page, Takes::row_or_box, "Wrench Type",
       "Q87-50", "V12", "Q87", [](F &t) { change_wrench(t, type_field, "1|"); }, [](F &t) { return t.wrenches(); },
       "1|Q87-50|204512|1;2|Q87-50|204513|7;3|Q87-200|204512|3;4|Q87-50|204513|4", nullptr, wrench_section},
      // The type follows the chosen serial, and the serials then offered follow the type.
      {"infrastructur_config_glade::wrench_serial_combo", "New", Place::setup_page, Takes::row_or_box, "S/N", "204514",
       "9999", "2045", [](F &t) { new_wrench(t, serial_field); }, [](F &t) { return t.wrenches(); },
       "1|Q87-200|204512|1;2|Q87-50|204513|7;3|Q87-200|204512|3;4|Q87-50|204513|4;5|Q87-50|204514|2", nullptr,
       wrench_section},
      {"infrastructur_config_glade::wrench_serial_combo", "Save", Place::setup_page, Takes::row_or_box, "S/N", "204514",
       "9999", "2045", [](F &t) { change_wrench(t, serial_field, "2|"); }, [](F &t) { return t.wrenches(); },
       "1|Q87-200|204512|1;2|Q87-50|204514|7;3|Q87-200|204512|3;4|Q87-50|204513|4", nullptr, wrench_section},
      {"infrastructur_config_glade::wrench_cell_combo", "New", Place::setup_page, Takes::row_or_box, "Cell", "bench",
       "Kitchen", "Ce", [](F &t) { new_wrench(t, wrench_cell_field); }, [](F &t) { return t.wrenches(); },
       "1|Q87-200|204512|1;2|Q87-50|204513|7;3|Q87-200|204512|3;4|Q87-50|204513|4;5|Q87-50|204514|2", nullptr,
       wrench_section},
      {"infrastructur_config_glade::wrench_cell_combo", "Save", Place::setup_page, Takes::row_or_box, "Cell", "bench",
       "Kitchen", "Ce", [](F &t) { change_wrench(t, wrench_cell_field, "1|"); }, [](F &t) { return t.wrenches(); },
       "1|Q87-200|204512|2;2|Q87-50|204513|7;3|Q87-200|204512|3;4|Q87-50|204513|4", nullptr, wrench_section},
      // Each way but the last two stores a step of its name: the chosen name is typed whole, as
      // "Fit door" then begins one more.
      {"infrastructur_config_glade::step_name_combo", "New", Place::setup_page, Takes::text, nullptr, "Fit doors",
       "Fit hoods", "X", [](F &t) { new_step(t, name_field); }, [](F &t) { return t.steps(); }, "%b;%n|%s|2|1",
       "The name \"%s\" is already used for another process step.\nPlease enter another process step name.\n",
       step_section},
      {"infrastructur_config_glade::step_name_combo", "Save", Place::setup_page, Takes::text, nullptr, "Fit doors",
       "Fit hoods", "X", [](F &t) { change_step(t, name_field, "1|"); }, [](F &t) { return t.steps(); },
       renamed_step_ran.c_str(), nullptr, step_section},
      {"infrastructur_config_glade::step_sequence_combo", "New", Place::setup_page, Takes::row_or_box, "Sequence", "Wh",
       "Hubs", "Door", [](F &t) { new_step(t, sequence_field); }, [](F &t) { return t.steps(); },
       "1|Mount wheels|1|1;2|Fit doors|2|2;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2;6|Fit hoods|1|1", nullptr, step_section},
      {"infrastructur_config_glade::step_sequence_combo", "Save", Place::setup_page, Takes::row_or_box, "Sequence", "Wh",
       "Hubs", "Door", [](F &t) { change_step(t, sequence_field, "2|"); }, [](F &t) { return t.steps(); },
       "1|Mount wheels|1|1;2|Fit doors|1|2;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2", nullptr, step_section},
      {"infrastructur_config_glade::step_wrench_combo", "New", Place::setup_page, Takes::row_or_box, "W-Infrastr.",
       "Assembly", "Kitchen", "Cel", [](F &t) { new_step(t, step_wrench_field); }, [](F &t) { return t.steps(); },
       "1|Mount wheels|1|1;2|Fit doors|2|2;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2;6|Fit hoods|2|1", nullptr, step_section},
      {"infrastructur_config_glade::step_wrench_combo", "Save", Place::setup_page, Takes::row_or_box, "W-Infrastr.",
       "Assembly", "Kitchen", "Cel", [](F &t) { change_step(t, step_wrench_field, "2|"); },
       [](F &t) { return t.steps(); }, "1|Mount wheels|1|1;2|Fit doors|2|1;3|Öl prüfen|2|2;4|X_1|2|2;5|XY1|2|2", nullptr,
       step_section},
  };
  return roads;
}

TEST_P(SearchFieldActions, RunOnTheRowTheFieldShowsOrAreRefused) {
  const FieldAction &r = road();
  if (r.setting) execute_statement(r.setting);
  switch (r.place) {
    case Place::terminal_dialog: run_terminal_dialog(); break;
    case Place::slot: open_slot(); break;
    case Place::setup_page: open_setup_page(); break;
  }
  if (r.place != Place::terminal_dialog)
    for (Left way : ways_in_turn) try_way(way);
  check_outcome();
}

INSTANTIATE_TEST_SUITE_P(EveryFieldModeAndWay, SearchFieldActions, testing::ValuesIn(SearchFieldActions::cases()),
                         [](const testing::TestParamInfo<Case> &info) {
                           const FieldAction &r = SearchFieldActions::table()[info.param.row];
                           std::string field = r.field;
                           field.replace(field.find("::"), 2, "_");
                           return field + "_" + r.action + "_" + name_of(info.param.mode);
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

// A mode the table leaves out for a place offers the user no road to it: on a PC not registered,
// whatever navigation button the user clicks, the setup page, the frame with its slot, "back to
// Assembly" and the new-terminal dialog do not come.
TEST_F(SearchFieldWindow, AModeLeftOutOfTheTableForAPlaceOffersNoRoadToIt) {
  execute_statement("delete from global_settings");
  size_t left_out = 0;
  for (UsageMode mode : every_usage_mode) {
    const ModeRoads roads = roads_in(mode);
    if (roads.slot != Road::none && roads.terminal_dialog != Road::none && roads.setup_page != Road::none) continue;
    SCOPED_TRACE(name_of(mode));
    ++left_out;
    DialogScript script({});
    open_window(mode);
    // None clicked first.
    const std::vector<Gtk::RadioButton *> radios = {nullptr,
                                                    window->settings_radio,
                                                    window->database_radio,
                                                    window->fastener_data_radio,
                                                    window->messages_radio,
                                                    window->start_radio};
    for (Gtk::RadioButton *radio : radios) {
      if (radio && radio->is_drawable() && radio->is_sensitive()) user::click(*radio);
      if (roads.setup_page == Road::none) {
        EXPECT_FALSE(window->infrastructure_setup->is_drawable());
        EXPECT_FALSE(window->back_to_assembly_button->is_drawable());
        EXPECT_FALSE(window->main_notebook->get_show_tabs());
      }
      if (roads.slot == Road::none) {
        EXPECT_FALSE(window->easy_frame->is_drawable());
      }
    }
    if (roads.terminal_dialog == Road::none) {
      EXPECT_EQ(script.runs(), 0u);
    }
  }
  // The standard and the administrator's modes, as the modes are today.
  EXPECT_GE(left_out, 1u);
}

}  // namespace
