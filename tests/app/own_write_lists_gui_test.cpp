// After each write of the program's own, every list of every page of the real main window shows
// what the database holds: each list's cells, group rows and their counts included, as the user
// would see them, compared with the same list filled afresh from the database. The writes are made
// as the user makes them, on the plant's database in the full mode, whose tabs reach every page.

#include "app/main_window/main_corvan.h"

#include "app/DataRow.h"
#include "app/JointSettingsRow.h"
#include "app/SequenceRows.h"
#include "app/infrastructur_config.h"
#include "app/joints_edit.h"
#include "app/torque_settings_dialog.h"
#include "devicelink/corvan_session.h"

#include <gtest/gtest.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/cellrenderertoggle.h>
#include <gtkmm/expander.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <ostream>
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
  void read_the_wrench() {
    wsim::Options options = PluggedWrench::options_in(work.dir);
    wrench.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()) + two_results, options);
    window->talk = true;
    window->resume_idle();
    const CorvanStateMachine &m = *window->get_machine();
    EXPECT_TRUE(gui::wait_until([&] { return w().imports >= 1 && m.connected && !m.transfer_running(); }, 60000));
    window->stop_idle();
    // The wrench connected narrows the setup page's wrenches to its own, shown when the page is.
    EXPECT_TRUE(user::open_page_of(*window->infrastructure_setup));
  }

  std::string sql(const std::string &statement) { return work.sql(statement); }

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
};

void PrintTo(const WriteCase &c, std::ostream *out) { *out << c.name; }

class EveryListAfterAnOwnWrite : public OwnWrites, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(EveryListAfterAnOwnWrite, ShowsWhatItsStoreNowHolds) {
  const WriteCase &c = GetParam();
  ImportingWindow &win = build(UsageMode::full, c.more_rows);
  visit_every_page();
  c.write(*this, win, setup());
  EXPECT_EQ(sql(c.check), c.stored) << "the write was not made";
  expect_every_list_as_stored();
}

using Page = infrastructur_config;
const WriteCase write_cases[] = {
    {"FastenerNew", "",
     [](OwnWrites &t, ImportingWindow &w, Page &) {
       user::open_page_of(*w.tree_fasteners);
       t.save_fastener_dialog(w.new_fastener_button, "M12");
     },
     "select count(*) from joint_setting where name='M12'", "1"},
    // Its results and the Home page's single fasteners show its name.
    {"FastenerRenamed", "",
     [](OwnWrites &t, ImportingWindow &w, Page &) {
       OwnWrites &e = t;
       user::open_page_of(*w.tree_fasteners);
       e.choose_fastener(2);
       e.save_fastener_dialog(w.edit_fastener_button, "M8 flange");
     },
     "select name from joint_setting where id=2", "M8 flange"},
    // Used by Wheels: the second question is answered too; its results keep the row marked deleted.
    {"FastenerDeleted", "",
     [](OwnWrites &t, ImportingWindow &w, Page &) {
       user::open_page_of(*w.tree_fasteners);
       t.choose_fastener(1);
       user::click(w.delete_fastener_button);
     },
     "select deleted||(select count(*) from sequence_joints where joint=1) from joint_setting where id=1", "true0"},
    // A step of M6 added and the sequence renamed: its results and its process step show the name.
    {"SequenceSaved", "",
     [](OwnWrites &t, ImportingWindow &w, Page &) {
       OwnWrites &e = t;
       user::open_page_of(*w.tree_sequences);
       e.choose_sequence(2);
       e.choose_fastener(1);
       user::click(w.add_step_button);
       user::replace_text(*w.sequence_name_entry, "Doors front");
       user::click(w.save_steps_button);
     },
     "select name||(select count(*) from sequence_joints where sequence=2) from sequence where id=2",
     "Doors front2"},
    {"SequenceDeleted",
     "insert into sequence (id,name,deleted) values (3,'Spare','false');"
     "insert into sequence_joints (sequence,_order,joint) values (3,0,2)",
     [](OwnWrites &t, ImportingWindow &w, Page &) {
       user::open_page_of(*w.tree_sequences);
       t.choose_sequence(3);
       user::click(w.delete_sequence_button);
     },
     "select count(*) from sequence where id=3", "0"},
    // The fastener list counts each fastener's results.
    {"ResultDeleted", "",
     [](OwnWrites &t, ImportingWindow &w, Page &) {
       user::open_page_of(*w.tree_results);
       t.choose_result(4);
       user::click(w.delete_results_button);
     },
     "select count(*) from joint_data where id=4", "0"},
    {"ProcessStepRenamed", "",
     [](OwnWrites &, ImportingWindow &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       OwnWrites::choose_setup_row(*p.step_list, "1|", 4);
       user::replace_text(user::entry_of(*p.step_name_combo), "Mount rims");
       user::click(p.save_step_button);
     },
     "select step from p_infr_process_step where id=1", "Mount rims"},
    {"ProcessStepDeleted", "",
     [](OwnWrites &, ImportingWindow &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       OwnWrites::choose_setup_row(*p.step_list, "2|", 4);
       user::click(p.delete_step_button);
     },
     "select count(*) from p_infr_process_step", "1"},
    {"CellCreated", "",
     [](OwnWrites &, ImportingWindow &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       user::replace_text(entry_of(*p.wrench_cell_combo), "Annex");
       user::click(new_button_of(*p.wrench_cell_combo));
     },
     "select count(*) from p_infr_cell where name='Annex'", "1"},
    {"TerminalRenamed", "",
     [](OwnWrites &, ImportingWindow &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       OwnWrites::choose_setup_row(*p.terminal_list, "Line 3", 3);
       user::replace_text(*p.terminal_name_entry, "Line 4");
       user::click(p.save_terminal_button);
     },
     "select wert from global_settings where name='terminal_name'", "Line 4"},
    // Its process step shows the wrench's cell.
    {"WrenchMoved", "",
     [](OwnWrites &, ImportingWindow &w, Page &p) {
       user::open_page_of(*w.infrastructure_setup);
       OwnWrites::choose_setup_row(*p.wrench_list, "2|", 4);
       choose_cell(*p.wrench_cell_combo, "bench");
       user::click(p.save_wrench_button);
     },
     "select cell_id from p_infr_wrench where id=2", "2"},
    // The Home page's copy of a sequence the wrench holds into the library, its fastener with it.
    {"WrenchSequenceCopied", "",
     [](OwnWrites &, ImportingWindow &w, Page &) {
       user::open_page_of(*w.tree_wrench_sequences);
       w.machine.joint_settings = {wrench_fastener("M5", 5000)};
       w.machine.sequences = {wrench_sequence("Hood", {0}, 0)};
       w.fill_wrench_sequences();
       user::choose_row(*w.tree_wrench_sequences, w.tree_wrench_sequences->getStore()->getModel().get_lines().at(0));
       user::click(w.wrench_to_database_button);
     },
     "select count(*) from sequence where name='Hood'", "1"},
    // Its results, and the fasteners and sequences it stored, show in the library's lists.
    {"ImportOfARead", "",
     [](OwnWrites &t, ImportingWindow &, Page &) { t.read_the_wrench(); },
     "select count(*) from joint_data", "6"},
};

INSTANTIATE_TEST_SUITE_P(OwnWrite, EveryListAfterAnOwnWrite, ::testing::ValuesIn(write_cases),
                         [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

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

}  // namespace
