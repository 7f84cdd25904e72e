// A test of the main window talking to the simulated wrench in the language workspace: the display
// opened, the run directory's languages listed, and at the end the window dropped before the wrench.
#ifndef NORVANE_TESTS_APP_LANGUAGE_WINDOW_SESSION_H
#define NORVANE_TESTS_APP_LANGUAGE_WINDOW_SESSION_H

#include <gtest/gtest.h>

#include <memory>

#include "gui_support.h"
#include "language_window_workspace.h"
#include "plugged_wrench.h"

template <class Window>
class LanguageWindowSession : public ::testing::Test, protected LanguageWindowWorkspace {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    open_with_languages();
  }
  void TearDown() override {
    if (window) window->stop_idle();
    window.reset();
    gui::settle();
    wrench.unplug();
    close();
  }

  PluggedWrench wrench;
  std::unique_ptr<Window> window;
};

#endif
