// The main window of the easy mode on the plant's database (datastore/infrastructure_test_db.h),
// opened in a window test's working directory (window_work_dir.h) on the PC of the plant's
// registered terminal; every box answered OK and kept. Include window_work_dir.h before
// gui_support.h, and this after it.
#ifndef NORVANE_TESTS_APP_PLANT_WINDOW_H
#define NORVANE_TESTS_APP_PLANT_WINDOW_H

#include "app/main_window/main_corvan.h"

#include "app/cv_easy.h"

#include "Hooks/dialog_hook.h"
#include "datastore/infrastructure_test_db.h"
#include "platform/adapter_addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "test_window.h"
#include "window_work_dir.h"

namespace {

// The adapter whose address is the registered terminal's key.
const LinkAddress plant_adapter{2, false, {0x00, 0x0c, 0x29, 0x3e, 0x5a, 0xc1}};

// The plant's database with the easy mode's window on it, talking to the wrench's port.
class PlantWindow : public PlantDb {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    PlantDb::SetUp();
    dbclose();
    ASSERT_NO_FATAL_FAILURE(work.enter(path));
    set_link_address_source([] { return std::vector<LinkAddress>{plant_adapter}; });
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return int(dialog_ok);
    });
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    set_dialog_answerer({});
    work.leave();
    PlantDb::TearDown();
  }

  // The conversation's side of a wrench read completely (its serial and name in the device
  // information), told to the easy-mode frame.
  void fake_wrench_read(uint32_t serial, const std::string &name = "Q87") {
    CorvanStateMachine &machine = *window->get_machine();
    machine.connected = true;
    for (int i = 0; i < 4; ++i) machine.device_info[4 + i] = uint8_t(serial >> (8 * i));
    std::fill(machine.device_info.begin() + 16, machine.device_info.end(), 0);
    std::copy(name.begin(), name.end(), machine.device_info.begin() + 16);
    window->easy_frame->device_connected();
  }

  WindowWorkDir work;
  // The easy mode's window, its idle step talking to the wrench's port.
  static std::unique_ptr<TestWindow> easy_window() {
    auto window = std::make_unique<TestWindow>(UsageMode::easy);
    window->talk = true;
    return window;
  }
  std::unique_ptr<TestWindow> window;
  std::vector<std::string> boxes;
};

}  // namespace

#endif
