// The real main window's device pages after the conversation's calls: what the wrench is (Home,
// Device Settings), how it was used and what it reports (Messages), the defaults after a disconnect,
// and the save, read-again and factory-reset buttons, which never start anything during a transfer.

#include "app/main_window/main_corvan.h"

#include "Ardelnix_Base/sql_test_db.h"
#include "Ardelnix_Base/time_zone.h"
#include "Hooks/dialog_hook.h"
#include "Misc/repeat_log.h"
#include "app/KeyMessageRow.h"
#include "rules/main_window_rules.h"
#include "app/program_errors.h"
#include "app/program_start.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"
#include "records/le_bytes.h"
#include "widgets/ComboValueMap.h"
#include "widgets/datewin_popup.h"

#include <gtest/gtest.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/window.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "main_window_workspace.h"
#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

// A KESTRO Q87 of 200 N·m as the conversation holds it after a read.
void plug_wrench(CorvanStateMachine &m, uint8_t type) {
  // State and target both sit at LSM_FIRMWARE in the idle sub-state, as after a finished read, so
  // the window meets a wrench at rest.
  m.ctx.state = LSM_FIRMWARE;
  lsm_set_target(&m.ctx, LSM_FIRMWARE, CorvanStateMachine::SUBS_IDLE);
  uint8_t *info = m.ctx.device_info;
  // The type and the hardware byte make up the hardware version: type 21 with hardware 5 shows
  // "21.05" in ARead.
  info[LSM_INFO_TYPE] = type;
  info[LSM_INFO_HARDWARE] = 5;
  // The bytes run lowest part first: firmware {3,1,2,0} shows "2.1.3" and bootloader {0,0,1,0}
  // shows "1.0.0".
  const uint8_t bootloader[] = {0, 0, 1, 0}, firmware[] = {3, 1, 2, 0};
  std::memcpy(info + LSM_INFO_BOOTLOADER, bootloader, 4);
  std::memcpy(info + LSM_INFO_FIRMWARE, firmware, 4);
  // Shown as "<b>123456789</b>" in the serial label.
  put_u32(info + LSM_INFO_SERIAL, 123456789);
  put_u32(&m.device_info[8], 20000);
  put_u32(&m.device_info[12], 200000);
  // The name holds markup characters to prove they are escaped: the label shows &lt;&amp;&gt;. The
  // two trailing nulls of the literal pad it to 16 bytes.
  std::memcpy(&m.device_info[16], "KESTRO Q87<&>\0\0\0", 16);
  m.load_counters.fill(0);
  // The first top load of 1500 shows as "1.500 Nm", with its time beside it.
  put_u32(&m.load_counters[4], 1500);
  put_u32(&m.load_counters[20], 1330589100);  // 2012-03-01 09:05
  put_u32(&m.load_counters[8], 0);            // a load of 0: its column stays empty
  put_u32(&m.load_counters[24], 1330589100);
  // The total of 1234 loads appears as "<b>1234</b>" and in the printed "main load counter:1234".
  // It is also the count the cycles left below are reckoned against.
  put_u32(&m.load_counters[36], 1234);
  put_u16(&m.messages[2], 0xFFDF);  // E06 active
  put_u32(&m.messages[60], 0xFFFFFFFF);
  // Every stamp is first set to 0xFFFFFFFF, which ARead expects as an empty time cell. Only E06's
  // stamp is then set, and it shows as "15.11.2023 0:13:20 +1" in the Berlin zone.
  for (int n = 0; n < 14; ++n) put_u32(&m.messages[4 + 4 * n], 0xFFFFFFFF);
  put_u32(&m.messages[4 + 4 * 5], 1700003600);
  SettingsBlock &s = m.device_settings;
  s.fill(0);
  s[0] = 0x86;
  s[1] = 40;
  // Ticks flag_bit0 and flag_bit2 and leaves flag_bit1 off in ARead.
  s[2] = 0x05;  // BIT0 and BIT2
  s[3] = 4;     // "6,25%"
  s[5] = 20;
  // Cycles left come out as this value minus the 1234 loads: 2234 − 1234 = 1000 in the cycles
  // spin.
  put_u32(&s[8], 2234);  // 1000 cycles left after 1234 loads
  // Read back as 1.1.2025 in the calibration date field.
  put_u32(&s[12], 1735686000);  // 2025-01-01
  put_u16(&s[16], 0xFFFF);
  put_u16(&s[18], 0x1FFF);
  std::memcpy(&s[20], "LINE 4          ", 16);
  // Spread over the four password digits as 1, 2, 3, 4.
  put_u16(&s[36], 1234);
  m.connected = true;
  // Equal to the serial stored in device_info; DuringAReadTheWrenchButtonsStartNothing sets it
  // from lsm_serial the same way before each click.
  m.whole_read_serial = 123456789;  // its memory read to the end
}

// Each test gets a fresh workspace and a standard-mode TestWindow on screen. It drives the
// conversation's state by hand instead of through a real wrench.
class DevicePages : public ::testing::Test, protected MainWindowWorkspace {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    // Berlin time makes the message stamps render with their "+1" offset.
    set_zone("Europe/Berlin");
    open();
    if (HasFatalFailure()) return;
    window = std::make_unique<TestWindow>(UsageMode::standard);
    // The idle work is stopped, so the tests set the targets and the button sensitivity
    // themselves, as the idle poll would.
    window->stop_idle();
    // on screen as the program runs it: the user acts on what is shown
    window->show();
    gui::settle();
    // Dialogs and complaints raised while building are dropped, so each test sees only its own.
    boxes.clear();
    gui::complaints().clear();
  }
  void TearDown() override {
    // The window goes first, and its pending work is settled before the workspace is closed.
    window.reset();
    gui::settle();
    close();
  }

  // The conversation's calls of a connection and its first read.
  void read_wrench(uint8_t type = 21) {
    TestWindow &w = *window;
    plug_wrench(w.machine, type);
    w.show_connection_state();
    w.show_device_info();
    testing::internal::CaptureStdout();
    w.show_load_counters();
    w.show_wrench_data();
    w.show_tare_check();
    w.show_debug_flags();
    w.show_device_messages();
    w.set_status("...", false);
    w.set_device_buttons_sensitive(true);
    read_out = testing::internal::GetCapturedStdout();
  }

  // One column's text for each row of the messages tree, top to bottom. Rows are indexed by
  // message, so row 5 is E06.
  std::vector<std::string> message_column(unsigned column) {
    std::vector<std::string> texts;
    for (const cH_RowDataBase &row : window->tree_messages->getStore()->getModel().get_lines())
      texts.push_back(row->column_value(column, nullptr)->text());
    return texts;
  }
  // True only when all three buttons match the asked state, so a single stray button fails it.
  bool wrench_buttons_sensitive(bool sensitive) {
    return window->save_parameters_button->get_sensitive() == sensitive &&
           window->read_again_button->get_sensitive() == sensitive &&
           window->set_defaults_button->get_sensitive() == sensitive;
  }
  // What a click on "save parameters" prints.
  // What a save prints, as the first save of the program prints it.
  std::string saved_out() {
    repeat_forget_all(program_budget());
    testing::internal::CaptureStdout();
    user::click(window->save_parameters_button);
    return testing::internal::GetCapturedStdout();
  }
  // The "Device Settings" tab of the Presets page, reached by its radio and its tab.
  void open_device_settings() {
    // The radio brings the Presets page forward; the tab holding the cycles check is then opened.
    user::click(window->settings_radio);
    ASSERT_TRUE(user::open_page_of(*window->cycles_check));
  }
  // The calibration date's page picked in its calendar popup ("Date", "Week" or "Empty").
  void pick_date_page(Gtk::ToolButton *datewin_popup::*button) {
    user::click(window->calibration_datewin->popup_button);
    datewin_popup *popup = nullptr;
    // The popup is a toplevel of its own, found among the visible ones; if several are visible,
    // the last one listed wins.
    for (Gtk::Window *top : Gtk::Window::list_toplevels())
      if (auto *found = dynamic_cast<datewin_popup *>(top); found && found->is_visible()) popup = found;
    ASSERT_NE(popup, nullptr) << "no calendar popup came up";
    // Pressed through the member pointer, so one helper serves the Date, Week and Empty buttons.
    user::click(popup->*button);
  }

  std::unique_ptr<TestWindow> window;
  std::string read_out;
};

TEST_F(DevicePages, ARead) {
  read_wrench();
  TestWindow &w = *window;
  EXPECT_EQ(w.serial_number_label->get_label(), "<b>123456789</b>");
  EXPECT_EQ(w.nominal_value_label->get_label(), "<b>200 N\u00B7m</b>");
  EXPECT_EQ(w.firmware_version_entry->get_text(), "2.1.3");
  EXPECT_EQ(w.bootloader_version_entry->get_text(), "1.0.0");
  EXPECT_EQ(w.hardware_version_entry->get_text(), "21.05");
  EXPECT_EQ(w.device_name_label->get_label(),
            "<span foreground=\"#ee6f02\" size=\"x-large\">KESTRO Q87&lt;&amp;&gt;</span>");
  EXPECT_TRUE(w.connected_image->get_visible());
  EXPECT_FALSE(w.disconnected_image->get_visible());
  EXPECT_EQ(w.load_total_label->get_label(), "<b>1234</b>");
  EXPECT_EQ(w.top_load1_value_label->get_label(), "<b>1.500 Nm</b>");
  // Day and month show without leading zeros, and the time in the Berlin zone.
  EXPECT_EQ(w.top_load1_date_label->get_label(), "<b>2012-3-1</b>");
  EXPECT_EQ(w.top_load1_time_label->get_label(), "<b>9:05</b>");
  // The second top load was stored as 0, so both its value and its date stay empty.
  EXPECT_EQ(w.top_load2_value_label->get_text() + w.top_load2_date_label->get_text(), "");
  EXPECT_NE(read_out.find("main load counter:1234\n"), std::string::npos) << read_out;
  EXPECT_NE(read_out.find("LAST CALIB FROM KEY: 1735686000\n"), std::string::npos) << read_out;

  // Device Settings and the identity
  EXPECT_EQ(w.identity_number_entry->get_text(), "LINE 4");
  EXPECT_TRUE(w.cycles_check->get_active());
  EXPECT_EQ(w.cycles_spin->get_value_as_int(), 1000);
  EXPECT_TRUE(w.calibration_date_check->get_active());
  EXPECT_EQ(w.calibration_datewin->read_date(), Ardelnix::Datum(1, 1, 2025));
  EXPECT_TRUE(w.save_data_check->get_active());
  EXPECT_TRUE(w.vibrator_check->get_active());
  EXPECT_TRUE(w.vibrator_notebook->get_visible());
  EXPECT_EQ(w.power_off_spin->get_value_as_int(), 20);
  EXPECT_EQ(w.password_digit1_spin->get_value_as_int() * 1000 + w.password_digit2_spin->get_value_as_int() * 100 +
                w.password_digit3_spin->get_value_as_int() * 10 + w.password_digit4_spin->get_value_as_int(),
            1234);
  EXPECT_TRUE(w.password_check->get_active());
  EXPECT_TRUE(w.password_box->get_sensitive());
  EXPECT_EQ(w.tara_check_combo->get_active_text(), "6,25%");
  EXPECT_TRUE(w.flag_bit0_check->get_active());
  EXPECT_FALSE(w.flag_bit1_check->get_active());
  EXPECT_TRUE(w.flag_bit2_check->get_active());
  EXPECT_TRUE(wrench_buttons_sensitive(true));

  // Messages: E06 active without acknowledgement, E09 not used on a type 21
  ASSERT_EQ(message_column(0).size(), 14u);
  EXPECT_EQ(message_column(0).front(), "E01");
  // Row 5 is E06, the one message made active by the read.
  EXPECT_EQ(message_column(2)[5], "active");
  EXPECT_EQ(message_column(3)[5], "15.11.2023 0:13:20 +1");
  EXPECT_EQ(message_column(3)[4], "");
  // Row 8 is E09, which a type 21 wrench does not use.
  EXPECT_EQ(message_column(1)[8], "<not used>");
  EXPECT_EQ(message_column(4)[0], "E01: Memory filled-up!\nConnect the Norvane with the PC. Delete data.");

  user::click(w.start_radio);
  gui::screenshot("device_pages_home", GTK_WIDGET(w.gobj()));
  open_device_settings();
  gui::screenshot("device_pages_settings", GTK_WIDGET(w.gobj()));
  user::click(w.messages_radio);
  // the rendered cell shows "<not used>" as it is
  user::choose_row(*w.tree_messages, w.tree_messages->getStore()->getModel().get_lines().at(8));
  w.tree_messages->scroll_to_row(Gtk::TreePath("8"), 0.5);
  gui::screenshot("device_pages_messages", GTK_WIDGET(w.gobj()));
  // front() is read only on failure, that is when complaints is not empty.
  EXPECT_TRUE(gui::complaints().empty()) << gui::complaints().front();
}

TEST_F(DevicePages, ADisconnectLeavesTheDefaults) {
  read_wrench();
  TestWindow &w = *window;
  ASSERT_TRUE(w.cycles_check->get_active()) << "the read ticked the cycles";
  EXPECT_EQ(w.direct_method_label->get_label(), "<b>Torque</b>") << "the read showed its direct preset";
  // The wrench is marked gone both on the machine and in the conversation's state before the page
  // is reset.
  w.machine.connected = false;
  w.machine.ctx.state = LSM_NO_DEVICE;
  w.reset_device_page();
  w.show_connection_state();
  for (Gtk::Label *label : {w.serial_number_label, w.nominal_value_label, w.load_total_label,
                            w.top_load1_value_label, w.top_load1_date_label, w.top_load1_time_label})
    EXPECT_EQ(label->get_text(), "");
  EXPECT_EQ(w.firmware_version_entry->get_text(), "");
  EXPECT_EQ(w.identity_number_entry->get_text(), "");
  // The version entries keep what the read showed; the test expects only the firmware entry
  // cleared.
  EXPECT_EQ(w.bootloader_version_entry->get_text(), "1.0.0");
  EXPECT_EQ(w.hardware_version_entry->get_text(), "21.05");
  EXPECT_EQ(w.device_name_label->get_label(), "");
  EXPECT_FALSE(w.connected_image->get_visible());
  EXPECT_TRUE(w.disconnected_image->get_visible());
  EXPECT_TRUE(w.calibration_date_check->get_active());
  EXPECT_FALSE(w.cycles_check->get_active());
  // The defaults differ from what the read set: 5000 cycles, 15 for power off, "50%" tara, "DE"
  // language and today's date.
  EXPECT_EQ(w.cycles_spin->get_value_as_int(), 5000);
  EXPECT_EQ(w.calibration_datewin->read_date(), Ardelnix::Datum::current());
  EXPECT_FALSE(w.save_data_check->get_active() || w.vibrator_check->get_active());
  EXPECT_EQ(w.power_off_spin->get_value_as_int(), 15);
  for (Gtk::SpinButton *digit : {w.password_digit1_spin, w.password_digit2_spin, w.password_digit3_spin,
                                 w.password_digit4_spin})
    EXPECT_EQ(digit->get_value_as_int(), 0);
  EXPECT_FALSE(w.password_check->get_active());
  EXPECT_FALSE(w.password_box->get_sensitive());
  EXPECT_EQ(w.tara_check_combo->get_active_text(), "50%");
  EXPECT_EQ(w.wrench_language_combo->get_active_text(), "DE");
  EXPECT_FALSE(w.flag_bit0_check->get_active() || w.flag_bit2_check->get_active());
  EXPECT_TRUE(message_column(0).empty());
  EXPECT_FALSE(w.delete_message_button->get_sensitive() || w.save_messages_button->get_sensitive());
  EXPECT_TRUE(wrench_buttons_sensitive(false));
  for (Gtk::Label *label : {w.direct_method_label, w.direct_mode_label, w.direct_extension_label, w.direct_alert_label,
                            w.direct_mt_label, w.direct_mf_label})
    EXPECT_EQ(label->get_label(), "");
  // The casts give the list one element type for the range-for; these are the buttons that move
  // sequences between the wrench and the database.
  for (Gtk::Widget *button : {static_cast<Gtk::Widget *>(w.wrench_up_button), static_cast<Gtk::Widget *>(w.wrench_down_button),
                              static_cast<Gtk::Widget *>(w.wrench_to_database_button),
                              static_cast<Gtk::Widget *>(w.wrench_remove_button),
                              static_cast<Gtk::Widget *>(w.database_to_wrench_button)})
    EXPECT_FALSE(button->get_sensitive());
}

TEST_F(DevicePages, SavingWritesThePageIntoTheSettingsBlockAfterOneQuestion) {
  // Type 20 is read so the save has to keep the vibrator bit it cannot show.
  read_wrench(20);
  TestWindow &w = *window;
  const SettingsBlock read = w.machine.device_settings;
  EXPECT_FALSE(w.vibrator_notebook->get_visible()) << "type 20 has no vibrator";

  // declined: nothing changes
  answer = dialog_no;
  open_device_settings();
  user::replace_text(*w.identity_number_entry, "AB12");
  // Declined, no settings block is built, so nothing is printed and the block, the transfer and
  // the buttons stay as they were.
  EXPECT_EQ(saved_out(), "");
  EXPECT_EQ(boxes, std::vector<std::string>{"Saving the parameters clears all fastener data too.\nDo you want to save now?"});
  EXPECT_EQ(w.machine.device_settings, read);
  EXPECT_FALSE(w.machine.transfer_running());
  EXPECT_TRUE(wrench_buttons_sensitive(true));

  answer = dialog_yes;
  boxes.clear();
  // 1.6.2011: each field confirmed with Enter, the year's Enter takes the date
  datewin &date = *w.calibration_datewin;
  const std::pair<Gtk::SpinButton *, const char *> typed_date[] = {
      {date.day, "1"}, {date.month, "6"}, {date.year, "2011"}};
  // Typed as 1.6.2011, yet after the save the test expects the field to show 1.1.2012 and the
  // printed stamp 1325372400.
  for (const auto &[field, typed] : typed_date) user::enter(*field, typed);
  const char *digits[] = {"0", "0", "4", "2"};
  Gtk::SpinButton *spins[] = {w.password_digit1_spin, w.password_digit2_spin, w.password_digit3_spin,
                              w.password_digit4_spin};
  // The digits 0, 0, 4, 2 are saved as 42 at offset 36.
  for (int i = 0; i < 4; ++i) user::enter(*spins[i], digits[i]);
  // Ticking the reset makes the save write 0 for the cycles left at offset 8, while the 7000 typed
  // below lands at offset 6.
  user::click(w.reset_loads_check);
  user::enter(*w.cycles_spin, "7000");
  // The vibrator's check stays out of the user's reach with its group (the factory reset below
  // unticks it).
  EXPECT_FALSE(w.vibrator_check->is_drawable());
  const std::string out = saved_out();
  EXPECT_EQ(boxes.size(), 1u);
  const SettingsBlock &s = w.machine.device_settings;
  EXPECT_NE(out.find("noe as NEXT CALIB: 1325372400\n"), std::string::npos) << out;
  // Read back from the page after the save, not from the typed fields.
  EXPECT_EQ(w.calibration_datewin->read_date(), Ardelnix::Datum(1, 1, 2012));
  EXPECT_EQ(std::string(s.begin() + 20, s.begin() + 36), "AB12            ");
  EXPECT_EQ(get_u16(&s[36]), 42);
  EXPECT_EQ(get_u16(&s[6]), 7000);
  EXPECT_EQ(get_u32(&s[8]), 0u);
  EXPECT_FALSE(w.reset_loads_check->get_active()) << "a reset is sent once";
  // Type 20 keeps 0xFFFF at offset 16, all the bits the read had.
  EXPECT_EQ(get_u16(&s[16]), 0xFFFF) << "type 20 keeps the vibrator bit";
  EXPECT_EQ(s[3], 4);
  EXPECT_EQ(s[2], 0x05);
  EXPECT_EQ(s[5], 20);
  EXPECT_TRUE(w.machine.transfer_running()) << "the write started";
  EXPECT_TRUE(wrench_buttons_sensitive(false));

  // While the write runs the three handlers start nothing; the conversation's idle poll frees the
  // buttons once it is done.
  const SettingsBlock written = s;
  // Kept to show that the queued clicks below change no target.
  const int target = w.machine.ctx.target_sub_state;
  boxes.clear();
  // clicks queued before the buttons greyed, delivered through the buttons
  for (Gtk::Button *button : {w.save_parameters_button, w.read_again_button, w.set_defaults_button})
    user::queued_click(*button);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w.machine.ctx.target_sub_state, target);
  EXPECT_EQ(w.machine.device_settings, written);
  // Done by hand what the idle poll does when the write ends: idle target, status, buttons freed.
  lsm_set_target(&w.machine.ctx, LSM_FIRMWARE, CorvanStateMachine::SUBS_IDLE);
  w.set_status("...", false);
  w.set_device_buttons_sensitive(true);
  EXPECT_TRUE(wrench_buttons_sensitive(true));
}

TEST_F(DevicePages, AnEmptyOrImpossibleDateSavesTheWrenchsDate) {
  read_wrench();
  TestWindow &w = *window;
  // Both an empty page and an impossible week must save the stamp the wrench already holds.
  for (bool week : {false, true}) {
    SCOPED_TRACE(week ? "week 54" : "empty page");
    // Each pass starts from an idle, finished state, since the previous pass's save left a
    // transfer running.
    w.machine.ctx.state = LSM_FIRMWARE;
    lsm_set_target(&w.machine.ctx, LSM_FIRMWARE, CorvanStateMachine::SUBS_IDLE);
    w.set_status("...", false);
    w.set_device_buttons_sensitive(true);
    // The wrench's own stamp, which the save must keep unchanged.
    put_u32(&w.machine.device_settings[12], 1735686000);
    open_device_settings();
    if (week) {
      // week 54 of 2012, each confirmed with Enter: the field cannot take it and leaves it as typed
      pick_date_page(&datewin_popup::week_button);
      user::enter(*w.calibration_datewin->week, "54");
      user::enter(*w.calibration_datewin->week_year, "2012");
      // The spin kept 54 as typed, so the date read from the page is impossible.
      ASSERT_EQ(w.calibration_datewin->week->get_value_as_int(), 54);
    } else {
      pick_date_page(&datewin_popup::empty_button);
    }
    boxes.clear();
    const std::string out = saved_out();
    // Only the save question appears; no box complains about the date.
    EXPECT_EQ(boxes.size(), 1u) << "the question only";
    EXPECT_NE(out.find("noe as NEXT CALIB: 1735686000\n"), std::string::npos) << out;
    EXPECT_EQ(get_u32(&w.machine.device_settings[12]), 1735686000u);
    EXPECT_TRUE(w.machine.transfer_running());
  }
  lsm_set_target(&w.machine.ctx, LSM_FIRMWARE, CorvanStateMachine::SUBS_IDLE);
  w.set_status("...", false);
  w.set_device_buttons_sensitive(true);
  EXPECT_TRUE(wrench_buttons_sensitive(true)) << "no button stuck";
}

TEST_F(DevicePages, TheFactoryResetAsksOnceAndEmptiesTheWrenchsSequences) {
  // The reset unticks the vibrator; a wrench without one keeps its bit as it is.
  const struct {
    uint8_t type;
    uint16_t flags_left;
  } wrenches[] = {{21, 0}, {20, 0x1000}};
  for (const auto &wrench : wrenches) {
    SCOPED_TRACE("type " + std::to_string(wrench.type));
    read_wrench(wrench.type);
    TestWindow &w = *window;
    // Two sequences are held so their removal by the reset is visible.
    w.machine.sequences.resize(2);
    boxes.clear();
    open_device_settings();
    ASSERT_TRUE(w.password_check->get_active()) << "the read ticked the password";
    user::click(w.set_defaults_button);
    EXPECT_EQ(boxes, std::vector<std::string>{"Do you really want to set the device to factory settings now ?"});
    EXPECT_TRUE(w.machine.sequences.empty());
    EXPECT_TRUE(w.machine.results.empty());
    const SettingsBlock &s = w.machine.device_settings;
    // Bits of the mask 0x1832 at offset 16; only the bit named in flags_left may remain.
    EXPECT_EQ(get_u16(&s[16]) & 0x1832, wrench.flags_left) << "cycles, date, save data, password and vibrator off";
    // Power off goes back to 15, the tara index to 1 and the password to 0.
    EXPECT_EQ(s[5], 15);
    EXPECT_EQ(s[3], 1);
    EXPECT_EQ(get_u16(&s[36]), 0);
    EXPECT_TRUE(w.machine.transfer_running());
  }
}

TEST_F(DevicePages, DuringAReadTheWrenchButtonsStartNothing) {
  read_wrench();
  TestWindow &w = *window;
  // A read begun while the save's and the factory reset's questions wait: the answers start nothing.
  ASSERT_TRUE(wrench_buttons_sensitive(true));
  // Each answer first starts a read, so the wrench is busy by the time the handler acts on the
  // yes.
  set_dialog_answerer([&](const DialogRequest &r) {
    boxes.push_back(r.text);
    w.machine.start_reading();
    return int(dialog_yes);
  });
  open_device_settings();
  ASSERT_TRUE(w.password_check->get_active()) << "the read ticked the password";
  for (Gtk::Button *button : {w.save_parameters_button, w.set_defaults_button}) {
    // the read before ended whole
    lsm_set_target(&w.machine.ctx, LSM_FIRMWARE, CorvanStateMachine::SUBS_IDLE);
    // Marks the earlier read as whole again before each button, so only the read started in the
    // answer can stop the save.
    w.machine.whole_read_serial = lsm_serial(&w.machine.ctx);
    w.set_status("...", false);
    w.set_device_buttons_sensitive(true);
    boxes.clear();
    testing::internal::CaptureStdout();
    user::click(button);
    // Nothing printed shows the handler gave up before building any settings block.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no settings block built";
    ASSERT_EQ(boxes.size(), 2u) << "the question, then what became of the save";
    EXPECT_EQ(boxes[1], "The wrench is no longer ready (it was disconnected or is busy). Nothing was saved on the "
                        "wrench.");
    // The read started by the answer still holds its target; the save did not overwrite it.
    EXPECT_EQ(w.machine.ctx.target_sub_state, CorvanStateMachine::READ_INFO);
    // The page keeps what the user had rather than being reset.
    EXPECT_TRUE(w.password_check->get_active()) << "the page kept";
  }
  boxes.clear();

  w.machine.start_reading();
  // Starting a read greys the three buttons.
  EXPECT_TRUE(wrench_buttons_sensitive(false));
  // A data read in progress; the queued clicks must leave its target, the block and the one
  // sequence as they are.
  lsm_set_target(&w.machine.ctx, LSM_FIRMWARE, CorvanStateMachine::SUBS_READ_DATA);
  w.machine.sequences.resize(1);
  const SettingsBlock read = w.machine.device_settings;
  // clicks queued before the buttons greyed, delivered through the buttons
  for (Gtk::Button *button : {w.save_parameters_button, w.read_again_button, w.set_defaults_button})
    user::queued_click(*button);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w.machine.ctx.target_sub_state, CorvanStateMachine::SUBS_READ_DATA);
  EXPECT_EQ(w.machine.device_settings, read);
  EXPECT_EQ(w.machine.sequences.size(), 1u);
}

// Read Again greys the wrench buttons as it is clicked, while its first request still waits for the
// idle poll's pause to pass.
TEST_F(DevicePages, ReadAgainGreysTheWrenchButtonsAtOnce) {
  read_wrench();
  TestWindow &w = *window;
  lsm_set_target(&w.machine.ctx, LSM_FIRMWARE, CorvanStateMachine::SUBS_IDLE);
  // The pause is still running, so no request has been sent when the click returns.
  w.machine.ctx.quiet_count = CorvanStateMachine::default_idle_pause;
  w.set_device_buttons_sensitive(true);
  ASSERT_TRUE(wrench_buttons_sensitive(true));
  user::click(w.read_again_button);
  // The click sets the read's target at once, and greys the buttons, without waiting for the idle
  // poll.
  EXPECT_EQ(w.machine.ctx.target_sub_state, CorvanStateMachine::READ_INFO);
  EXPECT_TRUE(wrench_buttons_sensitive(false));
}

TEST_F(DevicePages, TheIdentityKeepsWhatTheWrenchCanShow) {
  // Typed, each key the wrench cannot show goes at once; pasted, one after the other.
  const struct {
    const char *name;
    void (*put)(Gtk::Entry &, const std::string &);
    std::vector<std::string> erased;
  } inputs[] = {
      {"typed", user::type, {"vor erase A-\nnach erase A\n", "vor erase AB/\nnach erase AB\n"}},
      {"pasted", [](Gtk::Entry &e, const std::string &t) { user::paste(e, t); }, {"vor erase A-B/C\nnach erase AB/C\n"}},
  };
  open_device_settings();
  for (const auto &input : inputs) {
    SCOPED_TRACE(input.name);
    // Emptied first, so each input starts from a blank identity.
    user::replace_text(*window->identity_number_entry, "");
    testing::internal::CaptureStdout();
    input.put(*window->identity_number_entry, "A-B/C");
    const std::string out = testing::internal::GetCapturedStdout();
    // Either way only "ABC" is left of "A-B/C".
    EXPECT_EQ(window->identity_number_entry->get_text(), "ABC");
    for (const std::string &erase : input.erased) EXPECT_NE(out.find(erase), std::string::npos) << out;
  }
}

TEST_F(DevicePages, ADeletedMessageIsSavedInactive) {
  read_wrench();
  TestWindow &w = *window;
  put_u16(&w.machine.messages[2], 0);
  put_u32(&w.machine.messages[60], 0);
  // Every stamp is set, alternating between two values an hour apart.
  for (int n = 0; n < 14; ++n) put_u32(&w.machine.messages[4 + 4 * n], 1351384200 + 3600 * (n % 2));
  // While connected, the refresh empties the list and sets the message read as the target instead
  // of showing the held block.
  w.refresh_messages();  // connected: the conversation is asked
  EXPECT_TRUE(message_column(0).empty());
  EXPECT_EQ(w.machine.ctx.target_sub_state, CorvanStateMachine::KEY_GET_MSG);
  // Does what the conversation's answer does: fills the list from the block held.
  w.show_device_messages();
  EXPECT_EQ(message_column(2)[2], "active / acknowledged");
  // The delete button stays grey until a row is chosen.
  EXPECT_FALSE(w.delete_message_button->get_sensitive());
  user::click(w.messages_radio);
  user::choose_row(*w.tree_messages, w.tree_messages->getStore()->getModel().get_lines().at(2));
  EXPECT_TRUE(w.delete_message_button->get_sensitive());
  EXPECT_FALSE(w.save_messages_button->get_sensitive());
  user::click(w.delete_message_button);
  // The deleted row loses both its state and its time, and saving becomes possible.
  EXPECT_EQ(message_column(2)[2], "");
  EXPECT_EQ(message_column(3)[2], "");
  EXPECT_TRUE(w.save_messages_button->get_sensitive());
  lsm_set_target(&w.machine.ctx, LSM_FIRMWARE, CorvanStateMachine::SUBS_IDLE);
  const MessageBlock before = w.machine.messages;
  user::click(w.save_messages_button);
  // Both state words get the same value; the stamp bytes 4 to 59 stay as they were.
  EXPECT_EQ(get_u16(&w.machine.messages[2]), 0xC004);
  EXPECT_EQ(get_u16(&w.machine.messages[60]), 0xC004);
  for (int i = 4; i < 60; ++i) EXPECT_EQ(w.machine.messages[i], before[i]) << "stamp byte " << i;
  EXPECT_EQ(w.machine.ctx.target_sub_state, CorvanStateMachine::KEY_SET_MSG);
  EXPECT_FALSE(w.save_messages_button->get_sensitive());

  // without a wrench the block held is shown again
  w.machine.connected = false;
  // Without a wrench the refresh shows the block held at once, including the deletion just saved.
  w.refresh_messages();
  EXPECT_EQ(message_column(2)[2], "");
  EXPECT_EQ(message_column(2)[3], "active / acknowledged");
  // Row 8 now reads "No click" from the saved block, where the read had shown "<not used>".
  EXPECT_EQ(message_column(1)[8], "No click");
}

}  // namespace

