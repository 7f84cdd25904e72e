// The infrastructure setup page on the plant's database, driven as a user drives it, with the
// stored outcome read by the sqlite3 tool: refresh and the wrench connection, the terminal form, the
// wrench form and its searches, the process-step form and its searches, and a screenshot.

#include "app/infrastructur_config.h"

#include <gtkmm/radiobutton.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/second_copy_rows.h"
#include "ui_language.h"
#include "window_work_dir.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/infrastructure_setup_parts.h"
#include "app/plant_window.h"

namespace {

using Texts = std::vector<std::string>;

const char *const other_key = "02:00:5e:10:00:07";

TEST_F(SetupPage, StartsEmptyAndCollapsedARefreshFillsAndReplacesTheLists) {
  infrastructur_config &p = *page;
  for (Gtk::Expander *e : {p.terminal_expander, p.wrench_expander, p.process_expander}) EXPECT_FALSE(e->get_expanded());
  EXPECT_FALSE(p.terminal_toolbar->is_sensitive());
  for (Gtk::ToolButton *b : {p.save_wrench_button, p.delete_wrench_button, p.save_step_button, p.delete_step_button})
    EXPECT_FALSE(b->is_sensitive());
  EXPECT_TRUE(p.new_wrench_button->is_sensitive());
  EXPECT_TRUE(p.new_step_button->is_sensitive());
  EXPECT_TRUE(p.cell_by_selection_radio->get_active());
  EXPECT_TRUE(terminals().empty());
  EXPECT_TRUE(wrenches().empty());
  EXPECT_TRUE(steps().empty());

  p.refresh(nullptr);
  EXPECT_TRUE(p.wrench_type_combo->is_sensitive());
  EXPECT_EQ(terminals(), Texts{"Line 3|Paint shop|00:0c:29:3e:5a:c1"});
  EXPECT_EQ(wrenches(), (Texts{"1|Q87-200|204512|Assembly", "2|Q87-50|204513|Paint shop"}));
  EXPECT_EQ(steps(), (Texts{"1|Mount wheels|Wheels|1:Assembly", "2|Fit doors|Doors|2:Paint shop"}));

  connection.connected = true;
  connection.serial = 204513;
  p.refresh(&connection);
  EXPECT_FALSE(p.wrench_type_combo->is_sensitive());
  EXPECT_EQ(wrenches(), Texts{"2|Q87-50|204513|Paint shop"});

  connection.connected = false;
  p.refresh(&connection);
  p.refresh(&connection);
  EXPECT_TRUE(p.wrench_type_combo->is_sensitive());
  EXPECT_EQ(terminals().size(), 1u);
  EXPECT_EQ(wrenches().size(), 2u);
  EXPECT_EQ(steps().size(), 2u);
  EXPECT_TRUE(boxes.empty());
}

class TerminalForm : public SetupPage {
 protected:
  void SetUp() override {
    SetupPage::SetUp();
    // A second terminal with its name only: it gets its "cell_selection" when listed.
    execute_statement(std::string("insert into global_settings (userid,program,name,wert) values (0,'") + other_key +
                      "','terminal_name','Line 1'),(0,'" + other_key + "','note','kept with the terminal'),(1,'" +
                      other_key + "','terminal_name','a user''s own')");
    page->refresh(&connection);
    open(*page->terminal_expander);
  }
  std::string settings(const std::string &key) {
    return sql("select userid||' '||name||'='||wert from global_settings where program='" + key + "' order by userid,name");
  }
  void choose_key(const std::string &key) {
    for (const cH_RowDataBase &row : page->terminal_list->getStore()->getModel().get_lines())
      if (row->column_value(2, nullptr)->text() == key) return user::choose_row(*page->terminal_list, row);
    ADD_FAILURE() << "no terminal " << key;
  }
  bool form_empty() {
    return page->terminal_name_entry->get_text().empty() && !page->terminal_toolbar->is_sensitive() &&
           page->fixed_cell_radio->get_active() && !page->terminal_cell_combo->has_value();
  }
};

TEST_F(TerminalForm, ANameWithoutCellSelectionIsListedAndGetsTheSetting) {
  EXPECT_EQ(terminals(), (Texts{"Line 3|Paint shop|00:0c:29:3e:5a:c1", std::string("Line 1||") + other_key}));
  EXPECT_EQ(settings(other_key), "0 cell_selection=0\n0 note=kept with the terminal\n0 terminal_name=Line 1\n"
                                 "1 terminal_name=a user's own");
}

TEST_F(TerminalForm, SaveTrimsRefusesTakenNamesAndAFixedCellWithoutCell) {
  const std::string taken = "The name \"line 1\" is already used for another terminal.\nPlease enter another terminal name.\n";
  const std::string no_cell = "Cell not selected. Please select the cell.";
  enum Cell { by_selection, fixed_none, fixed_bench };
  const struct {
    const char *key;
    const char *typed;
    Cell cell;
    const char *box;      // "" for none
    const char *stored;   // the terminal's name and cell afterwards
    const char *entry;    // what the form shows afterwards; null: emptied
  } rows[] = {
      {plant_terminal_key, "", fixed_bench, "", "Line 3|7", ""},
      {plant_terminal_key, "  line 1 ", by_selection, taken.c_str(), "Line 3|7", "line 1"},
      {plant_terminal_key, " LINE 3 ", fixed_bench, "", "LINE 3|2", nullptr},  // its own name in another case
      {other_key, "  Line 1  ", fixed_none, no_cell.c_str(), "Line 1|0", "Line 1"},
      {other_key, "  Line 1  ", by_selection, "", "Line 1|0", nullptr},  // the chooser's cell is dropped
      {other_key, "   ", by_selection, "", "Line 1|0", "   "},  // blanks only: a nameless terminal is refused
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(std::string(r.key) + " [" + r.typed + "]");
    boxes.clear();
    choose_key(r.key);
    EXPECT_TRUE(page->terminal_toolbar->is_sensitive());
    user::replace_text(*page->terminal_name_entry, r.typed);
    if (r.cell != fixed_none) choose_cell(*page->terminal_cell_combo, "bench");
    user::click(r.cell == by_selection ? page->cell_by_selection_radio : page->fixed_cell_radio);
    user::click(*page->save_terminal_button);
    EXPECT_EQ(boxes, *r.box ? Texts{r.box} : Texts{});
    EXPECT_EQ(sql(std::string("select group_concat(wert,'|') from (select wert from global_settings where userid=0 and "
                              "program='") + r.key + "' and name in ('terminal_name','cell_selection') order by name desc)"),
              r.stored);
    if (r.entry) {
      EXPECT_EQ(page->terminal_name_entry->get_text(), r.entry);
      EXPECT_TRUE(page->terminal_toolbar->is_sensitive());
    } else {
      EXPECT_TRUE(form_empty());
    }
  }
  EXPECT_EQ(terminals(), (Texts{"LINE 3|bench|00:0c:29:3e:5a:c1", std::string("Line 1||") + other_key}));
}

TEST_F(TerminalForm, ChoosingFillsTheFormAndDeleteRemovesEverySharedSettingOnYes) {
  choose_key(plant_terminal_key);
  EXPECT_EQ(page->terminal_name_entry->get_text(), "Line 3");
  EXPECT_TRUE(page->fixed_cell_radio->get_active());
  EXPECT_EQ(page->terminal_cell_combo->get_value().id, 7);
  choose_key(other_key);
  EXPECT_TRUE(page->cell_by_selection_radio->get_active());
  EXPECT_FALSE(page->terminal_cell_combo->has_value());

  answer = dialog_no;
  user::click(*page->delete_terminal_button);
  EXPECT_EQ(boxes, Texts{"Do you really want to delte this terminal?"});
  EXPECT_EQ(count("global_settings where program='" + std::string(other_key) + "'"), 4);
  EXPECT_EQ(page->terminal_name_entry->get_text(), "Line 1");

  answer = dialog_yes;
  user::click(*page->delete_terminal_button);
  EXPECT_EQ(settings(other_key), "1 terminal_name=a user's own");
  EXPECT_EQ(count("global_settings where program='" + std::string(plant_terminal_key) + "'"), 2);
  EXPECT_TRUE(form_empty());
  EXPECT_EQ(terminals(), Texts{"Line 3|Paint shop|00:0c:29:3e:5a:c1"});
}

// While the window refuses the page's input (an import stores its results), a click the toolkit
// queued on a button of the form acts on nothing; once allowed again, the same click acts.
TEST_F(TerminalForm, AClickWhileTheWindowRefusesThePageActsOnNothing) {
  const std::string stored_before = settings(other_key);
  choose_key(other_key);
  user::replace_text(*page->terminal_name_entry, "Line 9");
  for (Gtk::ToolButton *button : {page->save_terminal_button, page->delete_terminal_button}) {
    SCOPED_TRACE(user::describe(*button));
    connection.refusing = true;
    user::queued_click(*button);
    gui::settle();
    EXPECT_EQ(boxes, Texts{});
    EXPECT_EQ(settings(other_key), stored_before);
    EXPECT_EQ(page->terminal_name_entry->get_text(), "Line 9");
  }
  connection.refusing = false;
  user::click(*page->save_terminal_button);
  EXPECT_EQ(sql("select wert from global_settings where userid=0 and name='terminal_name' and program='" +
                std::string(other_key) + "'"),
            "Line 9");
}

// The cells are kept by others: a terminal's stored cell may be gone. It is listed without a cell,
// as choosing its cell per slot, the lists after it are filled, and the terminal is given a cell.
TEST_F(TerminalForm, ATerminalWhoseCellIsMissingIsListedAndMended) {
  execute_statement("update global_settings set wert='99' where name='cell_selection' and program='" +
                    std::string(plant_terminal_key) + "';"
                    "insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'New step',1,2);"
                    "insert into p_infr_wrench (id,wrench,serno,cell_id) values (3,'Q87-50',204513,2);");
  as_handler([this] { page->refresh(&connection); });
  EXPECT_EQ(boxes, Texts{});
  EXPECT_EQ(steps().size(), 3u);
  EXPECT_EQ(terminals(), (Texts{"Line 3||00:0c:29:3e:5a:c1", std::string("Line 1||") + other_key}));
  EXPECT_EQ(wrenches().size(), 3u);

  choose_key(plant_terminal_key);
  EXPECT_TRUE(page->cell_by_selection_radio->get_active());
  EXPECT_FALSE(page->terminal_cell_combo->has_value());
  choose_cell(*page->terminal_cell_combo, "bench");
  user::click(page->fixed_cell_radio);
  user::click(*page->save_terminal_button);
  EXPECT_EQ(boxes, Texts{});
  EXPECT_EQ(settings(plant_terminal_key), "0 cell_selection=2\n0 terminal_name=Line 3");
  EXPECT_EQ(terminals()[0], "Line 3|bench|00:0c:29:3e:5a:c1");
}

class WrenchForm : public SetupPage {
 protected:
  void SetUp() override {
    SetupPage::SetUp();
    execute_statement("insert into devices (serno,date,type) values (100,'2026-01-06','Q87'),(99,'2026-01-06',' Q87'),"
                      "  (3000000000,'2026-01-06','Big');"
                      "insert into p_infr_wrench (id,wrench,serno,cell_id) values (3,'Q87-200',204512,2),(4,'Ghost',555,42);");
    page->refresh(&connection);
    open(*page->wrench_expander);
  }
  void connect(uint32_t serial, const std::string &name) {
    connection.connected = true;
    connection.serial = serial;
    connection.device_name = name;
    page->refresh(&connection);
  }
  std::string stored() { return sql("select id||'|'||wrench||'|'||serno||'|'||typeof(serno)||'|'||cell_id from p_infr_wrench order by id"); }
  void choose_type(const std::string &type) {
    user::choose_by_typing(*page->wrench_type_combo, type);
    EXPECT_EQ(page->wrench_type_combo->current_value(), type);
  }
};

TEST_F(WrenchForm, WithAWrenchConnectedOnlyItsRowsAndValuesAreOffered) {
  // A wrench whose cell is gone is listed with an empty cell, to be mended or deleted.
  EXPECT_EQ(wrenches(), (Texts{"1|Q87-200|204512|Assembly", "2|Q87-50|204513|Paint shop", "3|Q87-200|204512|bench",
                               "4|Ghost|555|"}));
  connect(204512, "Q87-200");
  EXPECT_EQ(wrenches(), (Texts{"1|Q87-200|204512|Assembly", "3|Q87-200|204512|bench"}));
  EXPECT_FALSE(page->wrench_type_combo->is_sensitive());  // the wrench says what it is
  type(*page->wrench_serial_combo, "99");
  EXPECT_EQ(offered(*page->wrench_serial_combo), Texts{"204512"});
  arrow(*page->wrench_serial_combo);
  EXPECT_EQ(offered(*page->wrench_serial_combo), Texts{"204512"});
  user::choose_by_typing(*page->wrench_serial_combo, "204512");
  EXPECT_EQ(page->wrench_type_combo->entry_text(), "Q87-200");  // the device name follows the serial
}

// The field offers types: two known wrenches of type Q87 are one choice.
TEST_F(WrenchForm, TheTypeListsEachTypeOnceAndNarrowsTheSerialsSortedAsText) {
  arrow(*page->wrench_type_combo);
  EXPECT_EQ(offered(*page->wrench_type_combo), (Texts{"Big", "Q87", "Q87-200", "Q87-50"}));
  type(*page->wrench_type_combo, "Q87");
  EXPECT_EQ(offered(*page->wrench_type_combo), (Texts{"Q87", "Q87-200", "Q87-50"}));
  arrow(*page->wrench_serial_combo);
  EXPECT_EQ(offered(*page->wrench_serial_combo), (Texts{"100", "204512", "204513", "3000000000", "99"}));
  choose_type("Q87");
  arrow(*page->wrench_serial_combo);
  EXPECT_EQ(offered(*page->wrench_serial_combo), (Texts{"100", "99"}));
  type(*page->wrench_serial_combo, "9");
  EXPECT_EQ(offered(*page->wrench_serial_combo), Texts{"99"});
  type(*page->wrench_serial_combo, "2");
  EXPECT_TRUE(offered(*page->wrench_serial_combo).empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WrenchForm, CreatingNeedsAllThreeChosenChangingStoresTheTypeTrimmed) {
  const std::string before = stored();
  const struct {
    const char *missing;
    bool type, serial, cell;
  } incomplete[] = {{"serial", true, false, true}, {"type", false, true, true}, {"cell", true, true, false}};
  for (const auto &r : incomplete) {
    SCOPED_TRACE(std::string("without ") + r.missing);
    // A form the last create left filled is emptied as a user empties it: a click on a row, then
    // a Ctrl-click on it.
    choose(*page->wrench_list, "3|", 4);
    choose(*page->wrench_list, "3|", 4, true);
    if (r.serial) user::choose_by_typing(*page->wrench_serial_combo, "100");  // its device's type comes with it
    if (r.type)
      choose_type("Q87");
    else
      type(*page->wrench_type_combo, "");  // the emptied field lists everything and forgets its choice
    if (r.cell) choose_cell(*page->wrench_cell_combo, "bench");
    user::click(*page->new_wrench_button);
    EXPECT_EQ(stored(), before);
  }

  user::choose_by_typing(*page->wrench_serial_combo, "100");
  choose_type("Q87");
  // Typed on, the text offers nothing and is no type: the write is refused, naming the field.
  user::type(user::entry_of(*page->wrench_type_combo), " Foo ");
  EXPECT_EQ(page->wrench_type_combo->current_value(), "");
  choose_cell(*page->wrench_cell_combo, "bench");
  user::click(*page->new_wrench_button);
  EXPECT_EQ(boxes, Texts{"\"Wrench Type\" shows \"Q87 Foo \", which was not chosen from its list: nothing was "
                         "stored.\nPlease choose an entry of the list."});
  EXPECT_EQ(stored(), before);
  boxes.clear();
  choose_type("Q87");
  user::click(*page->new_wrench_button);
  EXPECT_EQ(sql("select wrench||'|'||serno||'|'||cell_id from p_infr_wrench where id=5"), "Q87|100|2");
  EXPECT_FALSE(page->save_wrench_button->is_sensitive());
  EXPECT_EQ(page->wrench_type_combo->entry_text(), "");
  // As another program of the line may store it.
  execute_statement("update p_infr_wrench set wrench='Q87 Foo ' where id=5");
  page->refresh(&connection);

  choose(*page->wrench_list, "5|", 4);
  EXPECT_EQ(page->step_wrench_combo->entry_text(), "5:bench");
  EXPECT_EQ(page->step_wrench_combo->current_value(), 5);
  // Saved as its row filled the form: nothing changed, nothing is written.
  user::click(*page->save_wrench_button);
  EXPECT_EQ(sql("select wrench||'|'||serno||'|'||typeof(serno) from p_infr_wrench where id=5"),
            "Q87 Foo |100|integer");
  EXPECT_EQ(page->step_wrench_combo->current_value(), 0);
  connect(100, "Q87");
  EXPECT_EQ(wrenches(), Texts{"5|Q87 Foo |100|bench"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WrenchForm, ASerialOfThirtyTwoBitsRoundTrips) {
  user::choose_by_typing(*page->wrench_serial_combo, "3000000000");
  EXPECT_EQ(page->wrench_type_combo->entry_text(), "Big");
  choose_cell(*page->wrench_cell_combo, "Cellar");
  user::click(*page->new_wrench_button);
  EXPECT_EQ(sql("select serno||'|'||typeof(serno) from p_infr_wrench where id=5"), "3000000000|integer");
  choose(*page->wrench_list, "5|", 4);
  EXPECT_EQ(page->wrench_serial_combo->entry_text(), "3000000000");
  user::click(*page->save_wrench_button);
  EXPECT_EQ(sql("select serno||'|'||typeof(serno) from p_infr_wrench where id=5"), "3000000000|integer");
  connect(3000000000u, "Big");
  EXPECT_EQ(wrenches(), Texts{"5|Big|3000000000|Cellar"});
}

TEST_F(WrenchForm, DeleteAsksAndNoChangesNothing) {
  const std::string before = stored();
  choose(*page->wrench_list, "3|", 4);
  answer = dialog_no;
  user::click(*page->delete_wrench_button);
  EXPECT_EQ(boxes, Texts{"Do you really want to delete this infrastructur?"});
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(page->wrench_type_combo->entry_text(), "Q87-200");
  answer = dialog_yes;
  user::click(*page->delete_wrench_button);
  EXPECT_EQ(count("p_infr_wrench where id=3"), 0);
  EXPECT_EQ(wrenches().size(), 3u);
  EXPECT_FALSE(page->delete_wrench_button->is_sensitive());
}

class StepForm : public SetupPage {
 protected:
  void SetUp() override {
    SetupPage::SetUp();
    execute_statement("insert into sequence (id,name,deleted) values (3,'Old','true');"
                      "insert into p_infr_wrench (id,wrench,serno,cell_id) values (5,'Q',1,3),(6,'Q',1,5),(7,'Q',1,4),"
                      "  (8,'Q',1,6);"
                      "insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'screw a',1,1),"
                      "  (4,'Old step',3,2),(5,'Orphan',1,9);");
    page->refresh(&connection);
    open(*page->process_expander);
  }
  std::string stored(int id) {
    return sql("select '['||step||']|'||seq_id||'|'||inf_id from p_infr_process_step where id=" + std::to_string(id));
  }
  // A name typed, a sequence and a wrench (by its cell) chosen; an empty text leaves its field empty.
  void fill(const std::string &name, const std::string &sequence, const std::string &wrench_cell) {
    type(*page->step_name_combo, name);
    for (auto [combo, text] : {std::pair<Gtk::SearchCombo3 *, std::string>{page->step_sequence_combo.get(), sequence},
                               {page->step_wrench_combo.get(), wrench_cell}})
      text.empty() ? type(*combo, "") : user::choose_by_typing(*combo, text);
  }
};

TEST_F(StepForm, ListedAreStepsWithWrenchAndSequenceDeletedSequencesIncludedNotOffered) {
  EXPECT_EQ(steps(), (Texts{"1|Mount wheels|Wheels|1:Assembly", "2|Fit doors|Doors|2:Paint shop",
                            "3|screw a|Wheels|1:Assembly", "4|Old step|Old|2:Paint shop", "5|Orphan|Wheels|"}));
  arrow(*page->step_sequence_combo);
  EXPECT_EQ(offered(*page->step_sequence_combo), (Texts{"Doors", "Wheels"}));
  choose(*page->step_list, "4|", 4);
  EXPECT_EQ(page->step_sequence_combo->entry_text(), "Old");
  EXPECT_EQ(page->step_sequence_combo->current_value(), 3);
  for (const char *typed : {"ce", "CE"}) {
    type(*page->step_wrench_combo, typed);
    EXPECT_EQ(offered(*page->step_wrench_combo), (Texts{"6:Ce Line", "7:Cell 2", "5:Cellar"})) << typed;
  }
  type(*page->step_name_combo, "s");
  EXPECT_EQ(offered(*page->step_name_combo), Texts{"screw a"});
}

TEST_F(StepForm, CreatingTestsTheNameAndKeepsItsBlanksChangingTrimsWithoutTest) {
  fill(" Screw A ", "Doors", "Ce Line");
  user::click(*page->new_step_button);
  EXPECT_EQ(boxes, Texts{"The name \" Screw A \" is already used for another process step.\nPlease enter another "
                         "process step name.\n"});
  EXPECT_EQ(count("p_infr_process_step"), 5);

  boxes.clear();
  fill(" Brand new ", "Doors", "Ce Line");
  user::click(*page->new_step_button);
  EXPECT_EQ(stored(6), "[ Brand new ]|2|6");
  EXPECT_EQ(page->step_name_combo->entry_text(), "");
  EXPECT_EQ(steps().size(), 6u);

  for (const auto &[name, sequence, wrench] :
       {std::tuple<const char *, const char *, const char *>{"", "Wheels", "Assembly"}, {"   ", "Wheels", "Assembly"},
        {"x", "", "Assembly"}, {"x", "Wheels", ""}}) {
    fill(name, sequence, wrench);
    user::click(*page->new_step_button);
    EXPECT_EQ(count("p_infr_process_step"), 6) << "[" << name << "] [" << sequence << "] [" << wrench << "]";
  }
  EXPECT_TRUE(boxes.empty());

  choose(*page->step_list, "1|", 4);
  user::click(*page->new_step_button);  // its own name is taken
  EXPECT_EQ(boxes.size(), 1u);
  user::click(*page->save_step_button);
  EXPECT_EQ(stored(1), "[Mount wheels]|1|1");

  choose(*page->step_list, "2|", 4);
  type(*page->step_name_combo, " Mount wheels ");
  user::click(*page->save_step_button);
  EXPECT_EQ(stored(2), "[Mount wheels]|2|2");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(page->save_step_button->is_sensitive());

  // A blank name is refused in a change too: the store's trim would leave the step nameless.
  choose(*page->step_list, "2|", 4);
  type(*page->step_name_combo, "   ");
  user::click(*page->save_step_button);
  EXPECT_EQ(stored(2), "[Mount wheels]|2|2");

  choose(*page->step_list, "2|", 4);
  answer = dialog_no;
  user::click(*page->delete_step_button);
  EXPECT_EQ(count("p_infr_process_step"), 6);
  answer = dialog_yes;
  user::click(*page->delete_step_button);
  EXPECT_EQ(boxes.back(), "Do you really want to delete this process step?");
  EXPECT_EQ(count("p_infr_process_step where id=2"), 0);
}

TEST_F(StepForm, AStepWhoseSequenceIsMissingIsListedToBeMendedOrDeleted) {
  // Left by an older program, which deleted the sequence under its step.
  execute_statement("delete from sequence where id=2; delete from sequence_joints where sequence=2");
  page->refresh(&connection);
  EXPECT_EQ(steps(), (Texts{"1|Mount wheels|Wheels|1:Assembly", "2|Fit doors||2:Paint shop",
                            "3|screw a|Wheels|1:Assembly", "4|Old step|Old|2:Paint shop", "5|Orphan|Wheels|"}));
  choose(*page->step_list, "2|", 4);
  EXPECT_EQ(page->step_name_combo->entry_text(), "Fit doors");
  EXPECT_EQ(page->step_sequence_combo->entry_text(), "");
  EXPECT_EQ(page->step_sequence_combo->current_value(), 0);
  // Saved without a sequence chosen, it keeps what it had; with one, it runs that.
  user::click(*page->save_step_button);
  EXPECT_EQ(stored(2), "[Fit doors]|2|2");
  choose(*page->step_list, "2|", 4);
  user::choose_by_typing(*page->step_sequence_combo, "Wheels");
  user::click(*page->save_step_button);
  EXPECT_EQ(stored(2), "[Fit doors]|1|2");
  EXPECT_EQ(steps()[1], "2|Fit doors|Wheels|2:Paint shop");
  EXPECT_TRUE(boxes.empty());

  execute_statement("delete from sequence where id=1");
  page->refresh(&connection);
  choose(*page->step_list, "2|", 4);
  user::click(*page->delete_step_button);
  EXPECT_EQ(boxes, Texts{"Do you really want to delete this process step?"});
  EXPECT_EQ(count("p_infr_process_step where id=2"), 0);
}

// Rows other programs left: a wrench whose cell is gone shows with an empty cell among the others, and
// so do its step and a step whose wrench is gone; that step is kept by a save until a wrench is
// chosen, and it can be deleted.
TEST_F(StepForm, AStepWhoseWrenchOrItsCellIsGoneIsListedToBeMendedOrDeleted) {
  execute_statement("update p_infr_wrench set cell_id=42 where id=2");
  as_handler([this] { page->refresh(&connection); });
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(steps(), (Texts{"1|Mount wheels|Wheels|1:Assembly", "2|Fit doors|Doors|2:", "3|screw a|Wheels|1:Assembly",
                            "4|Old step|Old|2:", "5|Orphan|Wheels|"}));
  EXPECT_EQ(wrenches()[1], "2|Q87-50|204513|");
  choose(*page->step_list, "5|", 4);
  EXPECT_EQ(page->step_wrench_combo->entry_text(), "");
  open(*page->wrench_expander);
  window.resize(1200, 520);
  EXPECT_FALSE(gui::screenshot("infrastructure_setup_gone_wrench_and_cell", GTK_WIDGET(window.gobj())).empty());
  user::click(*page->save_step_button);
  EXPECT_EQ(stored(5), "[Orphan]|1|9");
  user::choose_by_typing(*page->step_wrench_combo, "Assembly");
  user::click(*page->save_step_button);
  EXPECT_EQ(stored(5), "[Orphan]|1|1");
  choose(*page->step_list, "4|", 4);
  user::click(*page->delete_step_button);
  EXPECT_EQ(count("p_infr_process_step where id=4"), 0);
  EXPECT_EQ(boxes, Texts{"Do you really want to delete this process step?"});
}

// Rows as other programs of the line write them: a step and a terminal named in Windows-1252, a
// sequence named NULL. The names show with a "?" per byte that is no UTF-8 and keep their bytes through
// a save that left them; a name typed is stored as typed; the NULL-named sequence is offered.
TEST_F(SetupPage, ANameInAnotherCodePageKeepsItsBytesThroughASaveThatLeftIt) {
  const std::string zelle = "cast(X'5A656C6C6520332080E4' as text)";
  execute_statement("update p_infr_process_step set step=" + zelle + " where id=1;" +
                    "update global_settings set wert=" + zelle + " where userid=0 and name='terminal_name';" +
                    "update sequence set name=NULL where id=2");
  page->refresh(&connection);
  open(*page->terminal_expander);
  open(*page->process_expander);
  gui::complaints().clear();
  const std::string step_name = "select hex(step) from p_infr_process_step where id=1";
  const std::string terminal_name = "select hex(wert) from global_settings where userid=0 and name='terminal_name'";

  choose(*page->step_list, "1|", 4);
  EXPECT_EQ(page->step_name_combo->entry_text(), "Zelle 3 ??");
  user::click(*page->save_step_button);
  EXPECT_EQ(sql(step_name), "5A656C6C6520332080E4");
  choose(*page->step_list, "1|", 4);
  type(*page->step_name_combo, "Zelle 4");
  user::click(*page->save_step_button);
  EXPECT_EQ(sql("select step from p_infr_process_step where id=1"), "Zelle 4");

  user::choose_row(*page->terminal_list, page->terminal_list->getStore()->getModel().get_lines().front());
  EXPECT_EQ(std::string(page->terminal_name_entry->get_text()), "Zelle 3 ??");
  user::click(*page->save_terminal_button);
  EXPECT_EQ(sql(terminal_name), "5A656C6C6520332080E4");
  user::choose_row(*page->terminal_list, page->terminal_list->getStore()->getModel().get_lines().front());
  user::replace_text(*page->terminal_name_entry, "Zelle 5");
  user::click(*page->save_terminal_button);
  EXPECT_EQ(sql("select wert from global_settings where userid=0 and name='terminal_name'"), "Zelle 5");

  arrow(*page->step_sequence_combo);
  EXPECT_EQ(offered(*page->step_sequence_combo), (Texts{"", "Wheels"}));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(gui::complaints(), std::vector<std::string>());
}

TEST_F(SetupPage, ScreenshotWithTheThreeSectionsOpenAndFilled) {
  page->refresh(&connection);
  for (Gtk::Expander *e : {page->terminal_expander, page->wrench_expander, page->process_expander}) open(*e);
  window.resize(1200, 520);
  choose(*page->terminal_list, "Line 3", 3);
  choose(*page->wrench_list, "2|", 4);
  choose(*page->step_list, "1|", 4);
  gui::settle();
  EXPECT_FALSE(gui::screenshot("infrastructure_setup", GTK_WIDGET(window.gobj())).empty());
  EXPECT_TRUE(boxes.empty());
}

// Text typed where a store changes it on the way in (trims a new cell, folds case in a search, takes
// a serial number as a number), each followed by the next action on the same row. A field shows the
// value a write takes: a created cell as stored, a row chosen in all its fields; a text its search
// did not find is no value, and the write it would go into is refused with a box naming the field.
// No false "changed elsewhere" box, nothing written to another row.
class TypedInput : public SetupPage {
 protected:
  // A new page over the plant's rows, its three sections open.
  void fresh_page() {
    if (page) window.remove();
    page.reset();
    execute_statement(std::string(second_copy::plant_emptied()) + ";" + plant_rows + plant_terminal_rows);
    page = std::make_unique<infrastructur_config>(nullptr);
    window.add(*page);
    page->refresh(&connection);
    for (Gtk::Expander *e : {page->terminal_expander, page->wrench_expander, page->process_expander}) open(*e);
    window.resize(1200, 560);
    boxes.clear();
  }
  // Typed key by key; a Tab, which no key types into an entry, comes in pasted.
  static void put(Gtk::Entry &entry, const std::string &text) {
    text.find('\t') == std::string::npos ? user::replace_text(entry, text) : user::paste_over(entry, text);
  }
  // Put into a search field, then Enter: it chooses the row offered alone or the row of that text.
  static void put_enter(Gtk::SearchCombo3 &field, const std::string &text) {
    put(user::entry_of(field), text);
    user::press_enter(user::entry_of(field));
  }
  static void create_cell(CellCombo &cells, const std::string &text) {
    put(entry_of(cells), text);
    user::click(new_button_of(cells));
  }
};

std::string unchosen(const std::string &field, const std::string &text) {
  return "\"" + field + "\" shows \"" + text +
         "\", which was not chosen from its list: nothing was stored.\nPlease choose an entry of the list.";
}

TEST_F(TypedInput, EveryRoadStoresWhatItsFieldsShowAndTheNextActionOnTheRowFindsItAsStored) {
  using Page = infrastructur_config;
  const char *const wrench_3 = "select w.wrench||'|'||w.serno||'|'||c.name from p_infr_wrench w join p_infr_cell c "
                               "on (c.id=w.cell_id) where w.id=3";
  const char *const wrench_1 = "select w.wrench||'|'||w.serno||'|'||c.name from p_infr_wrench w join p_infr_cell c "
                               "on (c.id=w.cell_id) where w.id=1";
  const char *const wrenches = "select group_concat(id||wrench||serno||cell_id) from p_infr_wrench";
  const char *const terminal = "select group_concat(wert,'|') from (select wert from global_settings where userid=0 "
                               "and name in ('terminal_name','cell_selection') order by name desc)";
  const char *const terminal_cell = "select c.name from global_settings s join p_infr_cell c on (c.id=s.wert) where "
                                    "s.userid=0 and s.name='cell_selection'";
  const char *const step_3 = "select trim(step)||'|'||seq_id||'|'||inf_id from p_infr_process_step where id=3";
  const char *const steps = "select group_concat(id||step||seq_id||inf_id) from p_infr_process_step";
  // The next actions on a row.
  const auto save_wrench = [](const char *row) {
    return [row](Page &p) {
      choose(*p.wrench_list, row, 4);
      user::click(*p.save_wrench_button);
    };
  };
  const auto delete_wrench = [](Page &p) {
    choose(*p.wrench_list, "3|", 4);
    user::click(*p.delete_wrench_button);
  };
  const auto save_step = [](Page &p) {
    choose(*p.step_list, "3|", 4);
    user::click(*p.save_step_button);
  };
  const auto rename_terminal = [](Page &p) {
    choose(*p.terminal_list, "", 3);
    user::replace_text(*p.terminal_name_entry, "Line 7");
    user::click(*p.save_terminal_button);
  };
  const auto new_wrench_in = [](const std::string &cell, bool create) {
    return [cell, create](Page &p) {
      create ? create_cell(*p.wrench_cell_combo, cell) : put_enter(p.wrench_cell_combo->get_combo(), cell);
      user::choose_by_typing(*p.wrench_serial_combo, "204513");
      user::click(*p.new_wrench_button);
    };
  };
  const auto new_wrench_of_serial = [](const std::string &serial) {
    return [serial](Page &p) {
      choose_cell(*p.wrench_cell_combo, "bench");
      put_enter(*p.wrench_serial_combo, serial);
      user::click(*p.new_wrench_button);
    };
  };
  // Row 1 (S/N 204512) chosen, then its serial number edited: typed over, a text pasted over it, or
  // more typed after it; then New or Save.
  enum Edit { typed_over, pasted_over, typed_after };
  const auto serial_over_row_1 = [](const std::string &text, Edit edit, bool save) {
    return [text, edit, save](Page &p) {
      choose(*p.wrench_list, "1|", 4);
      Gtk::Entry &serial = user::entry_of(*p.wrench_serial_combo);
      if (edit == typed_over) put(serial, text);
      if (edit == pasted_over) user::paste_over(serial, text);
      if (edit == typed_after) user::type(serial, text);
      user::press_enter(serial);
      user::click(save ? *p.save_wrench_button : *p.new_wrench_button);
    };
  };
  const auto new_step = [](const std::string &name, const std::string &sequence, const std::string &wrench) {
    return [=](Page &p) {
      put(user::entry_of(*p.step_name_combo), name);
      put_enter(*p.step_sequence_combo, sequence);
      put_enter(*p.step_wrench_combo, wrench);
      user::click(*p.new_step_button);
    };
  };
  const auto terminal_cell_created = [](const std::string &cell) {
    return [cell](Page &p) {
      choose(*p.terminal_list, "", 3);
      create_cell(*p.terminal_cell_combo, cell);
      user::click(*p.save_terminal_button);
    };
  };
  const std::string plant_wrenches = "1Q87-2002045121,2Q87-502045137";

  const struct Case {
    const char *what;
    std::function<void(Page &)> act;
    std::vector<std::string> boxes;
    const char *query;
    std::string stored;
    std::function<void(Page &)> next;  // the next action on the same row: no box, and
    std::string stored_next;           // what the query then gives ("" for the row gone)
  } cases[] = {
      // cells: created on the wrench form's New and Save and the terminal form's Save
      {"a new wrench's cell created with a trailing blank", new_wrench_in("Line 9 ", true), {}, wrench_3,
       "Q87-50|204513|Line 9", save_wrench("3|"), "Q87-50|204513|Line 9"},
      {"a new wrench's cell created with a leading blank", new_wrench_in(" Line 9", true), {}, wrench_3,
       "Q87-50|204513|Line 9", delete_wrench, ""},
      {"a new wrench's cell created with a blank inside", new_wrench_in("Line  9 ", true), {}, wrench_3,
       "Q87-50|204513|Line  9", save_wrench("3|"), "Q87-50|204513|Line  9"},
      {"a new wrench's cell created with a tab", new_wrench_in("\tLine 9 ", true), {}, wrench_3,
       "Q87-50|204513|\tLine 9", save_wrench("3|"), "Q87-50|204513|\tLine 9"},
      {"a cell named as one stored but for its case: chosen", new_wrench_in("paint SHOP", false), {}, wrench_3,
       "Q87-50|204513|Paint shop", save_wrench("3|"), "Q87-50|204513|Paint shop"},
      {"a cell typed that is none", new_wrench_in("Line 9", false), {unchosen("Cell", "Line 9")}, wrenches,
       plant_wrenches, {}, plant_wrenches},
      {"a wrench's cell created on its save",
       [](Page &p) {
         choose(*p.wrench_list, "1|", 4);
         create_cell(*p.wrench_cell_combo, "Cell R ");
         user::click(*p.save_wrench_button);
       },
       {}, wrench_1, "Q87-200|204512|Cell R", save_wrench("1|"), "Q87-200|204512|Cell R"},
      {"a cell typed, then a wrench chosen: the field shows the wrench's cell",
       [](Page &p) {
         put_enter(p.wrench_cell_combo->get_combo(), "Cell 2");  // the list keeps what "Cell 2" found
         choose(*p.wrench_list, "1|", 4);
         EXPECT_EQ(entry_of(*p.wrench_cell_combo).get_text(), "Assembly");
         user::click(*p.save_wrench_button);
       },
       {}, wrench_1, "Q87-200|204512|Assembly", save_wrench("1|"), "Q87-200|204512|Assembly"},
      {"a terminal's cell created with a leading blank", terminal_cell_created(" Cell Q"), {}, terminal_cell,
       "Cell Q", rename_terminal, "Cell Q"},
      {"a terminal's cell created with a trailing blank", terminal_cell_created("Cell Q "), {}, terminal,
       "Line 3|8", rename_terminal, "Line 7|8"},
      {"a cell typed, then the terminal chosen: the field shows the terminal's cell",
       [](Page &p) {
         put_enter(p.terminal_cell_combo->get_combo(), "bench");
         choose(*p.terminal_list, "", 3);
         EXPECT_EQ(entry_of(*p.terminal_cell_combo).get_text(), "Paint shop");
         user::replace_text(*p.terminal_name_entry, "Line 4");
         user::click(*p.save_terminal_button);
       },
       {}, terminal, "Line 4|7", rename_terminal, "Line 7|7"},
      // terminal names
      {"a terminal named with blanks and a tab",
       [](Page &p) {
         choose(*p.terminal_list, "", 3);
         put(*p.terminal_name_entry, " \tLine 4 ");
         user::click(*p.save_terminal_button);
       },
       {}, terminal, "\tLine 4|7", rename_terminal, "Line 7|7"},
      // wrench type and serial number
      {"a type typed in another case", [new_wrench_of_serial](Page &p) {
         put_enter(*p.wrench_type_combo, "q87-50");
         EXPECT_EQ(p.wrench_type_combo->entry_text(), "Q87-50");
         new_wrench_of_serial("204513")(p);
       }, {}, wrench_3, "Q87-50|204513|bench", save_wrench("3|"), "Q87-50|204513|bench"},
      {"a type typed with a trailing blank after the serial", [](Page &p) {
         choose_cell(*p.wrench_cell_combo, "bench");
         user::choose_by_typing(*p.wrench_serial_combo, "204513");
         put_enter(*p.wrench_type_combo, "Q87-50 ");
         user::click(*p.new_wrench_button);
       }, {unchosen("Wrench Type", "Q87-50 ")}, wrenches, plant_wrenches, {}, plant_wrenches},
      {"a serial typed with a leading blank", new_wrench_of_serial(" 204513"), {}, wrench_3, "Q87-50|204513|bench",
       delete_wrench, ""},
      {"a serial with a leading zero", new_wrench_of_serial("0204513"), {unchosen("S/N", "0204513")}, wrenches,
       plant_wrenches, {}, plant_wrenches},
      {"a serial typed over a chosen row's, New", serial_over_row_1("0555", typed_over, false),
       {unchosen("S/N", "0555")}, wrenches, plant_wrenches, save_wrench("1|"), plant_wrenches},
      {"a serial with leading zeros pasted over a chosen row's, New", serial_over_row_1("000204512", pasted_over, false),
       {unchosen("S/N", "000204512")}, wrenches, plant_wrenches, save_wrench("1|"), plant_wrenches},
      {"a blank typed after a chosen row's serial, Save", serial_over_row_1(" ", typed_after, true),
       {unchosen("S/N", "204512 ")}, wrenches, plant_wrenches, save_wrench("1|"), plant_wrenches},
      {"a blank typed after a chosen row's serial, New", serial_over_row_1(" ", typed_after, false),
       {unchosen("S/N", "204512 ")}, wrenches, plant_wrenches, {}, plant_wrenches},
      {"a serial with a blank inside", serial_over_row_1("2045 12", typed_over, true), {unchosen("S/N", "2045 12")},
       wrenches, plant_wrenches, {}, plant_wrenches},
      {"a serial with a tab", serial_over_row_1("\t204512", typed_over, true), {unchosen("S/N", "\t204512")}, wrenches,
       plant_wrenches, {}, plant_wrenches},
      // step names, and the sequence and wrench a step takes
      {"a step named with blanks, its sequence and wrench typed in another case and with a leading blank",
       new_step(" Step N ", " wheels", "ASSEMBLY"), {}, step_3, "Step N|1|1", save_step, "Step N|1|1"},
      {"a step named with a tab", new_step("\tStep T", "Doors", "paint"), {}, step_3, "\tStep T|2|2", save_step,
       "\tStep T|2|2"},
      {"a step named as one stored but for its case", new_step("mount WHEELS", "Doors", "Paint"),
       {"The name \"mount WHEELS\" is already used for another process step.\nPlease enter another process step "
        "name.\n"},
       steps, "1Mount wheels11,2Fit doors22", {}, "1Mount wheels11,2Fit doors22"},
      {"a sequence typed with a trailing blank", new_step("Step S", "Wheels ", "Assembly"),
       {unchosen("Sequence", "Wheels ")}, steps, "1Mount wheels11,2Fit doors22", {}, "1Mount wheels11,2Fit doors22"},
      {"a wrench typed that is none", new_step("Step S", "Wheels", "Dock yard"), {unchosen("W-Infrastr.", "Dock yard")},
       steps, "1Mount wheels11,2Fit doors22", {}, "1Mount wheels11,2Fit doors22"},
      {"a sequence typed over a chosen step's", [](Page &p) {
         choose(*p.step_list, "1|", 4);
         put_enter(*p.step_sequence_combo, "Doorz");
         user::click(*p.save_step_button);
       }, {unchosen("Sequence", "Doorz")}, steps, "1Mount wheels11,2Fit doors22",
       [](Page &p) {
         choose(*p.step_list, "1|", 4);
         user::click(*p.save_step_button);
       }, "1Mount wheels11,2Fit doors22"},
  };
  bool shot = false;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fresh_page();
    c.act(*page);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(sql(c.query), c.stored);
    if (!c.boxes.empty() && !shot) {
      screenshot_with_box("infrastructure_setup_unchosen_text", window, c.boxes.front());
      shot = true;
    }
    if (!c.next) continue;
    boxes.clear();
    c.next(*page);
    const std::vector<std::string> expected =
        c.stored_next.empty() ? Texts{"Do you really want to delete this infrastructur?"} : Texts{};
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(sql(c.query), c.stored_next);
  }
}

// The same roads in German: a created cell is no change made elsewhere, and a serial number the
// search did not find is boxed in German words naming the German field.
TEST_F(TypedInput, InGermanTheSame) {
  const UiLanguage german(true);
  const char *const wrench_cells = "select group_concat(w.id||':'||c.name) from p_infr_wrench w join p_infr_cell c on "
                                   "(c.id=w.cell_id)";
  fresh_page();
  create_cell(*page->wrench_cell_combo, "Zelle Q ");
  user::choose_by_typing(*page->wrench_serial_combo, "204513");
  user::click(*page->new_wrench_button);
  choose(*page->wrench_list, "1|", 4);
  create_cell(*page->wrench_cell_combo, "Zelle R ");
  user::click(*page->save_wrench_button);
  EXPECT_EQ(sql(wrench_cells), "1:Zelle R,2:Paint shop,3:Zelle Q");
  choose(*page->terminal_list, "", 3);
  create_cell(*page->terminal_cell_combo, " Zelle S");
  user::click(*page->save_terminal_button);
  EXPECT_EQ(sql("select wert from global_settings where userid=0 and name='cell_selection'"), "10");
  EXPECT_EQ(boxes, Texts{});

  choose(*page->wrench_list, "1|", 4);
  put_enter(*page->wrench_serial_combo, "0204512");
  user::click(*page->save_wrench_button);
  EXPECT_EQ(boxes, Texts{"\"S/N\" zeigt \"0204512\", das nicht aus seiner Liste gewählt wurde: es wurde nichts "
                         "gespeichert.\nBitte wählen Sie einen Eintrag der Liste."});
  EXPECT_EQ(sql(wrench_cells), "1:Zelle R,2:Paint shop,3:Zelle Q");
}

// Each list regrouped through its own menu: its leaf's group row chosen alone empties the form and
// greys its change and deletion, and a click the toolkit still delivers changes and asks nothing.
TEST_F(SetupPage, AGroupRowChosenAloneClearsTheFormAndNothingActsOnTheRowChosenBefore) {
  execute_statement(std::string("insert into global_settings (userid,program,name,wert) values (0,'aa:bb','terminal_name',"
                                "'Line 4'),(0,'aa:bb','cell_selection','7');"
                                "insert into p_infr_wrench (id,wrench,serno,cell_id) values (3,'Q87-200',204512,2);"
                                "insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'screw a',1,1);"));
  page->refresh(&connection);
  const auto stored = [this] {
    return sql("select group_concat(program||name||wert) from global_settings where name in "
               "('terminal_name','cell_selection')") +
           sql("select group_concat(id||wrench||serno||cell_id) from p_infr_wrench") +
           sql("select group_concat(id||step||seq_id||inf_id) from p_infr_process_step");
  };
  const struct {
    const char *name;
    Gtk::Expander *section;
    SimpleTree &list;
    unsigned columns, grouped_by;
    const char *row;  // a row sharing its group with another
    std::vector<Gtk::ToolButton *> acting;
    std::function<bool()> form_filled;
  } lists[] = {
      {"terminals", page->terminal_expander, *page->terminal_list, 3, 1, "Line 3",
       {page->save_terminal_button, page->delete_terminal_button},
       [this] { return !page->terminal_name_entry->get_text().empty() && page->terminal_toolbar->is_sensitive(); }},
      {"wrenches", page->wrench_expander, *page->wrench_list, 4, 1, "3|",
       {page->save_wrench_button, page->delete_wrench_button},
       [this] { return page->wrench_serial_combo->current_value() != 0; }},
      {"process steps", page->process_expander, *page->step_list, 4, 2, "3|",
       {page->save_step_button, page->delete_step_button},
       [this] { return page->step_sequence_combo->current_value() != 0; }},
  };
  for (const auto &l : lists) {
    SCOPED_TRACE(l.name);
    open(*l.section);
    user::click_title(l.list, l.grouped_by);
    user::choose_from_menu(l.list, {"Apply new order"});
    cH_RowDataBase leaf;
    for (const cH_RowDataBase &row : l.list.getStore()->getModel().get_lines())
      if (row_text(row, l.columns).rfind(l.row, 0) == 0) leaf = row;
    ASSERT_TRUE(leaf);
    ASSERT_GE(l.list.getStore()->path_of_row(leaf).size(), 2u) << "the row shares a group row";
    user::choose_row(l.list, leaf);
    EXPECT_TRUE(l.form_filled());
    for (Gtk::ToolButton *button : l.acting) EXPECT_TRUE(button->is_sensitive() && button->get_parent()->is_sensitive());

    user::choose_group_of(l.list, leaf);
    EXPECT_FALSE(l.form_filled());
    for (Gtk::ToolButton *button : l.acting) EXPECT_FALSE(button->is_sensitive() && button->get_parent()->is_sensitive());
    const std::string before = stored();
    for (Gtk::ToolButton *button : l.acting) user::queued_click(*button);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(boxes, Texts{});
  }
  EXPECT_FALSE(gui::screenshot("infrastructure_setup_group_row_chosen", GTK_WIDGET(window.gobj())).empty());
}

// Two copies of the program on the plant's database, this one's setup page on the full mode's
// Infrastruktur page: the other copy (the sqlite3 tool here) deleted the row chosen here and stored a
// new one, which took its id. The save or delete on the chosen row writes nothing, a box says so and
// the list shows what is stored; with nothing done by the other copy the same goes through.
class SetupOfTwoCopies : public PlantWindow {
 protected:
  // `more`: statements run on the plant's rows before the window opens.
  infrastructur_config &open_page(const std::string &more = "") {
    sql(std::string(second_copy::plant_emptied()) + ";" + plant_rows + plant_terminal_rows + ";" + more);
    window = std::make_unique<TestWindow>(UsageMode::full);
    window->stop_idle();
    window->show();
    gui::settle();
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return r.kind == DialogRequest::question ? int(dialog_yes) : int(dialog_ok);
    });
    boxes.clear();
    EXPECT_TRUE(user::open_page_of(*window->infrastructure_setup));
    gui::settle();
    return *window->infrastructure_setup;
  }
  static std::vector<std::string> texts(SimpleTree &list, unsigned columns) {
    std::vector<std::string> rows;
    for (const cH_RowDataBase &row : list.getStore()->getModel().get_lines()) rows.push_back(row_text(row, columns));
    return rows;
  }
  static void choose(SimpleTree &list, const std::string &start, unsigned columns) {
    for (const cH_RowDataBase &row : list.getStore()->getModel().get_lines())
      if (row_text(row, columns).rfind(start, 0) == 0) return user::choose_row(list, row);
    ADD_FAILURE() << "no row begins with " << start;
  }
  static void type(Gtk::SearchCombo3 &combo, const std::string &text) { user::replace_text(user::entry_of(combo), text); }
};

TEST_F(SetupOfTwoCopies, AnActionOnARowTheOtherCopyReplacedWritesNothingAndTheListIsFilledAgain) {
  const std::string box = "This entry has been changed or deleted elsewhere meanwhile: nothing was done.\n"
                          "The list now shows what is stored.";
  using Page = infrastructur_config;
  enum Section { terminals, wrenches, steps };
  // Each section's list and the columns of its rows.
  const auto list_of = [](Page &p, Section s) -> std::pair<SimpleTree &, unsigned> {
    if (s == terminals) return {*p.terminal_list, 3};
    if (s == wrenches) return {*p.wrench_list, 4};
    return {*p.step_list, 4};
  };
  const struct Case {
    const char *what;
    Section section;
    std::vector<const char *> chosen;  // rows chosen in turn, in the section's list and then (a wrench) the wrench list
    const char *other_copy;
    std::function<void(Page &)> edit;  // the form changed before a save
    Gtk::ToolButton *(*button)(Page &);
    const char *question;  // "" for none
    const char *stale;     // the chosen row's text, no longer listed after the box
    const char *fresh;     // the other copy's row, listed after the box
  } cases[] = {
      {"stale process step deleted", steps, {"2|"},
       second_copy::replaces_step_2(), {}, [](Page &p) { return p.delete_step_button; }, "Do you really want to delete this process step?",
       "2|Fit doors|Doors|2:Paint shop", "2|Fit hoods|Wheels|1:Assembly"},
      {"stale placed wrench saved", wrenches, {"2|"},
       second_copy::replaces_wrench_2(), [](Page &p) { choose_cell(*p.wrench_cell_combo, "bench"); },
       [](Page &p) { return p.save_wrench_button; }, "", "2|Q87-50|204513|Paint shop",
       "2|Q87-300|300100|Cellar"},
      {"stale placed wrench deleted", wrenches, {"2|"},
       second_copy::replaces_wrench_2(), {}, [](Page &p) { return p.delete_wrench_button; }, "Do you really want to delete this infrastructur?",
       "2|Q87-50|204513|Paint shop", "2|Q87-300|300100|Cellar"},
      {"a step saved with the wrench of a stale wrench row", steps,
       {"1|", "2|"}, second_copy::replaces_wrench_2(), {}, [](Page &p) { return p.save_step_button; }, "", "2|Q87-50|204513|Paint shop",
       "2|Q87-300|300100|Cellar"},
      {"a new step with the wrench of a stale wrench row", steps, {"1|", "2|"}, second_copy::replaces_wrench_2(),
       [](Page &p) { type(*p.step_name_combo, "Fit hoods"); }, [](Page &p) { return p.new_step_button; }, "",
       "2|Q87-50|204513|Paint shop", "2|Q87-300|300100|Cellar"},
      {"terminal deleted elsewhere, then saved", terminals, {"Line 3"},
       second_copy::deletes_terminal(), [](Page &p) { user::replace_text(*p.terminal_name_entry, "Line 4"); },
       [](Page &p) { return p.save_terminal_button; }, "", "Line 3|Paint shop|00:0c:29:3e:5a:c1",
       nullptr},
      {"terminal registered anew, then deleted", terminals, {"Line 3"},
       second_copy::registers_terminal_anew(), {}, [](Page &p) { return p.delete_terminal_button; },
       "Do you really want to delte this terminal?", "Line 3|Paint shop|00:0c:29:3e:5a:c1",
       "Bench 9||00:0c:29:3e:5a:c1"},
  };
  for (const Case &c : cases) {
    for (const bool other_acted : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (other_acted ? "" : ", the other copy doing nothing"));
      infrastructur_config &page = open_page();
      for (Gtk::Expander *e : {page.terminal_expander, page.wrench_expander, page.process_expander})
        if (!e->get_expanded()) user::click(*e);
      const auto [list, columns] = list_of(page, c.section);
      choose(list, c.chosen[0], columns);
      // A wrench chosen second fills the step's wrench field.
      if (c.chosen.size() > 1) choose(*page.wrench_list, c.chosen[1], 4);
      if (c.edit) c.edit(page);
      if (other_acted) sql(c.other_copy);
      const std::string before = sql(".dump");
      user::click(*c.button(page));
      std::vector<std::string> expected;
      if (*c.question) expected.push_back(c.question);
      if (other_acted) expected.push_back(box);
      EXPECT_EQ(boxes, expected);
      if (!other_acted) {
        EXPECT_NE(sql(".dump"), before);
        window.reset();
        gui::settle();
        continue;
      }
      EXPECT_EQ(sql(".dump"), before);
      // The list of the stale row (the wrench list for a step's stale wrench) shows what is stored.
      const auto [refilled, refilled_columns] = list_of(page, c.chosen.size() > 1 ? wrenches : c.section);
      const std::vector<std::string> shown = texts(refilled, refilled_columns);
      EXPECT_EQ(std::count(shown.begin(), shown.end(), c.stale), 0);
      if (c.fresh) {
        EXPECT_EQ(std::count(shown.begin(), shown.end(), c.fresh), 1);
      }
      EXPECT_EQ(refilled.selected_leaf_count(), 0);
      std::string shot = std::string("infrastructure_") + c.what + "_changed_elsewhere";
      std::replace_if(shot.begin(), shot.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      screenshot_with_box(shot, *window, box);
      window.reset();
      gui::settle();
    }
  }
}

// The same for the ids the page's fields take from their searches and choosers: the step's sequence
// and wrench, the placed wrench's cell and the terminal's cell. The other copy replaces the field's
// row under its id, changes it or deletes it after the field showed it; nothing is written, the box
// says so and the field is emptied (its next search shows what is stored). Untouched, the write goes
// through.
TEST_F(SetupOfTwoCopies, AnIdAFieldShowedIsStoredOnlyWhileItsRowReadsSo) {
  const std::string box = "This entry has been changed or deleted elsewhere meanwhile: nothing was done.\n"
                          "The list now shows what is stored.";
  using Page = infrastructur_config;
  const struct Field {
    const char *what;
    const char *replaced, *changed, *deleted;
    std::function<void(Page &)> fill;  // the form as the user fills it
    Gtk::ToolButton *(*button)(Page &);
    std::function<bool(Page &)> emptied;  // the field emptied after the box
  } fields[] = {
      {"a new step's sequence", second_copy::replaces_sigma(), second_copy::renames_sigma(),
       second_copy::deletes_sigma(),
       [](Page &p) {
         type(*p.step_name_combo, "Step new");
         user::choose_by_typing(*p.step_sequence_combo, "Sigma");
         user::choose_by_typing(*p.step_wrench_combo, "Assembly");
       },
       [](Page &p) { return p.new_step_button; },
       [](Page &p) { return p.step_sequence_combo->current_value() == 0 && p.step_sequence_combo->entry_text() == ""; }},
      {"a new step's wrench", second_copy::replaces_wrench_2_by_999(), second_copy::gives_wrench_2_serial_999(),
       second_copy::deletes_wrench_2(),
       [](Page &p) {
         type(*p.step_name_combo, "Step new");
         user::choose_by_typing(*p.step_sequence_combo, "Wheels");
         user::choose_by_typing(*p.step_wrench_combo, "bench");
       },
       [](Page &p) { return p.new_step_button; },
       [](Page &p) { return p.step_wrench_combo->current_value() == 0 && p.step_wrench_combo->entry_text() == ""; }},
      {"a saved step's sequence", second_copy::replaces_sigma(), second_copy::renames_sigma(),
       second_copy::deletes_sigma(),
       [](Page &p) {
         choose(*p.step_list, "1|", 4);
         user::choose_by_typing(*p.step_sequence_combo, "Sigma");
       },
       [](Page &p) { return p.save_step_button; },
       [](Page &p) { return p.step_sequence_combo->current_value() == 0 && !p.save_step_button->is_sensitive(); }},
      {"a saved placed wrench's cell", second_copy::replaces_cell_7(), second_copy::renames_cell_7(),
       second_copy::deletes_cell_7(),
       [](Page &p) {
         choose(*p.wrench_list, "1|", 4);
         choose_cell(*p.wrench_cell_combo, "Paint shop");
       },
       [](Page &p) { return p.save_wrench_button; },
       [](Page &p) { return !p.wrench_cell_combo->has_value() && !p.save_wrench_button->is_sensitive(); }},
      {"a saved terminal's cell", second_copy::replaces_cell_7(), second_copy::renames_cell_7(),
       second_copy::deletes_cell_7(),
       [](Page &p) {
         choose(*p.terminal_list, "Line 3", 3);
         user::replace_text(*p.terminal_name_entry, "Line 4");
       },
       [](Page &p) { return p.save_terminal_button; },
       [](Page &p) { return !p.terminal_cell_combo->has_value() && !p.terminal_toolbar->is_sensitive(); }},
  };
  for (const Field &f : fields) {
    const std::pair<const char *, const char *> others[] = {
        {"replaced under its id", f.replaced}, {"changed", f.changed}, {"deleted", f.deleted}, {"untouched", nullptr}};
    for (const auto &other : others) {
      SCOPED_TRACE(std::string(f.what) + ", " + other.first);
      // Wrench 2 leaves cell 7 for "bench": a step on a wrench of a deleted cell is another matter.
      infrastructur_config &page =
          open_page(std::string(second_copy::plant_sigma()) + "; update p_infr_wrench set cell_id=2 where id=2");
      for (Gtk::Expander *e : {page.terminal_expander, page.wrench_expander, page.process_expander})
        if (!e->get_expanded()) user::click(*e);
      f.fill(page);
      if (other.second) sql(other.second);
      const std::string before = sql(".dump");
      user::click(*f.button(page));
      if (!other.second) {
        EXPECT_EQ(boxes, Texts{});
        EXPECT_NE(sql(".dump"), before);
      } else {
        EXPECT_EQ(boxes, Texts{box});
        EXPECT_EQ(sql(".dump"), before);
        EXPECT_TRUE(f.emptied(page));
        if (other.second == f.replaced) {
          std::string shot = std::string("infrastructure_") + f.what + "_replaced_elsewhere";
          std::replace_if(shot.begin(), shot.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
          screenshot_with_box(shot, *window, box);
        }
      }
      window.reset();
      gui::settle();
    }
  }
}

// The sequence field offers no sequence marked deleted: one the other copy marked so (as the program
// deletes a sequence that has results) after the field showed it is given to no step, a new one or
// a saved one; the box says so and the field is emptied. A step that keeps the sequence it has
// still saves, whatever became of that sequence.
TEST_F(SetupOfTwoCopies, ASequenceMarkedDeletedIsGivenToNoStepButAStepKeepsItsOwn) {
  const std::string box = "This entry has been changed or deleted elsewhere meanwhile: nothing was done.\n"
                          "The list now shows what is stored.";
  using Page = infrastructur_config;
  const struct {
    const char *what;
    std::function<void(Page &)> fill;
    Gtk::ToolButton *(*button)(Page &);
    bool refused;
    const char *stored;  // the steps afterwards
  } cases[] = {
      {"a new step",
       [](Page &p) {
         type(*p.step_name_combo, "Step new");
         user::choose_by_typing(*p.step_sequence_combo, "Sigma");
         user::choose_by_typing(*p.step_wrench_combo, "Assembly");
       },
       [](Page &p) { return p.new_step_button; }, true, "1Mount wheels11,2Fit doors22,3Polish31"},
      {"a step given it",
       [](Page &p) {
         choose(*p.step_list, "1|", 4);
         user::choose_by_typing(*p.step_sequence_combo, "Sigma");
       },
       [](Page &p) { return p.save_step_button; }, true, "1Mount wheels11,2Fit doors22,3Polish31"},
      {"a step keeping it",
       [](Page &p) {
         choose(*p.step_list, "3|", 4);
         type(*p.step_name_combo, "Polish 2");
       },
       [](Page &p) { return p.save_step_button; }, false, "1Mount wheels11,2Fit doors22,3Polish 231"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    infrastructur_config &page = open_page(std::string(second_copy::plant_sigma()) +
                                           "; insert into p_infr_process_step (id,step,seq_id,inf_id) values "
                                           "(3,'Polish',3,1)");
    for (Gtk::Expander *e : {page.terminal_expander, page.wrench_expander, page.process_expander})
      if (!e->get_expanded()) user::click(*e);
    c.fill(page);
    sql(second_copy::marks_sigma_deleted());
    user::click(*c.button(page));
    EXPECT_EQ(boxes, c.refused ? Texts{box} : Texts{});
    EXPECT_EQ(sql("select group_concat(id||step||seq_id||inf_id) from p_infr_process_step"), c.stored);
    if (c.refused) {
      EXPECT_EQ(page.step_sequence_combo->current_value(), 0);
      EXPECT_EQ(page.step_sequence_combo->entry_text(), "");
    }
    window.reset();
    gui::settle();
  }
}

}  // namespace
