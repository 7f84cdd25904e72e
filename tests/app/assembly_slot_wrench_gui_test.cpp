// The assembly slot's whole run against the simulated wrench on the line, in the easy mode on the
// plant's database: the wrench read, the step played (its sequence activated at the wrench's own
// position, the wrench unlocked), the wrench gone and back with its results, the run completed
// with its file.

#include "app/assembly_slot.h"

#include "app/cv_easy.h"
#include "app/main_window/main_corvan.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "datastore/second_copy_rows.h"
#include "window_work_dir.h"

#include "plugged_wrench.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/plant_window.h"
#include "app/terminal_dialog_script.h"

namespace {

// Wrench 204513 of the plant (cell 7, the terminal's fixed cell). Its "Doors" sits at position 1,
// behind "Wheels" (three steps; the database's "Doors" has id 2); `results` holds further sections.
std::string plant_wrench(const std::string &results = "", const std::string &name = "Q87") {
  return "[device]\ntype = 21\nserial = 204513\nrange = 20000\nnominal = 200000\nname = " + name +
         "\nlanguage = DE\n"
         "[image]\ntime_base = 1767600000\n"
         "[fastener]\nname = M8\nattention = 80\ntarget = 45000\nmode = 2\ntol_torque = 1\nupper = 3277\n"
         "lower = 3277\nextension = 19\n"
         "[sequence]\nname = Wheels\nsteps = 0 0 0\n"
         "[sequence]\nname = Doors\nsteps = 0\n" +
         results;
}

// One result of the wrench's sequence `sequence`, `offset` seconds after its time base.
std::string result(int sequence, int offset) {
  return "[result]\nsequence = " + std::to_string(sequence) + "\nfastener = 0\noffset = " + std::to_string(offset) +
         "\ntorque = 45100\nangle = 0\n";
}

class SlotWithWrench : public PlantWindow {
 protected:
  void SetUp() override {
    PlantWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    if (window) window->stop_idle();
    const std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) {
      std::ifstream transcript(work.dir + "/transcript");
      std::cerr << "stdout:\n" << out << "\ntranscript:\n" << transcript.rdbuf();
    }
    window.reset();
    gui::settle();
    wrench.unplug();
    sqlite3_close(other_program);
    PlantWindow::TearDown();
  }
  // Plugs the wrench in, on a line with `knobs`; its state is dumped to dump.wsim when it goes.
  void plug(const std::string &description, const wsim::Knobs &knobs = {}) {
    plug(wsim::parse_description(description), knobs);
  }
  // The wrench back as it went: what it held when it was pulled.
  void plug_back() { plug(wsim::load_description(work.dir + "/dump.wsim")); }
  void plug(const wsim::WrenchState &state, const wsim::Knobs &knobs = {}) {
    wsim::Options options = PluggedWrench::options_in(work.dir);
    options.dump_path = work.dir + "/dump.wsim";
    options.knobs = knobs;
    wrench.plug(state, options);
  }
  void unplug() { wrench.unplug(); }
  assembly_slot &slot() { return *window->easy_frame->slot; }
  const CorvanStateMachine &conversation() { return *window->get_machine(); }
  std::string status() { return slot().status_label->get_label(); }
  std::string slot_state(int id) { return sql("select state from p_infr_slot where id=" + std::to_string(id)); }

  // The easy window opened with the wrench plugged in, read until the slot prepares a run.
  void open_with(const std::string &description) {
    plug(description);
    window = easy_window();
    window->show();
    ASSERT_TRUE(gui::wait_until([&] { return slot().get_state() == 1; }, 60000)) << wrench->requests() << " requests";
  }
  // The step offered for the typed text chosen with Enter and played until the wrench is unlocked;
  // `id` is the run's row. Few keys: each waits for the main loop, which the conversation keeps busy.
  void play_step(const std::string &typed, int step, int &id) {
    user::choose_by_typing(*slot().step_combo, typed);
    ASSERT_EQ(slot().step_combo->current_value(), step);
    ASSERT_TRUE(slot().play_button->get_sensitive());
    user::click(slot().play_button);
    ASSERT_EQ(slot().get_state(), 2);
    id = slot().get_slot_id();
    EXPECT_TRUE(gui::wait_until([&] { return wrench->state().activated >= 0 && wrench->state().lock == 0; }, 30000));
  }
  // The wrench pulled while the run waits for it.
  void pull_while_waiting(int id) {
    unplug();
    ASSERT_TRUE(gui::wait_until([&] { return !conversation().connected; }, 30000));
    EXPECT_EQ(slot().get_state(), 2);
    EXPECT_EQ(slot_state(id), "2");
  }
  // The name the run's file gets, which the database gives.
  std::string slot_file(int id) {
    return "slot_" + std::to_string(id) + "_204513_" +
           sql("select strftime('%Y%m%d_%H%M%S',finished) from p_infr_slot where id=" + std::to_string(id)) + ".csv";
  }
  // The result lines of the run's file: those of its wrench.
  std::vector<std::string> result_lines(int id) {
    std::ifstream in(work.dir + "/" + slot_file(id), std::ios::binary);
    EXPECT_TRUE(in) << slot_file(id);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("204513;", 0) == 0) lines.push_back(line);
    return lines;
  }
  bool any_slot_file() {
    for (const auto &e : std::filesystem::directory_iterator(work.dir))
      if (e.path().extension() == ".csv") return true;
    return false;
  }

  PluggedWrench wrench;
  // Another program's connection to the database, which a test may have holding it.
  sqlite3 *other_program = nullptr;
};

TEST_F(SlotWithWrench, PlayActivatesTheWrenchsPositionAndTheReturnWithItsResultsCompletesTheRun) {
  ASSERT_NO_FATAL_FAILURE(open_with(plant_wrench()));
  // "Fit doors" (sequence "Doors", one step), the one step offered for the typed "Fit".
  int id = 0;
  ASSERT_NO_FATAL_FAILURE(play_step("Fit", 2, id));
  EXPECT_EQ(wrench->state().activated, 1);

  unplug();
  const wsim::WrenchState left = wsim::load_description(work.dir + "/dump.wsim");
  EXPECT_EQ(left.activated, 1);
  EXPECT_EQ(left.lock, 0);
  ASSERT_TRUE(gui::wait_until([&] { return !conversation().connected; }, 30000));
  EXPECT_EQ(slot().get_state(), 2);
  EXPECT_EQ(slot_state(id), "2");

  // Back with the one result of the one step.
  plug(plant_wrench(result(1, 60)));
  ASSERT_TRUE(gui::wait_until([&] { return slot_state(id) == "3"; }, 60000)) << slot_state(id);
  EXPECT_TRUE(gui::wait_until([&] { return slot().get_state() == 1 && slot().get_slot_id() == 0; }));
  EXPECT_EQ(sql("select serno||'|'||max_torque from joint_data where slot_id=" + std::to_string(id)), "204513|45100");
  const std::vector<std::string> lines = result_lines(id);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("204513;M8;", 0), 0u) << lines[0];
  // The read of the returned wrench asks whether its results go (answered yes); nothing else.
  EXPECT_EQ(boxes, std::vector<std::string>{"<b>Reading joints from device to database</b>\n\n"
                                            "Do you want to delete the joints from device now?"});
}

// Another program holds the database while the wrench comes back: the import cannot store the
// results, so they neither complete the run nor leave the wrench; a later read stores them, and
// they complete it.
TEST_F(SlotWithWrench, AReturnWhoseResultsCannotBeStoredKeepsTheRunWaitingUntilAReadStoresThem) {
  ASSERT_EQ(sql("insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'Fit wheels',1,2);"), "");
  ASSERT_NO_FATAL_FAILURE(open_with(plant_wrench()));
  int id = 0;
  ASSERT_NO_FATAL_FAILURE(play_step("Fit w", 3, id));
  EXPECT_EQ(wrench->state().activated, 0);
  ASSERT_NO_FATAL_FAILURE(pull_while_waiting(id));
  const std::string come_back = status();

  ASSERT_EQ(sqlite3_open(path.c_str(), &other_program), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other_program, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Its write lock lets the window read, but not store. The operator closes the database's box once
  // the other program has let go.
  set_dialog_answerer([this](const DialogRequest &r) {
    boxes.push_back(r.text);
    if (r.text.find("database is locked") != std::string::npos) {
      EXPECT_EQ(sqlite3_exec(other_program, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    return int(dialog_ok);
  });
  const int stored_before = count("joint_data");
  plug(plant_wrench(result(0, 60) + result(0, 120) + result(0, 180)));
  ASSERT_TRUE(gui::wait_until([&] { return status() != come_back; }, 60000)) << status();
  EXPECT_EQ(status(), "<big>The results read from the device could not be stored. Unplug the device and connect it "
                      "again to store them.</big>");
  EXPECT_EQ(slot().get_state(), 2);
  EXPECT_EQ(slot().get_slot_id(), id);
  EXPECT_EQ(slot_state(id), "2");
  EXPECT_FALSE(any_slot_file());
  EXPECT_EQ(count("joint_data"), stored_before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("database is locked"), std::string::npos) << boxes[0];
  EXPECT_FALSE(gui::screenshot("assembly_slot_results_unstored", GTK_WIDGET(window->gobj())).empty());

  // The cable pulled and the wrench back, its results still on it: this read stores them.
  ASSERT_NO_FATAL_FAILURE(pull_while_waiting(id));
  plug_back();
  ASSERT_TRUE(gui::wait_until([&] { return slot_state(id) == "3"; }, 60000)) << slot_state(id);
  EXPECT_EQ(sql("select count(*) from joint_data where serno=204513 and slot_id=" + std::to_string(id)), "3");
  EXPECT_EQ(result_lines(id).size(), 3u);
  EXPECT_TRUE(gui::wait_until([&] { return slot().get_state() == 1 && slot().get_slot_id() == 0; }));
}

// A name from the wrench that is no UTF-8 and holds markup: the title shows it with its stray bytes
// replaced and the serial, and the run goes on with it.
TEST_F(SlotWithWrench, AWrenchNameThatIsNoUtf8ShowsInTheTitleAndTheRunCompletes) {
  const std::string name = "Q87\xF0<b>&\xE9" "ab";
  ASSERT_NO_FATAL_FAILURE(open_with(plant_wrench("", name)));
  const std::string title = slot().title_label->get_text();
  EXPECT_EQ(title.rfind("(Starting a step)  Q87?<b>&?ab", 0), 0u) << title;
  EXPECT_EQ(title.substr(title.size() - std::min(title.size(), size_t(9))), " - 204513") << title;
  EXPECT_FALSE(gui::screenshot("assembly_slot_name_no_utf8", GTK_WIDGET(window->gobj())).empty());
  int id = 0;
  ASSERT_NO_FATAL_FAILURE(play_step("Fit", 2, id));
  EXPECT_NE(slot().title_label->get_text().find(" - 204513"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(pull_while_waiting(id));
  plug(plant_wrench(result(1, 60), name));
  ASSERT_TRUE(gui::wait_until([&] { return slot_state(id) == "3"; }, 60000)) << slot_state(id);
  EXPECT_EQ(result_lines(id).size(), 1u);
}

// The wrench comes back to the waiting run on a line where its read gives up: every memory request
// from the third on goes unanswered, and the link starts again at each. After the read's box the
// window shows the wrench, but it was not read: its return does not complete the run (which would end
// without its result and leave that on the wrench), and after a visit to the setup page the run still
// waits for it (no new run is prepared, whose results that later read would take for its own). Plugged
// in again on a sound line, it is read whole: its result is stored and completes the run, and the slot
// prepares the next.
TEST_F(SlotWithWrench, AWrenchWhoseReadGaveUpIsNoWrenchForTheSlot) {
  ASSERT_NO_FATAL_FAILURE(open_with(plant_wrench()));
  int id = 0;
  ASSERT_NO_FATAL_FAILURE(play_step("Fit", 2, id));
  ASSERT_NO_FATAL_FAILURE(pull_while_waiting(id));
  const std::string come_back = status();
  boxes.clear();
  const int stored = count("joint_data");
  wsim::Knobs unanswered;
  unanswered.drop = wsim::Selector::parse("12#3-");
  plug(plant_wrench(result(1, 60)), unanswered);
  const std::string given_up = "The data read from the wrench is inconsistent. Nothing was stored.";
  ASSERT_TRUE(gui::wait_until(
      [&] { return !boxes.empty() && conversation().connected && !conversation().request_open(); }, 60000))
      << wrench->requests() << " requests";
  EXPECT_EQ(boxes, std::vector<std::string>{given_up});
  EXPECT_EQ(slot().get_state(), 2);
  EXPECT_EQ(slot_state(id), "2");
  EXPECT_EQ(status(), come_back);

  user::click(*window->easy_frame->preferences_button);
  user::click(*window->back_to_assembly_button);
  EXPECT_EQ(slot().get_state(), 2) << "a run prepared for a wrench that was not read, or the run ended";
  EXPECT_EQ(slot().get_slot_id(), id);
  EXPECT_EQ(slot_state(id), "2");
  EXPECT_FALSE(any_slot_file());
  EXPECT_EQ(count("joint_data"), stored);

  unplug();
  ASSERT_TRUE(gui::wait_until([&] { return !conversation().connected; }, 30000));
  plug_back();
  ASSERT_TRUE(gui::wait_until([&] { return slot_state(id) == "3"; }, 60000)) << slot_state(id);
  EXPECT_TRUE(gui::wait_until([&] { return slot().get_state() == 1 && slot().get_slot_id() == 0; })) << status();
  EXPECT_EQ(count("joint_data"), stored + 1);
  EXPECT_EQ(count("joint_data where slot_id=" + std::to_string(id)), 1);
  EXPECT_EQ(result_lines(id).size(), 1u);
  // The read asks whether its result goes (answered yes); the read before told its one box.
  EXPECT_EQ(boxes, (std::vector<std::string>{given_up, "<b>Reading joints from device to database</b>\n\n"
                                                        "Do you want to delete the joints from device now?"}));
}

// The operator visits the setup page while a run waits for its wrench, the wrench pulled already or
// still on the line after the play. Back in the assembly the run waits as it did, with its row, its
// title, status and cancel; the read of before the play completes nothing. The wrench's return with
// its result completes the run with that result and its file.
class SlotWaitingThroughTheSetupPage : public SlotWithWrench, public testing::WithParamInterface<bool> {};

TEST_P(SlotWaitingThroughTheSetupPage, KeepsTheRunForItsWrench) {
  const bool pulled_first = GetParam();
  ASSERT_NO_FATAL_FAILURE(open_with(plant_wrench()));
  int id = 0;
  ASSERT_NO_FATAL_FAILURE(play_step("Fit", 2, id));
  if (pulled_first) {
    ASSERT_NO_FATAL_FAILURE(pull_while_waiting(id));
  }
  const std::string waiting = status(), title = slot().title_label->get_label();

  user::click(*window->easy_frame->preferences_button);
  user::click(*window->back_to_assembly_button);
  gui::settle();
  EXPECT_EQ(slot().get_state(), 2);
  EXPECT_EQ(slot().get_slot_id(), id);
  EXPECT_EQ(slot_state(id), "2");
  EXPECT_EQ(status(), waiting);
  EXPECT_EQ(slot().title_label->get_label(), title);
  EXPECT_TRUE(slot().cancel_button->get_sensitive());
  EXPECT_FALSE(slot().play_button->get_sensitive());
  EXPECT_FALSE(any_slot_file());

  if (!pulled_first) {
    ASSERT_NO_FATAL_FAILURE(pull_while_waiting(id));
  }
  plug(plant_wrench(result(1, 60)));
  ASSERT_TRUE(gui::wait_until([&] { return slot_state(id) == "3"; }, 60000)) << slot_state(id);
  EXPECT_EQ(sql("select serno||'|'||max_torque from joint_data where slot_id=" + std::to_string(id)), "204513|45100");
  EXPECT_EQ(result_lines(id).size(), 1u);
  EXPECT_TRUE(gui::wait_until([&] { return slot().get_state() == 1 && slot().get_slot_id() == 0; })) << status();
  EXPECT_EQ(boxes, std::vector<std::string>{"<b>Reading joints from device to database</b>\n\n"
                                            "Do you want to delete the joints from device now?"});
}

INSTANTIATE_TEST_SUITE_P(Wrench, SlotWaitingThroughTheSetupPage, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "pulled_before" : "on_the_line");
                         });

// The PC is no registered terminal when the window opens (the operator cancels the registration) with
// the wrench plugged in: the wrench is left unread, shown on the line, and Read Again is not offered
// for it. Once the PC is recognised on the way back from the setup page, registered there in the
// dialog or meanwhile by another copy of the program, the wrench on the line is read as at its
// connection, and the slot prepares a run for it.
enum class RecognisedOnReturn { registered_in_the_dialog, registered_by_another_copy };

// Its name, also in CTest's name of the case.
void PrintTo(RecognisedOnReturn road, std::ostream *out) {
  *out << (road == RecognisedOnReturn::registered_in_the_dialog ? "registered_in_the_dialog"
                                                                : "registered_by_another_copy");
}

class SlotOfATerminalRecognisedLater : public SlotWithWrench,
                                       public testing::WithParamInterface<RecognisedOnReturn> {};

TEST_P(SlotOfATerminalRecognisedLater, ReadsTheWrenchOnTheLine) {
  ASSERT_EQ(sql(second_copy::deletes_terminal()), "");
  const int stored = count("joint_data");
  plug(plant_wrench(result(1, 60)));
  {
    DialogScript cancel({click_cancel()});
    window = easy_window();
    EXPECT_EQ(cancel.runs(), 1u);
  }
  window->show();
  TestWindow &w = *window;
  ASSERT_FALSE(w.easy_frame->terminal_valid);
  const auto polled = [&] {
    const unsigned asked = wrench->requests();
    return gui::wait_until([&] { return w.machine.wrench_on_line() && wrench->requests() >= asked + 3; }, 30000);
  };
  ASSERT_TRUE(polled()) << wrench->requests() << " requests";
  ASSERT_TRUE(polled());
  EXPECT_TRUE(w.machine.read_withheld());
  EXPECT_FALSE(w.machine.connected);
  EXPECT_EQ(count("joint_data"), stored);
  EXPECT_EQ(slot().get_state(), 0);
  EXPECT_TRUE(w.connected_image->get_visible());
  EXPECT_EQ(w.serial_number_label->get_text(), "204513");

  user::click(*w.easy_frame->preferences_button);
  EXPECT_FALSE(w.read_again_button->is_sensitive()) << "read before the PC is a terminal";
  std::vector<DialogStep> steps;
  if (GetParam() == RecognisedOnReturn::registered_in_the_dialog)
    steps.push_back(save_as("Line 9"));
  else
    ASSERT_EQ(sql(second_copy::registers_terminal_anew()), "");
  DialogScript script(steps);
  user::click(*w.back_to_assembly_button);
  EXPECT_EQ(script.runs(), steps.size());
  EXPECT_TRUE(w.easy_frame->terminal_valid);
  ASSERT_TRUE(gui::wait_until([&] { return slot().get_state() == 1; }, 60000)) << status();
  EXPECT_TRUE(w.machine.connected);
  EXPECT_FALSE(w.machine.read_withheld());
  EXPECT_EQ(count("joint_data"), stored + 1);
  EXPECT_NE(slot().title_label->get_text().find(" - 204513"), std::string::npos) << slot().title_label->get_text();
  EXPECT_EQ(boxes, std::vector<std::string>{"<b>Reading joints from device to database</b>\n\n"
                                            "Do you want to delete the joints from device now?"});
}

INSTANTIATE_TEST_SUITE_P(Roads, SlotOfATerminalRecognisedLater,
                         testing::Values(RecognisedOnReturn::registered_in_the_dialog,
                                         RecognisedOnReturn::registered_by_another_copy),
                         testing::PrintToStringParamName());

// Two copies of the program: after the operator chose "Fit doors" (sequence "Doors", one step), the
// other copy (the sqlite3 tool) gives the step another sequence, renames its sequence, moves its wrench
// to another cell, deletes it, or replaces it under its id. Play then runs nothing: no row, nothing sent to the wrench, the box, and
// the step field emptied for a new choice. Untouched, play runs the step.
struct OtherCopyBeforePlay {
  const char *name;
  // What the other copy does, the sqlite3 tool's script; none: nothing.
  const char *statement;
  static std::vector<OtherCopyBeforePlay> rows() {
    return {{"replaced_under_its_id", second_copy::replaces_step_2()},
            {"given_another_sequence", second_copy::gives_step_2_wheels()},
            {"its_sequence_renamed", "update sequence set name='Doors B' where id=2"},
            {"its_wrench_moved_to_another_cell", "update p_infr_wrench set cell_id=1 where id=2"},
            {"deleted", second_copy::deletes_step_2()},
            {"untouched", nullptr}};
  }
};

void PrintTo(const OtherCopyBeforePlay &row, std::ostream *out) { *out << row.name; }

class SlotWithWrenchAndAnotherCopy : public SlotWithWrench, public testing::WithParamInterface<OtherCopyBeforePlay> {};

TEST_P(SlotWithWrenchAndAnotherCopy, PlayRunsTheStepOnlyWhileItRunsTheSequenceChosen) {
  const char *const statement = GetParam().statement;
  const std::string box = "This entry has been changed or deleted elsewhere meanwhile: nothing was done.\n"
                          "The list now shows what is stored.";
  ASSERT_NO_FATAL_FAILURE(open_with(plant_wrench()));
  user::choose_by_typing(*slot().step_combo, "Fit");
  ASSERT_EQ(slot().step_combo->current_value(), 2);
  ASSERT_TRUE(slot().play_button->get_sensitive());
  if (statement) sql(statement);
  const std::string before = sql(".dump");
  boxes.clear();
  user::click(slot().play_button);
  if (!statement) {
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(slot().get_state(), 2);
    EXPECT_EQ(count("p_infr_slot where proc_id=2 and state=2 and id=" + std::to_string(slot().get_slot_id())), 1);
    EXPECT_TRUE(gui::wait_until([&] { return wrench->state().activated == 1; }, 30000));
  } else {
    EXPECT_EQ(boxes, std::vector<std::string>{box});
    EXPECT_EQ(sql(".dump"), before);
    EXPECT_EQ(slot().get_state(), 1);
    EXPECT_EQ(slot().get_slot_id(), 0);
    EXPECT_EQ(slot().step_combo->current_value(), 0);
    EXPECT_EQ(std::string(slot().step_combo->entry_text()), "");
    EXPECT_FALSE(slot().play_button->get_sensitive());
    // Nothing reaches the wrench while the window goes on talking to it.
    EXPECT_FALSE(gui::wait_until([&] { return wrench->state().activated != -1; }, 2000));
    if (statement == second_copy::gives_step_2_wheels())
      screenshot_with_box("assembly_slot_step_changed_elsewhere", *window, box);
  }
}

INSTANTIATE_TEST_SUITE_P(OtherCopies, SlotWithWrenchAndAnotherCopy, testing::ValuesIn(OtherCopyBeforePlay::rows()),
                         testing::PrintToStringParamName());

// The step given another sequence, renamed and its wrench moved to another cell while its run waits
// for the wrench: the run's file names the step, the sequence and the cell that ran.
TEST_F(SlotWithWrench, TheSlotFileNamesTheStepAndSequenceThatRan) {
  ASSERT_NO_FATAL_FAILURE(open_with(plant_wrench()));
  int id = 0;
  ASSERT_NO_FATAL_FAILURE(play_step("Fit", 2, id));
  ASSERT_NO_FATAL_FAILURE(pull_while_waiting(id));
  sql(std::string(second_copy::gives_step_2_wheels()) +
      "; update p_infr_process_step set step='Fit hoods' where id=2; update p_infr_wrench set cell_id=1 where id=2");
  plug(plant_wrench(result(1, 60)));
  ASSERT_TRUE(gui::wait_until([&] { return slot_state(id) == "3"; }, 60000)) << slot_state(id);
  std::ifstream in(work.dir + "/" + slot_file(id), std::ios::binary);
  std::vector<std::string> heading;
  for (std::string line; std::getline(in, line) && line != "JOINT DATA\r";) heading.push_back(line);
  EXPECT_NE(std::find(heading.begin(), heading.end(), "Process;Fit doors\r"), heading.end());
  EXPECT_NE(std::find(heading.begin(), heading.end(), "Sequence;Doors\r"), heading.end());
  EXPECT_NE(std::find(heading.begin(), heading.end(), "Cell;Paint shop\r"), heading.end());
}

}  // namespace
