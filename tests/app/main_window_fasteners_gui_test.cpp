// The fastener library on the Database page of the real main window under Xvfb: the list filled from
// a database the sqlite3 tool wrote, the edit dialog driven through its widgets while it runs, the
// questions answered through the dialog hook, and the table read back with the sqlite3 tool.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "app/JointSettingsRow.h"
#include "app/SequenceRows.h"
#include "app/joints_edit.h"
#include "app/program_errors.h"
#include "app/torque_settings_dialog.h"
#include "datastore/db_schema.h"
#include "datastore/second_copy_rows.h"
#include "datastore/joint_setting_store.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"
#include "devicelink/corvan_session.h"
#include "records/le_bytes.h"
#include "window_work_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fastener_dialog_user.h"
#include "plugged_wrench.h"
#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

void type_name_and_save(joints_edit &dialog, const std::string &name) {
  user::replace_text(*dialog.panel->name_entry, name);
  user::click(dialog.save_button);
}

class FastenerPage : public ::testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    static bool handler = (install_exception_handler(), true);
    (void)handler;
    ASSERT_NO_FATAL_FAILURE(run_dir.enter());
    execute_statement(base_schema_script);
    for (void (*step)() : {upgrade_schema_1_to_2, upgrade_schema_2_to_3, upgrade_schema_3_to_4,
                           upgrade_schema_4_to_5, upgrade_schema_5_to_6, upgrade_schema_6_to_7})
      step();
    current_user_id = -1;
    set_dialog_answerer([this](const DialogRequest &r) {
      questions.push_back(r.text);
      if (r.kind != DialogRequest::question) return int(dialog_ok);
      if (answers.empty()) return int(dialog_yes);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    set_dialog_answerer({});
    run_dir.leave();
  }

  // A fastener of method Torque in N·m; its tolerances are whole fractions of the wrench (8192/32768).
  void add_fastener(int id, const std::string &name, double torque) {
    ASSERT_EQ(sql("insert into joint_setting (id,name,unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,"
                  "attention,extension,joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,deleted) "
                  "values (" + std::to_string(id) + ",'" + name + "',0,1,1," + std::to_string(torque) +
                  ",NULL,25,25,80,19.5,0,0,0,0,'false')"),
              "");
  }
  void build() {
    window = std::make_unique<TestWindow>(UsageMode::standard);
    window->stop_idle();
    ASSERT_TRUE(window->database_usable());
    window->show();
    gui::settle();
    user::click(window->database_radio);
  }
  std::string sql(const std::string &statement) { return run_dir.sql(statement); }
  // The values of a fastener's row but its name and deleted flag.
  std::string stored_values(int id) {
    return sql("select unit,method,tolerance_fun,torque,coalesce(angle,0),coalesce(tol_lower,0),"
               "coalesce(tol_upper,0),coalesce(attention,0),coalesce(extension,0),coalesce(joining_torque,0),"
               "tolerance_fun_angle,tol_lower_angle,tol_upper_angle from joint_setting where id=" +
               std::to_string(id));
  }
  // Every column of a fastener's row as SQLite holds it: NULL, integer 0 and real 0.0 each look apart.
  std::string whole_row(int id) {
    return sql("select quote(id),quote(unit),quote(method),quote(tolerance_fun),quote(torque),quote(angle),"
               "quote(tol_lower),quote(tol_upper),quote(attention),quote(extension),quote(name),"
               "quote(joining_torque),quote(tolerance_fun_angle),quote(tol_lower_angle),quote(tol_upper_angle),"
               "quote(deleted) from joint_setting where id=" + std::to_string(id));
  }
  std::vector<const JointSettingsRow *> listed() const {
    std::vector<const JointSettingsRow *> rows;
    for (const cH_RowDataBase &row : window->tree_fasteners->getStore()->getModel().get_lines())
      rows.push_back(dynamic_cast<const JointSettingsRow *>(row.get()));
    return rows;
  }
  std::vector<std::string> listed_names() const {
    std::vector<std::string> names;
    for (const JointSettingsRow *row : listed()) names.push_back(row->setting.name);
    return names;
  }
  // The user chooses fastener `id` in the list (with `add`, besides those chosen).
  void choose(int id, bool add = false) {
    for (const cH_RowDataBase &row : window->tree_fasteners->getStore()->getModel().get_lines())
      if (dynamic_cast<const JointSettingsRow &>(*row).fastener_id == id) {
        user::choose_row(*window->tree_fasteners, row, add);
        return;
      }
    ADD_FAILURE() << "fastener " << id << " is not listed";
  }
  // The ids of the fastener rows the list shows chosen.
  std::vector<int> chosen() const {
    std::vector<int> ids;
    for (const cH_RowDataBase &row : window->tree_fasteners->selected_rows(false))
      ids.push_back(dynamic_cast<const JointSettingsRow &>(*row).fastener_id);
    return ids;
  }
  static void click(Gtk::ToolButton *button) { user::click(button); }

  WindowWorkDir run_dir;
  std::deque<int> answers;
  std::vector<std::string> questions;
  std::unique_ptr<TestWindow> window;
};

TEST_F(FastenerPage, ListShowsEveryFastenerWithItsFullIdAndCounts) {
  add_fastener(9, "M9", 9);
  add_fastener(3, "M3", 3);
  add_fastener(7, "M7", 7);
  add_fastener(263, "M263", 26.3);
  add_fastener(5, "M5", 5);
  ASSERT_EQ(sql("insert into sequence (id,name,deleted) values (1,'A','false'),(2,'B','false');"
                "insert into sequence_joints values (1,1,5),(1,2,5),(2,1,5);"
                "insert into joint_data (settings_id,deleted) values (5,'false'),(5,'false'),(5,'false');"
                "update joint_setting set deleted='true' where id=9"),
            "");
  build();
  std::vector<int> ids;
  for (const JointSettingsRow *row : listed()) ids.push_back(row->fastener_id);
  EXPECT_EQ(ids, (std::vector<int>{3, 5, 7, 263}));
  const JointSettingsRow &m5 = *listed()[1];
  EXPECT_EQ(m5.column_value(0, nullptr)->int_value(), 5);
  EXPECT_EQ(m5.column_value(1, nullptr)->text(), "M5");
  EXPECT_EQ(m5.column_value(2, nullptr)->text(), "Peak-hold");
  EXPECT_EQ(m5.column_value(3, nullptr)->text(), "5.00N\u00b7m");
  EXPECT_EQ(m5.column_value(4, nullptr)->int_value(), 3);
  EXPECT_EQ(m5.column_value(5, nullptr)->int_value(), 3);
  EXPECT_NE(m5.tooltip_markup(3, nullptr).find("Target Torque:\n 5.00\n"), std::string::npos);
  EXPECT_EQ(m5.tooltip_markup(6, nullptr), "");
  EXPECT_EQ(listed()[3]->column_value(0, nullptr)->int_value(), 263);

  // Nothing chosen after a fill: only "create" is open.
  EXPECT_TRUE(window->new_fastener_button->is_sensitive());
  for (Gtk::ToolButton *b : {window->copy_fastener_button, window->edit_fastener_button,
                             window->delete_fastener_button, window->add_step_button})
    EXPECT_FALSE(b->is_sensitive()) << b->get_tooltip_text();
  choose(5);
  for (Gtk::ToolButton *b : {window->copy_fastener_button, window->edit_fastener_button,
                             window->delete_fastener_button})
    EXPECT_TRUE(b->is_sensitive()) << b->get_tooltip_text();
  EXPECT_FALSE(window->add_step_button->is_sensitive()) << "no sequence is open";
  gui::screenshot("database_fasteners", GTK_WIDGET(window->gobj()));
  user::unchoose_row(*window->tree_fasteners, window->tree_fasteners->selected_row());
  EXPECT_FALSE(window->edit_fastener_button->is_sensitive());
}

TEST_F(FastenerPage, CreateSavesOnlyANameThatStaysAfterFilteringAndIsNotBlank) {
  build();
  DialogUser player([](joints_edit &d) {
    EXPECT_EQ(d.get_title(), "joints edit");
    EXPECT_EQ(d.panel->name_entry->get_text(), "");
    EXPECT_FALSE(d.save_button->is_sensitive());
    // A name the filter empties, or one of blanks only, is stored nowhere a list shows it.
    for (const char *typed : {"\u00dc", "   "}) {
      user::replace_text(*d.panel->name_entry, typed);
      EXPECT_FALSE(d.save_button->is_sensitive()) << "'" << d.panel->name_entry->get_text() << "'";
    }
    user::replace_text(*d.panel->name_entry, "M12");
    EXPECT_TRUE(d.save_button->is_sensitive());
    gui::screenshot("fastener_edit_dialog", GTK_WIDGET(d.gobj()));
    user::click(d.save_button);
  });
  click(window->new_fastener_button);
  EXPECT_TRUE(player.acted);
  EXPECT_EQ(sql("select name,deleted from joint_setting"), "M12|false");
  EXPECT_EQ(listed_names(), std::vector<std::string>{"M12"});
}

TEST_F(FastenerPage, EditOfAFastenerWithResultsChangesOnlyItsName) {
  add_fastener(4, "M8", 25);
  ASSERT_EQ(sql("insert into joint_data (settings_id,deleted) values (4,'false')"), "");
  const std::string before = stored_values(4);
  build();
  choose(4);
  DialogUser player([](joints_edit &d) {
    torque_settings_dialog &p = *d.panel;
    EXPECT_EQ(p.name_entry->get_text(), "M8");
    EXPECT_TRUE(p.name_entry->is_sensitive());
    for (Gtk::Widget *field : std::initializer_list<Gtk::Widget *>{
             p.method_combo, p.mode_combo, p.unit_combo, p.target_torque_spin, p.preload_spin, p.alert_spin,
             p.extension_box, p.torque_lower_spin, p.torque_evaluation_yes_radio, p.angle_evaluation_yes_radio})
      EXPECT_FALSE(field->is_sensitive()) << field->get_name();
    type_name_and_save(d, "M8 flange");
  });
  click(window->edit_fastener_button);
  EXPECT_TRUE(player.acted);
  EXPECT_EQ(sql("select name from joint_setting where id=4"), "M8 flange");
  EXPECT_EQ(stored_values(4), before);
}

TEST_F(FastenerPage, EditWithoutResultsSavesTheDialogsValues) {
  add_fastener(4, "M8", 25);
  build();
  choose(4);
  DialogUser player([](joints_edit &d) {
    EXPECT_TRUE(d.panel->target_torque_spin->is_sensitive());
    user::enter(*d.panel->target_torque_spin, "30");
    type_name_and_save(d, "M8 new");
  });
  testing::internal::CaptureStdout();
  click(window->edit_fastener_button);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("saving now\n"), std::string::npos);
  EXPECT_EQ(sql("select name,torque from joint_setting where id=4"), "M8 new|30.0");
  EXPECT_EQ(listed_names(), std::vector<std::string>{"M8 new"});
}

// Another copy of the program (the sqlite3 tool here) deletes the fastener while its edit dialog is
// open; the fastener has results, so its row stays marked deleted with the values they were made with.
TEST_F(FastenerPage, AnEditOfAFastenerAnotherCopyDeletedWritesNothing) {
  add_fastener(4, "M8", 25);
  ASSERT_EQ(sql("insert into joint_data (settings_id,deleted) values (4,'false')"), "");
  build();
  choose(4);
  const std::string before = whole_row(4);
  const std::string values = stored_values(4);
  DialogUser player({[this](joints_edit &d) {
                       sql("update joint_setting set deleted='true' where id=4");
                       type_name_and_save(d, "M8 flange");
                     },
                     // The box said so: the dialog runs again with what was entered, and its save
                     // keeps that as a new fastener.
                     [](joints_edit &d) {
                       EXPECT_EQ(d.panel->name_entry->get_text(), "M8 flange");
                       user::click(d.save_button);
                     }});
  testing::internal::CaptureStdout();
  click(window->edit_fastener_button);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(player.runs, 2u);
  EXPECT_EQ(questions, std::vector<std::string>{"This fastener has been deleted meanwhile: the changes were not saved.\n"
                                                "Save them again to keep them as a new fastener."});
  EXPECT_EQ(whole_row(4), before.substr(0, before.rfind('|')) + "|'true'");
  EXPECT_EQ(sql("select count(*) from joint_setting"), "2");
  const std::string kept = sql("select id from joint_setting where id<>4 and name='M8 flange' and deleted='false'");
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(stored_values(std::stoi(kept)), values);
  EXPECT_EQ(listed_names(), std::vector<std::string>{"M8 flange"});
}

// Two copies of the program on one run directory: this window listed M10, then the other copy (the
// sqlite3 tool here) deleted it and created "M16 B", which took its id, while the edit dialog ran or
// before the delete's question. Nothing is written, a box says why, and the other copy's rows stay;
// with nothing done by the other copy the same goes through.
TEST_F(FastenerPage, AnEditOrDeleteOfAFastenerAnotherCopyReplacedWritesNothing) {
  const struct Case {
    const char *what;
    Gtk::ToolButton *main_corvan_glade::*button;
    std::string box;
  } cases[] = {
      {"edit", &main_corvan_glade::edit_fastener_button,
       "This fastener has been changed elsewhere meanwhile: the changes were not saved.\n"
       "Save them again to keep them as a new fastener."},
      {"delete", &main_corvan_glade::delete_fastener_button,
       "This fastener has been changed elsewhere meanwhile: it was not deleted."},
  };
  for (const Case &c : cases) {
    for (const bool other_acted : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (other_acted ? "" : ", the other copy doing nothing"));
      sql(second_copy::library());
      build();
      choose(2);
      questions.clear();
      std::string before;
      const auto other_copy = [&] {
        if (other_acted) sql(second_copy::replaces_m10());
        before = sql(".dump");
      };
      std::optional<DialogUser> player;
      if (c.button == &main_corvan_glade::edit_fastener_button) {
        std::vector<std::function<void(joints_edit &)>> acts{[&](joints_edit &d) {
          other_copy();
          type_name_and_save(d, "M10 flange");
        }};
        // Refused, the dialog comes back with what was typed; cancelled, nothing is stored.
        if (other_acted)
          acts.push_back([](joints_edit &d) {
            EXPECT_EQ(d.panel->name_entry->get_text(), "M10 flange");
            user::click(d.cancel_button);
          });
        player.emplace(std::move(acts));
      }
      else
        other_copy();
      testing::internal::CaptureStdout();
      click((*window).*c.button);
      testing::internal::GetCapturedStdout();
      if (player) {
        EXPECT_EQ(player->runs, other_acted ? 2u : 1u);
      }
      EXPECT_EQ(std::count(questions.begin(), questions.end(), c.box), other_acted ? 1 : 0);
      if (!other_acted) {
        EXPECT_NE(sql(".dump"), before);
        continue;
      }
      EXPECT_EQ(sql(".dump"), before);
      // The list shows the other copy's fastener now.
      EXPECT_EQ(listed_names(), (std::vector<std::string>{"M8", "M16 B"}));
      screenshot_with_box(std::string("database_fastener_") + c.what + "_changed_elsewhere", *window, c.box);
    }
  }
}

// The other copy replaced the fastener before the user pressed edit or copy: no dialog opens on the
// fastener that took the freed id; the box says why and the list shows what is stored.
TEST_F(FastenerPage, AnEditOrCopyOfARowAnotherCopyReplacedOpensNothing) {
  const std::string box =
      "This entry has been changed or deleted elsewhere meanwhile: nothing was done.\nThe list now shows what is stored.";
  for (Gtk::ToolButton *main_corvan_glade::*button :
       {&main_corvan_glade::edit_fastener_button, &main_corvan_glade::copy_fastener_button}) {
    for (const bool other_acted : {true, false}) {
      const bool edit = button == &main_corvan_glade::edit_fastener_button;
      SCOPED_TRACE(std::string(edit ? "edit" : "copy") + (other_acted ? "" : ", the other copy doing nothing"));
      sql(second_copy::library());
      build();
      choose(2);
      questions.clear();
      if (other_acted) sql(second_copy::replaces_m10());
      const std::string before = sql(".dump");
      std::string shown;
      DialogUser player([&shown](joints_edit &d) {
        shown = d.panel->name_entry->get_text();
        user::click(d.cancel_button);
      });
      click((*window).*button);
      if (!other_acted) {
        EXPECT_TRUE(player.acted);
        EXPECT_EQ(shown, edit ? "M10" : "M10 (COPY)");
        EXPECT_TRUE(questions.empty());
        continue;
      }
      EXPECT_FALSE(player.acted) << "a dialog on " << shown;
      EXPECT_EQ(questions, std::vector<std::string>{box});
      EXPECT_EQ(sql(".dump"), before);
      EXPECT_EQ(listed_names(), (std::vector<std::string>{"M8", "M16 B"}));
    }
  }
}

// Fasteners as other programs of the line leave them, with a NULL in one column: each is chosen, saved
// unchanged (which writes nothing), renamed (which writes only the name) and deleted; no box.
TEST_F(FastenerPage, AFastenerWithANullColumnIsChosenSavedRenamedAndDeleted) {
  const char *const columns[] = {"unit",      "method",         "tolerance_fun",       "torque",
                                 "angle",     "tol_lower",      "tol_upper",           "attention",
                                 "extension", "joining_torque", "tolerance_fun_angle", "tol_lower_angle",
                                 "tol_upper_angle"};
  for (const char *column : columns) {
    SCOPED_TRACE(column);
    sql(second_copy::library());
    sql(std::string("update joint_setting set ") + column + "=NULL where id=2");
    build();
    const std::string stored = whole_row(2);
    for (const char *name : {"", "M10 renamed"}) {
      choose(2);
      DialogUser player([name](joints_edit &d) {
        if (*name)
          type_name_and_save(d, name);
        else
          user::click(d.save_button);
      });
      click(window->edit_fastener_button);
      EXPECT_TRUE(player.acted);
      EXPECT_EQ(whole_row(2), *name ? std::string(stored).replace(stored.find("'M10'"), 5, "'M10 renamed'") : stored);
    }
    choose(2);
    click(window->delete_fastener_button);
    EXPECT_EQ(sql("select count(*) from joint_setting where id=2"), "0");
    questions.erase(std::remove_if(questions.begin(), questions.end(),
                                   [](const std::string &q) { return q.find("Do you really want") == 0 ||
                                                                     q.find("There is at least one") == 0; }),
                    questions.end());
    EXPECT_TRUE(questions.empty()) << questions.front();
  }
}

const char values_kept_text[] =
    "Fastener data have been stored for this fastener meanwhile: only its name was saved.\n"
    "Its values were kept, as the fastener data were measured with them.";

// Another copy stores results of the fastener while its edit dialog, opened with every field free,
// runs: the save keeps the values those results were made with and takes only the name.
TEST_F(FastenerPage, ResultsStoredWhileTheEditDialogRanKeepTheValues) {
  add_fastener(4, "M8", 25);
  build();
  choose(4);
  const std::string before = stored_values(4);
  DialogUser player([this](joints_edit &d) {
    EXPECT_TRUE(d.panel->target_torque_spin->is_sensitive());
    sql("insert into joint_data (settings_id,deleted) values (4,'false'), (4,'false')");
    user::enter(*d.panel->target_torque_spin, "30");
    type_name_and_save(d, "M8 flange");
  });
  testing::internal::CaptureStdout();
  click(window->edit_fastener_button);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(player.acted);
  EXPECT_EQ(questions, std::vector<std::string>{values_kept_text});
  EXPECT_EQ(sql("select name from joint_setting where id=4"), "M8 flange");
  EXPECT_EQ(stored_values(4), before);
  EXPECT_EQ(listed_names(), std::vector<std::string>{"M8 flange"});
  screenshot_with_box("database_fastener_edit_values_kept", *window, values_kept_text);
}

// The wrench is plugged in while the edit dialog runs: the window reads it, and the import stores
// its results with this library fastener, which equals the wrench's. The save then keeps the values.
TEST_F(FastenerPage, AnImportWhileTheEditDialogRanKeepsTheValuesItsResultsUse) {
  JointSettingRecord m10;
  m10.name = "M10";
  m10.block.Attention = 80;
  m10.block.Torque_Set_Point = 40000;
  m10.block.set_Measuring_method(1);
  const int id = store_joint_setting(m10, false);
  const std::string before = stored_values(id);
  PluggedWrench wrench;
  wrench.plug(corvan_test::kestro("[fastener]\nname = M10\nattention = 80\ntarget = 40000\nmode = 1\n"
                                  "[result]\nsequence = 0\nfastener = 0\noffset = 60\ntorque = 40100\nangle = 0\n"
                                  "[result]\nsequence = 0\nfastener = 0\noffset = 120\ntorque = 39900\nangle = 0\n"),
              PluggedWrench::options_in(run_dir.dir));
  // The results stay on the wrench: no deletion write follows the import.
  set_dialog_answerer([this](const DialogRequest &r) {
    questions.push_back(r.text);
    if (r.kind != DialogRequest::question) return int(dialog_ok);
    return int(r.text.find("Reading joints") != std::string::npos ? dialog_no : dialog_yes);
  });
  build();
  window->resume_idle();  // the window looks for its wrench, but finds none before the dialog opens
  choose(id);
  questions.clear();
  DialogUser player([&](joints_edit &d) {
    EXPECT_TRUE(d.panel->target_torque_spin->is_sensitive());
    window->talk = true;
    const CorvanStateMachine &m = *window->get_machine();
    EXPECT_TRUE(gui::wait_until(
        [&] {
          return m.connected && !m.transfer_running() && !window->importing &&
                 sql("select count(*) from joint_data where settings_id=" + std::to_string(id)) == "2";
        },
        60000))
        << wrench->requests() << " requests";
    user::enter(*d.panel->target_torque_spin, "50");
    type_name_and_save(d, "M10 flange");
  });
  testing::internal::CaptureStdout();
  click(window->edit_fastener_button);
  testing::internal::GetCapturedStdout();
  window->stop_idle();
  EXPECT_TRUE(player.acted);
  EXPECT_EQ(std::count(questions.begin(), questions.end(), std::string(values_kept_text)), 1);
  EXPECT_EQ(sql("select count(*) from joint_setting"), "1") << "the import found the library's fastener";
  EXPECT_EQ(sql("select name from joint_setting where id=" + std::to_string(id)), "M10 flange");
  EXPECT_EQ(stored_values(id), before);
  window.reset();
  gui::settle();
}

// This window's own edit of a fastener that the open sequence uses is no change made elsewhere: the
// editor's steps show the fastener as saved, and the sequence saves.
TEST_F(FastenerPage, AnEditInThisWindowShowsInTheOpenSequenceWhichStillSaves) {
  sql(second_copy::library());
  build();
  user::choose_row(*window->tree_sequences, window->tree_sequences->getStore()->getModel().get_lines().at(0));
  ASSERT_EQ(window->current_sequence_id, 1);
  choose(2);
  DialogUser player([](joints_edit &d) {
    user::enter(*d.panel->target_torque_spin, "45");
    type_name_and_save(d, "M10 new");
  });
  testing::internal::CaptureStdout();
  click(window->edit_fastener_button);
  testing::internal::GetCapturedStdout();
  const std::vector<cH_RowDataBase> steps = window->tree_sequence_steps->getStore()->getModel().get_lines();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1]->column_value(1, nullptr)->text(), "M10 new");
  EXPECT_EQ(steps[1]->column_value(3, nullptr)->text(), "45.00N\u00b7m");
  user::replace_text(*window->sequence_name_entry, "Base 2");
  user::press_enter(*window->sequence_name_entry);
  EXPECT_EQ(questions, std::vector<std::string>{});
  EXPECT_EQ(sql("select name from sequence where id=1"), "Base 2");
  EXPECT_EQ(sql("select group_concat(joint) from sequence_joints where sequence=1"), "1,2");
}

TEST_F(FastenerPage, EditWithoutAWrenchKeepsATorqueBeyondEveryWrench) {
  add_fastener(4, "M30", 650);
  build();
  choose(4);
  DialogUser player([](joints_edit &d) { type_name_and_save(d, "M30 big"); });
  click(window->edit_fastener_button);
  EXPECT_EQ(sql("select name,torque from joint_setting where id=4"), "M30 big|650.0");
}

// Stored fasteners opened in the edit dialog and saved as they are keep their rows byte for byte:
// names that the typing rule would not let through (read from a wrench), values that the spins round
// or convert to the fastener's unit, NULLs where an import left them.
TEST_F(FastenerPage, SavedUnchangedAStoredFastenerKeepsItsWholeRow) {
  const struct {
    int id;
    const char *name;
    const char *values;  // unit .. tol_upper_angle after the name
    bool results;        // the dialog then lets only the name change
  } stored[] = {
      {11, "Flange bolt M12 x 40 long thread", "0,1,1,25.0,NULL,12.5,10.0,80.0,19.5,NULL,NULL,NULL,NULL", false},
      {12, "M8-Mutter \u00e4", "0,1,1,45.0,0,12.0,12.0,80,19.5,0,0,0,0", true},
      // in·lb, absolute torque tolerances, angle method with its tolerances, an extension of its own
      {13, "Bolt #3/4 - \"A\" & <b>", "1,5,2,11.2985,30.5,1.5,2.5,75.0,38.5,2.5,1,12.5,7.3", false},
      {14, "ftlb", "2,1,2,27.116,NULL,1.0,2.0,80,19.0,0,0,0,0", false},
      // a Click mode, which the mode combo has no row for
      {15, "Click wrench 20 char", "0,6,1,30,0,5,5,80,19.5,0,0,0,0", false},
  };
  for (const auto &f : stored) {
    ASSERT_EQ(sql(std::string("insert into joint_setting (id,name,unit,method,tolerance_fun,torque,angle,tol_lower,"
                              "tol_upper,attention,extension,joining_torque,tolerance_fun_angle,tol_lower_angle,"
                              "tol_upper_angle,deleted) values (") +
                  std::to_string(f.id) + ",'" + f.name + "'," + f.values + ",'false')"),
              "");
    if (f.results) {
      ASSERT_EQ(sql("insert into joint_data (settings_id,deleted) values (" + std::to_string(f.id) + ",'false')"), "");
    }
  }
  build();
  for (const auto &f : stored) {
    const std::string before = whole_row(f.id);
    choose(f.id);
    DialogUser player([&f](joints_edit &d) {
      EXPECT_EQ(d.panel->name_entry->get_text(), f.name);
      EXPECT_TRUE(d.save_button->is_sensitive());
      user::click(d.save_button);
    });
    click(window->edit_fastener_button);
    EXPECT_TRUE(player.acted) << f.name;
    EXPECT_EQ(whole_row(f.id), before) << f.name;
  }

  // What the user types goes through the typing rule; the stored part of the name stays.
  const std::string locked_before = whole_row(12);
  choose(12);
  DialogUser typing([](joints_edit &d) {
    user::type(*d.panel->name_entry, "/x");
    EXPECT_EQ(d.panel->name_entry->get_text(), "M8-Mutter \u00e4x");
    user::click(d.save_button);
  });
  click(window->edit_fastener_button);
  EXPECT_EQ(whole_row(12), std::string(locked_before).replace(locked_before.find("\u00e4'"), 3, "\u00e4x'"));

  // A copy of a 20-character name is proposed under a name of its own.
  choose(15);
  DialogUser copy([](joints_edit &d) {
    EXPECT_EQ(d.panel->name_entry->get_text(), "Click wrench 20 char (COPY)");
    gui::screenshot("fastener_edit_dialog_copy_of_a_long_name", GTK_WIDGET(d.gobj()));
    user::click(d.save_button);
  });
  click(window->copy_fastener_button);
  EXPECT_EQ(sql("select name from joint_setting where id=16"), "Click wrench 20 char (COPY)");
  // The copy is a new row from the loaded values, which the dialog left as they were.
  const JointSettingBlock original = load_joint_setting(15).block;
  JointSettingBlock copied = load_joint_setting(16).block;
  copied.Position = original.Position;
  EXPECT_EQ(copied.to_bytes(), original.to_bytes());
}

// A name another program of the line wrote in Windows-1252 ("Zelle 3 " and the euro sign and "ä"): the
// entry shows a "?" for each byte that is no UTF-8, a save that leaves the name as shown keeps its
// bytes, a rename stores what the entry holds, and a copy is proposed under valid text.
TEST_F(FastenerPage, ANameInAnotherCodePageKeepsItsBytesUntilTheUserRenamesIt) {
  const std::string code_page_name = "cast(X'5A656C6C6520332080E4' as text)";
  const struct {
    int id;
    const char *what;
    bool results;  // the dialog then lets only the name change
    std::function<void(joints_edit &)> act;
    std::string saved;  // the name afterwards, as an SQL expression
  } cases[] = {
      {21, "saved unchanged", false, [](joints_edit &d) { user::click(d.save_button); }, code_page_name},
      {22, "saved unchanged with results", true, [](joints_edit &d) { user::click(d.save_button); },
       code_page_name},
      {23, "a letter typed and taken back", false,
       [](joints_edit &d) {
         user::type(*d.panel->name_entry, "x");
         user::press_key(*d.panel->name_entry, GDK_BackSpace);
         user::click(d.save_button);
       },
       code_page_name},
      {24, "renamed", false, [](joints_edit &d) { type_name_and_save(d, "Zelle 4"); }, "'Zelle 4'"},
      {25, "renamed with results", true, [](joints_edit &d) { type_name_and_save(d, "Zelle 5"); }, "'Zelle 5'"},
      {26, "a letter typed after the marks", false,
       [](joints_edit &d) {
         user::type(*d.panel->name_entry, "x");
         user::click(d.save_button);
       },
       "'Zelle 3 ??x'"},
  };
  for (const auto &c : cases) {
    add_fastener(c.id, "", 25);
    ASSERT_EQ(sql("update joint_setting set name=" + code_page_name + " where id=" + std::to_string(c.id)), "");
    if (c.results) {
      ASSERT_EQ(sql("insert into joint_data (settings_id,deleted) values (" + std::to_string(c.id) + ",'false')"), "");
    }
  }
  build();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = std::to_string(c.id);
    const std::string values = stored_values(c.id);
    choose(c.id);
    DialogUser player([&c](joints_edit &d) {
      // Bytes, not a collation: a Glib::ustring compares as text.
      EXPECT_EQ(d.panel->name_entry->get_text().raw(), "Zelle 3 ??");
      if (c.id == 21) gui::screenshot("fastener_edit_dialog_code_page_name", GTK_WIDGET(d.gobj()));
      c.act(d);
    });
    click(window->edit_fastener_button);
    EXPECT_TRUE(player.acted);
    EXPECT_EQ(sql("select hex(name),typeof(name) from joint_setting where id=" + id),
              sql("select hex(" + c.saved + "),'text'"));
    EXPECT_EQ(stored_values(c.id), values);
  }
  EXPECT_EQ(questions, std::vector<std::string>{});

  choose(21);
  DialogUser copy([](joints_edit &d) {
    EXPECT_EQ(d.panel->name_entry->get_text().raw(), "Zelle 3 ?? (COPY)");
    user::click(d.save_button);
  });
  click(window->copy_fastener_button);
  EXPECT_EQ(sql("select hex(name) from joint_setting where id=27"), sql("select hex('Zelle 3 ?? (COPY)')"));
}

TEST_F(FastenerPage, CopyProposesTheNameAndStoresOnlyWhenSaved) {
  add_fastener(4, "M8", 25);
  build();
  const std::function<void(joints_edit &)> leave[] = {
      [](joints_edit &d) { user::click(d.cancel_button); },
      [](joints_edit &d) { user::close(d); },
  };
  for (const auto &how : leave) {
    choose(4);
    DialogUser player([&how](joints_edit &d) {
      EXPECT_EQ(d.panel->name_entry->get_text(), "M8 (COPY)");
      how(d);
    });
    click(window->copy_fastener_button);
    EXPECT_TRUE(player.acted);
    EXPECT_EQ(sql("select count(*) from joint_setting"), "1");
  }
  choose(4);
  DialogUser player([](joints_edit &d) { user::click(d.save_button); });
  click(window->copy_fastener_button);
  EXPECT_EQ(sql("select id,name from joint_setting order by id"), "4|M8\n5|M8 (COPY)");
  EXPECT_EQ(stored_values(5), stored_values(4));
  EXPECT_EQ(listed_names(), (std::vector<std::string>{"M8", "M8 (COPY)"}));
}

TEST_F(FastenerPage, DeleteRemovesMarksOrTakesTheStepsAlong) {
  add_fastener(3, "free", 3);
  add_fastener(4, "used", 4);
  add_fastener(5, "in sequences", 5);
  add_fastener(6, "late result", 6);
  ASSERT_EQ(sql("insert into joint_data (settings_id,deleted) values (4,'false');"
                "insert into sequence (id,name,deleted) values (2,'Alpha','false'),(8,'Beta','false');"
                "insert into sequence_joints values (8,1,5),(2,1,5),(2,2,3)"),
            "");
  build();
  const std::string question = "Do you really want to delete this fastener ?";

  // Declined: nothing changes.
  choose(3);
  answers = {dialog_no};
  click(window->delete_fastener_button);
  EXPECT_EQ(questions, std::vector<std::string>{question});
  EXPECT_EQ(sql("select count(*) from joint_setting"), "4");

  // Fastener 3 is used by one step: that is counted now, the list's count is older.
  ASSERT_EQ(sql("delete from sequence_joints where joint=3"), "");
  choose(3);
  questions.clear();
  click(window->delete_fastener_button);
  EXPECT_EQ(questions, std::vector<std::string>{question});
  EXPECT_EQ(sql("select count(*) from joint_setting where id=3"), "0");

  choose(4);
  click(window->delete_fastener_button);
  EXPECT_EQ(sql("select deleted from joint_setting where id=4"), "true");

  choose(5);
  questions.clear();
  click(window->delete_fastener_button);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1], "There is at least one sequences using this fastener.\n\nAffected sequence: Alpha\n\n" +
                              question);
  EXPECT_EQ(sql("select count(*) from sequence_joints where joint=5"), "0");
  EXPECT_EQ(sql("select count(*) from joint_setting where id=5"), "0");

  // A result the import stored after the list was filled keeps the fastener's row.
  ASSERT_EQ(sql("insert into joint_data (settings_id,deleted) values (6,'false')"), "");
  choose(6);
  click(window->delete_fastener_button);
  EXPECT_EQ(sql("select deleted from joint_setting where id=6"), "true");
  EXPECT_EQ(listed_names(), std::vector<std::string>{});
}

// A deleted fastener's id is free for the next new fastener: a step of it that the open sequence
// editor kept and wrote back would make that one a step of the sequence.
TEST_F(FastenerPage, ADeletedFastenerNeverComesBackAsAStepOrAsAnotherFastener) {
  add_fastener(1, "M6", 6);
  add_fastener(2, "M8", 8);
  ASSERT_EQ(sql("insert into sequence (id,name,deleted) values (1,'Base','false');"
                "insert into sequence_joints values (1,0,1),(1,1,2)"),
            "");
  build();
  // The sequence's steps by their fastener's name, a step without its fastener as "?".
  const auto base = [this] {
    return sql("select group_concat(coalesce(js.name,'?'),',') from (select joint from sequence_joints where "
               "sequence=1 order by _order) sj left join joint_setting js on js.id=sj.joint");
  };
  const auto editor_steps = [this] {
    std::string names;
    for (const cH_RowDataBase &row : window->tree_sequence_steps->getStore()->getModel().get_lines()) {
      const auto &step = static_cast<const SequenceRow &>(*row);
      names += (names.empty() ? "" : ",") + std::to_string(step.step_number) + ":" +
               step.column_value(1, nullptr)->text();
    }
    return names;
  };
  for (const cH_RowDataBase &row : window->tree_sequences->getStore()->getModel().get_lines())
    user::choose_row(*window->tree_sequences, row);
  ASSERT_EQ(window->current_sequence_id, 1);
  EXPECT_EQ(editor_steps(), "1:M6,2:M8");

  choose(2);
  click(window->delete_fastener_button);  // Yes to both questions
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(base(), "M6");
  EXPECT_EQ(editor_steps(), "1:M6") << "the open editor follows the delete";

  user::replace_text(*window->sequence_name_entry, "Base renamed");
  user::press_enter(*window->sequence_name_entry);
  EXPECT_EQ(sql("select name from sequence where id=1"), "Base renamed");
  EXPECT_EQ(base(), "M6");

  DialogUser player([](joints_edit &d) { type_name_and_save(d, "M10 new"); });
  click(window->new_fastener_button);
  EXPECT_TRUE(player.acted);
  EXPECT_EQ(sql("select id from joint_setting where name='M10 new'"), "2") << "the freed id is given again";
  EXPECT_EQ(base(), "M6");

  // A fastener deleted behind the editor's back (another program on the same database): the save
  // leaves its step out and says so.
  EXPECT_EQ(window->current_sequence_id, 1);
  choose(2);
  click(window->add_step_button);
  EXPECT_EQ(editor_steps(), "1:M6,2:M10 new");
  ASSERT_EQ(sql("delete from joint_setting where id=2"), "");
  questions.clear();
  click(window->save_steps_button);
  EXPECT_EQ(questions, std::vector<std::string>{"1 steps used a deleted fastener and were left out.\n"});
  EXPECT_EQ(base(), "M6");
  EXPECT_EQ(editor_steps(), "1:M6");
  EXPECT_EQ(sql("select count(*) from sequence_joints where joint not in (select id from joint_setting)"), "0");
}

// This window's own delete of a fastener that two sequences use takes their steps along: every list
// that showed them (the sequence list, the Home page's library with the fastener as an entry of its
// own) is filled again, so choosing a sequence opens it as stored, without a box telling of a change
// made elsewhere, and the next action on it (a save, a delete) goes through.
TEST_F(FastenerPage, AFastenerDeletedHereLeavesNoListShowingItsStepsOrItself) {
  add_fastener(1, "M6", 6);
  add_fastener(2, "M8", 8);
  ASSERT_EQ(sql("insert into sequence (id,name,deleted) values (1,'Base','false'),(2,'Wheel hub','false');"
                "insert into sequence_joints values (1,0,1),(1,1,2),(2,0,2),(2,1,2),(2,2,1)"),
            "");
  build();
  choose(2);
  click(window->delete_fastener_button);  // Yes to both questions
  ASSERT_EQ(questions.size(), 2u);
  questions.clear();
  const auto listed_steps = [](SimpleTree &list) {
    std::string texts;
    for (const cH_RowDataBase &row : list.getStore()->getModel().get_lines()) {
      const auto &listed = static_cast<const SequenceListRow &>(*row);
      texts += (texts.empty() ? "" : ",") + listed.listed().name + ":" + std::to_string(listed.listed().steps.size());
    }
    return texts;
  };
  EXPECT_EQ(listed_steps(*window->tree_sequences), "Base:1,Wheel hub:1");
  EXPECT_EQ(listed_steps(*window->tree_database_sequences), "Base:1,Wheel hub:1,M6:1");
  for (const char *name : {"Base", "Wheel hub"}) {
    SCOPED_TRACE(name);
    for (const cH_RowDataBase &row : window->tree_sequences->getStore()->getModel().get_lines())
      if (static_cast<const SequenceListRow &>(*row).listed().name == name) user::choose_row(*window->tree_sequences, row);
    EXPECT_EQ(questions, std::vector<std::string>{});
    EXPECT_EQ(window->current_sequence_id, name == std::string("Base") ? 1 : 2);
    EXPECT_EQ(window->tree_sequence_steps->getStore()->getModel().get_lines().size(), 1u);
  }
  user::replace_text(*window->sequence_name_entry, "Wheel hub 2");
  user::press_enter(*window->sequence_name_entry);
  EXPECT_EQ(questions, std::vector<std::string>{});
  EXPECT_EQ(sql("select name||':'||(select group_concat(joint) from sequence_joints where sequence=2) from sequence "
                "where id=2"),
            "Wheel hub 2:1");
  for (const cH_RowDataBase &row : window->tree_sequences->getStore()->getModel().get_lines())
    if (static_cast<const SequenceListRow &>(*row).listed().id == 1) user::choose_row(*window->tree_sequences, row);
  click(window->delete_sequence_button);
  EXPECT_EQ(questions, std::vector<std::string>{"Do you really want to delete the sequence ?"});
  EXPECT_EQ(sql("select count(*) from sequence where id=1"), "0");
}

// Fastener names typed with blanks before, after and inside, a tab (pasted: no key types one), or as a
// stored one's but for its case: stored as the dialog showed them, and the next actions on the row
// (an edit saved, a delete) find it as stored, with no box of a change made elsewhere.
TEST_F(FastenerPage, ATypedNameIsStoredAsShownAndTheNextActionsFindItSo) {
  add_fastener(1, "M6", 6);
  build();
  for (const char *typed : {" M8", "M8 ", "M  8", "\tM8", "m6"}) {
    SCOPED_TRACE(std::string("[") + typed + "]");
    questions.clear();
    std::string shown;
    DialogUser create([typed, &shown](joints_edit &d) {
      Gtk::Entry &name = *d.panel->name_entry;
      std::string(typed).find('\t') == std::string::npos ? user::replace_text(name, typed) : user::paste_over(name, typed);
      shown = name.get_text();
      user::click(d.save_button);
    });
    click(window->new_fastener_button);
    ASSERT_TRUE(create.acted);
    const int id = std::stoi(sql("select max(id) from joint_setting"));
    ASSERT_EQ(id, 2);
    EXPECT_EQ(sql("select name from joint_setting where id=2"), shown);
    choose(id);
    DialogUser edit([](joints_edit &d) { user::click(d.save_button); });
    click(window->edit_fastener_button);
    EXPECT_TRUE(edit.acted);
    EXPECT_EQ(questions, std::vector<std::string>{});
    EXPECT_EQ(sql("select name from joint_setting where id=2"), shown);
    choose(id);
    click(window->delete_fastener_button);
    EXPECT_EQ(questions, std::vector<std::string>{"Do you really want to delete this fastener ?"});
    EXPECT_EQ(sql("select count(*) from joint_setting where id=2"), "0");
  }
}

TEST_F(FastenerPage, AFastenerAbove255IsTheOneActedOn) {
  add_fastener(7, "M7", 7);
  add_fastener(263, "M263", 26.3);
  build();
  choose(263);
  DialogUser edit([](joints_edit &d) {
    EXPECT_EQ(d.panel->name_entry->get_text(), "M263");
    type_name_and_save(d, "M263 edited");
  });
  click(window->edit_fastener_button);
  choose(263);
  DialogUser copy([](joints_edit &d) {
    EXPECT_EQ(d.panel->name_entry->get_text(), "M263 edited (COPY)");
    user::click(d.save_button);
  });
  click(window->copy_fastener_button);
  choose(263);
  click(window->delete_fastener_button);
  EXPECT_EQ(sql("select id,name from joint_setting order by id"), "7|M7\n264|M263 edited (COPY)");
}

TEST_F(FastenerPage, ADatabaseErrorEndsTheChangeAndTheListShowsTheTable) {
  add_fastener(4, "M8", 25);
  build();
  choose(4);
  ASSERT_EQ(sql("create trigger keep before delete on joint_setting begin select raise(abort,'kept by trigger'); end"),
            "");
  click(window->delete_fastener_button);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[1].find("kept by trigger"), std::string::npos) << questions[1];
  EXPECT_EQ(sql("select count(*) from joint_setting"), "1");
  EXPECT_EQ(listed_names(), std::vector<std::string>{"M8"});
}

TEST_F(FastenerPage, AChosenStepChoosesItsFastenerAndTheButtonsActOnlyOnTheRowShownChosen) {
  add_fastener(3, "A", 3);
  add_fastener(4, "B", 4);
  // A fastener without a name has no row in the list.
  add_fastener(5, "", 5);
  ASSERT_EQ(sql("insert into sequence (id,name,deleted) values (1,'Seq','false');"
                "insert into sequence_joints values (1,0,4),(1,1,5)"),
            "");
  build();
  choose(3);
  user::choose_row(*window->tree_sequences, window->tree_sequences->getStore()->getModel().get_lines().at(0));
  const std::vector<cH_RowDataBase> steps = window->tree_sequence_steps->getStore()->getModel().get_lines();
  ASSERT_EQ(steps.size(), 2u);

  // The step of B chooses B's row instead of A's: the buttons act on the fastener the list shows chosen.
  user::choose_row(*window->tree_sequence_steps, steps[0]);
  EXPECT_EQ(chosen(), std::vector<int>{4});
  // The step's choice undone, B stays chosen and is the one edited (never fastener 0).
  user::unchoose_row(*window->tree_sequence_steps, steps[0]);
  EXPECT_EQ(chosen(), std::vector<int>{4});
  DialogUser player([](joints_edit &d) {
    EXPECT_EQ(d.panel->name_entry->get_text(), "B");
    user::click(d.cancel_button);
  });
  click(window->edit_fastener_button);
  EXPECT_TRUE(player.acted);
  EXPECT_EQ(questions, std::vector<std::string>{});

  // A step whose fastener the list does not show chooses no row: nothing to edit, copy or delete.
  user::choose_row(*window->tree_sequence_steps, steps[1]);
  EXPECT_EQ(chosen(), std::vector<int>{});
  for (Gtk::ToolButton *b : {window->copy_fastener_button, window->edit_fastener_button,
                             window->delete_fastener_button})
    EXPECT_FALSE(b->is_sensitive()) << user::describe(*b);

  // Deleting after choosing A and then B's step deletes B, shown chosen, and leaves A.
  choose(3);
  user::choose_row(*window->tree_sequence_steps, steps[0]);
  click(window->delete_fastener_button);
  EXPECT_EQ(sql("select id from joint_setting where deleted='false'"), "3\n5");
}

TEST_F(FastenerPage, AWrenchUnpluggedListsEveryFastenerAgain) {
  add_fastener(3, "M3", 3);
  add_fastener(4, "M30", 30);
  build();
  // A wrench of 10 N·m whose range code the table does not know: its list range is 0 to 10 N·m.
  window->machine.connected = true;
  put_u32(&window->machine.device_info[8], 65000);
  put_u32(&window->machine.device_info[12], 10000);
  window->refill_lists();
  EXPECT_EQ(listed_names(), std::vector<std::string>{"M3"});
  window->machine.connected = false;
  window->on_connection_changed(false);
  EXPECT_EQ(listed_names(), (std::vector<std::string>{"M3", "M30"}));
  choose(4);
  EXPECT_TRUE(window->edit_fastener_button->is_sensitive());
}

TEST_F(FastenerPage, ExportItemsOfTheMenuOnlyWithOneRowChosen) {
  add_fastener(3, "M3", 3);
  add_fastener(4, "M4", 4);
  build();
  const struct {
    std::vector<int> chosen;
    bool sensitive;
  } cases[] = {{{}, false}, {{3}, true}, {{3, 4}, false}, {{4}, true}};
  for (const auto &c : cases) {
    // the rows of the case before let go, each by a Ctrl-click
    for (const cH_RowDataBase &row : window->tree_fasteners->selected_rows(false))
      user::unchoose_row(*window->tree_fasteners, row);
    for (int id : c.chosen) choose(id, true);
    Gtk::Menu *menu = user::open_menu(*window->tree_fasteners);
    ASSERT_NE(menu, nullptr);
    for (const char *label : {"Export to .XLS", "Export to .CSV"}) {
      Gtk::MenuItem *item = user::menu_item(*menu, label);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->is_sensitive(), c.sensitive) << label << " with " << c.chosen.size() << " rows chosen";
    }
    user::close_menu(*menu);
  }
}

}  // namespace
