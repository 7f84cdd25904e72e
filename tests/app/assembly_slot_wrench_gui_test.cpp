// The assembly slot's whole run against the simulated wrench on the line, in the easy mode on the
// plant's database: the wrench read, the step played (its sequence activated at the wrench's own
// position, the wrench unlocked), the wrench gone and back with its results, the run completed
// with its file.

#include "app/assembly_slot.h"

#include "app/cv_easy.h"
#include "app/main_window/main_corvan.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "window_work_dir.h"

#include "plugged_wrench.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/plant_window.h"

namespace {

// Wrench 204513 of the plant (cell 7, the terminal's fixed cell). Its "Doors" sits at position 1,
// behind another sequence (the database's "Doors" has id 2); `results` holds further sections.
std::string plant_wrench(const std::string &results = "") {
  return "[device]\ntype = 21\nserial = 204513\nrange = 20000\nnominal = 200000\nname = Q87\nlanguage = DE\n"
         "[image]\ntime_base = 1767600000\n"
         "[fastener]\nname = M8\nattention = 80\ntarget = 45000\nmode = 2\ntol_torque = 1\nupper = 3277\n"
         "lower = 3277\nextension = 19\n"
         "[sequence]\nname = Wheels\nsteps = 0 0 0\n"
         "[sequence]\nname = Doors\nsteps = 0\n" +
         results;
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
    PlantWindow::TearDown();
  }
  // Plugs the wrench in; its state is dumped to dump.wsim when it goes.
  void plug(const std::string &description) {
    wsim::Options options = PluggedWrench::options_in(work.dir);
    options.dump_path = work.dir + "/dump.wsim";
    wrench.plug(description, options);
  }
  void unplug() { wrench.unplug(); }
  assembly_slot &slot() { return *window->easy_frame->slot; }
  const CorvanStateMachine &conversation() { return *window->get_machine(); }

  PluggedWrench wrench;
};

TEST_F(SlotWithWrench, PlayActivatesTheWrenchsPositionAndTheReturnWithItsResultsCompletesTheRun) {
  plug(plant_wrench());
  window = easy_window();
  window->show();
  ASSERT_TRUE(gui::wait_until([&] { return slot().get_state() == 1; }, 60000)) << wrench->requests() << " requests";
  // "Fit doors" (sequence "Doors", one step), the one step offered for the typed "Fit", taken with
  // Enter. Few keys: each waits for the main loop, which the conversation keeps busy.
  user::choose_by_typing(*slot().step_combo, "Fit");
  ASSERT_EQ(slot().step_combo->current_value(), 2);
  ASSERT_TRUE(slot().play_button->get_sensitive());
  user::click(slot().play_button);
  ASSERT_EQ(slot().get_state(), 2);
  const int id = slot().get_slot_id();
  EXPECT_TRUE(gui::wait_until([&] { return wrench->state().activated == 1 && wrench->state().lock == 0; }, 30000));

  unplug();
  const wsim::WrenchState left = wsim::load_description(work.dir + "/dump.wsim");
  EXPECT_EQ(left.activated, 1);
  EXPECT_EQ(left.lock, 0);
  ASSERT_TRUE(gui::wait_until([&] { return !conversation().connected; }, 30000));
  EXPECT_EQ(slot().get_state(), 2);
  EXPECT_EQ(sql("select state from p_infr_slot where id=" + std::to_string(id)), "2");

  // Back with the one result of the one step.
  plug(plant_wrench("[result]\nsequence = 1\nfastener = 0\noffset = 60\ntorque = 45100\nangle = 0\n"));
  const auto state = [&] { return sql("select state from p_infr_slot where id=" + std::to_string(id)); };
  ASSERT_TRUE(gui::wait_until([&] { return state() == "3"; }, 60000)) << state();
  EXPECT_TRUE(gui::wait_until([&] { return slot().get_state() == 1 && slot().get_slot_id() == 0; }));
  EXPECT_EQ(sql("select serno||'|'||max_torque from joint_data where slot_id=" + std::to_string(id)), "204513|45100");
  const std::string file = "slot_" + std::to_string(id) + "_204513_" +
                           sql("select strftime('%Y%m%d_%H%M%S',finished) from p_infr_slot where id=" +
                               std::to_string(id)) +
                           ".csv";
  std::ifstream in(work.dir + "/" + file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::string line, last;
  while (std::getline(in, line)) last = line;
  EXPECT_EQ(last.rfind("204513;", 0), 0u) << last;
  // The read of the returned wrench asks whether its results go (answered yes); nothing else.
  EXPECT_EQ(boxes, std::vector<std::string>{"<b>Reading joints from device to database</b>\n\n"
                                            "Do you want to delete the joints from device now?"});
}

}  // namespace
