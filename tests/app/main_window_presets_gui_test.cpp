// The Presets page of a freshly built main window under Xvfb: the unbound fastener panel, the device
// settings and the program settings as the window class finds them, with a screenshot of each page.

#include "app/generated/main_corvan_glade.h"
#include "app/torque_settings_dialog.h"
#include "rules/build_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: they bring in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "main_window_recorder.h"

namespace {

class MainWindowPresets : public MainWindowTest {
 protected:
  // The inner notebook on `page`, the Presets page in front: its radio clicked, the page brought
  // forward as the window class would, and the tab clicked.
  Gtk::Notebook &show_presets(int page) {
    user::click(window->settings_radio);
    window->main_notebook->set_current_page(int(MainPage::presets));
    Gtk::Notebook &inner = *ancestor<Gtk::Notebook>(*window->preset_panel);
    user::open_page_of(*inner.get_nth_page(page));
    gui::settle();
    window->calls.clear();
    return inner;
  }
};

TEST_F(MainWindowPresets, DirectPresetsIsTheUnboundPanelItself) {
  RecordingMainWindow &w = *window;
  // Building the window makes the toolkit complain about nothing (a spin with a page size would).
  EXPECT_EQ(gui::complaints(), std::vector<std::string>());

  ASSERT_NE(w.preset_panel, nullptr);
  Gtk::Notebook &inner = *ancestor<Gtk::Notebook>(*w.preset_panel);
  EXPECT_EQ(inner.get_parent(), w.main_notebook->get_nth_page(int(MainPage::presets)));
  ASSERT_EQ(inner.get_n_pages(), 3);
  EXPECT_EQ(inner.get_current_page(), 0);
  EXPECT_EQ(inner.get_nth_page(0), w.preset_panel);
  const struct {
    const char *text;
    int width;
  } tabs[] = {{"Direct Presets", 150}, {"Device Settings", 150}, {"Program Settings", -1}};
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(tab_text(inner, page), tabs[page].text);
    int width = 0, height = 0;
    inner.get_tab_label(*inner.get_nth_page(page))->get_size_request(width, height);
    EXPECT_EQ(width, tabs[page].width) << tabs[page].text;
  }

  // Shown by itself; binding would fill the mode combos, so they are still empty.
  torque_settings_dialog &panel = *w.preset_panel;
  EXPECT_TRUE(panel.get_visible());
  EXPECT_FALSE(panel.wrench_type_label->get_visible());
  EXPECT_FALSE(panel.wrench_type_combo->get_visible());
  EXPECT_EQ(panel.mode_combo->get_model()->children().size(), 0u);
  EXPECT_EQ(panel.method_combo->get_model()->children().size(), 0u);

  show_presets(0);
  gui::screenshot("presets_direct", GTK_WIDGET(w.gobj()));
}

// A spin of the page as built: its value, bounds, page size, whether it takes letters, its width.
struct SpinState {
  const char *name;
  Gtk::SpinButton *spin;
  double value, lower, upper, page_size;
  bool numeric;
  int width;
  bool sensitive;
};

TEST_F(MainWindowPresets, DeviceSettingsWaitForTheWrenchWithOnlyTheDateTicked) {
  RecordingMainWindow &w = *window;
  show_presets(1);

  // Checks: only the date of the next calibration is ticked, and Reset waits for the cycles.
  for (Gtk::CheckButton *check : {w.cycles_check, w.reset_loads_check, w.save_data_check, w.vibrator_check,
                                  w.password_check, w.delete_on_connect_check, w.save_assembly_object_check})
    EXPECT_FALSE(check->get_active()) << check->get_label();
  EXPECT_TRUE(w.calibration_date_check->get_active());
  EXPECT_TRUE(w.calibration_datewin->is_sensitive());
  EXPECT_EQ(w.reset_loads_check->get_label(), "");
  EXPECT_FALSE(w.reset_loads_check->get_sensitive());
  EXPECT_EQ(tip_of(*w.reset_loads_check), "reset loads counter at next save");
  int width = 0, height = 0;
  w.reset_loads_check->get_size_request(width, height);
  EXPECT_EQ(width, 20);

  const SpinState spins[] = {
      {"cycles", w.cycles_spin, 5000, 0, 30000, 0, true, 80, false},
      {"power off", w.power_off_spin, 15, 0, 60, 0, false, 160, true},
      {"digit 1", w.password_digit1_spin, 0, 0, 9, 0, true, 40, false},
      {"digit 2", w.password_digit2_spin, 0, 0, 9, 0, true, 40, false},
      {"digit 3", w.password_digit3_spin, 0, 0, 9, 0, true, 40, false},
      {"digit 4", w.password_digit4_spin, 0, 0, 9, 0, true, 40, false},
  };
  for (const SpinState &row : spins) {
    SCOPED_TRACE(row.name);
    Gtk::SpinButton &spin = *row.spin;
    const Gtk::Adjustment &adjustment = *spin.get_adjustment();
    EXPECT_EQ(spin.get_value(), row.value);
    EXPECT_EQ(adjustment.get_lower(), row.lower);
    EXPECT_EQ(adjustment.get_upper(), row.upper);
    EXPECT_EQ(adjustment.get_step_increment(), 1);
    EXPECT_EQ(adjustment.get_page_increment(), 10);
    EXPECT_EQ(adjustment.get_page_size(), row.page_size);
    EXPECT_EQ(spin.get_digits(), 0u);
    EXPECT_EQ(spin.get_numeric(), row.numeric);
    EXPECT_FALSE(spin.get_wrap());
    EXPECT_EQ(spin.get_update_policy(), Gtk::UPDATE_ALWAYS);
    spin.get_size_request(width, height);
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(spin.is_sensitive(), row.sensitive);
  }
  EXPECT_FALSE(w.cycles_spin->get_sensitive());
  EXPECT_FALSE(w.password_box->get_sensitive());
  w.password_box->get_size_request(width, height);
  EXPECT_EQ(width, 160);
  for (Gtk::SpinButton *digit :
       {w.password_digit1_spin, w.password_digit2_spin, w.password_digit3_spin, w.password_digit4_spin})
    EXPECT_EQ(digit->get_parent(), w.password_box);

  // The vibrator group and the tara check stay out of sight; the tara frame is never sensitive.
  EXPECT_FALSE(w.vibrator_notebook->get_visible());
  EXPECT_TRUE(w.vibrator_check->get_visible());
  Gtk::Frame &tara = *ancestor<Gtk::Frame>(*w.tara_check_combo);
  EXPECT_FALSE(tara.get_visible());
  EXPECT_FALSE(tara.get_sensitive());
  EXPECT_EQ(dynamic_cast<Gtk::Label &>(*tara.get_label_widget()).get_text(), "Tara Check");
  EXPECT_EQ(w.tara_check_combo->get_model()->children().size(), 0u);

  for (Gtk::Entry *version : {w.firmware_version_entry, w.bootloader_version_entry, w.hardware_version_entry}) {
    EXPECT_EQ(version->get_text(), "");
    EXPECT_FALSE(version->get_sensitive());
    EXPECT_TRUE(version->get_has_frame());
    EXPECT_EQ(version->get_max_length(), 0);
  }
  EXPECT_FALSE(w.set_defaults_button->get_sensitive());
  EXPECT_EQ(tip_of(*w.set_defaults_button), "set device setting to factory defaults");
  auto *defaults_image = dynamic_cast<Gtk::Image *>(w.set_defaults_button->get_child());
  ASSERT_NE(defaults_image, nullptr);
  EXPECT_TRUE(shows_picture(*defaults_image, Picture::factory_defaults));

  // The two columns share the width.
  auto &columns = dynamic_cast<Gtk::HBox &>(*ancestor<Gtk::Notebook>(*w.preset_panel)->get_nth_page(1));
  EXPECT_TRUE(columns.get_homogeneous());
  Gtk::Widget &left = *child_holding(columns, *w.cycles_check);
  Gtk::Widget &right = *child_holding(columns, *w.set_defaults_button);
  EXPECT_EQ(left.get_allocation().get_width(), right.get_allocation().get_width());

  gui::screenshot("presets_device", GTK_WIDGET(w.gobj()));
  EXPECT_TRUE(w.calls.empty());
}

TEST_F(MainWindowPresets, SpinsStopAtTheirBoundsAndOnlyPowerOffTakesLetters) {
  RecordingMainWindow &w = *window;
  // The window class opens the cycles and the password digits to typing once their checks are
  // ticked; the layout alone leaves them greyed.
  show_presets(1);
  w.cycles_spin->set_sensitive(true);
  w.password_box->set_sensitive(true);
  const struct {
    const char *name;
    Gtk::SpinButton *spin;
    const char *typed;
    double taken;
  } typed[] = {
      {"power off above", w.power_off_spin, "99", 60},  {"power off with a letter", w.power_off_spin, "1x2", 1},
      {"power off below", w.power_off_spin, "-5", 0},   {"cycles above", w.cycles_spin, "40000", 30000},
      {"digit above", w.password_digit3_spin, "12", 9},
  };
  for (const auto &row : typed) {
    SCOPED_TRACE(row.name);
    user::enter(*row.spin, row.typed);
    EXPECT_EQ(row.spin->get_value(), row.taken);
  }
  // no wrap-around at either end: two steps up (the Up key) from one below the top, a page down
  // (Page Down) from 5
  for (Gtk::SpinButton *spin : {w.power_off_spin, w.cycles_spin, w.password_digit1_spin}) {
    const double upper = spin->get_adjustment()->get_upper();
    user::enter(*spin, std::to_string(int(upper) - 1));
    user::press_key(*spin, GDK_Up);
    user::press_key(*spin, GDK_Up);
    EXPECT_EQ(spin->get_value(), upper);
    user::enter(*spin, "5");
    user::press_key(*spin, GDK_Page_Down);
    EXPECT_EQ(spin->get_value(), 0);
  }
  // A numeric spin refuses a letter as it is typed.
  user::replace_text(*w.password_digit2_spin, "7a");
  EXPECT_EQ(w.password_digit2_spin->get_text(), "7");
  EXPECT_TRUE(w.calls.empty()) << "spins are not connected";
}

TEST_F(MainWindowPresets, ProgramSettingsCarryTheBuildAndTheTwoOptions) {
  RecordingMainWindow &w = *window;
  show_presets(2);
  for (Gtk::Label *value : {w.version_label, w.revision_label, w.db_revision_label}) {
    EXPECT_EQ(value->get_text(), "");
    EXPECT_TRUE(value->get_use_markup());
  }
  EXPECT_EQ(w.version_label->get_parent(), w.version_event_box);
  const std::string build = tip_of(*w.version_event_box);
  EXPECT_EQ(build.rfind("build on: ", 0), 0u) << build;
  EXPECT_EQ(build, build_description());
  EXPECT_TRUE(w.version_event_box->get_visible_window());
  EXPECT_FALSE(w.version_event_box->get_above_child());

  auto &version = dynamic_cast<Gtk::Table &>(*w.version_event_box->get_parent());
  EXPECT_TRUE(version.get_homogeneous());
  EXPECT_EQ(version.get_default_row_spacing(), 5u);
  EXPECT_EQ(version.get_default_col_spacing(), 50u);
  guint rows = 0, columns = 0;
  g_object_get(version.gobj(), "n-rows", &rows, "n-columns", &columns, nullptr);
  EXPECT_EQ(columns, 4u);
  EXPECT_EQ(attached(version, *w.db_revision_label), (Attached{3, 4, 1, 2, GTK_FILL, 0, 0}));
  EXPECT_EQ(attached(version, *w.version_event_box), (Attached{1, 2, 0, 1, GTK_FILL, GTK_FILL, 0}));

  EXPECT_EQ(w.program_language_combo->get_model()->children().size(), 0u);
  EXPECT_EQ(w.wrench_language_combo->get_model()->children().size(), 0u);
  EXPECT_EQ(w.delete_on_connect_check->get_label(), "delete data on connect");
  EXPECT_EQ(tip_of(*w.delete_on_connect_check), "delete fastener data on device automaticaly and do not ask");
  EXPECT_EQ(tip_of(*w.save_assembly_object_check),
            "Ask for an assembly object identifier and link it with fastener data");
  // the options keep to the left half of their group
  auto &options = dynamic_cast<Gtk::Table &>(*w.delete_on_connect_check->get_parent());
  EXPECT_EQ(w.fastener_data_notebook->get_nth_page(0), &options);
  EXPECT_LE(w.delete_on_connect_check->get_allocation().get_width() * 2, options.get_allocation().get_width());

  gui::screenshot("presets_program", GTK_WIDGET(w.gobj()));
}

}  // namespace
