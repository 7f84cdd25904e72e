// The user's input while the import of a read stores its results, on the real main window under Xvfb
// talking to the simulated wrench: the import lets events in between two results, with its
// transaction open. The wheel over both language combos, their changes made by code, clicks the
// toolkit queued and the page buttons then act on nothing; the program lives, every result is stored
// once, and the combos show what applies.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "app/assembly_slot.h"
#include "app/cv_easy.h"
#include "app/infrastructur_config.h"
#include "datastore/language_block.h"
#include "datastore/language_store.h"
#include "datastore/program_languages.h"
#include "devicelink/corvan_session.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "language_window_session.h"
#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

const char restart_text[] = "Please restart the program due to changed language";
constexpr int wrench_results = 8;

// One notch of the wheel over `combo` towards a row it has: down unless the last row is shown.
void turn_wheel_to_another_row(Gtk::ComboBox &combo) {
  const int rows = int(combo.get_model()->children().size());
  user::turn_wheel(combo, combo.get_active_row_number() + 1 < rows ? GDK_SCROLL_DOWN : GDK_SCROLL_UP);
}

// The window whose import hands the test's user the moment after its `moment`th result.
class ImportWindow : public TestWindow {
 public:
  using TestWindow::TestWindow;
  int moment = 3;
  std::function<void()> user;
  int imports = 0;

  void keep_display_alive() override {
    if (++results_passed == moment && user) user();
    main_corvan::keep_display_alive();
  }
  void import_device_data() override {
    results_passed = 0;
    main_corvan::import_device_data();
    ++imports;
  }

 private:
  int results_passed = 0;
};

class ImportInput : public LanguageWindowSession<ImportWindow> {
 protected:

  // A German wrench holding `wrench_results` results, one a minute, and the window that will talk to it.
  ImportWindow &start() {
    std::string results;
    for (int i = 1; i <= wrench_results; ++i)
      results += "[result]\nsequence = " + std::to_string(i % 2) + "\nfastener = " + std::to_string(i % 2) +
                 "\noffset = " + std::to_string(60 * i) + "\ntorque = " + std::to_string(25000 + i) + "\nangle = 90\n";
    wrench.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()) + results,
                PluggedWrench::options_in(dir));
    window = std::make_unique<ImportWindow>(UsageMode::standard);
    EXPECT_TRUE(window->database_usable());
    window->show();
    gui::settle();
    boxes.clear();
    // The results stay on the wrench: no deletion write follows the import.
    answer = dialog_no;
    return *window;
  }
  // The window talks to the wrench, which it reads and imports.
  bool imported() {
    window->talk = true;
    const CorvanStateMachine &m = *window->get_machine();
    return gui::wait_until([&] { return window->imports >= 1 && m.connected && !m.transfer_running(); }, 90000);
  }
};

TEST_F(ImportInput, NothingTheUserDoesDuringTheImportReachesItAndEveryResultIsStoredOnce) {
  ImportWindow &w = start();
  Gtk::ComboBoxText &wrench_language = *w.wrench_language_combo;
  Gtk::ComboBoxText &program_language = *w.program_language_combo;
  const std::string program_code = w.program_language_code();
  bool acted = false;
  w.user = [&] {
    acted = true;
    ASSERT_TRUE(w.importing);
    const std::string wrench_shown = wrench_language.get_active_text();
    const uint16_t wrench_built = language_store.built_key;
    ASSERT_GT(wrench_language.get_model()->children().size(), 1u);

    // Everything whose handler would reach the import's transaction, the wrench or a language is greyed.
    Gtk::Widget *const refused[] = {
        &wrench_language,         &program_language,          w.save_parameters_button, w.read_again_button,
        w.set_defaults_button,    w.new_sequence_button,      w.new_fastener_button,    w.lock_button,
        w.unlock_button,          w.locking_state_button,     w.back_to_assembly_button, w.infrastructure_setup,
        w.easy_frame->slot,       w.delete_on_connect_check,  w.tree_results,           w.tree_slot_monitor,
    };
    for (Gtk::Widget *widget : refused) EXPECT_FALSE(widget->get_sensitive()) << user::describe(*widget);

    // The wheel over both combos, as the user turns it.
    user::click(w.settings_radio);
    ASSERT_TRUE(user::open_page_of(wrench_language));
    EXPECT_FALSE(gui::screenshot("main_window_during_import", GTK_WIDGET(w.gobj())).empty());
    turn_wheel_to_another_row(wrench_language);
    ASSERT_TRUE(user::open_page_of(program_language));
    turn_wheel_to_another_row(program_language);
    // Changes made by code, or a choice the toolkit delivers late, are put back.
    wrench_language.set_active(wrench_language.get_active_row_number() == 0 ? 1 : 0);
    program_language.set_active(program_language.get_active_row_number() == 0 ? 1 : 0);
    gui::settle();
    EXPECT_EQ(wrench_language.get_active_text(), wrench_shown);
    EXPECT_EQ(language_store.built_key, wrench_built);
    EXPECT_EQ(w.program_language_code(), program_code);

    // Clicks the toolkit queued before the buttons greyed.
    for (const auto &[action, widget] : w.action_widgets()) {
      auto *button = dynamic_cast<Gtk::Button *>(widget);
      if (button && !button->get_sensitive() && !dynamic_cast<Gtk::CheckButton *>(button)) user::queued_click(*button);
    }
    gui::settle();

    // The page buttons, which the user can press.
    for (Gtk::RadioButton *page : {w.start_radio, w.database_radio, w.fastener_data_radio, w.messages_radio,
                                   w.settings_radio})
      user::click(page);
    EXPECT_TRUE(w.importing);
  };
  ASSERT_TRUE(imported()) << wrench->requests() << " requests\n";
  EXPECT_TRUE(acted);
  w.stop_idle();

  EXPECT_EQ(sql("select count(*), count(distinct time) from joint_data"),
            std::to_string(wrench_results) + "|" + std::to_string(wrench_results));
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "<b>Reading joints from device to database</b>\n\nDo you want to delete the joints from device now?"});
  // The wrench's language, which the import chose, is shown and built; the program's as stored.
  EXPECT_EQ(wrench_language.get_active_text(), "DE");
  EXPECT_EQ(w.chosen_wrench_language(), language_key("DE"));
  EXPECT_EQ(w.program_language_code(), program_code);
  EXPECT_EQ(program_language_setting(), "");

  // The import over, the same wheel acts again: the wrench's choice builds, the program's is stored.
  user::click(w.settings_radio);
  ASSERT_TRUE(user::open_page_of(wrench_language));
  turn_wheel_to_another_row(wrench_language);
  EXPECT_NE(wrench_language.get_active_text(), "DE");
  EXPECT_EQ(language_store.built_key, w.chosen_wrench_language());
  ASSERT_TRUE(user::open_page_of(program_language));
  turn_wheel_to_another_row(program_language);
  EXPECT_NE(program_language_setting(), "");
  EXPECT_EQ(boxes.back(), restart_text);
  EXPECT_EQ(sql("select count(*) from joint_data"), std::to_string(wrench_results));
}

}  // namespace
