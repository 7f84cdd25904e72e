// The fastener panel in a window: binding in switch and single mode, the name rule, a fastener
// setting shown and taken back byte for byte (also under a German locale), the switches and their
// change mask. Writes build/screenshots/panel_switch.png and panel_single.png.

#include "panel_widgets.h"

#include "joint_block_fields.h"

#include <array>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

namespace {

class Panel : public PanelInWindow {
 protected:
  std::vector<Gtk::Image *> switch_images() const {
    torque_settings_dialog &p = *panel;
    return {p.method_switch_image,      p.unit_switch_image,          p.preload_switch_image,
            p.target_angle_switch_image, p.angle_evaluation_switch_image, p.target_torque_switch_image,
            p.torque_evaluation_switch_image, p.operating_mode_switch_image, p.extension_switch_image};
  }
};

// Direct presets of a connected 15 N·m wrench (1.5 to 15 N·m) and what comes back of each.
struct Trip {
  const char *what;
  Fields in, out;
};
const Trip preset_trips[] = {
    {"N·m, per cent 20, fixed 19.5 mm, bits 3-7 of byte 13 kept",
     {0x10, 0xF8, 0, 12300, 0, 6554, 6554, 0, 0, 195, 80}, {0x10, 0xF8, 0, 12300, 0, 6554, 6554, 0, 0, 195, 80}},
    {"target 12345 shows 12.3 and comes back 12300", {0x10, 0x00, 0, 12345, 0, 6554, 6554, 0, 0, 385, 80},
     {0x10, 0x00, 0, 12300, 0, 6554, 6554, 0, 0, 385, 80}},
    {"100 in·lb, Peak-hold, per cent 10 and 5", {0x11, 0x01, 0, 11298, 0, 3277, 1638, 0, 0, 385, 95},
     {0x11, 0x01, 0, 11298, 0, 3277, 1638, 0, 0, 385, 95}},
    {"absolute 2 of 10 N·m", {0x20, 0x00, 0, 10000, 0, 6554, 6554, 0, 0, 195, 80},
     {0x20, 0x00, 0, 10000, 0, 6554, 6554, 0, 0, 195, 80}},
    {"Angle from a 5 N·m preload, 3° of 30° absolute, 1.9 mm of its own",
     {0x84, 0x00, 5000, 10000, 300, 0, 0, 3277, 3277, 19, 80}, {0x84, 0x00, 5000, 10000, 300, 0, 0, 3277, 3277, 19, 80}},
    {"8 ft·lb, Torque(+Angle), angle per cent", {0x58, 0x02, 2983, 10847, 450, 3277, 3277, 6554, 3277, 195, 60},
     {0x58, 0x02, 2983, 10847, 450, 3277, 3277, 6554, 3277, 195, 60}},
    {"Click in ft·oz (100 ft·oz) keeps mode and unit", {0x12, 0x03, 0, 8474, 0, 6554, 6554, 0, 0, 195, 80},
     {0x12, 0x03, 0, 8474, 0, 6554, 6554, 0, 0, 195, 80}},
    {"mode 'not set', Angle(+Torque)", {0x0F, 0x00, 2000, 10000, 900, 0, 0, 0, 0, 195, 80},
     {0x0F, 0x00, 2000, 10000, 900, 0, 0, 0, 0, 195, 80}},
    {"tolerance function 3 comes back as 1", {0xF0, 0x00, 0, 10000, 0, 6554, 3277, 6554, 3277, 195, 80},
     {0x50, 0x00, 0, 10000, 0, 6554, 3277, 6554, 3277, 195, 80}},
    {"the method Torque has no preload", {0x10, 0x00, 4000, 10000, 0, 6554, 6554, 0, 0, 195, 80},
     {0x10, 0x00, 0, 10000, 0, 6554, 6554, 0, 0, 195, 80}},
};

void expect_preset_trips(const std::function<std::array<uint8_t, 28>(const JointSettingBlock &)> &trip) {
  for (const Trip &t : preset_trips) EXPECT_EQ(trip(block(t.in)), block(t.out).to_bytes()) << t.what;
}

TEST_F(Panel, ConstructedUnboundWithTheTypeNotSelectedAndEmptyModeCombos) {
  EXPECT_EQ(panel->wrench_type_combo->get_active_text(), "not selected");
  EXPECT_FALSE(panel->wrench_type_combo->get_visible());
  EXPECT_EQ(panel->mode_combo->get_model()->children().size(), 0u);
  EXPECT_EQ(panel->method_combo->get_model()->children().size(), 0u);
  EXPECT_EQ(panel->unit_combo->get_model()->children().size(), 3u);
  EXPECT_EQ(panel->extension_combo->get_model()->children().size(), 2u);
  EXPECT_EQ(panel->range_code_of_type(1), 1000);
  EXPECT_EQ(panel->range_code_of_type(40), 40000);
  EXPECT_EQ(panel->wrench_type_of_range(-1), -1) << "no owner";
}

TEST_F(Panel, InitInEitherModeConnectedOrNot) {
  Gtk::Button save("save");
  struct Case {
    bool switch_mode, connected;
  } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.switch_mode ? "switch" : "single") + (c.connected ? ", connected" : ""));
    owner.state = c.connected ? connected(12000, 120000) : WrenchState{};
    panel->set_save_button(&save);
    save.set_sensitive(true);
    panel->init(&owner, "M8", c.switch_mode);
    torque_settings_dialog &p = *panel;
    EXPECT_EQ(p.name_entry->get_visible(), !c.switch_mode);
    EXPECT_EQ(p.name_label->get_visible(), !c.switch_mode);
    EXPECT_EQ(p.switches_toolbar->get_visible(), c.switch_mode);
    EXPECT_EQ(p.wrench_type_label->get_visible(), !c.switch_mode);
    EXPECT_EQ(p.wrench_type_combo->get_visible(), !c.switch_mode);
    EXPECT_EQ(p.wrench_type_combo->is_sensitive(), !c.switch_mode && !c.connected);
    if (!c.switch_mode) {
      EXPECT_TRUE(p.name_entry->has_focus());
    }
    for (Gtk::CheckButton *s : {p.method_switch, p.unit_switch, p.target_torque_switch, p.target_angle_switch,
                                p.preload_switch, p.angle_evaluation_switch, p.operating_mode_switch,
                                p.extension_switch, p.torque_evaluation_switch}) {
      EXPECT_EQ(s->is_sensitive(), c.switch_mode);
      EXPECT_TRUE(s->get_visible());
    }
    // The connected 120 N·m wrench selects its type.
    EXPECT_EQ(p.wrench_type_combo->get_active_text(), c.connected ? "480913_120" : "not selected");
    EXPECT_EQ(p.range_code_of_type(40), c.connected ? 12000 : 40000);
    // The save button registered before init is forgotten: a name typed and taken away again leaves
    // it alone. In switch mode there is no name to type.
    if (!c.switch_mode) {
      user::type(*p.name_entry, "M8");
      user::replace_text(*p.name_entry, "");
    }
    EXPECT_TRUE(save.is_sensitive());
  }
  owner.state = connected(20000, 200000, DeviceType::varnholtek_q87);
  panel->fill_mode_combos();
  EXPECT_EQ(panel->wrench_type_combo->get_active_row_number(), -1) << "type 5 has no row";
  owner.state = connected(20000, 200000, DeviceType::kestro_q87);
  panel->fill_mode_combos();
  EXPECT_EQ(panel->wrench_type_combo->get_active_text(), "480913_200");
}

TEST_F(Panel, FillModeCombosTwiceGivesTheSameRows) {
  panel->init(&owner, "", true);
  for (int round = 0; round < 2; ++round) {
    panel->fill_mode_combos();
    EXPECT_EQ(panel->mode_combo->get_model()->children().size(), 2u);
    EXPECT_EQ(panel->method_combo->get_model()->children().size(), 4u);
    EXPECT_EQ(panel->mode_combo->get_active_row_number(), -1);
    EXPECT_EQ(panel->method_combo->get_active_row_number(), -1);
  }
  user::choose_item(*panel->method_combo, 3);
  EXPECT_EQ(panel->method_combo->get_active_text(), "Angle(+Torque)");
  user::choose_item(*panel->mode_combo, 1);
  EXPECT_EQ(panel->mode_combo->get_active_text(), "Peak-hold");
}

TEST_F(Panel, NameRuleAndTheSaveButton) {
  Gtk::Button save("save");
  panel->init(&owner, "", false);
  panel->set_save_button(&save);
  user::type(*panel->name_entry, "M8 / cover & lid");
  EXPECT_EQ(panel->name_entry->get_text(), "M8  cover  lid");
  EXPECT_TRUE(save.is_sensitive());
  user::replace_text(*panel->name_entry, "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(panel->name_entry->get_text(), "abcdefghijklmnopqrst");
  user::replace_text(*panel->name_entry, "");
  EXPECT_FALSE(save.is_sensitive());
  user::type(*panel->name_entry, "&/");
  EXPECT_EQ(panel->name_entry->get_text(), "");
  EXPECT_FALSE(save.is_sensitive());

  JointSettingRecord rec;
  rec.name = "held name";
  rec.id = 17;
  panel->set_joint(rec);
  panel->show_joint_with_name();
  EXPECT_EQ(panel->name_entry->get_text(), "held name");
  EXPECT_TRUE(save.is_sensitive());
  EXPECT_EQ(panel->name_entry->get_position(), 9);
  user::replace_text(*panel->name_entry, "typed (2)");
  EXPECT_EQ(panel->get_joint(nullptr).name, "held name");
  panel->take_name();
  const JointSettingRecord taken = panel->get_joint(nullptr);
  EXPECT_EQ(taken.name, "typed (2)");
  EXPECT_EQ(taken.id, 17);
}

TEST_F(Panel, DirectPresetComesBackAsShown) {
  owner.state = connected(1500, 15000);
  panel->init(&owner, "", true);
  panel->fill_mode_combos();
  expect_preset_trips([&](const JointSettingBlock &b) { return round_trip(b); });
}

// The same presets under a German locale, where the spins show and read a decimal comma.
TEST_F(Panel, DirectPresetComesBackAsShownUnderAGermanLocale) {
  owner.state = connected(1500, 15000);
  panel->init(&owner, "", true);
  panel->fill_mode_combos();
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "locale de_DE.UTF-8 is missing";
  round_trip(block(preset_trips[1].in));
  EXPECT_EQ(panel->target_torque_spin->get_text(), "12,3") << "the spin follows the locale";
  expect_preset_trips([&](const JointSettingBlock &b) { return round_trip(b); });
  // Text typed the German way and not yet confirmed counts.
  round_trip(block(preset_trips[0].in));
  user::replace_text(*panel->target_torque_spin, "11,5");
  const int32_t typed = panel->get_joint(nullptr).block.Torque_Set_Point;
  // The cursor leaves the field while the comma still reads as one: a field left later, under
  // the C locale, would take "11,5" for 11.
  user::press_key(*panel->target_torque_spin, GDK_Tab);
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_FALSE(panel->target_torque_spin->has_focus());
  EXPECT_EQ(typed, 11500);
}

// Each field read while the cursor still stands in it: leaving a spin would confirm its text.
TEST_F(Panel, TypedTextCountsBeforeItIsConfirmed) {
  owner.state = connected(1500, 15000);
  panel->init(&owner, "", true);
  panel->fill_mode_combos();
  torque_settings_dialog &p = *panel;
  struct Case {
    const char *what;
    Gtk::Button *opens;  // clicked first to make the spin editable, or null
    Gtk::SpinButton *spin;
    const char *typed;
    std::function<int(const JointSettingBlock &)> field;
    int field_value;
    double spin_value;
  } cases[] = {
      {"target torque", nullptr, p.target_torque_spin, "11.5",
       [](const JointSettingBlock &b) { return int(b.Torque_Set_Point); }, 11500, 11.5},
      {"alert", nullptr, p.alert_spin, "65", [](const JointSettingBlock &b) { return int(b.Attention); }, 65, 65},
      {"other extension", p.other_extension_check, p.other_extension_spin, "2.5",
       [](const JointSettingBlock &b) { return int(b.Extension); }, 25, 2.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    round_trip(block(preset_trips[0].in));
    if (c.opens) click(c.opens);
    user::replace_text(*c.spin, c.typed);
    ASSERT_TRUE(c.spin->has_focus());
    EXPECT_EQ(c.field(panel->get_joint(nullptr).block), c.field_value);
    EXPECT_EQ(c.spin->get_value(), c.spin_value);
  }
}

// A Click ft·oz preset as the wrench holds it: 100 ft·oz (8.474 N·m) in a fastener dialog without a
// wrench, and 10 ft·oz (0.847 N·m, below the smallest wrench's 1 N·m, so that only a range from 0
// holds it) in the direct preset of a wrench whose range the table lacks.
TEST_F(Panel, ClickInFootOuncesComesBackByteForByte) {
  const JointSettingBlock click_100 = block({0x12, 0x03, 0, 8474, 0, 6554, 6554, 0, 0, 195, 80});
  panel->init(&owner, "", false);
  panel->fill_mode_combos();
  EXPECT_EQ(round_trip(click_100), click_100.to_bytes());
  EXPECT_EQ(panel->mode_combo->get_active_row_number(), -1);
  EXPECT_EQ(panel->unit_combo->get_active_row_number(), -1);
  EXPECT_EQ(panel->target_torque_spin->get_text(), "100.0");

  const JointSettingBlock click_10 = block({0x12, 0x03, 0, 847, 0, 6554, 6554, 0, 0, 195, 80});
  owner.state = connected(100000, 1000000);
  panel->init(&owner, "", true);
  panel->fill_mode_combos();
  EXPECT_EQ(round_trip(click_10), click_10.to_bytes());
  EXPECT_EQ(panel->target_torque_spin->get_text(), "10.0");
}

// A 1000 N·m wrench, whose range the table lacks: its 800 N·m preset is bounded by its nominal
// torque, not zeroed.
TEST_F(Panel, RangeTheTableLacksRunsToTheNominalTorque) {
  owner.state = connected(100000, 1000000);
  panel->init(&owner, "", true);
  panel->fill_mode_combos();
  const JointSettingBlock preset = block({0x10, 0x00, 0, 800000, 0, 3277, 3277, 0, 0, 385, 80});
  EXPECT_EQ(round_trip(preset), preset.to_bytes());
  const JointSettingBlock with_preload = block({0x58, 0x00, 300000, 800000, 600, 3277, 3277, 3277, 3277, 385, 80});
  EXPECT_EQ(round_trip(with_preload), with_preload.to_bytes());
  EXPECT_EQ(panel->target_torque_spin->get_adjustment()->get_upper(), 1000);
  EXPECT_EQ(panel->preload_spin->get_adjustment()->get_upper(), 1000);
}

TEST_F(Panel, SwitchesAndTheirMask) {
  owner.state = connected(1500, 15000);
  panel->init(&owner, "", true);
  panel->fill_mode_combos();
  const JointSettingBlock preset = block(preset_trips[0].in);
  struct Case {
    uint16_t in, out;
  } cases[] = {{0xFFFF, 0x1FFF}, {0x0010, 0x0070}, {0x0800, 0x0800}, {0x0100, 0x0700}, {0xE000, 0x0000},
               {0x1085, 0x1085}};
  for (const Case &c : cases) {
    uint16_t mask = 0xBEEF;
    EXPECT_EQ(round_trip(preset, c.in, &mask), preset.to_bytes());
    EXPECT_EQ(mask, c.out) << std::hex << c.in;
  }
  round_trip(preset, 0x0800);
  EXPECT_TRUE(panel->operating_mode_switch->get_active());
  EXPECT_EQ(stock_of(panel->operating_mode_switch_image), "gtk-yes");
  EXPECT_FALSE(panel->method_switch->get_active());
  EXPECT_EQ(stock_of(panel->method_switch_image), "gtk-no");

  click(panel->switches_on_button);
  uint16_t mask = 0;
  panel->get_joint(&mask);
  EXPECT_EQ(mask, 0x1FFF);
  // The user switches one group off by hand.
  click(panel->unit_switch);
  EXPECT_EQ(stock_of(panel->unit_switch_image), "gtk-no");
  panel->get_joint(&mask);
  EXPECT_EQ(mask, 0x1FFD);
  // The angle evaluation's switch, greyed under the method Torque, once Torque(+Angle) is chosen.
  EXPECT_FALSE(panel->angle_evaluation_switch->is_sensitive());
  user::choose_item(*panel->method_combo, 2);  // Torque(+Angle)
  click(panel->angle_evaluation_switch);
  EXPECT_EQ(stock_of(panel->angle_evaluation_switch_image), "gtk-no");
  panel->get_joint(&mask);
  EXPECT_EQ(mask, 0x1F8D);

  click(panel->switches_off_button);
  panel->get_joint(&mask);
  EXPECT_EQ(mask, 0x0000);
  for (Gtk::Image *image : switch_images()) EXPECT_EQ(stock_of(image), "gtk-no");

  // The state a person sees: the preset with only the target torque and its evaluation switched.
  panel->set_joint(JointSettingRecord{});
  round_trip(block(preset_trips[3].in), 0x0780);
  window->resize(1, 1);
  EXPECT_FALSE(gui::screenshot("panel_switch", GTK_WIDGET(window->gobj())).empty());
}

// The fastener dialog: the switches are insensitive and stay on, so its mask is always full.
TEST_F(Panel, SingleModeAlwaysGivesTheFullMask) {
  panel->init(&owner, "", false);
  panel->fill_mode_combos();
  JointSettingRecord rec;
  rec.block = block(preset_trips[4].in);
  rec.name = "M10 flange (angle)";
  panel->set_joint(rec);
  panel->show_joint_with_name();
  uint16_t mask = 0;
  const JointSettingRecord back = panel->get_joint(&mask);
  EXPECT_EQ(mask, 0x1FFF);
  EXPECT_EQ(back.block.to_bytes(), rec.block.to_bytes());
  for (Gtk::Image *image : switch_images()) EXPECT_EQ(stock_of(image), "gtk-yes");
  window->resize(1, 1);
  EXPECT_FALSE(gui::screenshot("panel_single", GTK_WIDGET(window->gobj())).empty());
}

// A single-mode panel takes over the typed target as it goes. Destroyed inside its window, or as
// the main window's panel is, in its window's care and with it, it leaves the toolkit nothing to
// complain about.
TEST_F(Panel, DestroyingAPanel) {
  panel->init(&owner, "", false);
  user::replace_text(*panel->target_torque_spin, "7.5");
  panel.reset();
  EXPECT_TRUE(gui::complaints().empty());

  for (bool switch_mode : {false, true}) {
    auto *held = Gtk::manage(new torque_settings_dialog(nullptr));
    auto *own_window = new Gtk::Window();
    own_window->add(*held);
    held->init(&owner, "", switch_mode);
    own_window->show();
    gui::settle();
    delete own_window;
    gui::settle();
  }
}

}  // namespace
