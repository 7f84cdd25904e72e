// The Fastener Data page's results list and the window's part of the import, on the real main
// window under Xvfb: the delete through a selected leaf and the question, the week cumulation of
// results no calendar week is computed for, the delete-joints dialog, the import's widget steps, and
// the whole way from the simulated wrench into the list.

#include "app/main_window/main_corvan.h"

#include "Ardelnix_Base/sql_test_db.h"
#include "Hooks/dialog_hook.h"
#include "app/DataRow.h"
#include "app/delete_keyjoints_dialog.h"
#include "app/dialog_answer.h"
#include "rules/main_window_rules.h"
#include "app/program_errors.h"
#include "app/program_start.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"
#include "devicelink/corvan_session.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"
#include "widgets/export_requests.h"
#include "widgets/xls_oracles.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/menu.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plugged_wrench.h"
#include "test_window.h"
#include "window_work_dir.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

const char delete_question[] =
    "This is an unrecoverable operation.\n\nAre you sure, you want to delete selected data now ?";
const char delete_joints_text[] =
    "<b>Reading joints from device to database</b>\n\nDo you want to delete the joints from device now?";

// The toolkit's complaints but the layout's own (its spin buttons carry page sizes).
std::vector<std::string> complaints() {
  std::vector<std::string> ours;
  for (const std::string &c : gui::complaints())
    if (c.find("non-zero page size is deprecated") == std::string::npos) ours.push_back(c);
  return ours;
}

// The window with its idle step and the import's display step in the test's hands.
class ResultsWindow : public TestWindow {
 public:
  using TestWindow::TestWindow;
  std::function<void()> during_import;
  void keep_display_alive() override {
    if (during_import) during_import();
    main_corvan::keep_display_alive();
  }
  // Imports done, counted when each has ended.
  int imports = 0;
  void import_device_data() override {
    main_corvan::import_device_data();
    ++imports;
  }
};

class ResultsPage : public ::testing::Test, protected WindowWorkDir {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    enter();
    if (HasFatalFailure()) return;
    current_user_id = -1;
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      if (!r.dialog.empty()) dialogs.push_back(r.dialog);
      return r.kind == DialogRequest::question ? answer : dialog_ok;
    });
    gui::complaints().clear();
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    set_dialog_answerer({});
    leave();
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }

  // The window on a database created at its first start, with a fastener and two sequences.
  ResultsWindow &build() {
    window = std::make_unique<ResultsWindow>(UsageMode::standard);
    EXPECT_TRUE(window->database_usable());
    window->stop_idle();
    boxes.clear();
    sql("insert into joint_setting (id,unit,method,tolerance_fun,torque,tol_lower,tol_upper,name,deleted) values "
        "(1,0,0,1,25,5,5,'M8','false');"
        "insert into sequence (id,name,deleted) values (1,'Wheel','false'),(2,'S1','false');");
    return *window;
  }
  void add_result(int id, long long time, int sequence_id, unsigned long serno = 4711) {
    sql("insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) values (" +
        std::to_string(id) + "," + std::to_string(serno) + "," + std::to_string(time) + "," +
        std::to_string(24000 + 100 * id) + ",0," + std::to_string(sequence_id) + ",1,'false')");
  }
  void show_results_page() {
    window->show();
    gui::settle();
    user::click(window->fastener_data_radio);
  }
  // The filter page opened by its button, `act` done there, and the list shown again.
  void on_filter_page(const std::function<void()> &act) {
    user::click(window->show_filter_button);
    act();
    user::click(window->hide_filter_button);
  }
  int listed() { return int(window->tree_results->getStore()->getModel().get_lines().size()); }
  // Groups the list by `column` first, as the user does: its title clicked twice, which applies the
  // one column picked.
  void group_by(unsigned column) {
    user::click_title(*window->tree_results, column);
    user::click_title(*window->tree_results, column);
  }
  void unfold_all() { user::choose_from_menu(*window->tree_results, {"Unfold all"}); }
  // A click on the list's row at `path` (with `add`, a Ctrl-click: the rows chosen stay), which the
  // user sees only inside open groups.
  void select(const char *path, bool add = true) {
    SimpleTree &tree = *window->tree_results;
    if (!user::reachable(tree, "choose a row of")) return;
    const Gtk::TreePath at(path);
    if (!tree.get_model() || !tree.get_model()->get_iter(at)) {
      ADD_FAILURE() << "the list has no row " << path;
      return;
    }
    Gtk::TreePath group = at;
    if (group.up() && !group.empty() && !tree.row_expanded(group)) {
      ADD_FAILURE() << "row " << path << " is inside a closed group";
      return;
    }
    if (!add) tree.get_selection()->unselect_all();
    tree.get_selection()->select(at);
    gui::settle();
  }
  bool delete_sensitive() { return window->delete_results_button->get_sensitive(); }

  int answer = dialog_yes;
  std::vector<std::string> boxes, dialogs;
  std::unique_ptr<ResultsWindow> window;
};

TEST_F(ResultsPage, TheListHasItsColumnsAndDeletesBelowASelectedGroupOnlyAfterALeafAndTheQuestion) {
  ResultsWindow &w = build();
  for (int id = 1; id <= 5; ++id) add_result(id, 1714723200 + id * 3600, id <= 2 ? 2 : 1);
  show_results_page();
  ASSERT_EQ(listed(), 5);
  EXPECT_EQ(w.tree_results->get_selection()->get_mode(), Gtk::SELECTION_MULTIPLE);
  EXPECT_FALSE(delete_sensitive());

  // Groups "S1" (ids 1, 2) and "Wheel" (ids 3 to 5). Selecting only a group changes nothing.
  group_by(5);
  unfold_all();
  select("0");
  EXPECT_FALSE(delete_sensitive());
  select("1:0", false);
  EXPECT_TRUE(delete_sensitive());
  select("0");
  EXPECT_TRUE(delete_sensitive());
  w.show();
  EXPECT_FALSE(gui::screenshot("fastener_data_results", GTK_WIDGET(w.gobj())).empty());

  answer = dialog_no;
  user::click(w.delete_results_button);
  EXPECT_EQ(boxes, std::vector<std::string>{delete_question});
  EXPECT_EQ(sql("select count(*) from joint_data"), "5");
  // The selection stays extended to the rows below the group.
  EXPECT_EQ(w.tree_results->get_selection()->count_selected_rows(), 4);

  answer = dialog_yes;
  testing::internal::CaptureStdout();
  user::click(w.delete_results_button);
  const std::string out = testing::internal::GetCapturedStdout();
  // One kind of line: the first id told, the others counted.
  EXPECT_EQ(out, "deleted data id:1\n");
  EXPECT_EQ(sql("select group_concat(id) from joint_data"), "4,5");
  EXPECT_EQ(listed(), 2);
  EXPECT_FALSE(delete_sensitive());
  EXPECT_EQ(complaints(), std::vector<std::string>{});
}

// The ids of the view's top-level rows, in the order shown (the default layout lists one per id).
std::vector<int> shown_ids(SimpleTree &tree) {
  std::vector<int> ids;
  if (!tree.get_model()) return ids;
  const SimpleTreeStore::ModelColumns &m = tree.getStore()->get_model_columns();
  for (const Gtk::TreeRow &row : tree.get_model()->children())
    ids.push_back(static_cast<const DataRow &>(*row.get_value(m.leafdata)).record().id);
  return ids;
}

TEST_F(ResultsPage, TheListIsReadOnThePagesFirstShowingAndAnImportBeforeItWaitsForItDetached) {
  build();
  for (int id = 1; id <= 3; ++id) add_result(id, 1714723200 + id * 3600, 1);
  // The next start finds the results stored, and does not read them for the Home page.
  window.reset();
  gui::settle();
  window = std::make_unique<ResultsWindow>(UsageMode::standard);
  window->stop_idle();
  ResultsWindow &w = *window;
  EXPECT_EQ(listed(), 0);
  w.show();
  gui::settle();
  EXPECT_EQ(listed(), 0) << "the Home page shows: the list waits";
  // A fill before the first showing (as an import's) reaches the store, not yet the view.
  w.refresh_results();
  EXPECT_EQ(listed(), 3);
  EXPECT_FALSE(w.tree_results->attached());
  EXPECT_EQ(shown_ids(*w.tree_results), std::vector<int>{});

  show_results_page();
  EXPECT_TRUE(w.tree_results->attached());
  EXPECT_EQ(shown_ids(*w.tree_results), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(gui::screenshot("fastener_data_first_showing", GTK_WIDGET(w.gobj())).empty());

  // Once shown, a refill from another page reaches the view at once.
  user::click(w.start_radio);
  add_result(4, 1714723200, 1);
  w.refresh_results();
  EXPECT_TRUE(w.tree_results->attached());
  EXPECT_EQ(shown_ids(*w.tree_results), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(complaints(), std::vector<std::string>{});
}

TEST_F(ResultsPage, ADatabaseErrorWhileDeletingIsBoxedAndTheListShowsWhatIsLeft) {
  ResultsWindow &w = build();
  for (int id = 1; id <= 3; ++id) add_result(id, 1714723200 + id, 1);
  sql("create trigger refuse before delete on joint_data when old.id=2 begin select raise(abort,'kept'); end");
  show_results_page();
  for (const char *row : {"0", "1", "2"}) select(row);
  testing::internal::CaptureStdout();
  user::click(w.delete_results_button);
  gui::settle();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("DB-Error Message:kept"), std::string::npos) << boxes[1];
  // The rows chosen go together or not at all.
  EXPECT_EQ(sql("select group_concat(id) from joint_data"), "1,2,3");
  EXPECT_EQ(listed(), 3);
}

// Two copies of the program on one run directory, both listing results 1 to 6. The other copy (the
// sqlite3 tool here) deleted 5 and 6 and read in a wrench's five results, stored as 5 to 9. This one
// deletes its rows 5 and 6, as listed before: nothing goes, a box says so, and the list shows what is
// stored. With nothing done by the other copy the same delete goes through.
TEST_F(ResultsPage, ADeleteOfRowsAnotherCopyReplacedDeletesNoneAndFillsTheListAgain) {
  const std::string box = "This entry has been changed or deleted elsewhere meanwhile: nothing was done.\n"
                          "The list now shows what is stored.";
  const struct Case {
    const char *what;
    std::vector<int> chosen;
  } cases[] = {{"its stale rows 5 and 6", {5, 6}}, {"rows 4 and 6, only 6 stale", {4, 6}}};
  for (const Case &c : cases) {
    for (const bool other_acted : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (other_acted ? "" : ", the other copy doing nothing"));
      boxes.clear();
      ResultsWindow &w = build();
      sql("delete from joint_data");
      for (int id = 1; id <= 6; ++id) add_result(id, 1714723200 + id * 3600, 1);
      show_results_page();
      const std::vector<int> ids = shown_ids(*w.tree_results);
      for (int id : c.chosen) select(std::to_string(std::find(ids.begin(), ids.end(), id) - ids.begin()).c_str());
      if (other_acted)
        sql("delete from joint_data where id in (5,6);"
            "insert into joint_data (serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) values "
            "(815,1714900000,25100,0,2,1,'false'), (815,1714900060,25200,0,2,1,'false'),"
            "(815,1714900120,25300,0,2,1,'false'), (815,1714900180,25400,0,2,1,'false'),"
            "(815,1714900240,25500,0,2,1,'false')");
      const std::string before = sql(".dump");
      testing::internal::CaptureStdout();
      user::click(w.delete_results_button);
      testing::internal::GetCapturedStdout();
      if (!other_acted) {
        EXPECT_EQ(boxes, std::vector<std::string>{delete_question});
        EXPECT_EQ(listed(), 4);
        window.reset();
        gui::settle();
        continue;
      }
      EXPECT_EQ(boxes, (std::vector<std::string>{delete_question, box}));
      EXPECT_EQ(sql(".dump"), before);
      // Its old rows 5 and 6 are no longer listed; the other copy's 5 to 9 are.
      std::vector<std::string> shown;
      for (const cH_RowDataBase &row : w.tree_results->getStore()->getModel().get_lines()) {
        const JointResultRecord &r = static_cast<const DataRow &>(*row).record();
        shown.push_back(std::to_string(r.id) + ":" + std::to_string(r.serno));
      }
      std::sort(shown.begin(), shown.end());
      EXPECT_EQ(shown, (std::vector<std::string>{"1:4711", "2:4711", "3:4711", "4:4711", "5:815", "6:815", "7:815",
                                                 "8:815", "9:815"}));
      EXPECT_FALSE(delete_sensitive());
      screenshot_with_box(std::string("fastener_data_delete_changed_elsewhere_") + std::to_string(c.chosen[0]), w, box);
      window.reset();
      gui::settle();
    }
  }
}

TEST_F(ResultsPage, WeekCumulationListsGroupsAndSortsResultsWithoutACalendarWeek) {
  setenv("TZ", "America/New_York", 1);
  tzset();
  ResultsWindow &w = build();
  add_result(1, 0, 1);             // 1969-12-31 local
  add_result(2, 4294967295ll, 1);  // 2106-02-07
  add_result(3, 1735560000, 1);    // 2024-12-30: 2025/Week 1
  add_result(4, 1609502400, 1);    // 2021-01-01: 2020/Week 53
  show_results_page();
  on_filter_page([&] { user::choose_item(*w.cumulation_combo, 2); });
  ASSERT_EQ(w.cumulation_combo->get_active_text(), "Week");
  ASSERT_EQ(listed(), 4);
  group_by(16);
  unfold_all();
  user::choose_from_menu(*w.tree_results, {"Ranking", w.tree_results->getStore()->Properties().ColumnTitle(16)});
  std::vector<std::string> cells;
  for (const cH_RowDataBase &row : w.tree_results->getStore()->getModel().get_lines())
    cells.push_back(row->column_value(16, nullptr)->text());
  EXPECT_EQ(cells[2], "2025/Week 1");
  EXPECT_EQ(cells[3], "2020/Week 53");
  for (int i : {0, 1}) EXPECT_EQ(cells[i].find("Week"), std::string::npos) << cells[i];
  EXPECT_EQ(w.tree_results->getStore()->get_root().children.size(), 4u);
  w.show();
  EXPECT_FALSE(gui::screenshot("fastener_data_week_cumulation", GTK_WIDGET(w.gobj())).empty());
  EXPECT_EQ(complaints(), std::vector<std::string>{});
}

TEST_F(ResultsPage, AResultsTableWithoutAColumnTheListReadsIsBoxedAndTheWindowGoesOnWithoutIt) {
  build();
  add_result(1, 1714723200, 1);
  window.reset();
  gui::settle();
  // A schema changed by hand: the check only warns, and the list's statement cannot be run.
  sql("alter table joint_data drop column max_angle");
  boxes.clear();
  window = std::make_unique<ResultsWindow>(UsageMode::standard);
  ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
  EXPECT_NE(boxes[0].find(" not supported by program.\nYou may experience problems during operation."), std::string::npos)
      << boxes[0];
  EXPECT_NE(boxes[1].find("DB-Error Message:no such column: max_angle"), std::string::npos) << boxes[1];
  EXPECT_FALSE(window->database_usable());
  EXPECT_FALSE(window->idle_connected());
  show_results_page();
  EXPECT_EQ(listed(), 0);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(sql("select count(*) from joint_data"), "1");
}

// The dialog's run as the hook's presenter runs it, answered from a timeout inside its loop.
int run_answered(delete_keyjoints_dialog &dialog, const std::function<void()> &answer) {
  sigc::connection later = Glib::signal_timeout().connect(
      [&] {
        if (!dialog.get_mapped()) return true;
        answer();
        return false;
      },
      10);
  const int response = dialog.run();
  later.disconnect();
  return response;
}

Gtk::Button *button_of(Gtk::Dialog &dialog, const char *stock) {
  for (Gtk::Widget *child : dialog.get_action_area()->get_children())
    if (auto *button = dynamic_cast<Gtk::Button *>(child))
      if (button->get_label() == stock) return button;
  return nullptr;
}

TEST_F(ResultsPage, TheDeleteJointsDialogAnswersNoYesAndNoWhenClosed) {
  {
    delete_keyjoints_dialog dialog;
    EXPECT_EQ(dialog.get_title(), "delete joints on device");
    EXPECT_EQ(dialog.question_label->get_label(), delete_joints_text);
    EXPECT_TRUE(dialog.question_label->get_use_markup());
    EXPECT_EQ(dialog.question_label->get_text(),
              "Reading joints from device to database\n\nDo you want to delete the joints from device now?");
    EXPECT_FALSE(dialog.get_modal());
    EXPECT_TRUE(dialog.get_resizable());
    EXPECT_FALSE(dialog.get_has_separator());
    Gtk::Button *no = button_of(dialog, "gtk-no"), *yes = button_of(dialog, "gtk-yes");
    ASSERT_TRUE(no && yes);
    EXPECT_EQ(gtk_dialog_get_response_for_widget(dialog.gobj(), GTK_WIDGET(no->gobj())), -9);
    EXPECT_EQ(gtk_dialog_get_response_for_widget(dialog.gobj(), GTK_WIDGET(yes->gobj())), -8);
    gui::settle();
    EXPECT_FALSE(gui::screenshot("delete_joints_question", GTK_WIDGET(dialog.gobj())).empty());
    EXPECT_EQ(run_answered(dialog, [&] { user::click(yes); }), dialog_yes);
    EXPECT_EQ(run_answered(dialog, [&] { user::click(no); }), dialog_no);
    const int closed = run_answered(dialog, [&] { user::close(dialog); });
    EXPECT_EQ(closed, dialog_delete_event);
    EXPECT_FALSE(is_yes_answer(closed));
  }
  EXPECT_EQ(complaints(), std::vector<std::string>{});
}

TEST_F(ResultsPage, WhileTheRealDeleteJointsDialogIsOpenTheConversationIsNotStepped) {
  ResultsWindow &w = build();
  set_dialog_answerer({});
  install_dialog_boxes();
  // The question is asked from inside the idle handler, as the import asks it.
  int steps_when_asked = -1, steps_when_answered = -1, polls = 0;
  bool asked = false, said_yes = false;
  w.step = [&] {
    if (asked) return;
    asked = true;
    steps_when_asked = w.steps;
    said_yes = w.ask_delete_joints();
  };
  sigc::connection answerer = Glib::signal_timeout().connect(
      [&] {
        for (Gtk::Window *top : Gtk::Window::list_toplevels())
          if (top->get_mapped() && top->get_title() == "delete joints on device" && ++polls > 20) {
            steps_when_answered = w.steps;
            if (Gtk::Button *yes = button_of(*static_cast<Gtk::Dialog *>(top), "gtk-yes")) user::click(yes);
            return false;
          }
        return true;
      },
      10);
  w.on_idle();
  answerer.disconnect();
  set_dialog_presenter({});
  EXPECT_TRUE(said_yes);
  EXPECT_EQ(steps_when_answered, steps_when_asked);
}

// --- the import's widget steps, on a conversation filled as a read leaves it

class ImportSteps : public ResultsPage {
 protected:
  void read(ResultsWindow &w, int results) {
    CorvanStateMachine &m = *w.get_machine();
    m.results.clear();
    for (int i = 0; i < results; ++i) {
      JointResultRecord r;
      r.serno = 4711;
      r.time = 1714723200 + i * 60;
      r.max_torque = 25000 + i;
      r.sequence_name = "Wheel";
      r.joint_setting.name = "M8";
      r.joint_setting.block.Torque_Set_Point = 25000;
      m.results.push_back(r);
    }
  }
};

TEST_F(ImportSteps, TheQuestionOnlyWithoutDeleteOnConnectAndNoKeepsTheResults) {
  ResultsWindow &w = build();
  CorvanStateMachine &m = *w.get_machine();
  struct Case {
    const char *what;
    bool on_connect;
    int answer;
    bool asked, deleted;
  } cases[] = {
      {"no", false, dialog_no, true, false},
      {"closed", false, dialog_delete_event, true, false},
      {"delete data on connect", true, dialog_no, false, true},
      {"yes", false, dialog_yes, true, true},
  };
  w.show();
  for (const Case &c : cases) {
    read(w, 3);
    dialogs.clear();
    answer = c.answer;
    // The deletion write of a case before has ended, as the conversation ends it: the option is
    // greyed while a write runs.
    w.set_status("idle", false);
    if (w.delete_on_connect_check->get_active() != c.on_connect) {
      user::click(w.settings_radio);
      ASSERT_TRUE(user::open_page_of(*w.delete_on_connect_check));
      user::click(w.delete_on_connect_check);
    }
    w.import_device_data();
    EXPECT_EQ(dialogs.size(), c.asked ? 1u : 0u) << c.what;
    EXPECT_EQ(m.results.empty(), c.deleted) << c.what;
    // Every read stores its results once, and the list shows them.
    EXPECT_EQ(sql("select count(*) from joint_data"), "3") << c.what;
    EXPECT_EQ(listed(), 3) << c.what;
    EXPECT_FALSE(w.importing);
  }
}

TEST_F(ImportSteps, APendingUploadLeavesTheLanguageAloneAndAnUnreadableIdentityNeverReachesTheEntry) {
  ResultsWindow &w = build();
  CorvanStateMachine &m = *w.get_machine();
  read(w, 1);
  CorvanStateMachine::upload_pending = true;
  const int language = w.wrench_language_combo->get_active_row_number();
  std::fill(m.device_settings.begin() + 20, m.device_settings.begin() + 36, 0xFF);
  answer = dialog_no;
  gui::complaints().clear();
  w.import_device_data();
  EXPECT_TRUE(CorvanStateMachine::upload_pending);
  EXPECT_EQ(w.wrench_language_combo->get_active_row_number(), language);
  EXPECT_EQ(boxes, std::vector<std::string>{delete_joints_text});
  EXPECT_EQ(w.identity_number_entry->get_text(), "");
  EXPECT_EQ(complaints(), std::vector<std::string>{});
}

TEST_F(ImportSteps, ADeleteClickedWhileTheImportDrawsDoesNothingAndEveryRowIsStored) {
  ResultsWindow &w = build();
  add_result(1, 1600000000, 1);
  show_results_page();
  select("0");
  ASSERT_TRUE(delete_sensitive());
  read(w, 4);
  answer = dialog_no;
  int during = 0;
  w.during_import = [&] {
    if (during++) return;
    EXPECT_TRUE(w.importing);
    EXPECT_FALSE(delete_sensitive());
    // As if the click had been queued before the button went insensitive.
    user::queued_click(*w.delete_results_button);
  };
  w.import_device_data();
  EXPECT_EQ(during, 4);
  EXPECT_EQ(boxes, std::vector<std::string>{delete_joints_text});
  EXPECT_EQ(sql("select count(*) from joint_data"), "5");
  EXPECT_EQ(listed(), 5);
}

// --- the whole way: a simulated wrench read by the window, its results listed and exported

// Three fastenings of the wrench's two fasteners in its two sequences, in N·m.
const char three_results[] =
    "[result]\nsequence = 1\nfastener = 1\noffset = 60\ntorque = 50200\nangle = 312\n"
    "[result]\nsequence = 0\nfastener = 0\noffset = 120\ntorque = 25100\nangle = 905\n"
    "[result]\nsequence = 1\nfastener = 0\noffset = 180\ntorque = 24600\nangle = 0\n";
const std::vector<double> three_torques = {24.6, 25.1, 50.2};
const char wrench_serial[] = "123456789";

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WrenchResults : public ResultsPage {
 protected:
  void TearDown() override {
    if (window) window->stop_idle();
    window.reset();
    gui::settle();
    wrench.unplug();
    ResultsPage::TearDown();
  }

  // The wrench holding the three results, and the window on a new database talking to it.
  ResultsWindow &start() {
    wsim::Options options = PluggedWrench::options_in(dir);
    options.dump_image_path = dir + "/wrench.image";
    wrench.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()) + three_results, options);
    window = std::make_unique<ResultsWindow>(UsageMode::standard);
    EXPECT_TRUE(window->database_usable());
    window->talk = true;
    boxes.clear();
    dialogs.clear();
    return *window;
  }
  // Waits until the `imports`th import has ended and the conversation is idle again.
  bool imported(int imports) {
    const CorvanStateMachine &m = *window->get_machine();
    return gui::wait_until([&] { return window->imports >= imports && m.connected && !m.transfer_running(); },
                           60000);
  }
  // The cable pulled for a moment; true once the window has noticed.
  bool pull_cable() {
    wrench->vanish(1500);
    return gui::wait_until([&] { return !window->get_machine()->connected; }, 30000);
  }
  // Ends the wrench; the results left in the memory image it dumped.
  int results_left_on_the_wrench() {
    wrench->stop();
    std::ifstream in(dir + "/wrench.image", std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(image.empty());
    return corvan_test::result_chunks(image);
  }
  std::string transcript() { return read_text(dir + "/transcript"); }
  // The S/N cells of the list.
  std::vector<std::string> listed_serials() {
    std::vector<std::string> serials;
    for (const cH_RowDataBase &row : window->tree_results->getStore()->getModel().get_lines())
      serials.push_back(row->column_value(3, nullptr)->text());
    return serials;
  }
  // Chooses an entry of the results list's menu, opened by a right click.
  void choose_in_menu(const std::string &label) {
    Gtk::Menu *menu = user::open_menu(*window->tree_results);
    ASSERT_NE(menu, nullptr);
    Gtk::MenuItem *chosen = user::menu_item(*menu, label);
    ASSERT_NE(chosen, nullptr) << label;
    user::activate(*chosen);
  }

  PluggedWrench wrench;
};

// xlrd's cells of a workbook's first sheet: row, column and the value as Python writes it.
struct XlsCell {
  int row, column;
  std::string kind, value;
};
std::vector<XlsCell> xlrd_cells(const std::string &path) {
  std::vector<XlsCell> cells;
  std::istringstream lines(xls_oracle::xlrd_cells(path));
  static const std::regex cell(R"(r(\d+) c(\d+) (\w+) xf=\d+ (.*))");
  std::smatch m;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_match(line, m, cell)) cells.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3], m[4]});
  return cells;
}
// The values below the title `title` (its text cell in row 0).
std::vector<std::string> xls_column(const std::vector<XlsCell> &cells, const std::string &title) {
  int column = -1;
  for (const XlsCell &c : cells)
    if (c.row == 0 && c.value == "'" + title + "'") column = c.column;
  std::vector<std::string> values;
  for (const XlsCell &c : cells)
    if (c.row > 0 && c.column == column) values.push_back(c.kind + " " + c.value);
  return values;
}

TEST_F(WrenchResults, YesEmptiesTheWrenchAndTheListedResultsExportAsTheyAreShown) {
  ResultsWindow &w = start();
  answer = dialog_yes;
  // The read, the question, the write of the wrench without its results and the read after it.
  ASSERT_TRUE(imported(2)) << wrench->requests() << " requests\n" << transcript();
  EXPECT_EQ(dialogs, std::vector<std::string>{delete_keyjoints_dialog::name});
  EXPECT_EQ(corvan_test::result_chunks(wrench->state().image), 0);
  EXPECT_EQ(sql("select count(*) from joint_data"), "3");
  EXPECT_EQ(sql("select serno, time-1700000000, max_torque, max_angle from joint_data order by time"),
            "123456789|60|50200|312\n123456789|120|25100|905\n123456789|180|24600|0");

  // Back after a pulled cable, the wrench has nothing to store and nothing is asked.
  ASSERT_TRUE(pull_cable());
  ASSERT_TRUE(imported(3)) << transcript();
  EXPECT_EQ(sql("select count(*) from joint_data"), "3");
  EXPECT_EQ(dialogs.size(), 1u);
  w.stop_idle();

  // The list shows them; a result of another wrench goes when only the connected one's are asked for.
  add_result(100, 1700000300, 1, 4711);
  show_results_page();
  EXPECT_EQ(listed(), 4);
  on_filter_page([&] { user::click(w.connected_device_only_check); });
  EXPECT_EQ(listed_serials(), std::vector<std::string>(3, wrench_serial));

  // Exported through the column menu, the save dialog answered with a file of the test's.
  unfold_all();
  select("0");
  const std::string csv_path = dir + "/results.csv", xls_path = dir + "/results.xls";
  {
    export_test::RecordedRequests save(csv_path);
    choose_in_menu("Export to .CSV");
    ASSERT_EQ(save.requests.size(), 1u);
  }
  {
    export_test::RecordedRequests save(xls_path);
    testing::internal::CaptureStdout();
    choose_in_menu("Export to .XLS");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(save.requests.size(), 1u);
  }
  w.show();
  EXPECT_FALSE(gui::screenshot("fastener_data_wrench_results_exported", GTK_WIDGET(w.gobj())).empty());

  // LibreOffice reads the workbook's rows as the CSV export wrote them.
  const std::vector<std::string> office = xls_oracle::libreoffice_csv(dir, {xls_path});
  ASSERT_EQ(office.size(), 1u);
  {
    std::ofstream(dir + "/office.csv", std::ios::binary) << office[0];
  }
  EXPECT_EQ(xls_oracle::output_of(std::string(NORVANE_PYTHON) + " " +
                                  xls_oracle::quoted(std::string(std::getenv("NORVANE_SOURCE_DIR")) +
                                                     "/tests/app/same_table_rows.py") +
                                  " " + xls_oracle::quoted(csv_path) + " " + xls_oracle::quoted(dir + "/office.csv")),
            "rows 4 4\n")
      << "export:\n" << read_text(csv_path) << "\nLibreOffice:\n" << office[0];

  // xlrd finds the wrench's serial and each result's torque in their columns.
  const std::vector<XlsCell> cells = xlrd_cells(xls_path);
  EXPECT_EQ(xls_column(cells, "S/N"), std::vector<std::string>(3, std::string("number ") + wrench_serial + ".0"));
  std::vector<double> torques;
  for (const std::string &cell : xls_column(cells, "Torque")) {
    EXPECT_EQ(cell.rfind("number ", 0), 0u) << cell;
    torques.push_back(std::stod(cell.substr(7)));
  }
  std::sort(torques.begin(), torques.end());
  ASSERT_EQ(torques.size(), three_torques.size());
  for (size_t i = 0; i < torques.size(); ++i) EXPECT_NEAR(torques[i], three_torques[i], 1e-9);

  EXPECT_EQ(results_left_on_the_wrench(), 0);
}

TEST_F(WrenchResults, NoKeepsTheResultsOnTheWrenchAndEveryReadAsksAgainWithoutStoringThemTwice) {
  ResultsWindow &w = start();
  answer = dialog_no;
  ASSERT_TRUE(imported(1)) << wrench->requests() << " requests\n" << transcript();
  EXPECT_EQ(dialogs, std::vector<std::string>{delete_keyjoints_dialog::name});
  EXPECT_EQ(sql("select count(*) from joint_data"), "3");
  ASSERT_TRUE(pull_cable());
  ASSERT_TRUE(imported(2)) << transcript();
  EXPECT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(sql("select count(*) from joint_data"), "3");
  w.stop_idle();
  show_results_page();
  EXPECT_EQ(listed_serials(), std::vector<std::string>(3, wrench_serial));
  EXPECT_EQ(results_left_on_the_wrench(), 3);
}

}  // namespace
