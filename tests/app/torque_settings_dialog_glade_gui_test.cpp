// The fastener panel's layout as its base class builds it: construction runs no handler, every
// widget starts in its stated state, and each signal a user can set off in the bare layout reaches
// its own handler. The angle evaluation's widgets and the device-type row stay greyed or hidden
// until the panel itself opens them; its own tests reach them there.

#include "app/generated/torque_settings_dialog_glade.h"

#include "panel_widgets.h"

#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

#define RECORD(handler) \
  void handler() override { calls.push_back(#handler); }

// The layout with every handler recording its own name.
class RecordingLayout : public torque_settings_dialog_glade {
 public:
  RecordingLayout() : torque_settings_dialog_glade(nullptr) {}
  std::vector<std::string> calls;

 protected:
  RECORD(on_all_switches_on_clicked)
  RECORD(on_all_switches_off_clicked)
  RECORD(on_operating_mode_switch_toggled)
  RECORD(on_method_switch_toggled)
  RECORD(on_mode_changed)
  RECORD(on_method_changed)
  RECORD(on_wrench_type_changed)
  RECORD(on_other_extension_toggled)
  RECORD(on_extension_switch_toggled)
  RECORD(on_target_angle_changed)
  RECORD(on_preload_switch_toggled)
  RECORD(on_target_angle_switch_toggled)
  RECORD(on_unit_switch_toggled)
  RECORD(on_target_torque_switch_toggled)
  RECORD(on_target_torque_changed)
  RECORD(on_unit_changed)
  RECORD(on_torque_evaluation_switch_toggled)
  RECORD(on_torque_evaluation_toggled)
  RECORD(on_torque_lower_tolerance_changed)
  RECORD(on_torque_upper_tolerance_changed)
  RECORD(on_angle_evaluation_switch_toggled)
  RECORD(on_angle_upper_tolerance_changed)
  RECORD(on_angle_lower_tolerance_changed)
  RECORD(on_angle_evaluation_toggled)
};

#undef RECORD

int requested_width(const Gtk::Widget *widget) {
  int width = 0, height = 0;
  widget->get_size_request(width, height);
  return width;
}

class PanelLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    gui::complaints().clear();
    window.reset(new Gtk::Window());
    layout = new RecordingLayout();
    window->add(*layout);
    // A host that shows its whole window must still not bring up the device-type row.
    window->show_all();
    gui::settle();
  }
  void TearDown() override {
    delete layout;
    EXPECT_TRUE(gui::complaints().empty()) << gui::complaints().front();
  }
  std::unique_ptr<Gtk::Window> window;  // made once the display is open
  RecordingLayout *layout = nullptr;
};

TEST_F(PanelLayout, BuildsWithoutRunningAHandlerInItsInitialState) {
  RecordingLayout &p = *layout;
  EXPECT_TRUE(p.calls.empty()) << p.calls.front();

  struct Spin {
    const char *name;
    Gtk::SpinButton *spin;
    double value, lower, upper, step, page;
    unsigned digits;
    bool numeric;
    int width;
    bool sensitive;
  } spins[] = {
      {"alert", p.alert_spin, 80, 50, 100, 1, 10, 0, true, 160, true},
      {"other extension", p.other_extension_spin, 17.5, 0, 500, 1, 10, 1, false, 70, false},
      {"target angle (the toolkit holds the lower bound)", p.target_angle_spin, 3, 3, 999, 1, 10, 0, true, 160, true},
      {"preload", p.preload_spin, 0, 0, 100, 0.5, 1, 1, true, 160, true},
      {"target torque", p.target_torque_spin, 1, 0, 1000, 0.1, 1, 1, true, 160, true},
      {"torque lower", p.torque_lower_spin, 0, 0, 100, 1, 10, 0, true, 110, true},
      {"torque upper", p.torque_upper_spin, 0, 0, 100, 1, 10, 0, true, 110, true},
      {"angle upper", p.angle_upper_spin, 20, 0, 100, 1, 10, 0, true, 110, false},
      {"angle lower", p.angle_lower_spin, 20, 0, 100, 1, 10, 0, true, 110, false},
  };
  for (const Spin &s : spins) {
    const Gtk::Adjustment *a = s.spin->get_adjustment();
    EXPECT_EQ(s.spin->get_value(), s.value) << s.name;
    EXPECT_EQ(a->get_lower(), s.lower) << s.name;
    EXPECT_EQ(a->get_upper(), s.upper) << s.name;
    EXPECT_EQ(a->get_step_increment(), s.step) << s.name;
    EXPECT_EQ(a->get_page_increment(), s.page) << s.name;
    EXPECT_EQ(a->get_page_size(), 0) << s.name;
    EXPECT_EQ(s.spin->get_digits(), s.digits) << s.name;
    EXPECT_EQ(s.spin->get_numeric(), s.numeric) << s.name;
    EXPECT_EQ(requested_width(s.spin), s.width) << s.name;
    EXPECT_EQ(s.spin->is_sensitive(), s.sensitive) << s.name;
  }

  // Radios: evaluation "No" and per cent in both groups; the angle group insensitive.
  EXPECT_TRUE(p.torque_evaluation_no_radio->get_active());
  EXPECT_FALSE(p.torque_evaluation_yes_radio->get_active());
  EXPECT_TRUE(p.torque_percent_radio->get_active());
  EXPECT_FALSE(p.torque_absolute_radio->get_active());
  EXPECT_TRUE(p.angle_evaluation_no_radio->get_active());
  EXPECT_TRUE(p.angle_percent_radio->get_active());
  for (Gtk::RadioButton *r : {p.angle_absolute_radio, p.angle_evaluation_no_radio, p.angle_evaluation_yes_radio,
                              p.angle_percent_radio})
    EXPECT_FALSE(r->is_sensitive());
  EXPECT_TRUE(p.torque_absolute_radio->is_sensitive());
  EXPECT_FALSE(p.other_extension_check->get_active());

  // Switches: all on with "gtk-yes"; only the angle evaluation switch insensitive.
  const std::vector<std::pair<Gtk::CheckButton *, Gtk::Image *>> switches = {
      {p.operating_mode_switch, p.operating_mode_switch_image},
      {p.method_switch, p.method_switch_image},
      {p.extension_switch, p.extension_switch_image},
      {p.preload_switch, p.preload_switch_image},
      {p.target_angle_switch, p.target_angle_switch_image},
      {p.unit_switch, p.unit_switch_image},
      {p.target_torque_switch, p.target_torque_switch_image},
      {p.torque_evaluation_switch, p.torque_evaluation_switch_image},
      {p.angle_evaluation_switch, p.angle_evaluation_switch_image},
  };
  for (const auto &s : switches) {
    EXPECT_TRUE(s.first->get_active());
    EXPECT_FALSE(s.first->get_mode()) << "drawn without the check mark";
    EXPECT_EQ(s.first->get_relief(), Gtk::RELIEF_NONE);
    EXPECT_EQ(stock_of(s.second), "gtk-yes");
    EXPECT_EQ(s.first->is_sensitive(), s.first != p.angle_evaluation_switch);
  }
  for (Gtk::CheckButton *narrow : {p.operating_mode_switch, p.target_angle_switch, p.target_torque_switch})
    EXPECT_EQ(requested_width(narrow), 20);

  // Texts at construction, no catalogue.
  EXPECT_EQ(p.torque_upper_limit_label->get_text(), "+");
  EXPECT_EQ(p.torque_lower_limit_label->get_text(), "-");
  EXPECT_EQ(p.angle_upper_limit_label->get_text(), "° +");
  EXPECT_EQ(p.angle_lower_limit_label->get_text(), "° -");
  for (Gtk::Label *l : {p.torque_upper_value_label, p.torque_lower_value_label, p.angle_upper_value_label,
                        p.angle_lower_value_label})
    EXPECT_EQ(l->get_text(), "=");
  EXPECT_EQ(p.torque_unit_label->get_text(), "N·m");
  EXPECT_EQ(p.name_label->get_text(), "Fastener Name");
  EXPECT_EQ(p.angle_upper_limit_caption->get_text(), "Upper Limit");
  EXPECT_EQ(requested_width(p.torque_upper_limit_label), 100);
  EXPECT_EQ(requested_width(p.torque_lower_value_label), 135);
  EXPECT_EQ(requested_width(p.angle_upper_value_label), 70);

  // Combos empty; the device-type row hidden and its combo insensitive; everything else shown.
  for (Gtk::ComboBoxText *c : {p.mode_combo, p.method_combo, p.wrench_type_combo, p.extension_combo, p.unit_combo})
    EXPECT_EQ(c->get_model()->children().size(), 0u);
  EXPECT_EQ(requested_width(p.method_combo), 160);
  EXPECT_EQ(requested_width(p.extension_combo), 70);
  EXPECT_FALSE(p.wrench_type_combo->get_visible());
  EXPECT_FALSE(p.wrench_type_label->get_visible());
  EXPECT_FALSE(p.wrench_type_combo->is_sensitive());
  for (Gtk::Widget *w : std::vector<Gtk::Widget *>{p.switches_toolbar, p.name_entry, p.name_label, p.mode_combo,
                                                   p.extension_box, p.unit_combo, p.torque_evaluation_box, &p})
    EXPECT_TRUE(w->get_visible());
  EXPECT_TRUE(p.name_entry->get_text().empty());
  EXPECT_TRUE(p.calls.empty()) << "showing ran " << p.calls.front();
}

// Each signal the user can set off reaches its own handler (the two radios of an evaluation group
// share one); a number counts once it is confirmed with Enter.
TEST_F(PanelLayout, EverySignalReachesItsHandler) {
  RecordingLayout &p = *layout;
  for (Gtk::ComboBoxText *c : {p.mode_combo, p.method_combo, p.wrench_type_combo, p.unit_combo})
    c->append_text("row");
  struct Wire {
    std::function<void()> act;
    const char *handler;
  } wires[] = {
      {[&] { click(p.switches_on_button); }, "on_all_switches_on_clicked"},
      {[&] { click(p.switches_off_button); }, "on_all_switches_off_clicked"},
      {[&] { click(p.operating_mode_switch); }, "on_operating_mode_switch_toggled"},
      {[&] { click(p.method_switch); }, "on_method_switch_toggled"},
      {[&] { user::choose_item(*p.mode_combo, 0); }, "on_mode_changed"},
      {[&] { user::choose_item(*p.method_combo, 0); }, "on_method_changed"},
      {[&] { click(p.other_extension_check); }, "on_other_extension_toggled"},
      {[&] { click(p.extension_switch); }, "on_extension_switch_toggled"},
      {[&] { user::enter(*p.target_angle_spin, "30"); }, "on_target_angle_changed"},
      {[&] { click(p.preload_switch); }, "on_preload_switch_toggled"},
      {[&] { click(p.target_angle_switch); }, "on_target_angle_switch_toggled"},
      {[&] { click(p.unit_switch); }, "on_unit_switch_toggled"},
      {[&] { click(p.target_torque_switch); }, "on_target_torque_switch_toggled"},
      {[&] { user::enter(*p.target_torque_spin, "12"); }, "on_target_torque_changed"},
      {[&] { user::choose_item(*p.unit_combo, 0); }, "on_unit_changed"},
      {[&] { click(p.torque_evaluation_switch); }, "on_torque_evaluation_switch_toggled"},
      {[&] { user::enter(*p.torque_lower_spin, "5"); }, "on_torque_lower_tolerance_changed"},
      {[&] { user::enter(*p.torque_upper_spin, "5"); }, "on_torque_upper_tolerance_changed"},
  };
  for (const Wire &w : wires) {
    p.calls.clear();
    w.act();
    EXPECT_EQ(p.calls, std::vector<std::string>{w.handler});
  }
  // Greyed or hidden in the bare layout: the user cannot set off their signals here.
  for (Gtk::Widget *w : std::vector<Gtk::Widget *>{p.wrench_type_combo, p.angle_evaluation_switch, p.angle_upper_spin,
                                                   p.angle_lower_spin, p.angle_evaluation_yes_radio})
    EXPECT_FALSE(w->is_sensitive() && w->is_drawable()) << w->get_name();
  // The tolerance-mode radios are left to the panel itself.
  p.calls.clear();
  click(p.torque_absolute_radio);
  EXPECT_TRUE(p.torque_absolute_radio->get_active());
  EXPECT_TRUE(p.calls.empty());
}

// Yes while No is active: the radio that turns off and the one that turns on each call the handler.
TEST_F(PanelLayout, YesInAnEvaluationGroupCallsItsHandlerTwice) {
  RecordingLayout &p = *layout;
  click(p.torque_evaluation_yes_radio);
  EXPECT_TRUE(p.torque_evaluation_yes_radio->get_active());
  EXPECT_EQ(p.calls, std::vector<std::string>(2, "on_torque_evaluation_toggled"));
  p.calls.clear();
  click(p.torque_evaluation_no_radio);
  EXPECT_TRUE(p.torque_evaluation_no_radio->get_active());
  EXPECT_EQ(p.calls, std::vector<std::string>(2, "on_torque_evaluation_toggled"));
  // The angle group is greyed until the panel's method opens it.
  for (Gtk::RadioButton *r : {p.angle_evaluation_yes_radio, p.angle_evaluation_no_radio}) EXPECT_FALSE(r->is_sensitive());
}

}  // namespace
