// After each write of the program's own, every list of every page of the real main window shows
// what the database holds: each list's cells, group rows and their counts included, as the user
// would see them, compared with the same list filled afresh from the database. The writes are made
// as the user makes them, on the plant's database in the full mode, whose tabs reach every page:
// one case for each road from a window to a write of the store, the roads found in the sources
// (store_write_roads.h), so that a write or a caller added later without its case fails here.

#include "app/main_window/main_corvan.h"

#include "app/DataRow.h"
#include "app/JointSettingsRow.h"
#include "app/SequenceRows.h"
#include "app/assembly_slot.h"
#include "app/cv_easy.h"
#include "app/infrastructur_config.h"
#include "app/joints_edit.h"
#include "app/torque_settings_dialog.h"
#include "datastore/program_languages.h"
#include "devicelink/corvan_session.h"

#include <gtest/gtest.h>
#include <glibmm/main.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/cellrenderertoggle.h>
#include <gtkmm/expander.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "window_work_dir.h"
#include "gui_support.h"
#include "fastener_dialog_user.h"
#include "plant_window.h"
#include "plugged_wrench.h"
#include "test_window.h"
#include "wrench_records.h"

// Last: they bring in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/infrastructure_setup_parts.h"
#include "app/store_write_roads.h"
#include "app/terminal_dialog_script.h"

namespace {

// Every row of `list` as its columns show it, group rows and rows inside closed groups too, each
// indented by its depth.
std::vector<std::string> shown_rows(Gtk::TreeView &list) {
  std::vector<std::string> rows;
  const Glib::RefPtr<Gtk::TreeModel> model = list.get_model();
  if (!model) return rows;
  std::function<void(const Gtk::TreeModel::Children &, const std::string &)> walk =
      [&](const Gtk::TreeModel::Children &children, const std::string &indent) {
        for (Gtk::TreeModel::iterator row = children.begin(); row != children.end(); ++row) {
          std::string text = indent;
          for (Gtk::TreeViewColumn *column : list.get_columns()) {
            column->cell_set_cell_data(model, row, false, false);
            for (Gtk::CellRenderer *cell : column->get_cell_renderers()) {
              if (auto *t = dynamic_cast<Gtk::CellRendererText *>(cell)) text += t->property_text().get_value().raw();
              if (auto *t = dynamic_cast<Gtk::CellRendererToggle *>(cell)) text += t->property_active() ? "[x]" : "[ ]";
            }
            text += "|";
          }
          rows.push_back(text);
          walk(row->children(), indent + "  ");
        }
      };
  walk(model->children(), "");
  return rows;
}

// The window counting the imports it has ended.
class ImportingWindow : public TestWindow {
 public:
  using TestWindow::TestWindow;
  int imports = 0;
  void import_device_data() override {
    TestWindow::import_device_data();
    ++imports;
  }
};

// A wrench holding a fastening of each of its two fasteners.
const char two_results[] =
    "[result]\nsequence = 1\nfastener = 1\noffset = 60\ntorque = 50200\nangle = 312\n"
    "[result]\nsequence = 0\nfastener = 0\noffset = 120\ntorque = 25100\nangle = 905\n";

class OwnWrites : public PlantWindow {
 protected:
  void SetUp() override {
    PlantWindow::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      // The import's own question (delete the results on the wrench) is declined: no write follows.
      if (!r.dialog.empty()) return int(dialog_no);
      return r.kind == DialogRequest::question ? int(dialog_yes) : int(dialog_ok);
    });
  }
  void TearDown() override {
    if (window) window->stop_idle();
    PlantWindow::TearDown();
  }

  ImportingWindow &build(UsageMode mode, const std::string &more_rows = "") {
    if (!more_rows.empty()) work.sql(more_rows);
    auto built = std::make_unique<ImportingWindow>(mode);
    ImportingWindow &w = *built;
    window = std::move(built);
    EXPECT_TRUE(w.database_usable());
    w.stop_idle();
    w.show();
    gui::settle();
    boxes.clear();
    return w;
  }
  ImportingWindow &w() { return static_cast<ImportingWindow &>(*window); }

 public:
  infrastructur_config &setup() { return *window->infrastructure_setup; }

  // Every list of every page the usage mode shows, by its name.
  std::vector<std::pair<std::string, Gtk::TreeView *>> lists() {
    std::vector<std::pair<std::string, Gtk::TreeView *>> all = {
        {"Home: wrench sequences", window->tree_wrench_sequences},
        {"Home: sequences in database", window->tree_database_sequences},
        {"Database: sequences", window->tree_sequences},
        {"Database: fasteners", window->tree_fasteners},
        {"Fastener Data: results", window->tree_results}};
    if (!window->infrastructure_box->get_visible()) return all;
    infrastructur_config &p = setup();
    all.insert(all.end(), {{"Setup: terminals", p.terminal_list.get()},
                           {"Setup: wrenches", p.wrench_list.get()},
                           {"Setup: process steps", p.step_list.get()}});
    return all;
  }
  std::vector<std::vector<std::string>> every_list_shown() {
    std::vector<std::vector<std::string>> shown;
    for (const auto &list : lists()) shown.push_back(shown_rows(*list.second));
    return shown;
  }
  // Every list as the window shows it is what the same list shows filled afresh from the database.
  void expect_every_list_as_stored() {
    const std::vector<std::vector<std::string>> before = every_list_shown();
    TestWindow &t = *window;
    t.fill_wrench_sequences();
    t.fill_sequences(t.machine.connected);
    t.fill_fasteners(t.machine.connected);
    t.fill_results(t.results_serial_filter());
    if (window->infrastructure_box->get_visible()) setup().refresh(&t);
    gui::settle();
    const std::vector<std::vector<std::string>> fresh = every_list_shown();
    for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(before[i], fresh[i]) << lists()[i].first;
  }

 protected:
  // Each page shown once: the results list fills its view from then on, the setup page knows the window.
  void visit_every_page() {
    EXPECT_TRUE(user::open_page_of(*window->tree_results));
    EXPECT_TRUE(user::open_page_of(*window->infrastructure_setup));
    for (Gtk::Expander *e : {setup().terminal_expander, setup().wrench_expander, setup().process_expander})
      if (!e->get_expanded()) user::click(*e);
    EXPECT_TRUE(user::open_page_of(*window->tree_fasteners));
  }

 public:
  void choose_fastener(int64_t id) {
    for (const cH_RowDataBase &row : window->tree_fasteners->getStore()->getModel().get_lines())
      if (dynamic_cast<const JointSettingsRow &>(*row).fastener_id == id) return user::choose_row(*window->tree_fasteners, row);
    ADD_FAILURE() << "fastener " << id << " is not listed";
  }
  void choose_sequence(int64_t id) {
    for (const cH_RowDataBase &row : window->tree_sequences->getStore()->getModel().get_lines())
      if (static_cast<const SequenceListRow &>(*row).listed().id == id) return user::choose_row(*window->tree_sequences, row);
    ADD_FAILURE() << "sequence " << id << " is not listed";
  }
  void choose_result(int64_t id) {
    for (const cH_RowDataBase &row : window->tree_results->getStore()->getModel().get_lines())
      if (static_cast<const DataRow &>(*row).record().id == id) return user::choose_row(*window->tree_results, row);
    ADD_FAILURE() << "result " << id << " is not listed";
  }
  // The setup list's row whose first `columns` cells begin with `start`.
  static void choose_setup_row(SimpleTree &list, const std::string &start, unsigned columns) {
    for (const cH_RowDataBase &row : list.getStore()->getModel().get_lines())
      if (row_text(row, columns).rfind(start, 0) == 0) return user::choose_row(list, row);
    ADD_FAILURE() << "no row begins with " << start;
  }
  // The fastener dialog opened by `button`, its name replaced by `name` and saved.
  void save_fastener_dialog(Gtk::ToolButton *button, const std::string &name) {
    DialogUser player([name](joints_edit &d) {
      user::replace_text(*d.panel->name_entry, name);
      user::click(d.save_button);
    });
    user::click(button);
    EXPECT_TRUE(player.acted);
  }

  // The simulated wrench plugged in and read, its results stored (its question declined).
  void read_the_wrench(const std::string &results = two_results, bool then_setup_page = true) {
    wsim::Options options = PluggedWrench::options_in(work.dir);
    wrench.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()) + results, options);
    window->talk = true;
    window->resume_idle();
    const int imports = w().imports;
    const CorvanStateMachine &m = *window->get_machine();
    EXPECT_TRUE(gui::wait_until([&] { return w().imports > imports && m.connected && !m.transfer_running(); }, 60000));
    window->stop_idle();
    // The wrench connected narrows the setup page's wrenches to its own, shown when the page is.
    if (then_setup_page) {
      EXPECT_TRUE(user::open_page_of(*window->infrastructure_setup));
    }
  }
  // From the assembly frame back to the setup page, by its preferences button.
  void back_to_setup() {
    user::click(window->easy_frame->preferences_button);
    EXPECT_EQ(MainPage(window->main_notebook->get_current_page()), MainPage::infrastructure);
  }

  // The assembly slot of the terminal's cell, shown as the frame's "back to Assembly" shows it.
  assembly_slot &slot() {
    assembly_slot &s = *window->easy_frame->slot;
    if (window->top_notebook->get_current_page() != 1) {
      user::open_page_of(*window->back_to_assembly_button);
      user::click(window->back_to_assembly_button);
    }
    if (!s.get_expanded()) user::click(s);
    return s;
  }
  // The kestro wrench read in the slot's cell and step "Hub" (its sequence "S1") played, the wrench
  // waiting for it; the slot's row in `id`.
  void play_hub(int64_t &id) {
    assembly_slot &s = slot();
    read_the_wrench("", false);
    window->resume_idle();
    EXPECT_TRUE(gui::wait_until([&] { return s.get_state() == 1; }, 30000));
    // The row is stored as Play is clicked; what the wrench makes of it is no list's.
    window->stop_idle();
    user::choose_by_typing(*s.step_combo, "Hub");
    EXPECT_EQ(s.step_combo->current_value(), 3);
    user::click(s.play_button);
    id = s.get_slot_id();
    EXPECT_NE(id, 0);
  }

  std::string sql(const std::string &statement) { return work.sql(statement); }
  void unplug_the_wrench() { wrench.unplug(); }

 protected:
  PluggedWrench wrench;
};

struct WriteCase {
  const char *name;
  // Rows added to the plant's before the window opens.
  const char *more_rows;
  std::function<void(OwnWrites &, ImportingWindow &, infrastructur_config &)> write;
  // What the write stored, as the sqlite3 tool reads it.
  const char *check;
  const char *stored;
  // The roads from a window to a store's write the case takes (store_write_roads.h).
  std::vector<std::string> roads;
  // What the program's start does before the window opens.
  std::function<void()> before_window = nullptr;
};

void PrintTo(const WriteCase &c, std::ostream *out) { *out << c.name; }

class EveryListAfterAnOwnWrite : public OwnWrites, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(EveryListAfterAnOwnWrite, ShowsWhatItsStoreNowHolds) {
  const WriteCase &c = GetParam();
  if (c.before_window) c.before_window();
  ImportingWindow &win = build(UsageMode::full, c.more_rows);
  visit_every_page();
  c.write(*this, win, setup());
  EXPECT_EQ(sql(c.check), c.stored) << "the write was not made";
  expect_every_list_as_stored();
}

using Page = infrastructur_config;
using T = OwnWrites;
using W = ImportingWindow;

// The plant's terminal (the PC's) and its cell's chooser on the setup page.
void choose_plant_terminal(Page &p) { T::choose_setup_row(*p.terminal_list, "Line 3", 3); }

// The kestro wrench placed in the terminal's cell, with step "Hub" running its sequence "S1" (one step).
const char kestro_in_paint_shop[] =
    "insert into devices (serno,date,type) values (123456789,'2026-01-05','KESTRO Q87');"
    "insert into p_infr_wrench (id,wrench,serno,cell_id) values (3,'KESTRO Q87',123456789,7);"
    "insert into sequence (id,name,deleted) values (3,'S1','false');"
    "insert into sequence_joints (sequence,_order,joint) values (3,0,2);"
    "insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'Hub',3,3);";

const WriteCase write_cases[] = {
    // --- the Database page: the fastener library
    {"FastenerNew", "",
     [](T &t, W &w, Page &) {
       user::open_page_of(*w.tree_fasteners);
       t.save_fastener_dialog(w.new_fastener_button, "M12");
     },
     "select count(*) from joint_setting where name='M12'", "1",
     {"insert_joint_setting@main_corvan::create_fastener"}},
    // Its results and the Home page's single fasteners show its name.
    {"FastenerRenamed", "",
     [](T &t, W &w, Page &) {
       user::open_page_of(*w.tree_fasteners);
       t.choose_fastener(2);
       t.save_fastener_dialog(w.edit_fastener_button, "M8 flange");
     },
     "select name from joint_setting where id=2", "M8 flange",
     {"update_joint_setting@main_corvan::edit_fastener"}},
    // Changed by another copy while the dialog ran: not saved, the box, and the second save keeps
    // what the user entered as a fastener of its own.
    {"FastenerKeptAsNew", "",
     [](T &t, W &w, Page &) {
       user::open_page_of(*w.tree_fasteners);
       t.choose_fastener(2);
       DialogUser player({[&t](joints_edit &d) {
                            t.sql("update joint_setting set torque=46 where id=2");
                            user::replace_text(*d.panel->name_entry, "M8 mine");
                            user::click(d.save_button);
                          },
                          [](joints_edit &d) { user::click(d.save_button); }});
       user::click(w.edit_fastener_button);
       EXPECT_EQ(player.runs, 2u);
     },
     "select count(*)||(select name from joint_setting where id=2) from joint_setting where name='M8 mine'", "1M8",
     {"insert_joint_setting@main_corvan::keep_as_new_fastener"}},
    {"FastenerCopied", "",
     [](T &t, W &w, Page &) {
       user::open_page_of(*w.tree_fasteners);
       t.choose_fastener(2);
       t.save_fastener_dialog(w.copy_fastener_button, "M8 twin");
     },
     "select count(*) from joint_setting where name='M8 twin'", "1",
     {"insert_joint_setting@main_corvan::on_copy_fastener_clicked"}},
    // Used by Wheels: the second question is answered too; its results keep the row marked deleted.
    {"FastenerDeleted", "",
     [](T &t, W &w, Page &) {
       user::open_page_of(*w.tree_fasteners);
       t.choose_fastener(1);
       user::click(w.delete_fastener_button);
     },
     "select deleted||(select count(*) from sequence_joints where joint=1) from joint_setting where id=1", "true0",
     {"delete_joint_setting@main_corvan::on_delete_fastener_clicked"}},

    // --- the Database page: the sequences
    // A step of M6 added and the sequence renamed: its results and its process step show the name.
    {"SequenceSaved", "",
     [](T &t, W &w, Page &) {
       user::open_page_of(*w.tree_sequences);
       t.choose_sequence(2);
       t.choose_fastener(1);
       user::click(w.add_step_button);
       user::replace_text(*w.sequence_name_entry, "Doors front");
       user::click(w.save_steps_button);
     },
     "select name||(select count(*) from sequence_joints where sequence=2) from sequence where id=2",
     "Doors front2", {"save_sequence_steps@main_corvan::save_sequence"}},
    // The copy is counted by the fastener it runs.
    {"SequenceCopied", "",
     [](T &t, W &w, Page &) {
       user::open_page_of(*w.tree_sequences);
       t.choose_sequence(2);
       user::click(w.copy_sequence_button);
     },
     "select count(*) from sequence where name like 'Doors %'", "1",
     {"copy_sequence@main_corvan::on_copy_sequence_clicked"}},
    {"SequenceDeleted",
     "insert into sequence (id,name,deleted) values (3,'Spare','false');"
     "insert into sequence_joints (sequence,_order,joint) values (3,0,2)",
     [](T &t, W &w, Page &) {
       user::open_page_of(*w.tree_sequences);
       t.choose_sequence(3);
       user::click(w.delete_sequence_button);
     },
     "select count(*) from sequence where id=3", "0", {"delete_sequence@main_corvan::on_delete_sequence_clicked"}},

    // --- the Fastener Data page
    // The fastener list counts each fastener's results.
    {"ResultDeleted", "",
     [](T &t, W &w, Page &) {
       user::open_page_of(*w.tree_results);
       t.choose_result(4);
       user::click(w.delete_results_button);
     },
     "select count(*) from joint_data where id=4", "0",
     {"delete_listed_results@main_corvan::on_delete_results_clicked"}},

    // --- the Home page
    // The copy of a sequence the wrench holds into the library, its fastener with it.
    {"WrenchSequenceCopied", "",
     [](T &, W &w, Page &) {
       user::open_page_of(*w.tree_wrench_sequences);
       w.machine.joint_settings = {wrench_fastener("M5", 5000)};
       w.machine.sequences = {wrench_sequence("Hood", {0}, 0)};
       w.fill_wrench_sequences();
       user::choose_row(*w.tree_wrench_sequences, w.tree_wrench_sequences->getStore()->getModel().get_lines().at(0));
       user::click(w.wrench_to_database_button);
     },
     "select count(*) from sequence where name='Hood'", "1",
     {"copy_to_library@main_corvan::on_copy_to_database_clicked"}},
    // The tooltip of a wrench's sequence names its twin in the library: it looks, and stores nothing.
    {"WrenchSequenceTooltipLooksUpItsTwin", "",
     [](T &, W &w, Page &) {
       user::open_page_of(*w.tree_wrench_sequences);
       w.machine.joint_settings = {wrench_fastener("M5", 5000)};
       w.machine.sequences = {wrench_sequence("Doors", {0}, 0)};
       w.fill_wrench_sequences();
       const cH_RowDataBase row = w.tree_wrench_sequences->getStore()->getModel().get_lines().at(0);
       EXPECT_NE(row->tooltip_markup(1, nullptr).find("Doors"), std::string::npos);
     },
     "select (select count(*) from joint_setting)||'|'||(select count(*) from sequence)", "2|2",
     {"wrench_sequence_tooltip@SequenceInKeyRow::tooltip_markup"}},

    // --- a wrench on the line
    // Its results, and the fasteners and sequences it stored, show in the library's lists; the
    // wrench is recorded as it connects.
    {"ImportOfARead", "",
     [](T &t, W &, Page &) { t.read_the_wrench(); },
     "select count(*)||'|'||(select trim(type) from devices where serno=123456789) from joint_data", "6|KESTRO Q87",
     {"import_wrench_data@main_corvan::import_device_data", "check_new_wrench@main_corvan::check_new_wrench"}},

    // --- the setup page
    {"ProcessStepNew", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       user::type(user::entry_of(*p.step_name_combo), "Paint");
       user::choose_by_typing(*p.step_sequence_combo, "Wheels");
       user::choose_by_typing(*p.step_wrench_combo, "Assembly");
       user::click(p.new_step_button);
     },
     "select seq_id||'|'||inf_id from p_infr_process_step where step='Paint'", "1|1",
     {"insert_process_step@infrastructur_config::on_new_step_clicked"}},
    {"ProcessStepRenamed", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       T::choose_setup_row(*p.step_list, "1|", 4);
       user::replace_text(user::entry_of(*p.step_name_combo), "Mount rims");
       user::click(p.save_step_button);
     },
     "select step from p_infr_process_step where id=1", "Mount rims",
     {"update_process_step@infrastructur_config::on_update_step_clicked"}},
    {"ProcessStepDeleted", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       T::choose_setup_row(*p.step_list, "2|", 4);
       user::click(p.delete_step_button);
     },
     "select count(*) from p_infr_process_step", "1",
     {"delete_process_step@infrastructur_config::on_delete_step_clicked"}},
    {"WrenchPlaced", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       user::choose_by_typing(*p.wrench_serial_combo, "204512");
       choose_cell(*p.wrench_cell_combo, "Cellar");
       user::click(p.new_wrench_button);
     },
     "select wrench||'|'||cell_id from p_infr_wrench where id=3", "Q87-200|3",
     {"insert_placed_wrench@infrastructur_config::on_new_wrench_clicked"}},
    // Its process step shows the wrench's cell.
    {"WrenchMoved", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       T::choose_setup_row(*p.wrench_list, "2|", 4);
       choose_cell(*p.wrench_cell_combo, "bench");
       user::click(p.save_wrench_button);
     },
     "select cell_id from p_infr_wrench where id=2", "2",
     {"update_placed_wrench@infrastructur_config::on_update_wrench_clicked"}},
    // Its process step shows no cell any more.
    {"WrenchRemoved", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       T::choose_setup_row(*p.wrench_list, "1|", 4);
       user::click(p.delete_wrench_button);
     },
     "select count(*) from p_infr_wrench", "1",
     {"delete_placed_wrench@infrastructur_config::on_delete_wrench_clicked"}},
    {"TerminalRenamed", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       choose_plant_terminal(p);
       user::replace_text(*p.terminal_name_entry, "Line 4");
       user::click(p.save_terminal_button);
     },
     "select wert from global_settings where name='terminal_name'", "Line 4",
     {"store_listed_terminal@infrastructur_config::on_save_terminal_clicked"}},
    {"TerminalDeleted", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       choose_plant_terminal(p);
       user::click(p.delete_terminal_button);
     },
     "select count(*) from global_settings where name in ('terminal_name','cell_selection')", "0",
     {"delete_listed_terminal@infrastructur_config::on_delete_terminal_clicked"}},
    // The terminal lost its cell setting (another program of the line): the page, filled as it is
    // shown, stores the "0" it lists for it.
    {"TerminalsCellFilledIn", "delete from global_settings where name='cell_selection'",
     [](T &, W &w, Page &) { user::open_page_of(*w.infrastructure_setup); },
     "select wert from global_settings where name='cell_selection'", "0",
     {"load_terminal_settings@infrastructur_config::load_terminals"}},
    {"CellCreatedForAWrench", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       user::replace_text(entry_of(*p.wrench_cell_combo), "Annex");
       user::click(new_button_of(*p.wrench_cell_combo));
     },
     "select count(*) from p_infr_cell where name='Annex'", "1",
     {"insert_cell@CellCombo::on_new_cell_clicked in infrastructur_config_glade/wrench_cell_combo"}},
    {"CellCreatedForATerminal", "",
     [](T &, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       choose_plant_terminal(p);
       user::replace_text(entry_of(*p.terminal_cell_combo), "Annex");
       user::click(new_button_of(*p.terminal_cell_combo));
     },
     "select count(*) from p_infr_cell where name='Annex'", "1",
     {"insert_cell@CellCombo::on_new_cell_clicked in infrastructur_config_glade/terminal_cell_combo"}},

    // --- the assembly frame
    // This PC's terminal deleted on the setup page, "back to Assembly" registers it anew, as "Neu T"
    // with a cell made in the dialog's chooser; its preferences button brings the setup page back,
    // already the current page, which lists it.
    {"TerminalRegisteredAfterItsDelete", "",
     [](T &t, W &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       choose_plant_terminal(p);
       user::click(p.delete_terminal_button);
       DialogScript script({[](new_terminal_dialog &d) {
         user::replace_text(*d.name_entry, "Neu T");
         user::replace_text(entry_of(*d.cell_combo), "Annex");
         user::click(new_button_of(*d.cell_combo));
         user::click(*d.save_button);
       }});
       user::click(w.back_to_assembly_button);
       EXPECT_EQ(script.runs(), 1u);
       EXPECT_FALSE(gui::screenshot("assembly_frame_after_registration", GTK_WIDGET(w.gobj())).empty());
       // Filled again after the write, not by the page's entry.
       t.expect_every_list_as_stored();
       user::click(w.easy_frame->preferences_button);
       EXPECT_EQ(MainPage(w.main_notebook->get_current_page()), MainPage::infrastructure);
       EXPECT_FALSE(gui::screenshot("setup_page_after_registration", GTK_WIDGET(w.gobj())).empty());
     },
     "select group_concat(wert,'|') from (select wert from global_settings where userid=0 order by name desc)",
     "Neu T|8",
     {"register_terminal@cv_easy::register_terminal",
      "insert_cell@CellCombo::on_new_cell_clicked in new_terminal_dialog_glade/cell_combo"}},
    // The slot's cell chooser offers no new cell: that road is closed to the operator.
    {"SlotsCellChooserMakesNoCell", "delete from global_settings where name='cell_selection'",
     [](T &t, W &, Page &) {
       assembly_slot &s = t.slot();
       EXPECT_FALSE(new_button_of(*s.cell_combo).get_visible());
     },
     "select count(*) from p_infr_cell", "7",
     {"insert_cell@CellCombo::on_new_cell_clicked in assembly_slot_glade/cell_combo"}},
    {"SlotPlayed", kestro_in_paint_shop,
     [](T &t, W &, Page &) {
       int64_t id = 0;
       t.play_hub(id);
       t.back_to_setup();
     },
     "select proc_id||'|'||serno||'|'||state from p_infr_slot where id=3", "3|123456789|2",
     {"insert_shown_slot@assembly_slot::play"}},
    {"SlotCanceled", kestro_in_paint_shop,
     [](T &t, W &, Page &) {
       int64_t id = 0;
       t.play_hub(id);
       user::click(t.slot().cancel_button);
       t.back_to_setup();
     },
     "select state||'|'||(finished is not null) from p_infr_slot where id=3", "4|1",
     {"finish_slot@assembly_slot::cancel"}},
    // The wrench back with the result of the step's one fastening: the run is complete, and the
    // result shows on the Fastener Data page.
    {"SlotCompleted", kestro_in_paint_shop,
     [](T &t, W &w, Page &) {
       int64_t id = 0;
       t.play_hub(id);
       t.unplug_the_wrench();
       w.resume_idle();
       EXPECT_TRUE(gui::wait_until([&] { return !w.get_machine()->connected; }, 30000));
       t.read_the_wrench("[result]\nsequence = 0\nfastener = 0\noffset = 60\ntorque = 25100\nangle = 0\n", false);
       w.resume_idle();
       EXPECT_TRUE(gui::wait_until([&] { return t.sql("select state from p_infr_slot where id=3") == "3"; }, 30000));
       w.stop_idle();
       t.back_to_setup();
     },
     "select state||'|'||(select count(*) from joint_data where slot_id=3) from p_infr_slot where id=3", "3|1",
     {"finish_slot@assembly_slot::complete"}},

    // --- the Presets page and the start
    {"OptionStored", "",
     [](T &, W &w, Page &) {
       user::open_page_of(*w.delete_on_connect_check);
       user::click(w.delete_on_connect_check);
     },
     "select wert from global_settings where name='del_on_connect'", "1",
     {"store_program_option@main_corvan::store_option"}},
    {"ProgramLanguageChosen", "",
     [](T &, W &w, Page &) {
       user::open_page_of(*w.program_language_combo);
       user::choose_item(*w.program_language_combo, w.program_language_combo->get_active_row_number() == 0 ? 1 : 0);
     },
     "select count(*) from global_settings where program='corvanteril' and name='lang'", "1",
     {"program_language_chosen@on_program_language_changed"},
     // The languages of the run directory listed, as the program's start lists them.
     [] {
       testing::internal::CaptureStdout();
       init_languages("de_DE.UTF-8");
       testing::internal::GetCapturedStdout();
     }},
    // A database whose deleted flags an older program stored as 0: the window's schema check mends
    // them as it opens.
    {"SchemaRepairedAsTheWindowOpens", "update joint_setting set deleted=0 where id=2; pragma user_version=0",
     [](T &, W &, Page &) {},
     "select deleted from joint_setting where id=2", "false", {"check_schema@main_corvan::main_corvan"}},
};

INSTANTIATE_TEST_SUITE_P(OwnWrite, EveryListAfterAnOwnWrite, ::testing::ValuesIn(write_cases),
                         [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

// Every road from a window to a write of the store has its case above, and every road a case names
// is one: a write of the store, or a window's call of one, added without its case fails here.
TEST(OwnWriteRoads, EveryRoadFromAWindowToAStoreWriteHasItsCase) {
  std::set<std::string> taken;
  for (const WriteCase &c : write_cases) taken.insert(c.roads.begin(), c.roads.end());
  const store_roads::Scan scan = store_roads::scan_sources();
  EXPECT_GT(scan.writers.size(), 20u);
  EXPECT_EQ(taken, scan.roads);
}

// A box the handler shows after its write runs a loop of its own: the lists are filled again once
// the handler is done, not inside the box, while the handler still holds what it read before. Here
// the save of Doors with a step of M6 added, which another copy deleted meanwhile: the step is left
// out, and the box says so.
TEST_F(OwnWrites, TheListsAreFilledAgainAfterTheHandlerNotInsideItsBox) {
  ImportingWindow &win = build(UsageMode::full);
  visit_every_page();
  user::open_page_of(*win.tree_sequences);
  choose_sequence(2);
  choose_fastener(1);
  user::click(win.add_step_button);
  sql("update joint_setting set deleted='true' where id=1");
  // The rows themselves, which a fill replaces.
  const auto rows = [&win] {
    std::vector<const RowDataBase *> shown;
    for (const cH_RowDataBase &row : win.tree_sequences->getStore()->getModel().get_lines()) shown.push_back(row.get());
    return shown;
  };
  // Held, so that no new row takes an address of theirs.
  const std::vector<cH_RowDataBase> held = win.tree_sequences->getStore()->getModel().get_lines();
  const std::vector<const RowDataBase *> before = rows();
  bool refilled_in_box = true;
  set_dialog_answerer([&](const DialogRequest &r) {
    boxes.push_back(r.text);
    // The box's own loop.
    gui::settle();
    refilled_in_box = rows() != before;
    return int(dialog_ok);
  });
  // Clicked from the main loop, as a user's click comes.
  Glib::signal_idle().connect_once([&] { user::click(win.save_steps_button); });
  gui::settle();
  EXPECT_EQ(boxes, std::vector<std::string>{"1 steps used a deleted fastener and were left out.\n"});
  EXPECT_FALSE(refilled_in_box);
  EXPECT_NE(rows(), before);
  expect_every_list_as_stored();
}

// Standard mode, M8 and M10 with one result each: the result of M8 deleted on the Fastener Data page,
// the Database page counts no results of M8 any more.
TEST_F(OwnWrites, AResultDeletedOnTheFastenerDataPageIsNoLongerCountedOnTheDatabasePage) {
  ImportingWindow &win = build(UsageMode::standard,
                               "delete from joint_data where id in (2,4);"
                               "update joint_setting set name='M10' where id=1");
  user::click(win.fastener_data_radio);
  choose_result(3);
  user::click(win.delete_results_button);
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "This is an unrecoverable operation.\n\nAre you sure, you want to delete selected data now ?"});
  EXPECT_EQ(sql("select settings_id from joint_data"), "1");
  user::click(win.database_radio);
  std::vector<std::string> counts;
  for (const cH_RowDataBase &row : win.tree_fasteners->getStore()->getModel().get_lines())
    counts.push_back(row->column_value(1, nullptr)->text() + " " + row->column_value(5, nullptr)->text());
  EXPECT_EQ(counts, (std::vector<std::string>{"M10 1", "M8 0"}));
  // The list scrolled to its right end, where the count stands.
  if (auto *scrolled = dynamic_cast<Gtk::ScrolledWindow *>(win.tree_fasteners->get_parent())) {
    Gtk::Adjustment &across = *scrolled->get_hadjustment();
    across.set_value(across.get_upper() - across.get_page_size());
  }
  gui::settle();
  EXPECT_FALSE(gui::screenshot("database_after_result_deleted", GTK_WIDGET(win.gobj())).empty());
  expect_every_list_as_stored();
}

// A terminal's name being edited on the setup page, and a write of another kind to the table the
// terminals are stored in (a program option on the Presets page): the terminals list shows what it
// showed, so the edit under way stays; a write that changes a listed row still fills the list again.
TEST_F(OwnWrites, AWriteThatChangesNoListedRowKeepsAnEditUnderWay) {
  ImportingWindow &win = build(UsageMode::full);
  visit_every_page();
  Page &p = setup();
  user::open_page_of(*p.terminal_list);
  choose_plant_terminal(p);
  user::replace_text(*p.terminal_name_entry, "Line 3 renamed");
  user::open_page_of(*win.delete_on_connect_check);
  user::click(win.delete_on_connect_check);
  gui::settle();
  EXPECT_EQ(sql("select wert from global_settings where name='del_on_connect'"), "1");
  user::open_page_of(*p.terminal_name_entry);
  EXPECT_EQ(p.terminal_name_entry->get_text(), "Line 3 renamed");
  EXPECT_EQ(p.terminal_list->selected_leaf_count(), 1u);
  // Another copy renames the terminal: its row reads anew at the next write.
  sql("update global_settings set wert='Line 3 elsewhere' where name='terminal_name'");
  user::open_page_of(*win.delete_on_connect_check);
  user::click(win.delete_on_connect_check);
  gui::settle();
  user::open_page_of(*p.terminal_name_entry);
  EXPECT_EQ(p.terminal_name_entry->get_text(), "");
  expect_every_list_as_stored();
}

}  // namespace

