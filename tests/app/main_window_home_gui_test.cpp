// The Home page on the real window under Xvfb: the wrench's sequences listed, moved, removed, filled
// from the library and copied into it (by full ids), the Direct Input group; and the frame around it:
// the idle pacing, what a page switch refreshes and clears, the tabs of the modes that reach the
// Infrastruktur page, the results filter, the device settings' checks and the program options.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "Misc/repeat_log.h"
#include "app/SequenceRows.h"
#include "devicelink/libstatemachine.h"
#include "rules/main_window_rules.h"
#include "datastore/user_record.h"
#include "records/le_bytes.h"
#include "datastore/infrastructure_test_db.h"
#include "library_rows.h"
#include "library_window_test.h"
#include "main_window_workspace.h"
#include "wrench_records.h"

#include <gtest/gtest.h>
#include <gtkmm/toolbar.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

using user::click;

class HomePage : public LibraryWindowTest {
 protected:
  // The id is passed again as library_fastener_sql's third argument, so each fastener's third
  // value follows its id and no test has to choose it.
  void fastener(int id, const std::string &name) { sql(library_fastener_sql(id, name, id)); }
  void sequence(int id, const std::string &name, const std::vector<int> &steps) {
    sql(library_sequence_sql(id, name, steps));
  }

  // The wrench list's rows as "index:name".
  std::string wrench_rows() {
    // Builds "index:name" pairs joined by single spaces, with no space before the first, so rows
    // at indexes 0 and 2 give "0:s0 2:s2" and an empty list gives "".
    std::string out;
    for (const cH_RowDataBase &row : rows(window->tree_wrench_sequences)) {
      const auto &r = static_cast<const SequenceInKeyRow &>(*row);
      out += (out.empty() ? "" : " ") + std::to_string(r.index()) + ":" + r.record().name;
    }
    return out;
  }
  std::vector<int> selected_wrench_indexes() {
    std::vector<int> out;
    // Collects index() of each chosen wrench row in the order selected_rows returns them; the
    // tests compare the result against one-element vectors.
    for (const cH_RowDataBase &row : window->tree_wrench_sequences->selected_rows(false))
      out.push_back(static_cast<const SequenceInKeyRow &>(*row).index());
    return out;
  }
  // A click on the wrench list's first row of these indexes, Ctrl-clicks on the others.
  void select_wrench(std::initializer_list<int> indexes) {
    // The first row found is chosen plainly, replacing any earlier choice, and every later one is
    // added to it. An index with no listed row chooses nothing, and if no index matches, the
    // previous choice stays as it was.
    bool add = false;
    for (int i : indexes)
      for (const cH_RowDataBase &row : rows(window->tree_wrench_sequences))
        if (static_cast<const SequenceInKeyRow &>(*row).index() == i) {
          user::choose_row(*window->tree_wrench_sequences, row, add);
          add = true;
        }
  }
  // Chooses the library list's rows of these ids (a fastener's as a fastener row) so.
  void select_library(std::initializer_list<std::pair<int, bool>> entries) {
    // Each entry pairs an id with whether the row is a fastener, because a fastener and a sequence
    // may share an id (44 in the library test), and only the flag tells their rows apart.
    bool add = false;
    for (const auto &[id, fastener] : entries)
      for (const cH_RowDataBase &row : rows(window->tree_database_sequences)) {
        const auto &r = static_cast<const SequenceListRow &>(*row);
        if (r.id() == id && r.is_fastener() == fastener) {
          user::choose_row(*window->tree_database_sequences, row, add);
          add = true;
        }
      }
  }
  // A click on the tab of the main window's page.
  bool click_tab(MainPage page) { return user::open_page_of(*window->main_notebook->get_nth_page(int(page))); }
  std::string setting(const std::string &name) {
    // Matches on program and name only, not on userid; the value comes back as the text sql
    // returns.
    return sql("select wert from global_settings where program='corvanteril' and name='" + name + "'");
  }
};

TEST_F(HomePage, WrenchSequencesAreListedMovedAndRemovedInTheConversationsList) {
  TestWindow &w = build();
  auto &seq = w.machine.sequences;
  w.machine.joint_settings = {wrench_fastener("A", 1000), wrench_fastener("B", 2000)};

  // fill_wrench_sequences prints "sequences is EMPTY" when the wrench holds no sequences, so
  // standard output is captured around that first fill and read right after it.
  testing::internal::CaptureStdout();
  w.fill_wrench_sequences();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("sequences is EMPTY\n"), std::string::npos);
  EXPECT_TRUE(w.tree_wrench_sequences->get_has_tooltip()) << "tooltips on";

  // Record 1 has neither name nor steps and is hidden; s2 has a name but no steps and is still
  // listed. Either one is enough to show a record.
  seq = {wrench_sequence("s0", {0}, 0), wrench_sequence("", {}, 1), wrench_sequence("s2", {}, 2),
         wrench_sequence("s3", {1, 0}, 3), wrench_sequence("s4", {1}, 4), wrench_sequence("s5", {0}, 5)};
  w.fill_wrench_sequences();
  EXPECT_EQ(wrench_rows(), "0:s0 2:s2 3:s3 4:s4 5:s5") << "a record with neither steps nor name is not listed";

  // Index 3 is s3. Down swaps it with s4 in the vector, and each record's position is rewritten to
  // its new slot, so the positions still read 3 and 4.
  select_wrench({3});
  EXPECT_TRUE(w.wrench_down_button->is_sensitive());
  click(w.wrench_down_button);
  EXPECT_EQ(seq[3].name, "s4");
  EXPECT_EQ(seq[4].name, "s3");
  EXPECT_EQ(seq[3].position, 3);
  EXPECT_EQ(seq[4].position, 4) << "both position bytes moved by one";
  EXPECT_EQ(selected_wrench_indexes(), std::vector<int>{4}) << "the moved sequence stays chosen";
  click(w.wrench_up_button);
  EXPECT_EQ(seq[3].name, "s3");
  EXPECT_EQ(selected_wrench_indexes(), std::vector<int>{3});

  // Last down, first up, two rows: a move that would show nothing moving is not offered.
  select_wrench({5});
  EXPECT_FALSE(w.wrench_down_button->is_sensitive());
  EXPECT_TRUE(w.wrench_up_button->is_sensitive());
  select_wrench({0});
  EXPECT_FALSE(w.wrench_up_button->is_sensitive());
  EXPECT_TRUE(w.wrench_down_button->is_sensitive());
  // With two rows chosen, both buttons are greyed. The queued click then checks that a click the
  // toolkit still delivers to a greyed button leaves the list as it was.
  select_wrench({3, 4});
  EXPECT_FALSE(w.wrench_down_button->is_sensitive() || w.wrench_up_button->is_sensitive());
  user::queued_click(*w.wrench_down_button);
  EXPECT_EQ(wrench_rows(), "0:s0 2:s2 3:s3 4:s4 5:s5") << "nothing moves";

  // Dropping the hidden record leaves s0, s2, s3, s4 and s5 at 0..4. Choosing 1 and 3 removes s2
  // and s4, and the rest are renumbered 0:s0 1:s3 2:s5. s5 keeps position 5, because removal does
  // not rewrite positions, and the wrench keeps both joint settings.
  seq.erase(seq.begin() + 1);  // five listed records, indexes 0..4
  w.fill_wrench_sequences();
  select_wrench({1, 3});
  click(w.wrench_remove_button);
  EXPECT_EQ(wrench_rows(), "0:s0 1:s3 2:s5");
  EXPECT_EQ(seq[2].position, 5) << "position bytes stay";
  EXPECT_EQ(w.machine.joint_settings.size(), 2u);
  EXPECT_FALSE(w.wrench_remove_button->is_sensitive()) << "nothing chosen after the refill";
  EXPECT_TRUE(boxes.empty());
}

// A record the list hides is passed: the chosen row trades places with the row shown next to it,
// and where only hidden records lie beyond it the button is greyed.
TEST_F(HomePage, UpAndDownMovePastHiddenRecordsOrAreGreyed) {
  TestWindow &w = build();
  auto &seq = w.machine.sequences;
  w.machine.joint_settings = {wrench_fastener("A", 1000)};
  // Records 1 and 4 are hidden, so the list shows 0:s0 2:s2 3:s3, and s3 has only a hidden record
  // after it.
  seq = {wrench_sequence("s0", {0}, 0), wrench_sequence("", {}, 1), wrench_sequence("s2", {0}, 2),
         wrench_sequence("s3", {0}, 3), wrench_sequence("", {}, 4)};
  w.fill_wrench_sequences();
  ASSERT_EQ(wrench_rows(), "0:s0 2:s2 3:s3");
  // Traced from [s0,_,s2,s3,_]. Up on s2 puts it in front of s0, giving [s2,s0,_,s3,_]. Down on s0
  // puts it after s3, giving [s2,_,s3,s0,_]. Down on s0 at 3 is greyed, since only a hidden record
  // follows. Up at 0 is greyed, since it is first. A greyed step is not clicked, so its rows and
  // choice stay as the previous step left them.
  const struct {
    int chosen;
    Gtk::ToolButton *button;
    bool offered;
    const char *rows;
    int chosen_after;
  } steps[] = {
      {2, w.wrench_up_button, true, "0:s2 1:s0 3:s3", 0},
      {1, w.wrench_down_button, true, "0:s2 2:s3 3:s0", 3},
      {3, w.wrench_down_button, false, "0:s2 2:s3 3:s0", 3},
      {0, w.wrench_up_button, false, "0:s2 2:s3 3:s0", 0},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(std::to_string(step.chosen) + (step.button == w.wrench_up_button ? " up" : " down"));
    select_wrench({step.chosen});
    EXPECT_EQ(step.button->is_sensitive(), step.offered);
    if (step.offered) click(*step.button);
    EXPECT_EQ(wrench_rows(), step.rows);
    EXPECT_EQ(selected_wrench_indexes(), std::vector<int>{step.chosen_after});
    // After every step, each record's position equals its index, the hidden ones included, so a
    // move rewrites the positions of the records it passes.
    for (std::size_t i = 0; i < seq.size(); ++i) EXPECT_EQ(seq[i].position, i) << "position bytes in order";
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HomePage, TheLibraryPutsExactlyTheChosenEntriesIntoTheWrenchAndTakesThemBack) {
  // Fastener 44 shares its id with sequence 44, sequence 300 uses fastener 263 twice, and sequence
  // 301 has no steps.
  fastener(7, "F7");
  fastener(44, "F44");
  fastener(263, "M8");
  sequence(44, "Low", {7});
  sequence(300, "High", {263, 44, 263});
  sequence(301, "Nothing", {});
  TestWindow &w = build();

  // Two sequences and one fastener row are chosen. The empty sequence raises a box and is skipped,
  // while High and M8 are still added.
  select_library({{301, false}, {300, false}, {263, true}});
  EXPECT_TRUE(w.database_to_wrench_button->is_sensitive());
  click(w.database_to_wrench_button);
  EXPECT_EQ(boxes, std::vector<std::string>{"Empty Sequence will be skipped."});
  EXPECT_EQ(wrench_rows(), "0:High 1:\xE2\x8F\xA3M8") << "the row after the empty one still added";
  const auto &seq = w.machine.sequences;
  ASSERT_EQ(seq.size(), 2u);
  // Fastener 263 becomes joint 0 and 44 becomes joint 1. M8 is then used again for the
  // single-fastener row instead of being added a second time, so only two joint settings exist.
  EXPECT_EQ(seq[0].steps, (std::vector<int64_t>{0, 1, 0})) << "a fastener used twice goes in once";
  // The wrench position is the low byte of the library id: 300 & 0xFF gives 44.
  EXPECT_EQ(seq[0].position, 300 & 0xFF);
  EXPECT_EQ(seq[1].name, "\xE2\x8F\xA3M8");
  EXPECT_EQ(seq[1].single_fastener, 1);
  EXPECT_EQ(seq[1].steps, std::vector<int64_t>{0});
  ASSERT_EQ(w.machine.joint_settings.size(), 2u);
  EXPECT_EQ(w.machine.joint_settings[0].name, "M8");
  EXPECT_EQ(w.machine.joint_settings[1].name, "F44");

  select_library({{300, false}});
  click(w.database_to_wrench_button);
  EXPECT_EQ(seq.size(), 2u) << "the same sequence twice is one copy";

  // Back into an empty library: the single fastener stores no sequence; a step the wrench does not hold
  // is dropped with a line on standard error.
  sql("delete from sequence_joints; delete from sequence; delete from joint_setting");
  // The wrench holds only joints 0 and 1, so Broken's step 9 cannot be stored. Choosing indexes 1
  // and 2 sends the single-fastener M8 row and Broken back to the library.
  w.machine.sequences.push_back(wrench_sequence("Broken", {1, 9}, 2));
  w.fill_wrench_sequences();
  select_wrench({1, 2});
  testing::internal::CaptureStderr();
  click(w.wrench_to_database_button);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("sequence 2: invalid joint no 9\n"), std::string::npos);
  EXPECT_EQ(sql("select name from sequence order by id"), "Broken");
  EXPECT_EQ(sql("select name from joint_setting order by name"), "F44\nM8");
  // Only Broken's step 1 (F44) is stored. The M8 row adds its fastener but no sequence, and the
  // bad step is dropped.
  EXPECT_EQ(sql("select count(*) from sequence_joints"), "1");
  EXPECT_EQ(rows(w.tree_database_sequences).size(), 3u) << "the library lists refilled: Broken, F44, M8";
}

TEST_F(HomePage, DirectInputShowsTheReadPresetBesideBothLists) {
  fastener(1, "M8");
  sequence(2, "Wheel", {1});
  TestWindow &w = build();
  w.machine.connected = true;
  JointSettingBlock &b = w.machine.direct_preset.block;
  // The tests expect 25000 to read as 25.00 N·m, tolerance 3277 under function 1 as 10 %, and
  // extension 195 as 19.5 mm. The unused lower-force label stays empty.
  b.Torque_Set_Point = 25000;
  b.set_Tolerance_Function_Torque(1);
  b.Lower_Tolerance_Limit_Torque = b.Upper_Tolerance_Limit_Torque = 3277;
  b.Attention = 80;
  b.Extension = 195;
  w.machine.joint_settings = {wrench_fastener("M8", 1000)};
  w.machine.sequences = {wrench_sequence("Wheel", {0}, 0), wrench_sequence("Door", {0, 0}, 1)};
  w.fill_wrench_sequences();
  w.show_direct_input();
  EXPECT_EQ(w.direct_mt_label->get_label(), "<b>25.00 N·m</b>");
  EXPECT_EQ(w.direct_m_minus_label->get_label(), "<b>10 %</b>");
  EXPECT_EQ(w.direct_alert_label->get_label(), "<b>80 %</b>");
  EXPECT_EQ(w.direct_extension_label->get_label(), "<b>19.5 mm</b>");
  EXPECT_EQ(w.direct_mf_label->get_label(), "");
  // The window is shown only now, so that it is mapped before the screenshot.
  w.show();
  EXPECT_FALSE(gui::screenshot("home_direct_input", GTK_WIDGET(w.gobj())).empty());

  // With the wrench gone, show_direct_input clears the labels instead of showing the last preset.
  w.machine.connected = false;
  w.show_direct_input();
  EXPECT_EQ(w.direct_mt_label->get_label() + w.direct_method_label->get_label(), "");
}

TEST_F(HomePage, IdleWaitsForThePollTimeButStillUnselectsAndPageSwitchesRefreshAndClear) {
  sequence(1, "Wheel", {});
  TestWindow &w = build();
  // next_poll_time is static and read against the machine's steady clock. Five seconds ahead keeps
  // on_idle from stepping the link, and setting it to 0 later lets the next idle step, so the
  // steps count goes from 0 to 1.
  CorvanStateMachine::next_poll_time = w.machine.clock().steady_seconds() + 5;
  click(w.database_radio);
  ASSERT_TRUE(deferred_unselect);
  w.on_idle();
  EXPECT_EQ(w.steps, 0) << "no link step before the poll time";
  EXPECT_FALSE(deferred_unselect) << "the unselect still happens";
  CorvanStateMachine::next_poll_time = 0;
  w.on_idle();
  EXPECT_EQ(w.steps, 1);

  // A page switch closes the sequence open on page 2, and unchooses the rows chosen on Home.
  for (const cH_RowDataBase &row : rows(w.tree_sequences))
    if (is_row_with_id(row, 1)) user::choose_row(*w.tree_sequences, row);
  // Choosing the row with id 1 on the editor page opens that sequence.
  ASSERT_EQ(w.current_sequence_id, 1);
  click(w.fastener_data_radio);
  EXPECT_EQ(w.current_sequence_id, -1);
  click(w.start_radio);
  w.machine.sequences = {wrench_sequence("Wheel", {}, 0)};
  w.fill_wrench_sequences();
  select_wrench({0});
  user::choose_row(*w.tree_database_sequences, rows(w.tree_database_sequences).front());
  ASSERT_EQ(w.tree_wrench_sequences->get_selection()->count_selected_rows(), 1);
  ASSERT_EQ(w.tree_database_sequences->get_selection()->count_selected_rows(), 1);
  // The flag is cleared here, so the following page switch is seen setting it again.
  deferred_unselect = false;
  click(w.database_radio);
  EXPECT_EQ(w.current_sequence_id, -1);
  EXPECT_EQ(w.tree_wrench_sequences->get_selection()->count_selected_rows(), 0);
  EXPECT_EQ(w.tree_database_sequences->get_selection()->count_selected_rows(), 0);
  EXPECT_TRUE(deferred_unselect);

  // Page 0 reads the library again: a sequence stored from outside appears.
  sequence(2, "Door", {});
  ASSERT_EQ(rows(w.tree_database_sequences).size(), 1u);
  click(w.start_radio);
  EXPECT_EQ(w.main_notebook->get_current_page(), int(MainPage::home));
  EXPECT_EQ(rows(w.tree_database_sequences).size(), 2u);
}

TEST_F(HomePage, DebugAndFullModesReachTheInfrastructurePageByItsTab) {
  const struct {
    UsageMode mode;
    bool tabs;
  } cases[] = {{UsageMode::standard, false}, {UsageMode::admin, false}, {UsageMode::debug, true},
               {UsageMode::full, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(int(c.mode));
    // Each mode builds its own window, and window.reset at the end of the loop drops it before the
    // next mode is built.
    TestWindow &w = build(c.mode);
    EXPECT_EQ(w.main_notebook->get_show_tabs(), c.tabs);
    if (c.tabs) {
      ASSERT_TRUE(click_tab(MainPage::infrastructure));
      EXPECT_TRUE(w.debug_flags_frame->get_visible());
      ASSERT_TRUE(click_tab(MainPage::presets));
      EXPECT_TRUE(w.settings_radio->get_active()) << "a page chosen by its tab shows its radio chosen";
      if (c.mode == UsageMode::full) {
        // In full mode the window is shown before the screenshot, so the picture is drawn from a
        // mapped window.
        w.show();
        ASSERT_TRUE(click_tab(MainPage::infrastructure));
        EXPECT_FALSE(gui::screenshot("main_window_full_tabs", GTK_WIDGET(w.gobj())).empty());
      }
    }
    window.reset();
  }
}

TEST_F(HomePage, TheInfrastructurePageChosenByItsTabLeavesNoRadioChosen) {
  for (UsageMode mode : {UsageMode::debug, UsageMode::full}) {
    SCOPED_TRACE(int(mode));
    // The infrastructure data is loaded again for each mode, before that mode's window is built.
    sql(infrastructure_script());
    TestWindow &w = build(mode);
    user::click(w.settings_radio);
    ASSERT_TRUE(click_tab(MainPage::infrastructure));
    for (Gtk::RadioButton *radio :
         {w.start_radio, w.settings_radio, w.database_radio, w.fastener_data_radio, w.messages_radio})
      EXPECT_FALSE(radio->get_active()) << radio->get_label();
    // So the radio of the page left before takes the user back to it.
    user::click(w.settings_radio);
    EXPECT_EQ(w.main_notebook->get_current_page(), int(MainPage::presets));
    EXPECT_TRUE(w.settings_radio->get_active());
    window.reset();
  }
}

TEST_F(HomePage, FilterAndDeviceChecksFollowTheirRules) {
  TestWindow &w = build();
  w.machine.connected = true;
  // Writes the serial into the device info buffer at LSM_INFO_SERIAL through put_u32. The filter
  // check then reads it back when the wrench is connected.
  put_u32(w.machine.ctx.device_info + LSM_INFO_SERIAL, 0xF0000001u);
  click(w.fastener_data_radio);
  click(w.show_filter_button);
  click(w.connected_device_only_check);
  EXPECT_EQ(w.results_serial_filter(), 0xF0000001u);
  EXPECT_EQ(setting("sel_data_by_serno"), "1");
  user::choose_item(*w.cumulation_combo, 2);
  ASSERT_EQ(w.cumulation_combo->get_active_text(), "Week");
  click(w.hide_filter_button);
  repeat_forget_all(program_budget());  // the choice above told the line; told again it would be counted
  // Standard output is captured across the reset, because the line proving the combo was set back
  // is printed during it.
  testing::internal::CaptureStdout();
  click(w.reset_filter_button);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(w.connected_device_only_check->get_active());
  EXPECT_EQ(w.results_serial_filter(), 0u) << "refilled without the serial";
  EXPECT_EQ(setting("sel_data_by_serno"), "0") << "the reset stores the option too";
  click(w.show_filter_button);
  click(w.connected_device_only_check);
  // The check stays on, but with no wrench connected the serial filter reads 0.
  w.machine.connected = false;
  EXPECT_EQ(w.results_serial_filter(), 0u) << "no filter without a wrench";
  EXPECT_NE(out.find("time_cumulate changed\n"), std::string::npos) << "the reset sets the combo back";

  click(w.settings_radio);
  ASSERT_TRUE(user::open_page_of(*w.cycles_check));
  ASSERT_FALSE(w.cycles_check->get_active());
  // Reset-loads is offered only while cycles is on, and the cycles spin only while both are on.
  // Turning cycles off greys reset-loads and clears it.
  click(w.cycles_check);
  EXPECT_TRUE(w.reset_loads_check->is_sensitive());
  EXPECT_FALSE(w.cycles_spin->is_sensitive());
  click(w.reset_loads_check);
  EXPECT_TRUE(w.cycles_spin->is_sensitive());
  click(w.cycles_check);
  EXPECT_FALSE(w.reset_loads_check->is_sensitive());
  EXPECT_FALSE(w.reset_loads_check->get_active());
  EXPECT_FALSE(w.cycles_spin->is_sensitive());
  ASSERT_TRUE(user::open_page_of(*w.password_check));
  ASSERT_FALSE(w.password_check->get_active());
  click(w.password_check);
  EXPECT_TRUE(w.password_box->is_sensitive());
  click(w.password_check);
  EXPECT_FALSE(w.password_box->is_sensitive());
  ASSERT_TRUE(user::open_page_of(*w.calibration_date_check));
  ASSERT_TRUE(w.calibration_date_check->get_active());
  click(w.calibration_date_check);
  EXPECT_FALSE(w.calibration_datewin->is_sensitive());
  click(w.calibration_date_check);
  EXPECT_TRUE(w.calibration_datewin->is_sensitive());
  // 31 typed into February 2012 becomes its last day.
  datewin &date = *w.calibration_datewin;
  // Year and month are entered before the day, so 31 is held against February 2012. Being a leap
  // year, it allows 29.
  user::enter(*date.year, "2012");
  user::enter(*date.month, "2");
  user::enter(*date.day, "31");
  EXPECT_EQ(int(date.day->get_value()), 29);
}

TEST_F(HomePage, BackToAssemblyShowsTheEasyFrameOnItsPage) {
  TestWindow &w = build(UsageMode::easy);
  // show_configuration brings the Infrastruktur page forward with the top notebook on page 0. The
  // back button moves the top notebook to page 1, where the easy frame shows and the default box
  // is hidden.
  w.show_configuration();
  EXPECT_EQ(w.main_notebook->get_current_page(), int(MainPage::infrastructure));
  EXPECT_EQ(w.top_notebook->get_current_page(), 0);
  click(w.back_to_assembly_button);
  EXPECT_EQ(w.top_notebook->get_current_page(), 1);
  EXPECT_TRUE(w.easy_frame->get_visible());
  EXPECT_FALSE(w.default_box->get_visible());
}

TEST_F(HomePage, OptionsAreStoredAtOnceAndReadAsNumbersAndAStepChoosesItsFastener) {
  sql("insert into global_settings (userid,program,name,wert) values (" + std::to_string(get_current_user_id()) +
      ",'corvanteril','del_on_connect','2'),(" + std::to_string(get_current_user_id()) +
      ",'corvanteril','sel_data_by_serno','abc')");
  fastener(5, "F5");
  sequence(1, "Wheel", {5});
  TestWindow &w = build();
  // A stored '2' reads as on and 'abc' as off, and loading writes nothing back. Each toggle then
  // stores 0 or 1 at once, under the current user's id.
  EXPECT_TRUE(w.delete_on_connect_check->get_active()) << "'2' is on";
  EXPECT_FALSE(w.connected_device_only_check->get_active()) << "'abc' is off";
  EXPECT_EQ(setting("del_on_connect"), "2") << "loading stores nothing";
  click(w.settings_radio);
  ASSERT_TRUE(user::open_page_of(*w.delete_on_connect_check));
  click(w.delete_on_connect_check);
  EXPECT_EQ(sql("select userid||','||wert from global_settings where name='del_on_connect'"),
            std::to_string(get_current_user_id()) + ",0");
  click(w.delete_on_connect_check);
  EXPECT_EQ(setting("del_on_connect"), "1");

  click(w.database_radio);
  user::choose_row(*w.tree_sequences, rows(w.tree_sequences).front());
  // The counters are preset to values the step cannot produce, so the test sees that choosing the
  // step recomputes both from fastener 5's row: no results and one sequence.
  w.selected_fastener_results = 9;
  w.selected_fastener_sequences = 3;
  user::choose_row(*w.tree_sequence_steps, rows(w.tree_sequence_steps).front());
  EXPECT_EQ(w.selected_fastener_id, 5);
  EXPECT_EQ(w.selected_fastener_results, 0) << "no results of fastener 5";
  // The step chooses its fastener's row, whose count of steps comes along.
  EXPECT_EQ(w.selected_fastener_sequences, 1);
  EXPECT_TRUE(w.step_up_button->is_sensitive());
}

}  // namespace
