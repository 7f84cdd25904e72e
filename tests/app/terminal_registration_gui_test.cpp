// The new-terminal dialog and the easy frame's recognition on the plant's database, the dialog
// answered from inside its runs: what a run leaves in the dialog, what the registration stores under
// the adapter's key, a known terminal, its fixed cell, a cancel and a PC without adapter. Then the
// same through the main window of the easy mode, where a stored cell that is gone is boxed, and the
// first start of the easy and the full mode on a database as the build lays it out.

#include "app/cv_easy.h"
#include "app/assembly_slot.h"
#include "app/infrastructur_config.h"

#include "Hooks/dialog_hook.h"
#include "app/main_window/main_corvan.h"
#include "app/program_start.h"
#include "datastore/infrastructure_test_db.h"
#include "datastore/second_copy_rows.h"
#include "platform/adapter_addresses.h"

#include <gtkmm/clipboard.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main_window_workspace.h"
#include "window_work_dir.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/terminal_dialog_script.h"
#include "app/cell_combo_parts.h"
#include "app/plant_window.h"

namespace {

const char *const new_key = "02:00:5e:10:00:07";
const char *const no_adapter_box = "This PC has no network adapter: it cannot be recognised as a terminal, and no "
                                   "wrench is read in the assembly slot.";
const char *const missing_cell_box = "The cell stored for this terminal (id 99) is missing: the cell is chosen for "
                                     "each slot until the terminal is given a cell again in the infrastructure setup.";
const LinkAddress new_adapter{2, false, {0x02, 0x00, 0x5e, 0x10, 0x00, 0x07}};

void use_adapter(const LinkAddress &adapter) {
  set_link_address_source([adapter] { return std::vector<LinkAddress>{adapter}; });
}

class TerminalRegistration : public PlantDb {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    PlantDb::SetUp();
    use_adapter(new_adapter);
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return int(dialog_ok);
    });
  }
  void TearDown() override {
    set_dialog_answerer({});
    set_link_address_source({});
    PlantDb::TearDown();
  }
  std::string settings(const std::string &key) {
    return sql("select userid||' '||name||'='||wert from global_settings where program='" + key + "' order by name");
  }
  std::vector<std::string> boxes;
};

TEST_F(TerminalRegistration, ARunEndsWithTheTrimmedNameAndTheCellTheChoiceMeans) {
  new_terminal_dialog dialog;
  std::string screenshot;
  DialogScript script({
      [&](new_terminal_dialog &d) {
        user::replace_text(*d.name_entry, "  Line 3  ");
        choose_cell(*d.cell_combo, "Paint shop");
        screenshot = gui::screenshot("new_terminal_dialog", GTK_WIDGET(d.gobj()));
        user::click(*d.save_button);
      },
      [](new_terminal_dialog &d) {  // "cell by selection" with a cell chosen: no cell
        user::click(*d.cell_by_selection_radio);
        user::paste_over(*d.name_entry, "\tLine 3 ");  // a Tab key would move the focus on
        user::click(*d.save_button);
      },
      [](new_terminal_dialog &d) {  // "fixed to cell" without a cell: no cell either
        user::click(*d.fixed_cell_radio);
        user::click(*d.save_button);
      },
  });
  EXPECT_EQ(dialog.run(), Gtk::RESPONSE_OK);
  EXPECT_EQ(dialog.name_entry->get_text(), "Line 3");
  EXPECT_EQ(dialog.get_cell().id, 7);
  EXPECT_EQ(dialog.get_cell().name, "Paint shop");
  EXPECT_FALSE(screenshot.empty());

  EXPECT_EQ(dialog.run(), Gtk::RESPONSE_OK);
  EXPECT_EQ(dialog.name_entry->get_text(), "\tLine 3");  // only spaces are trimmed
  EXPECT_EQ(dialog.get_cell().id, 0);
  EXPECT_EQ(dialog.run(), Gtk::RESPONSE_OK);
  EXPECT_EQ(dialog.get_cell().id, 0);
  EXPECT_EQ(dialog.run(), Gtk::RESPONSE_DELETE_EVENT);  // closed
  EXPECT_EQ(script.runs(), 4u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TerminalRegistration, ACellCreatedInTheDialogIsItsCell) {
  new_terminal_dialog dialog;
  DialogScript script({[](new_terminal_dialog &d) {
    user::replace_text(entry_of(*d.cell_combo), "Cell A");
    Gtk::Button &create = new_button_of(*d.cell_combo);
    EXPECT_TRUE(create.is_visible());
    user::click(create);
    save_as("Line 9")(d);
  }});
  EXPECT_EQ(dialog.run(), Gtk::RESPONSE_OK);
  EXPECT_EQ(dialog.get_cell().id, 8);
  EXPECT_EQ(dialog.get_cell().name, "Cell A");
  EXPECT_EQ(sql("select name from p_infr_cell where id=8"), "Cell A");
}

TEST_F(TerminalRegistration, TheRecognitionRegistersAnUnknownTerminalAndKnowsARegisteredOne) {
  const DialogStep fixed_to_7 = [](new_terminal_dialog &d) {
    choose_cell(*d.cell_combo, "Paint shop");
    save_as("  Line 3  ")(d);
  };
  const struct {
    const char *what;
    LinkAddress adapter;
    const char *before;  // statements run first
    std::vector<DialogStep> steps;
    bool recognised;
    size_t runs;
    std::string key, stored, name;
    int cell;
  } rows[] = {
      {"a first start", new_adapter, "", {fixed_to_7}, true, 1, new_key,
       "0 cell_selection=7\n0 terminal_name=Line 3", "Line 3", 7},
      {"empty and blank names ask again", new_adapter, "", {save_as(""), save_as("   "), save_as("Line 4")}, true, 3,
       new_key, "0 cell_selection=0\n0 terminal_name=Line 4", "Line 4", 0},
      {"cancelled", new_adapter, "", {click_cancel()}, false, 1, new_key, "", "", 0},
      {"closed", new_adapter, "", {press_escape()}, false, 1, new_key, "", "", 0},
      {"another terminal's name", new_adapter, "", {save_as("Line 3")}, true, 1, new_key,
       "0 cell_selection=0\n0 terminal_name=Line 3", "Line 3", 0},
      {"a known terminal and its fixed cell", plant_adapter, "", {}, true, 0, plant_terminal_key,
       "0 cell_selection=7\n0 terminal_name=Line 3", "Line 3", 7},
      {"a known terminal with cell_selection 0", plant_adapter,
       "update global_settings set wert='0' where name='cell_selection'", {}, true, 0, plant_terminal_key,
       "0 cell_selection=0\n0 terminal_name=Line 3", "Line 3", 0},
      {"a known terminal without cell_selection", plant_adapter,
       "delete from global_settings where name='cell_selection'", {}, true, 0, plant_terminal_key,
       "0 terminal_name=Line 3", "Line 3", 0},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    execute_statement(std::string("delete from global_settings;") + plant_terminal_rows);
    if (*r.before) execute_statement(r.before);
    use_adapter(r.adapter);
    cv_easy frame(nullptr);
    DialogScript script(r.steps);
    EXPECT_EQ(frame.recognise_terminal(nullptr), r.recognised);
    EXPECT_EQ(frame.terminal_valid, r.recognised);
    EXPECT_EQ(script.runs(), r.runs);
    EXPECT_EQ(frame.key, r.key);
    EXPECT_EQ(frame.name, r.name);
    EXPECT_EQ(settings(r.key), r.stored);
    EXPECT_EQ(frame.fixed_cell.id, r.cell);
    if (r.cell == 7) {
      EXPECT_EQ(frame.fixed_cell.name, "Paint shop");
    }
    int64_t slot = -1;
    EXPECT_FALSE(frame.get_slot_id(slot));
    EXPECT_EQ(slot, 0);
  }
  EXPECT_TRUE(boxes.empty());
}

// Another copy of the program (the sqlite3 tool) replaces, renames or deletes the cell chosen in the
// dialog before Save: nothing is stored, the box says so, and the dialog comes again with its cell
// emptied; the cell chosen then is stored.
TEST_F(TerminalRegistration, ACellChangedElsewhereWhileTheDialogRanIsNotStored) {
  const std::string box = "This entry has been changed or deleted elsewhere meanwhile: nothing was done.\n"
                          "The list now shows what is stored.";
  for (const char *other : {second_copy::replaces_cell_7(), second_copy::renames_cell_7(), second_copy::deletes_cell_7()}) {
    SCOPED_TRACE(other);
    execute_statement(std::string("delete from global_settings;") + plant_terminal_rows +
                      "; delete from p_infr_cell where id=7; insert into p_infr_cell (id,name) values (7,'Paint shop')");
    boxes.clear();
    cv_easy frame(nullptr);
    bool emptied = false;
    DialogScript script({[&](new_terminal_dialog &d) {
                           choose_cell(*d.cell_combo, "Paint shop");
                           sql(other);
                           save_as("Line 5")(d);
                         },
                         [&](new_terminal_dialog &d) {
                           emptied = !d.cell_combo->has_value() && entry_of(*d.cell_combo).get_text().empty();
                           choose_cell(*d.cell_combo, "bench");
                           user::click(*d.save_button);
                         }});
    EXPECT_TRUE(frame.recognise_terminal(nullptr));
    EXPECT_EQ(script.runs(), 2u);
    EXPECT_TRUE(emptied);
    EXPECT_EQ(boxes, std::vector<std::string>{box});
    EXPECT_EQ(settings(new_key), "0 cell_selection=2\n0 terminal_name=Line 5");
    EXPECT_EQ(frame.fixed_cell.id, 2);
  }
}

// A cell created in the dialog is held as stored (trimmed of outer spaces), so registering the terminal
// with it is no change made elsewhere; a name of a stored cell in another case chooses that cell. Text
// in the chooser that is no cell is not taken for "fixed to cell" without one: the box names the
// field and its text, and the dialog comes again. The next start knows the terminal and its cell.
TEST_F(TerminalRegistration, ACellTypedIntoTheDialogIsRegisteredAsStoredOrAskedFor) {
  // Typed, or pasted where a Tab is in it, as no key types one into an entry.
  const auto put = [](CellCombo &cells, const std::string &text) {
    text.find('\t') == std::string::npos ? user::replace_text(entry_of(cells), text)
                                          : user::paste_over(entry_of(cells), text);
  };
  const auto created = [put](const std::string &cell) -> DialogStep {
    return [put, cell](new_terminal_dialog &d) {
      put(*d.cell_combo, cell);
      user::click(new_button_of(*d.cell_combo));
      save_as("Line 5")(d);
    };
  };
  const std::string unchosen = "\"fixed to cell\" shows \"Line 9\", which was not chosen from its list: nothing was "
                               "stored.\nPlease choose an entry of the list.";
  const struct {
    const char *what;
    std::vector<DialogStep> steps;
    std::vector<std::string> boxes;
    int cell;
    const char *name;  // of the terminal's cell
  } rows[] = {
      {"created with a trailing blank", {created("Line 9 ")}, {}, 8, "Line 9"},
      {"created with a leading blank", {created(" Line 9")}, {}, 8, "Line 9"},
      {"created with a blank inside and a tab", {created("\tLine  9 ")}, {}, 8, "\tLine  9"},
      {"a stored cell's name in another case",
       {[put](new_terminal_dialog &d) {
         put(*d.cell_combo, "paint SHOP");
         user::press_enter(entry_of(*d.cell_combo));
         save_as("Line 5")(d);
       }},
       {}, 7, "Paint shop"},
      {"typed, but no cell",
       {[put](new_terminal_dialog &d) {
          put(*d.cell_combo, "Line 9");
          save_as("Line 5")(d);
        },
        [unchosen](new_terminal_dialog &d) {
          EXPECT_EQ(entry_of(*d.cell_combo).get_text(), "Line 9");
          screenshot_with_box("new_terminal_dialog_cell_not_chosen", d, unchosen);
          choose_cell(*d.cell_combo, "bench");
          save_as("Line 5")(d);
        }},
       {unchosen}, 2, "bench"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    execute_statement(std::string("delete from global_settings; delete from p_infr_cell where id>7;") +
                      plant_terminal_rows);
    boxes.clear();
    {
      cv_easy frame(nullptr);
      DialogScript script(r.steps);
      EXPECT_TRUE(frame.recognise_terminal(nullptr));
      EXPECT_EQ(script.runs(), r.steps.size());
      EXPECT_EQ(boxes, r.boxes);
      EXPECT_EQ(settings(new_key), "0 cell_selection=" + std::to_string(r.cell) + "\n0 terminal_name=Line 5");
      EXPECT_EQ(sql("select name from p_infr_cell where id=" + std::to_string(r.cell)), r.name);
    }
    boxes.clear();
    cv_easy again(nullptr);
    DialogScript none({});
    EXPECT_TRUE(again.recognise_terminal(nullptr));
    EXPECT_EQ(none.runs(), 0u);
    EXPECT_EQ(again.fixed_cell.id, r.cell);
    EXPECT_EQ(again.fixed_cell.name, r.name);
    EXPECT_EQ(boxes, std::vector<std::string>{});
  }
}

TEST_F(TerminalRegistration, WithoutAdapterNothingIsAskedOrStored) {
  set_link_address_source([] { return std::vector<LinkAddress>{{1, true, {0, 0, 0, 0, 0, 0}}}; });
  cv_easy frame(nullptr);
  DialogScript script({});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(frame.recognise_terminal(nullptr));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no network adapter"), std::string::npos);
  EXPECT_EQ(boxes, std::vector<std::string>{no_adapter_box});
  EXPECT_FALSE(frame.terminal_valid);
  EXPECT_EQ(script.runs(), 0u);
  EXPECT_EQ(frame.key, "");
  EXPECT_EQ(count("global_settings"), 2);
}

// The main window of the easy mode on the plant's database.
class EasyWindowRecognition : public PlantWindow {
 protected:
  void build() { window = easy_window(); }
  bool frame_sensitive() const { return window->easy_frame->get_sensitive(); }
  bool slot_sensitive() const { return window->easy_frame->slot->get_sensitive(); }
};

TEST_F(EasyWindowRecognition, AKnownTerminalOpensTheFrameAMissingCellIsBoxedAndChosenPerSlot) {
  use_adapter(plant_adapter);
  build();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(frame_sensitive());
  EXPECT_TRUE(slot_sensitive());
  EXPECT_TRUE(window->easy_frame->terminal_valid);
  EXPECT_TRUE(window->terminal_valid());
  EXPECT_EQ(window->easy_frame->fixed_cell.id, 7);
  EXPECT_EQ(window->running_slot_id(), 0);
  window->stop_idle();
  window->show();
  EXPECT_FALSE(gui::screenshot("easy_frame", GTK_WIDGET(window->gobj())).empty());

  // The stored cell is gone when the user comes back to the frame (it went while the setup page was
  // shown, which listed it): boxed in words, and the terminal chooses its cell per slot.
  user::click(*window->easy_frame->preferences_button);
  execute_statement("update global_settings set wert='99' where name='cell_selection'");
  user::click(*window->back_to_assembly_button);
  EXPECT_EQ(boxes, std::vector<std::string>{missing_cell_box});
  EXPECT_TRUE(frame_sensitive());
  EXPECT_TRUE(slot_sensitive());
  EXPECT_TRUE(window->easy_frame->terminal_valid);
  EXPECT_EQ(window->easy_frame->fixed_cell.id, 0);
  EXPECT_EQ(window->top_notebook->get_current_page(), 1);
}

// A start that cannot recognise the terminal says why, keeps the slot closed (no wrench is read for
// it) and leaves the preferences button as the way on to the setup page.
TEST_F(EasyWindowRecognition, AStartThatCannotRecogniseTheTerminalLeavesTheWayToTheSetupPage) {
  const struct {
    const char *what;
    std::function<void()> arrange;
    std::vector<DialogStep> steps;
    std::vector<std::string> boxes;
    bool recognised;
  } rows[] = {
      {"cell 99", [] { execute_statement("update global_settings set wert='99' where name='cell_selection'"); },
       {}, {missing_cell_box}, true},
      {"cancelled", [] { use_adapter(new_adapter); }, {click_cancel()}, {}, false},
      {"no adapter", [] { set_link_address_source([] { return std::vector<LinkAddress>{}; }); }, {},
       {no_adapter_box}, false},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    execute_statement(std::string("delete from global_settings;") + plant_terminal_rows);
    use_adapter(plant_adapter);
    boxes.clear();
    r.arrange();
    DialogScript script(r.steps);
    testing::internal::CaptureStderr();
    build();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, r.boxes);
    EXPECT_EQ(window->easy_frame->terminal_valid, r.recognised);
    EXPECT_EQ(window->terminal_valid(), r.recognised);
    EXPECT_EQ(slot_sensitive(), r.recognised);
    EXPECT_EQ(window->easy_frame->fixed_cell.id, 0);
    EXPECT_EQ(script.runs(), r.steps.size());
    EXPECT_EQ(count("global_settings where program<>'" + std::string(plant_terminal_key) + "'"), 0);
    window->stop_idle();
    window->show();
    gui::settle();
    EXPECT_TRUE(frame_sensitive());
    if (!r.recognised) {
      const std::string shot = std::string("easy_frame_unrecognised_") + (r.steps.empty() ? "no_adapter" : "cancelled");
      EXPECT_FALSE(gui::screenshot(shot, GTK_WIDGET(window->gobj())).empty());
    }
    user::click(*window->easy_frame->preferences_button);
    EXPECT_EQ(window->main_notebook->get_current_page(), int(MainPage::infrastructure));
    EXPECT_TRUE(window->infrastructure_box->is_visible());
    EXPECT_TRUE(window->infrastructure_box->is_sensitive());
    window.reset();
    gui::settle();
  }
}

// The first start of a terminal mode on a database as the build lays it out: only the
// infrastructure tables, which the schema check counts as empty.
class FirstStartRecognition : public ::testing::Test, protected MainWindowWorkspace {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    open();
    if (HasFatalFailure()) return;
    execute_statement(infrastructure_script());
    use_adapter(new_adapter);
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    close();
  }
  void fresh_database() {
    dbclose();
    std::filesystem::remove(database_file);
    ASSERT_EQ(open_main_database("norvane.db"), "");
    execute_statement(infrastructure_script());
  }
  void build(UsageMode mode) {
    window = std::make_unique<main_corvan>(mode);
    gui::settle();
  }
  // The operator registers "Bench 1" with the cell chosen per slot; what the window had boxed by then is kept.
  DialogStep bench_1(size_t &boxes_before, const std::string &screenshot = "") {
    return [this, &boxes_before, screenshot](new_terminal_dialog &d) {
      boxes_before = boxes.size();
      user::replace_text(*d.name_entry, "Bench 1");
      user::click(*d.cell_by_selection_radio);
      if (!screenshot.empty()) {
        EXPECT_FALSE(gui::screenshot(screenshot, GTK_WIDGET(d.gobj())).empty());
      }
      user::click(*d.save_button);
    };
  }
  std::string terminal_rows() {
    return sql(std::string("select name||'='||wert from global_settings where userid=0 and program='") + new_key +
               "' order by name");
  }

  std::unique_ptr<main_corvan> window;
};

// The database boxes come first, then the operator is asked once: the terminal is stored, no database
// error is boxed, and the next start knows it.
TEST_F(FirstStartRecognition, TheTerminalIsAskedOnceTheDatabaseHoldsItsTablesAndStoredThen) {
  const std::vector<std::string> database_boxes = {
      "Database is empty - no operations possible.",
      "Do you want to create default database now ?",
      "Please restart the program due to changed database",
  };
  for (const UsageMode mode : {UsageMode::easy, UsageMode::full}) {
    SCOPED_TRACE(int(mode));
    ASSERT_NO_FATAL_FAILURE(fresh_database());
    boxes.clear();
    size_t boxes_before = 0;
    {
      DialogScript script({bench_1(boxes_before, mode == UsageMode::easy ? "terminal_dialog_first_start" : "")});
      testing::internal::CaptureStderr();
      build(mode);
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(script.runs(), 1u);
    }
    EXPECT_EQ(boxes_before, database_boxes.size());
    EXPECT_EQ(boxes, database_boxes);
    EXPECT_EQ(terminal_rows(), "cell_selection=0\nterminal_name=Bench 1");
    EXPECT_TRUE(window->easy_frame->terminal_valid);
    EXPECT_EQ(window->easy_frame->fixed_cell.id, 0);
    EXPECT_EQ(window->easy_frame->get_sensitive(), mode == UsageMode::easy);
    window.reset();
    gui::settle();

    boxes.clear();
    DialogScript again({});
    build(mode);
    EXPECT_EQ(again.runs(), 0u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(window->easy_frame->name, "Bench 1");
    EXPECT_TRUE(window->easy_frame->terminal_valid);
    EXPECT_EQ(window->easy_frame->get_sensitive(), mode == UsageMode::easy);
    window.reset();
    gui::settle();
  }
}

// Declined, the database holds no settings table: no terminal is asked for and no error boxed, the easy
// frame stays insensitive; in the full mode the Infrastruktur page's setup stays empty and insensitive,
// and the easy frame too when the user comes back to it from there.
TEST_F(FirstStartRecognition, ADeclinedDatabaseAsksForNoTerminalAndBoxesNoError) {
  answer = dialog_no;
  for (const UsageMode mode : {UsageMode::easy, UsageMode::full}) {
    SCOPED_TRACE(int(mode));
    boxes.clear();
    size_t boxes_before = 0;
    DialogScript script({bench_1(boxes_before), bench_1(boxes_before)});
    testing::internal::CaptureStderr();
    build(mode);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Do you want to create default database now ?");
    EXPECT_FALSE(window->database_usable());
    EXPECT_FALSE(window->easy_frame->get_sensitive());
    EXPECT_FALSE(window->easy_frame->terminal_valid);
    if (mode == UsageMode::full) {
      window->show();
      // The Infrastruktur tab: its setup page stays empty and out of reach, without a database box.
      ASSERT_TRUE(user::open_page_of(*window->back_to_assembly_button));
      gui::settle();
      EXPECT_EQ(boxes.size(), 2u) << boxes.back();
      EXPECT_FALSE(window->infrastructure_setup->is_sensitive());
      EXPECT_TRUE(window->infrastructure_setup->is_drawable());
      gui::screenshot("infrastructure_declined_database", GTK_WIDGET(window->gobj()));
      user::click(*window->back_to_assembly_button);
      gui::settle();
      EXPECT_EQ(boxes.size(), 2u) << boxes.back();
      EXPECT_FALSE(window->easy_frame->get_sensitive());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(script.runs(), 0u);
    EXPECT_EQ(sql("select count(*) from sqlite_master where type='table' and name not like 'p_infr%'"), "0");
    window.reset();
    gui::settle();
  }
}

}  // namespace
