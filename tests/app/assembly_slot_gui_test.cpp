// The assembly slot in the easy-mode frame of the real main window, on the plant's database with the
// registered terminal (fixed cell 7, "Paint shop"): a wrench faked in the conversation's state (its
// connection, serial, name and sequences; the activation it is asked for), the slot's events driven
// as the conversation drives them and its fields and buttons used as the operator uses them, the
// boxes answered. Then the panel on its own and
// the Slot Monitor list with its stored layout.

#include "app/assembly_slot.h"

#include "app/CellCombo.h"
#include "app/cv_easy.h"
#include "app/main_window/main_corvan.h"

#include <gtkmm/notebook.h>
#include <gtkmm/treeviewcolumn.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "window_work_dir.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/cell_combo_parts.h"
#include "app/plant_window.h"

namespace {

constexpr uint32_t right_serial = 204513, wrong_serial = 4000000001u;  // the second needs 32 unsigned bits

SequenceRecord wrench_sequence(uint8_t position, const std::string &name, std::vector<int64_t> steps) {
  SequenceRecord s;
  s.position = position;
  s.name = name;
  s.steps = std::move(steps);
  return s;
}

class AssemblySlot : public PlantWindow {
 protected:
  void SetUp() override {
    PlantWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    build();
  }
  void build() {
    window = easy_window();
    window->stop_idle();
    window->show();
    gui::settle();
    slot = window->easy_frame->slot;
    machine = window->get_machine();
  }

  // The conversation's side: a wrench read completely, or lost.
  void plug(uint32_t serial, const std::string &name = "Q87") { fake_wrench_read(serial, name); }
  void unplug() {
    machine->connected = false;
    window->easy_frame->device_disconnected();
  }
  // A step's name typed into the field and taken with Enter.
  void choose_step(const std::string &name, int id) {
    user::choose_by_typing(*slot->step_combo, name);
    ASSERT_EQ(slot->step_combo->current_value(), id) << name;
  }
  // Step 2 "Fit doors" (sequence 2 "Doors", one step) in the fixed cell.
  void choose_step() { choose_step("Fit doors", 2); }
  void play() { user::click(slot->play_button); }
  void cancel() { user::click(slot->cancel_button); }
  // A prepared run played: state 2.
  void run_started() {
    machine->sequences = {wrench_sequence(9, "Doors", {2})};
    plug(right_serial);
    choose_step();
    play();
    ASSERT_EQ(slot->get_state(), 2);
  }
  // What the import stores for a wrench read while the slot runs: its results tagged with the slot.
  void results_of(uint32_t serial, int count) {
    for (int i = 0; i < count; ++i)
      execute_statement("insert into joint_data (serno,time,max_torque,max_angle,sequence_id,settings_id,deleted,"
                        "slot_id) values (" + std::to_string(serial) + "," + std::to_string(1767610000 + i) +
                        ",4500,0,2,2,'false'," + std::to_string(slot->get_slot_id()) + ")");
  }
  std::string status() const { return slot->status_label->get_label(); }
  std::string title() const { return slot->title_label->get_label(); }
  std::string slot_row(int id) {
    return sql("select state||'|'||quote(op_ident)||'|'||quote(serialnumber)||'|'||quote(ordernumber)||'|'||terminal"
               "||'|'||serno||'|'||(started is not null)||'|'||(finished is not null) from p_infr_slot where id=" +
               std::to_string(id));
  }

  assembly_slot *slot = nullptr;
  CorvanStateMachine *machine = nullptr;
};

const char *const connect_text = "<big>Please connect the device</big>";
const char *const enter_text = "<big>Enter assembly data and press 'play'</big>";
const char *const wait_text =
    "<big>Wait until the device become unlocked, unplug the device and and process the sequence</big>";
const char *const canceled_text = "<big>Assembly slot canceled. Unplug the device</big>";
const char *const come_back_text = "<big>Connect the device with a completed sequence</big>";
const char *const completed_text = "<big>Assembly slot completed. Unplug a device or start new assembly.</big>";
const char *const unstored_text =
    "<big>The results read from the device could not be stored. Unplug the device and connect it again to store "
    "them.</big>";
const std::string running_title = " <big> Q87 - 204513</big>";

// plug_unstored: the right wrench read, but the import could not store its results. recognise: the
// frame recognises the terminal again, as on the way back from the setup page.
enum Event { plug_right, plug_wrong, plug_unstored, pull, play_step, cancel_run, play_missing, recognise };

// One line of the slot's state table: the events from a bound slot, and what the last leaves.
struct Line {
  const char *name;
  std::vector<Event> events;
  int state;
  std::string title;
  const char *status;
  bool play_sensitive, cancel_sensitive, step_sensitive;
  size_t boxes;
};

TEST_F(AssemblySlot, EveryLineOfTheStateTable) {
  const std::vector<Line> lines = {
      {"bound", {}, 0, "(New slot)", connect_text, false, false, false, 0},
      {"0 plugged", {plug_right}, 1, "(Starting a step)" + running_title, enter_text, false, false, true, 0},
      {"0 pulled", {pull}, 0, "(New slot)", connect_text, false, false, false, 0},
      {"1 play", {plug_right, play_step}, 2, "(Wating for step completion)" + running_title, wait_text, false, true,
       false, 0},
      {"1 play missing", {plug_right, play_missing}, 1, "(Starting a step)" + running_title, enter_text, true, false,
       true, 1},
      {"1 plugged", {plug_right, plug_right}, 1, "(Starting a step)" + running_title, "<big></big>", false, false,
       true, 0},
      {"1 pulled", {plug_right, pull}, 0, "(New slot)", connect_text, false, false, false, 0},
      {"2 pulled", {plug_right, play_step, pull}, 2, "(Wating for step completion)" + running_title, come_back_text,
       false, true, false, 0},
      {"2 plugged", {plug_right, play_step, pull, plug_right}, 1, "(Starting a step)" + running_title, completed_text,
       false, false, true, 0},
      {"2 wrong wrench", {plug_right, play_step, pull, plug_wrong}, 2, "(Wating for step completion)" + running_title,
       come_back_text, false, true, false, 1},
      {"2 cancel plugged", {plug_right, play_step, cancel_run}, 4, "(Step Canceled)" + running_title, canceled_text,
       false, true, false, 0},
      {"2 cancel pulled", {plug_right, play_step, pull, cancel_run}, 0, "(New slot)", connect_text, false, false,
       false, 0},
      {"4 plugged", {plug_right, play_step, cancel_run, plug_right}, 4, "(Step Canceled)" + running_title,
       "<big></big>", false, true, false, 0},
      {"4 pulled", {plug_right, play_step, cancel_run, pull}, 0, "(New slot)", connect_text, false, false, false, 0},
      // Results the import could not store stay on the wrench: they neither complete the run nor
      // go to a new one, until a read stores them.
      {"2 plugged unstored", {plug_right, play_step, pull, plug_unstored}, 2,
       "(Wating for step completion)" + running_title, unstored_text, false, true, false, 0},
      {"2 unstored pulled", {plug_right, play_step, pull, plug_unstored, pull}, 2,
       "(Wating for step completion)" + running_title, come_back_text, false, true, false, 0},
      {"2 unstored then stored", {plug_right, play_step, pull, plug_unstored, pull, plug_right}, 1,
       "(Starting a step)" + running_title, completed_text, false, false, true, 0},
      {"0 plugged unstored", {plug_unstored}, 0, "(New slot)", unstored_text, false, false, false, 0},
      {"0 unstored then stored", {plug_unstored, pull, plug_right}, 1, "(Starting a step)" + running_title,
       enter_text, false, false, true, 0},
      {"2 unstored cancelled, plugged unstored", {plug_right, play_step, pull, plug_unstored, cancel_run, pull,
       plug_unstored}, 0, "(New slot)", unstored_text, false, false, false, 0},
      // A run waiting for its wrench outlasts a new recognition of the terminal, and its wrench completes it.
      {"2 recognised again", {plug_right, play_step, pull, recognise}, 2,
       "(Wating for step completion)" + running_title, come_back_text, false, true, false, 0},
      {"2 recognised again, plugged", {plug_right, play_step, pull, recognise, plug_right}, 1,
       "(Starting a step)" + running_title, completed_text, false, false, true, 0},
  };
  for (const Line &line : lines) {
    SCOPED_TRACE(line.name);
    // A run the line before left waiting outlasts the recognition: cancelled, it does not.
    if (slot->get_state() == assembly_slot::waiting) cancel();
    window->easy_frame->recognise_terminal(window.get());  // binds the slot anew
    slot->status_label->set_markup(connect_text);
    boxes.clear();
    machine->connected = false;
    machine->results_unstored = false;
    for (Event e : line.events) {
      switch (e) {
        case plug_right:
        case plug_wrong:
        case plug_unstored:
          machine->results_unstored = e == plug_unstored;
          plug(e == plug_wrong ? wrong_serial : right_serial);
          break;
        case pull: unplug(); break;
        case cancel_run: cancel(); break;
        case recognise: window->easy_frame->recognise_terminal(window.get()); break;
        case play_step:
        case play_missing:
          machine->sequences = {wrench_sequence(9, e == play_step ? "Doors" : "Wheels", {2})};
          choose_step();
          play();
          break;
      }
    }
    EXPECT_EQ(slot->get_state(), line.state);
    EXPECT_EQ(title(), line.title);
    EXPECT_EQ(status(), line.status);
    EXPECT_EQ(slot->play_button->get_sensitive(), line.play_sensitive);
    EXPECT_EQ(slot->cancel_button->get_sensitive(), line.cancel_sensitive);
    EXPECT_EQ(slot->step_combo->get_sensitive(), line.step_sensitive);
    EXPECT_EQ(slot->operator_edit_toggle->get_sensitive(), line.step_sensitive);
    EXPECT_FALSE(slot->cell_combo->get_sensitive());  // the terminal's fixed cell
    EXPECT_EQ(boxes.size(), line.boxes);
  }
}

TEST_F(AssemblySlot, PlayWritesTheRowFirstAndActivatesTheWrenchsPosition) {
  machine->sequences = {wrench_sequence(4, "Doors", {2, 2}), wrench_sequence(9, "Doors", {2}),
                        wrench_sequence(11, "Doors", {1})};
  plug(right_serial);
  EXPECT_FALSE(slot->play_button->get_sensitive());
  choose_step();
  EXPECT_TRUE(slot->play_button->get_sensitive());  // the fixed cell is chosen already
  play();
  const int id = slot->get_slot_id();
  ASSERT_GT(id, 2);
  EXPECT_EQ(window->running_slot_id(), id);
  EXPECT_EQ(machine->activate_argument, 9);  // the first equal one: name and step count
  EXPECT_EQ(slot_row(id), "2|''|NULL|NULL|00:0c:29:3e:5a:c1|204513|1|0");

  cancel();
  EXPECT_EQ(slot_row(id), "4|''|NULL|NULL|00:0c:29:3e:5a:c1|204513|1|1");
  unplug();
  EXPECT_EQ(slot->get_slot_id(), 0);

  // The entries as the operator fills them: toggle, type, Enter.
  plug(right_serial);
  choose_step();
  Gtk::Entry *const entries[] = {slot->operator_entry, slot->order_entry, slot->serial_entry};
  Gtk::ToggleButton *const toggles[] = {slot->operator_edit_toggle, slot->order_edit_toggle, slot->serial_edit_toggle};
  const char *const typed[] = {"anna", "ORD-9", "SN-9"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(entries[i]->get_sensitive());
    user::click(toggles[i]);
    EXPECT_TRUE(entries[i]->get_sensitive());
    user::replace_text(*entries[i], typed[i]);
    user::press_enter(*entries[i]);
    EXPECT_FALSE(toggles[i]->get_active());
    EXPECT_FALSE(entries[i]->get_sensitive());
  }
  play();
  EXPECT_EQ(slot_row(slot->get_slot_id()), "2|'anna'|'SN-9'|'ORD-9'|00:0c:29:3e:5a:c1|204513|1|0");
}

// A terminal whose cell is chosen per slot: text typed into the cell chooser is no cell, so play waits
// until a cell is chosen again.
TEST_F(AssemblySlot, ACellTypedPerSlotIsNoCellUntilChosenAndPlayWaitsForIt) {
  execute_statement("update global_settings set wert='0' where name='cell_selection'");
  window.reset();
  gui::settle();
  build();
  plug(right_serial);
  choose_cell(*slot->cell_combo, "Paint shop");
  choose_step();
  EXPECT_TRUE(slot->play_button->get_sensitive());
  user::replace_text(entry_of(*slot->cell_combo), "Paint shop ");
  EXPECT_FALSE(slot->cell_combo->has_value());
  EXPECT_FALSE(slot->play_button->get_sensitive());
  choose_cell(*slot->cell_combo, "Paint shop");
  EXPECT_TRUE(slot->play_button->get_sensitive());
  EXPECT_EQ(boxes, std::vector<std::string>{});
}

TEST_F(AssemblySlot, ASequenceTheWrenchLacksIsBoxedWithItsNumberAndNothingIsSent) {
  execute_statement("insert into sequence (id,name,deleted) values (300,'NAME','false');"
                    "insert into sequence_joints (sequence,_order,joint) values (300,0,2);"
                    "update p_infr_process_step set seq_id=300 where id=2;");
  machine->sequences = {wrench_sequence(44, "NAME", {2, 1})};  // the name, one step more
  plug(right_serial);
  choose_step();
  machine->activate_argument = 0;
  play();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "The sequence (44:NAME) used by this process is not contained on the device.\n"
                      "Please store the right sequence on device first.");
  EXPECT_EQ(slot->get_state(), 1);
  EXPECT_EQ(machine->activate_argument, 0);
  EXPECT_EQ(count("p_infr_slot"), 2);
}

TEST_F(AssemblySlot, ARefusedInsertSendsNothingAndStaysInStateOne) {
  execute_statement("create trigger no_slots before insert on p_infr_slot begin select raise(abort,'refused'); end;");
  machine->sequences = {wrench_sequence(9, "Doors", {2})};
  plug(right_serial);
  choose_step();
  machine->activate_argument = 0;
  play();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("DB-Error"), std::string::npos);
  EXPECT_EQ(slot->get_state(), 1);
  EXPECT_EQ(slot->get_slot_id(), 0);
  EXPECT_EQ(machine->activate_argument, 0);
  EXPECT_TRUE(slot->play_button->get_sensitive());
}

TEST_F(AssemblySlot, TheStepListHoldsTheCellsStepsTypedPrefixInAnyCaseInStoredOrder) {
  execute_statement("insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'screw lid',2,2),"
                    "(4,'Screw base',2,2),(5,'sCrew wheel',1,1),(6,'Sanding',0,2),(7,'Sealing',9,2),"
                    "(8,'X_1',2,2),(9,'XY1',2,2);");
  plug(right_serial);
  Gtk::Entry &entry = user::entry_of(*slot->step_combo);
  auto listed = [&](const std::string &typed) {
    user::replace_text(entry, "something else");
    user::replace_text(entry, typed);
    return choices_of(entry);
  };
  // Steps whose sequence is missing (none, or one deleted by an older program) are not offered:
  // nothing could run them.
  EXPECT_EQ(listed(""), (std::vector<std::string>{"Fit doors", "Screw base", "XY1", "X_1", "screw lid"}));
  EXPECT_EQ(listed("Sc"), (std::vector<std::string>{"Screw base", "screw lid"}));
  // What the worker types is matched as typed: "_" is no wildcard.
  EXPECT_EQ(listed("X_"), std::vector<std::string>{"X_1"});
  EXPECT_EQ(listed("X"), (std::vector<std::string>{"XY1", "X_1"}));
  for (const char *missing : {"Sanding", "Sealing"}) {
    EXPECT_EQ(listed(missing), std::vector<std::string>{}) << missing;
    user::press_enter(entry);
    EXPECT_EQ(slot->step_combo->current_value(), 0) << missing;
    EXPECT_FALSE(slot->play_button->is_sensitive()) << missing;
  }
  EXPECT_EQ(boxes, std::vector<std::string>{});
  choose_step("screw lid", 3);
  EXPECT_TRUE(slot->play_button->is_sensitive());
}

TEST_F(AssemblySlot, TheRightWrenchsReturnCompletesTheRunWritesItsFileAndStartsTheNext) {
  run_started();
  const int id = slot->get_slot_id();
  unplug();
  results_of(right_serial, 1);
  plug(right_serial);
  EXPECT_EQ(sql("select state from p_infr_slot where id=" + std::to_string(id)), "3");
  EXPECT_EQ(slot->get_state(), 1);
  EXPECT_EQ(status(), completed_text);
  EXPECT_EQ(slot->get_slot_id(), 0);
  const std::string finished = sql("select strftime('%Y%m%d_%H%M%S',finished) from p_infr_slot where id=" +
                                   std::to_string(id));
  EXPECT_TRUE(std::filesystem::exists("slot_" + std::to_string(id) + "_204513_" + finished + ".csv"));
  EXPECT_TRUE(boxes.empty());
}

// A result another program of the line stored without its time still belongs to the run: the run
// completes and its file holds it, its time read as 0 as the results list shows it.
TEST_F(AssemblySlot, AResultWithoutTimeCompletesTheRunAndGoesIntoItsFile) {
  run_started();
  const int id = slot->get_slot_id();
  unplug();
  results_of(right_serial, 1);
  execute_statement("update joint_data set time=NULL where slot_id=" + std::to_string(id));
  plug(right_serial);
  EXPECT_EQ(sql("select state from p_infr_slot where id=" + std::to_string(id)), "3");
  EXPECT_EQ(status(), completed_text);
  const std::string finished = sql("select strftime('%Y%m%d_%H%M%S',finished) from p_infr_slot where id=" +
                                   std::to_string(id));
  std::ifstream file("slot_" + std::to_string(id) + "_204513_" + finished + ".csv");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\r\n204513;M8;45.00;4.50;"), std::string::npos) << text;
  EXPECT_NE(text.find(";1970-1-1 1:00:00+1;OK\r\n"), std::string::npos) << text;
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(AssemblySlot, AWrongWrenchsResultsNeitherCompleteTheRunNorGoIntoItsFile) {
  // Four steps; the wrong wrench brings two tagged results, the right one two.
  execute_statement("insert into sequence_joints (sequence,_order,joint) values (2,1,2),(2,2,2),(2,3,2);");
  machine->sequences = {wrench_sequence(9, "Doors", {2, 2, 2, 2})};
  plug(right_serial);
  choose_step();
  play();
  const int id = slot->get_slot_id();
  unplug();
  results_of(wrong_serial, 2);
  plug(wrong_serial);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "The expected device serial number is 204513. PLease Connect the right device.\n"
                      "(Currently connected serial number is 4000000001)");
  unplug();
  results_of(right_serial, 2);
  plug(right_serial);
  EXPECT_EQ(sql("select state from p_infr_slot where id=" + std::to_string(id)), "5");
  std::string file;
  for (const auto &e : std::filesystem::directory_iterator("."))
    if (e.path().extension() == ".csv") file = e.path().string();
  ASSERT_FALSE(file.empty());
  std::ifstream in(file, std::ios::binary);
  std::string line;
  int right = 0, wrong = 0;
  while (std::getline(in, line)) {
    right += line.rfind("204513;", 0) == 0;
    wrong += line.rfind("4000000001;", 0) == 0;
  }
  EXPECT_EQ(right, 2);
  EXPECT_EQ(wrong, 0);
}

// The conversation tells the slot of a lost wrench in the full mode too (its own test shows that);
// here what the slot makes of it: a cancelled run keeps its id only until the wrench goes.
TEST_F(AssemblySlot, AnUnplugAfterACancelOrInStateOneResetsTheSlotSoNothingIsTaggedAfter) {
  run_started();
  cancel();
  ASSERT_EQ(slot->get_state(), 4);
  ASSERT_NE(window->running_slot_id(), 0);
  machine->connected = false;
  window->device_disconnected();
  EXPECT_EQ(slot->get_state(), 0);
  EXPECT_EQ(window->running_slot_id(), 0);
  plug(right_serial);
  ASSERT_EQ(slot->get_state(), 1);
  machine->connected = false;
  window->device_disconnected();
  EXPECT_EQ(slot->get_state(), 0);
  EXPECT_EQ(window->running_slot_id(), 0);
}

TEST_F(AssemblySlot, AWrenchNameWithMarkupShowsAsItIs) {
  plug(right_serial, "<A&B>");
  EXPECT_EQ(slot->title_label->get_text(), "(Starting a step)  <A&B> - 204513");
}

TEST_F(AssemblySlot, ScreenshotsOfThePanelUnboundAndInStateOne) {
  Gtk::Window own;
  assembly_slot unbound(nullptr);
  own.add(unbound);
  own.show_all();
  EXPECT_EQ(unbound.title_label->get_label(), "<big>Empty Slot</big>");
  for (Gtk::Widget *w : std::initializer_list<Gtk::Widget *>{
           unbound.operator_entry, unbound.order_entry, unbound.serial_entry, unbound.cancel_button,
           unbound.play_button, unbound.cell_combo.get(), unbound.step_combo.get()})
    EXPECT_FALSE(w->get_sensitive());
  EXPECT_FALSE(gui::screenshot("assembly_slot_unbound", GTK_WIDGET(own.gobj())).empty());
  own.remove();
  plug(right_serial);
  choose_step();
  EXPECT_FALSE(gui::screenshot("assembly_slot_state_1", GTK_WIDGET(window->gobj())).empty());
}

TEST_F(AssemblySlot, TheSlotMonitorListShowsItsTitlesAndKeepsAHiddenColumnAndItsOrder) {
  const std::vector<std::string> titles = {"ID",       "State",    "Dev. S/N", "Starting Time", "Finishing Time",
                                           "Cell",     "Terminal", "Operator", "Sequence",      "Process Step",
                                           "Serial Number"};
  auto shown = [&] {
    std::vector<std::string> t;
    // The first column is the tree's own expander column.
    Gtk::TreeViewColumn *const expander = window->tree_slot_monitor->get_column(0);
    for (Gtk::TreeViewColumn *c : window->tree_slot_monitor->get_columns())
      if (c->get_visible() && c != expander) t.push_back(c->get_title());
    return t;
  };
  EXPECT_EQ(shown(), titles);
  window->show_configuration();
  ASSERT_TRUE(user::open_page_of(*window->tree_slot_monitor));
  EXPECT_FALSE(gui::screenshot("slot_monitor_list", GTK_WIDGET(window->gobj())).empty());

  auto store = window->tree_slot_monitor->getStore();
  user::choose_from_menu(*window->tree_slot_monitor, {"Visble columns", store->Properties().ColumnTitle(3)});
  EXPECT_FALSE(store->visible_columns[3]);
  EXPECT_NE(sql("select wert from global_settings where program='CVSlotMonitor' and "
                "name='slot_monitor_list:visible'"),
            "");
  // "Cell", then "State" clicked twice: these two lead, the rest follows in its own order.
  for (unsigned column : {5, 1, 1}) user::click_title(*window->tree_slot_monitor, column);
  EXPECT_EQ(sql("select wert from global_settings where program='CVSlotMonitor' and "
                "name='slot_monitor_list:order'"),
            "5,1,");
  std::vector<std::string> reordered = {"Cell", "State", "ID", "Dev. S/N", "Finishing Time", "Terminal",
                                        "Operator", "Sequence", "Process Step", "Serial Number"};
  EXPECT_EQ(shown(), reordered);
  window.reset();
  gui::settle();
  build();
  EXPECT_EQ(shown(), reordered);
}

}  // namespace
