// The real main window against the simulated wrench on a pseudo-terminal: the device pages show what
// the wrench holds, a changed setting saved lands in the wrench's image byte for byte, a deleted
// message goes back inactive, the factory reset leaves no sequences, the shipped example
// description reads and saves back, and no write goes out without a whole read of the wrench.

#include "Ardelnix_Base/sql_test_db.h"
#include "datastore/infrastructure_test_db.h"
#include "Hooks/dialog_hook.h"
#include "app/program_errors.h"
#include "app/program_start.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"
#include "devicelink/corvan_session.h"
#include "records/le_bytes.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"
#include "tools/wrench-sim/wsim_transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "main_window_workspace.h"
#include "plugged_wrench.h"
#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

// The 40 bytes of the settings chunk in a memory image.
std::optional<SettingsBlock> settings_chunk(const std::vector<uint8_t> &image) {
  for (std::size_t pos = 0; pos < image.size();) {
    const std::size_t size = WrenchMemory::chunk_size(&image[pos]);
    if (size == 0 || pos + size > image.size()) break;
    if (image[pos] == WrenchMemory::chunk_settings && size >= 40) {
      SettingsBlock block;
      std::copy(image.begin() + pos, image.begin() + pos + 40, block.begin());
      return block;
    }
    pos += size;
  }
  return std::nullopt;
}

int sequence_chunks(const std::vector<uint8_t> &image) {
  int sequences = 0;
  for (std::size_t pos = 0; pos < image.size();) {
    const std::size_t size = WrenchMemory::chunk_size(&image[pos]);
    if (size == 0 || pos + size > image.size()) break;
    sequences += image[pos] == WrenchMemory::chunk_sequence;
    pos += size;
  }
  return sequences;
}

const char *const test_wrench = R"(
[device]
type = 21
hardware = 5
bootloader_version = 1.0.0
firmware_version = 2.1.3
serial = 987654321
range = 20000
nominal = 200000
name = KESTRO Q87
language = DE
[loads]
total = 1234
top = 150000 1330589100
[messages]
current = 0xFFDF
acknowledged = 0xFFFFFFFF
stamp = 5 1700003600
[settings]
debug = 0
tare = 2
power_off = 20
cycles = 3000
limit = 5234
next_calibration = 1735686000
flags = 0xFFFF
switches = 0x1FFF
identity = LINE 4
password = 1234
tail = 0xA55A
[image]
time_base = 1700000000
[fastener]
name = M8
attention = 80
target = 25000
mode = 2
tol_torque = 1
upper = 3277
lower = 3277
extension = 19
[sequence]
name = S1
steps = 0
[sequence]
name = Wheel hub
steps = 0 0
)";

// The main window whose import may be made to fail in a step before its store.
class ImportWindow : public TestWindow {
 public:
  using TestWindow::TestWindow;
  // Run (and dropped) at the next import's first step.
  std::function<void()> before_import;
  void show_wrench_data() override {
    if (before_import) std::exchange(before_import, nullptr)();
    TestWindow::show_wrench_data();
  }
};

class DeviceSave : public ::testing::Test, protected MainWindowWorkspace {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    testing::internal::CaptureStdout();
    open();
  }
  void TearDown() override {
    if (window) window->stop_idle();
    const std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) {
      std::ifstream transcript(dir + "/transcript");
      std::cerr << "stdout:\n" << out << "\ntranscript:\n" << transcript.rdbuf();
    }
    window.reset();
    gui::settle();
    wrench.unplug();
    close();
  }

  void start(const wsim::WrenchState &state, UsageMode mode = UsageMode::standard, const wsim::Knobs &knobs = {}) {
    wsim::Options options = PluggedWrench::options_in(dir);
    if (std::getenv("WSIM_TRANSCRIPT")) options.transcript_path = "-";
    options.knobs = knobs;
    wrench.plug(state, options);
    open_window(mode);
  }
  // The main window of a new run of the program, on the wrench plugged in.
  void open_window(UsageMode mode = UsageMode::standard) {
    window = std::make_unique<ImportWindow>(mode);
    window->talk = true;
    window->show();
    boxes.clear();
  }
  // Gone before the next start.
  void stop() {
    window->stop_idle();
    window.reset();
    gui::settle();
    wrench.unplug();
  }
  // Connected, read, messages shown, and the buttons free again.
  bool ready() const {
    return window->machine.connected && !window->machine.transfer_running() &&
           window->set_defaults_button->get_sensitive() &&
           window->tree_messages->getStore()->getModel().get_lines().size() == 14;
  }
  bool wrench_ready(int bound_ms = 60000) {
    return gui::wait_until([&] { return ready(); }, bound_ms);
  }
  // The user saves the settings with a new identity; the conversation is held once the wrench took
  // the first block (and while the click's events run the loop), so that what the test does next
  // meets the blocks going out.
  void save_held_at_the_first_block(const std::string &identity) {
    ImportWindow &w = *window;
    user::click(*w.settings_radio);
    ASSERT_TRUE(user::open_page_of(*w.identity_number_entry));
    user::replace_text(*w.identity_number_entry, identity);
    w.talk = false;
    user::click(*w.save_parameters_button);
    w.talk = true;
    ASSERT_TRUE(gui::wait_until([&] { return w.machine.write_position > 0; }));
    w.talk = false;
    ASSERT_TRUE(w.machine.write_under_way());
  }
  // Waits until the wrench's image holds the settings with an identity that begins with `identity`.
  bool identity_saved(const std::string &identity) {
    return gui::wait_until(
        [&] {
          const auto block = settings_chunk(wrench->state().image);
          return block && std::string(block->begin() + 20, block->begin() + 20 + identity.size()) == identity;
        },
        60000);
  }

  // Save and the factory reset clicked with an edit on the page: each refused with `refusal` before
  // its question, and the page keeps the edit.
  void expect_save_and_reset_refused(const std::string &refusal) {
    TestWindow &w = *window;
    boxes.clear();
    user::click(*w.settings_radio);
    ASSERT_TRUE(user::open_page_of(*w.power_off_spin));
    user::enter(*w.power_off_spin, "30");
    user::click(*w.save_parameters_button);
    EXPECT_EQ(boxes, std::vector<std::string>{refusal}) << "refused before its question";
    ASSERT_TRUE(user::open_page_of(*w.set_defaults_button));
    user::click(*w.set_defaults_button);
    EXPECT_EQ(boxes, (std::vector<std::string>{refusal, refusal}));
    EXPECT_EQ(w.power_off_spin->get_value_as_int(), 30) << "the page is not reset to the defaults";
  }
  // Nothing started: the next polls find the wrench idle.
  void expect_wrench_left_alone() {
    const unsigned asked = wrench->requests();
    ASSERT_TRUE(gui::wait_until([&] { return wrench->requests() >= asked + 2; }, 30000));
    EXPECT_FALSE(window->machine.transfer_running());
  }

  // Read Again, its two results stored and kept on the wrench; then an edit saved lands in the
  // wrench's image, refused no more.
  void read_again_and_save(const std::string &identity, const std::string &refusal) {
    TestWindow &w = *window;
    boxes.clear();
    answer = dialog_no;  // the delete question: they stay on the wrench as well
    user::click(*w.read_again_button);
    ASSERT_TRUE(gui::wait_until([&] { return sql("select count(*) from joint_data") == "2" && ready(); }, 60000));
    EXPECT_EQ(corvan_test::result_chunks(wrench->state().image), 2);
    answer = dialog_yes;
    user::click(*w.settings_radio);
    ASSERT_TRUE(user::open_page_of(*w.identity_number_entry));
    user::replace_text(*w.identity_number_entry, identity);
    user::click(*w.save_parameters_button);
    EXPECT_TRUE(identity_saved(identity));
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), refusal), 0);
  }

  PluggedWrench wrench;
  std::unique_ptr<ImportWindow> window;
};

TEST_F(DeviceSave, ThePagesShowTheWrenchAndASaveLandsInItsImage) {
  start(wsim::parse_description(test_wrench));
  TestWindow &w = *window;
  ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
  EXPECT_EQ(w.serial_number_label->get_text(), "987654321");
  EXPECT_EQ(w.nominal_value_label->get_text(), "200 N\u00B7m");
  EXPECT_EQ(w.firmware_version_entry->get_text(), "2.1.3");
  EXPECT_EQ(w.bootloader_version_entry->get_text(), "1.0.0");
  // the long device answer's minor byte follows the hardware version byte: 5 and 0 make 50
  EXPECT_EQ(w.hardware_version_entry->get_text(), "21.50");
  EXPECT_EQ(w.load_total_label->get_text(), "1234");
  EXPECT_EQ(w.top_load1_value_label->get_text(), "150.000 Nm");
  EXPECT_EQ(w.top_load1_date_label->get_text(), "2012-3-1");
  EXPECT_EQ(w.top_load1_time_label->get_text(), "9:05");
  const auto &rows = w.tree_messages->getStore()->getModel().get_lines();
  EXPECT_EQ(rows[5]->column_value(2, nullptr)->text(), "active");
  EXPECT_EQ(rows[5]->column_value(3, nullptr)->text(), "15.11.2023 0:13:20 +1");
  EXPECT_EQ(w.identity_number_entry->get_text(), "LINE 4");
  EXPECT_EQ(w.power_off_spin->get_value_as_int(), 20);
  EXPECT_EQ(w.tara_check_combo->get_active_text(), "25%");
  EXPECT_TRUE(w.cycles_check->get_active());
  EXPECT_EQ(w.cycles_spin->get_value_as_int(), 4000);
  EXPECT_EQ(w.calibration_datewin->read_date(), Ardelnix::Datum(1, 1, 2025));
  EXPECT_TRUE(w.password_check->get_active());
  EXPECT_EQ(w.password_digit4_spin->get_value_as_int(), 4);

  // identity, minutes, password and a counter reset
  user::click(*w.settings_radio);
  ASSERT_TRUE(user::open_page_of(*w.reset_loads_check));
  user::replace_text(*w.identity_number_entry, "AB12");
  user::enter(*w.power_off_spin, "30");
  const char *digits[] = {"0", "0", "4", "2"};
  Gtk::SpinButton *spins[] = {w.password_digit1_spin, w.password_digit2_spin, w.password_digit3_spin,
                              w.password_digit4_spin};
  for (int i = 0; i < 4; ++i) user::enter(*spins[i], digits[i]);
  user::click(*w.reset_loads_check);
  user::enter(*w.cycles_spin, "7000");
  user::click(*w.save_parameters_button);
  EXPECT_EQ(boxes, std::vector<std::string>{"Saving the parameters clears all fastener data too.\nDo you want to save now?"});
  SettingsBlock expected{0x86, 40, 0x00, 2, 0, 30, 0x58, 0x1B, 0, 0, 0, 0};
  put_u32(&expected[12], 1735686000);
  put_u16(&expected[16], 0xFFFF);
  put_u16(&expected[18], 0x1FFF);
  const std::string identity = "AB12            ";
  std::copy(identity.begin(), identity.end(), expected.begin() + 20);
  put_u16(&expected[36], 42);
  expected[38] = 0x5A;
  expected[39] = 0xA5;
  EXPECT_TRUE(gui::wait_until([&] { return settings_chunk(wrench->state().image) == expected; }, 60000));
  ASSERT_TRUE(wrench_ready());
  EXPECT_EQ(w.identity_number_entry->get_text(), "AB12");
  EXPECT_FALSE(w.reset_loads_check->get_active());

  // a deleted message goes back inactive
  user::click(*w.messages_radio);
  user::choose_row(*w.tree_messages, w.tree_messages->getStore()->getModel().get_lines()[5]);
  // (the idle handler keeps the loop busy: wait for a condition, never for the loop to run dry)
  ASSERT_TRUE(gui::wait_until([&] { return w.delete_message_button->get_sensitive(); }));
  user::click(*w.delete_message_button);
  ASSERT_TRUE(w.save_messages_button->get_sensitive());
  user::click(*w.save_messages_button);
  EXPECT_TRUE(gui::wait_until([&] { return (get_u16(&wrench->state().messages[2]) & 0x0020) != 0; }, 60000));
  ASSERT_TRUE(wrench_ready());
  EXPECT_EQ(w.tree_messages->getStore()->getModel().get_lines()[5]->column_value(2, nullptr)->text(), "");

  // the factory reset: one question, no sequences left on the wrench
  ASSERT_EQ(sequence_chunks(wrench->state().image), 2);
  boxes.clear();
  user::click(*w.settings_radio);
  ASSERT_TRUE(user::open_page_of(*w.set_defaults_button));
  user::click(*w.set_defaults_button);
  EXPECT_EQ(boxes, std::vector<std::string>{"Do you really want to set the device to factory settings now ?"});
  EXPECT_TRUE(gui::wait_until([&] { return sequence_chunks(wrench->state().image) == 0; }, 60000));
  EXPECT_TRUE(wrench_ready());
}

// Save clicked while the user's lock waits for the wrench's answer, or while the user's edited
// messages are still to go: the lock's answer is shown, the messages reach the wrench, and the
// save lands in its image.
enum class OpenRequest { lock_on_its_way, messages_not_yet_sent };
void PrintTo(OpenRequest request, std::ostream *out) {
  *out << (request == OpenRequest::lock_on_its_way ? "lock_on_its_way" : "messages_not_yet_sent");
}

class DeviceSaveWithARequestOpen : public DeviceSave, public testing::WithParamInterface<OpenRequest> {};

TEST_P(DeviceSaveWithARequestOpen, SaveKeepsALockOrAMessageWriteStillOpen) {
  const bool lock_on_its_way = GetParam() == OpenRequest::lock_on_its_way;
  execute_statement(infrastructure_script());  // the full mode's Infrastruktur page reads them
  // The lock's answer comes late, so that the save meets the lock open. Each click and key lets the
  // loop run on a while: the conversation holds from the lock's request (or the messages' delete)
  // to the save, which so comes as fast as the wrench could not answer. The Infrastruktur page
  // with the lock buttons is reached by its tab in the full mode.
  wsim::Knobs knobs;
  knobs.delay = wsim::Selector::parse("DE");
  knobs.delay_ms = 300;
  start(wsim::parse_description(test_wrench), UsageMode::full, knobs);
  TestWindow &w = *window;
  ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
  if (lock_on_its_way) {
    // The page's tab, then its "Configuration" tab.
    ASSERT_TRUE(user::open_page_of(*w.lock_button));
    user::click(*w.lock_button);
    ASSERT_TRUE(gui::wait_until([&] { return wrench->state().lock == 1; }));
    w.talk = false;
  } else {
    user::click(*w.messages_radio);
    user::choose_row(*w.tree_messages, w.tree_messages->getStore()->getModel().get_lines()[5]);  // E06, active
    ASSERT_TRUE(gui::wait_until([&] { return w.delete_message_button->is_sensitive(); }));
    w.talk = false;
    user::click(*w.delete_message_button);
    user::click(*w.save_messages_button);
  }
  user::click(*w.settings_radio);
  ASSERT_TRUE(user::reachable(*w.identity_number_entry, "type into"));
  user::replace_text(*w.identity_number_entry, "SAVED");
  boxes.clear();
  user::click(*w.save_parameters_button);
  EXPECT_EQ(boxes, std::vector<std::string>{"Saving the parameters clears all fastener data too.\nDo you want to save now?"});
  w.talk = true;
  const auto saved = [&] {
    const auto block = settings_chunk(wrench->state().image);
    return block && std::string(block->begin() + 20, block->begin() + 25) == "SAVED";
  };
  EXPECT_TRUE(gui::wait_until([&] { return saved() && ready(); }, 60000));
  if (lock_on_its_way) {
    EXPECT_EQ(w.lock_answer_label->get_text(), "01") << "the lock's answer is shown";
  } else {
    EXPECT_NE(get_u16(&wrench->state().messages[2]) & 0x0020, 0) << "E06 went back inactive";
    EXPECT_EQ(w.tree_messages->getStore()->getModel().get_lines()[5]->column_value(2, nullptr)->text(), "");
  }
  gui::screenshot(lock_on_its_way ? "device_save_after_lock" : "device_save_after_messages", GTK_WIDGET(w.gobj()));
}

INSTANTIATE_TEST_SUITE_P(Requests, DeviceSaveWithARequestOpen,
                         testing::Values(OpenRequest::lock_on_its_way, OpenRequest::messages_not_yet_sent),
                         testing::PrintToStringParamName());

// The user closes the window during a save while the line sends without end, every millisecond, from
// the save's second block on: noise bytes, another command's answer, or a block's answer the open
// request could take. Every wait of the conversation runs out on the clock, so the save ends (the
// wrench committing the whole image) or the link gives up (the wrench keeping its old one), and the
// window closes while the chatter goes on.
enum class Chatter { noise, another_commands_answer, a_blocks_answer };
void PrintTo(Chatter chatter, std::ostream *out) {
  *out << (chatter == Chatter::noise                     ? "noise_bytes"
           : chatter == Chatter::another_commands_answer ? "another_commands_answer"
                                                         : "a_blocks_answer");
}

class DeviceSaveOnABusyLine : public DeviceSave, public testing::WithParamInterface<Chatter> {};

TEST_P(DeviceSaveOnABusyLine, ClosingTheWindowDuringTheSaveEndsTheProgram) {
  wsim::Telegram telegram;
  telegram.command = GetParam() == Chatter::a_blocks_answer ? 0x14 : 0xC3;
  telegram.payload = {uint8_t(GetParam() == Chatter::a_blocks_answer ? 0x00 : 0xFF)};
  wsim::Knobs knobs;
  knobs.baud = 57600;
  knobs.chatter = GetParam() == Chatter::noise ? wsim::Bytes{0x55} : wsim::encode(telegram);
  knobs.chatter_every_ms = 1;
  knobs.chatter_from = wsim::Selector::parse("14#2");
  start(wsim::parse_description(corvan_test::kestro(corvan_test::many_fasteners(20))), UsageMode::standard, knobs);
  ImportWindow &w = *window;
  ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
  const wsim::Bytes old_image = wrench->state().image;
  ASSERT_NO_FATAL_FAILURE(save_held_at_the_first_block("CHATTER"));
  user::close(w);
  w.talk = true;
  ASSERT_TRUE(gui::wait_until([&] { return !w.get_visible(); }, 60000)) << "the window waits for good";
  EXPECT_FALSE(w.machine.write_under_way());
  const wsim::Bytes held = wrench->state().image;
  EXPECT_TRUE(held == old_image || held == w.machine.write_image) << "the wrench holds a part of an image";
  stop();
}

INSTANTIATE_TEST_SUITE_P(Chatters, DeviceSaveOnABusyLine,
                         testing::Values(Chatter::noise, Chatter::another_commands_answer, Chatter::a_blocks_answer),
                         testing::PrintToStringParamName());

// The user closes the window while the blocks of a save go out at the wrench's own speed. A box
// says that the program closes when the save has ended, and the window stays until the wrench holds
// the whole image the save meant. The next run of the program on the same wrench, which stayed on
// the line, reads it, and the user acknowledges E06, which restarts the wrench: the image stays the
// saved one.
TEST_F(DeviceSave, ClosingTheWindowDuringASaveWaitsForTheSaveToEnd) {
  wsim::Knobs knobs;
  knobs.baud = 57600;
  start(wsim::parse_description(corvan_test::kestro(corvan_test::many_fasteners(60)) + "[messages]\ncurrent = 0xFFDF\n"),
        UsageMode::standard, knobs);
  ImportWindow &w = *window;
  ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
  ASSERT_NO_FATAL_FAILURE(save_held_at_the_first_block("CLOSED"));
  boxes.clear();
  user::close(w);
  EXPECT_EQ(boxes, std::vector<std::string>{"Data is being saved on the wrench. Norvane closes when the save has ended."});
  EXPECT_TRUE(w.get_visible()) << "the window stays while the blocks go out";
  gui::screenshot("closing_during_a_save", GTK_WIDGET(w.gobj()));
  user::close(w);
  EXPECT_EQ(boxes.size(), 1u) << "told once";
  EXPECT_TRUE(w.get_visible());
  w.talk = true;
  ASSERT_TRUE(gui::wait_until([&] { return !w.get_visible(); }, 60000));
  EXPECT_FALSE(w.machine.write_under_way());
  const wsim::Bytes saved = wrench->state().image;
  EXPECT_EQ(saved, w.machine.write_image) << "the whole image the save meant";
  const auto settings = settings_chunk(saved);
  ASSERT_TRUE(settings);
  EXPECT_EQ(std::string(settings->begin() + 20, settings->begin() + 26), "CLOSED");
  EXPECT_EQ(sequence_chunks(saved), 12);
  window->stop_idle();
  window.reset();
  gui::settle();

  open_window();
  ImportWindow &next = *window;
  ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
  user::click(*next.messages_radio);
  user::choose_row(*next.tree_messages, next.tree_messages->getStore()->getModel().get_lines()[5]);  // E06, active
  ASSERT_TRUE(gui::wait_until([&] { return next.delete_message_button->is_sensitive(); }));
  user::click(*next.delete_message_button);
  user::click(*next.save_messages_button);
  EXPECT_TRUE(gui::wait_until([&] { return (get_u16(&wrench->state().messages[2]) & 0x0020) != 0; }, 60000));
  // Restarted and read again.
  ASSERT_TRUE(gui::wait_until([&] { return !next.machine.restart_due() && ready(); }, 60000));
  EXPECT_EQ(wrench->state().image, saved);
}

// A result of each of the wrench's two sequences.
const char *const results_of_both_sequences =
    "[result]\nsequence = 0\nfastener = 0\noffset = 60\ntorque = 25100\nangle = 905\n"
    "[result]\nsequence = 1\nfastener = 0\noffset = 120\ntorque = 25200\nangle = 0\n";

enum class ImportFault { refused, database_unopenable, host_throws };
void PrintTo(ImportFault fault, std::ostream *out) {
  *out << (fault == ImportFault::refused               ? "refused"
           : fault == ImportFault::database_unopenable ? "database_unopenable"
                                                       : "host_throws");
}

// The read's results are not stored, whatever stopped their import: the database refusing them,
// the main database that cannot be opened again after the import's language lookup, or a step
// before the store that throws. The wrench holds the only copy, so neither the save nor the
// factory reset may write it. Once the fault is gone, a read stores them and a save goes through.
class DeviceSaveAfterAnImportFault : public DeviceSave, public testing::WithParamInterface<ImportFault> {};

TEST_P(DeviceSaveAfterAnImportFault, NoWriteErasesResultsTheImportDidNotStore) {
  const ImportFault fault = GetParam();
  const std::string refusal =
      "The results read from the wrench are not stored in the database. Saving data not possible. Read the wrench "
      "again to store them.";
  const std::string moved_away = database_file + ".away";
  start(wsim::parse_description(std::string(test_wrench) + results_of_both_sequences));
  ImportWindow &w = *window;
  // The window made the tables; its conversation has not yet stepped.
  if (fault == ImportFault::refused) {
    ASSERT_EQ(sql("create trigger full_disk before insert on joint_data begin select raise(abort,'disk full'); end"),
              "");
  } else if (fault == ImportFault::database_unopenable) {
    // Replaced by a folder while the memory is read: the open connection still reads it, a new one
    // cannot open it.
    w.step = [&] {
      if (w.machine.ctx.target_sub_state != CorvanStateMachine::SUBS_READ_DATA || std::filesystem::exists(moved_away))
        return;
      std::filesystem::rename(database_file, moved_away);
      std::filesystem::create_directory(database_file);
    };
  } else {
    w.before_import = [] { throw std::runtime_error("the host failed"); };
  }
  ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
  w.step = nullptr;
  if (fault == ImportFault::refused) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("disk full"), std::string::npos) << boxes[0];
  } else if (fault == ImportFault::database_unopenable) {
    ASSERT_TRUE(std::filesystem::is_directory(database_file));
    ASSERT_EQ(boxes.size(), 1u) << "said once, not by every list that follows";
    EXPECT_NE(boxes[0].find("Context:dbconnect"), std::string::npos) << boxes[0];
  } else {
    EXPECT_EQ(boxes, std::vector<std::string>{"the host failed"});
  }

  expect_save_and_reset_refused(refusal);
  EXPECT_EQ(w.machine.sequences.size(), 2u);
  if (fault == ImportFault::refused) gui::screenshot("device_save_results_not_stored", GTK_WIDGET(w.gobj()));
  // the wrench with its results all there
  expect_wrench_left_alone();
  EXPECT_EQ(corvan_test::result_chunks(wrench->state().image), 2);
  for (const std::string &box : boxes) EXPECT_EQ(box.find("no database open"), std::string::npos) << box;

  if (fault == ImportFault::refused) {
    ASSERT_EQ(sql("drop trigger full_disk"), "");
  }
  if (fault == ImportFault::database_unopenable) {
    std::filesystem::remove(database_file);
    std::filesystem::rename(moved_away, database_file);
  }
  EXPECT_EQ(sql("select count(*) from joint_data"), "0");
  read_again_and_save("STORED", refusal);
  EXPECT_EQ(sql("select count(*) from joint_data"), "2");
}

INSTANTIATE_TEST_SUITE_P(Faults, DeviceSaveAfterAnImportFault,
                         testing::Values(ImportFault::refused, ImportFault::database_unopenable,
                                         ImportFault::host_throws),
                         testing::PrintToStringParamName());

// A save with another wrench language chosen uploads it first; the wrench refuses a datagram of that
// upload. The save waited for it and is dropped too: the box says so, the wrench keeps its image, and
// Save stays offered.
TEST_F(DeviceSave, ASaveWhoseLanguageUploadFailsSaysItDidNotHappen) {
  wsim::Knobs knobs;
  knobs.language_error = wsim::Selector::parse("15:01#1");  // the upload's first datagram
  start(wsim::parse_description(test_wrench), UsageMode::standard, knobs);
  TestWindow &w = *window;
  ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
  const wsim::WrenchState before = wrench->state();

  user::click(*w.settings_radio);
  ASSERT_TRUE(user::open_page_of(*w.wrench_language_combo));
  int english = 0;
  for (const Gtk::TreeRow &row : w.wrench_language_combo->get_model()->children()) {
    Glib::ustring text;
    row.get_value(0, text);
    if (text == "EN") break;
    ++english;
  }
  user::choose_item(*w.wrench_language_combo, english);
  ASSERT_EQ(w.wrench_language_combo->get_active_text(), "EN");
  ASSERT_TRUE(user::open_page_of(*w.identity_number_entry));
  user::replace_text(*w.identity_number_entry, "NOT SAVED");
  boxes.clear();
  user::click(*w.save_parameters_button);
  ASSERT_TRUE(gui::wait_until([&] { return boxes.size() >= 2; }, 60000));
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "Saving the parameters clears all fastener data too.\nDo you want to save now?",
                       "Protokoll error:21:1\nThe settings and sequences were not saved on the wrench either."}));
  EXPECT_TRUE(gui::wait_until([&] { return w.save_parameters_button->is_sensitive(); }, 30000))
      << "Save stays offered";
  gui::screenshot("device_save_language_upload_failed", GTK_WIDGET(w.gobj()));
  const wsim::WrenchState after = wrench->state();
  EXPECT_EQ(after.image, before.image) << "nothing of the save reached the wrench";
  EXPECT_FALSE(after.language_header.has_value());
  EXPECT_EQ(w.identity_number_entry->get_text(), "NOT SAVED") << "the edit stays to be saved again";
}

// A request of the user made while a read, a save's blocks or the save's restart run is refused at
// once with a box and changes nothing on the wrench; once the wrench is idle again it goes through.
struct RequestDuringATransfer {
  enum Request { lock, messages };
  enum Moment { read, blocks, restart };
  const char *name;
  Request request;
  Moment moment;
  static std::vector<RequestDuringATransfer> rows() {
    return {{"lock_during_a_read", lock, read},
            {"lock_during_a_save", lock, blocks},
            {"lock_in_the_saves_restart", lock, restart},
            {"messages_saved_during_a_read", messages, read},
            {"messages_saved_during_a_save", messages, blocks},
            {"messages_saved_in_the_saves_restart", messages, restart}};
  }
};

void PrintTo(const RequestDuringATransfer &row, std::ostream *out) { *out << row.name; }

class DeviceSaveDuringATransfer : public DeviceSave, public testing::WithParamInterface<RequestDuringATransfer> {};

TEST_P(DeviceSaveDuringATransfer, ARequestDuringATransferIsRefusedWithABox) {
  using R = RequestDuringATransfer;
  const R::Request request = GetParam().request;
  const R::Moment moment = GetParam().moment;
  const char *const busy = "The wrench is busy with a transfer. Nothing was sent: try again when it has ended.";
  execute_statement(infrastructure_script());  // the full mode's Infrastruktur page reads them
  start(wsim::parse_description(test_wrench), UsageMode::full);
  TestWindow &w = *window;
  ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
  const auto active_e06 = [&] { return (get_u16(&wrench->state().messages[2]) & 0x0020) == 0; };
  ASSERT_TRUE(active_e06());
  // E06 deleted on the Messages page; the edit waits to be saved.
  const auto edit = [&] {
    user::click(*w.messages_radio);
    user::choose_row(*w.tree_messages, w.tree_messages->getStore()->getModel().get_lines()[5]);
    ASSERT_TRUE(gui::wait_until([&] { return w.delete_message_button->is_sensitive(); }));
    user::click(*w.delete_message_button);
  };
  const auto ask = [&] {
    if (request == R::lock) {
      ASSERT_TRUE(user::open_page_of(*w.lock_button));
      user::click(*w.lock_button);
    } else {
      ASSERT_TRUE(user::reachable(*w.save_messages_button, "click"));
      user::click(*w.save_messages_button);
    }
  };
  if (request == R::messages) edit();

  // The conversation holds at the moment, before its next step, while the user asks.
  using M = CorvanStateMachine;
  bool restart_sent = false, held = false;
  w.step = [&] {
    const int target = w.machine.ctx.target_sub_state;
    restart_sent |= target == M::SUBS_RESTART;
    const bool reached = moment == R::read     ? target == M::SUBS_READ_DATA
                         : moment == R::blocks ? target == M::SUBS_WRITE_DATA
                                               : restart_sent && target == M::SUBS_IDLE &&
                                                     w.machine.ctx.state == LSM_FIRMWARE;
    if (!held && reached) held = true, w.talk = false;
  };
  if (moment == R::read) {
    user::click(*w.read_again_button);
  } else {
    user::click(*w.save_parameters_button);
  }
  ASSERT_TRUE(gui::wait_until([&] { return held; }, 60000));
  boxes.clear();
  ask();
  EXPECT_EQ(boxes, std::vector<std::string>{busy});
  if (moment == R::blocks && request == R::lock) gui::screenshot("device_save_request_refused", GTK_WIDGET(w.gobj()));
  w.talk = true;
  ASSERT_TRUE(wrench_ready());
  EXPECT_EQ(wrench->state().lock, 0) << "no lock reached the wrench";
  EXPECT_TRUE(active_e06()) << "no message write reached the wrench";

  // Idle again, the same request goes through.
  boxes.clear();
  if (request == R::messages) edit();
  ask();
  EXPECT_TRUE(gui::wait_until([&] { return request == R::lock ? wrench->state().lock == 1 : !active_e06(); }, 60000));
  EXPECT_EQ(boxes, std::vector<std::string>{});
  w.step = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Moments, DeviceSaveDuringATransfer, testing::ValuesIn(RequestDuringATransfer::rows()),
                         testing::PrintToStringParamName());

TEST_F(DeviceSave, TheExampleDescriptionReadsAndSavesBack) {
  const char *source = std::getenv("NORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  start(wsim::load_description(std::string(source) + "/tools/wrench-sim/examples/kestro_q87.wsim"));
  TestWindow &w = *window;
  ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
  EXPECT_EQ(w.identity_number_entry->get_text(), "LINE 4 STATION 2");
  user::click(*w.settings_radio);
  user::replace_text(*w.identity_number_entry, "LINE 5");
  user::click(*w.save_parameters_button);
  EXPECT_TRUE(identity_saved("LINE 5"));
  // The save's question (and the results' delete question of the first read), never the range refusal.
  EXPECT_FALSE(boxes.empty());
  for (const std::string &box : boxes) EXPECT_EQ(box.find("out of device measure range"), std::string::npos) << box;
  EXPECT_EQ(sequence_chunks(wrench->state().image), 2);
}

// The wrench's whole memory is written only from this connection's read of it to the end of its
// memory: a read stopped by a refused language request or by a short clock answer, and another
// wrench read whole before, leave neither the save nor the factory reset anything to write. Each
// is refused with the box, the wrench keeps its image byte for byte and the page its edit; Read
// Again on a clean line leads on to a save.
enum class BeforeTheSave { language_refused, short_clock_answer, other_wrench_read };
void PrintTo(BeforeTheSave before, std::ostream *out) {
  *out << (before == BeforeTheSave::language_refused     ? "language_refused"
           : before == BeforeTheSave::short_clock_answer ? "short_clock_answer"
                                                         : "other_wrench_read_before");
}

class DeviceSaveAfterAPartRead : public DeviceSave, public testing::WithParamInterface<BeforeTheSave> {};

TEST_P(DeviceSaveAfterAPartRead, NoWriteWithoutAWholeReadOfTheWrench) {
  const BeforeTheSave before = GetParam();
  const std::string not_read =
      "The wrench has not been read completely. Saving data not possible. Read the wrench again first.";
  wsim::Knobs knobs;
  if (before == BeforeTheSave::short_clock_answer)
    knobs.raw_answers.push_back({wsim::Selector::parse("21"), {0xAE, 0x02, 0x21, 0x00, 0xD1}});
  else
    knobs.language_error = wsim::Selector::parse("15#1");
  wsim::WrenchState state = wsim::parse_description(std::string(test_wrench) + results_of_both_sequences);
  if (before == BeforeTheSave::other_wrench_read) {
    // A wrench read whole, then pulled, and the next one plugged in on the same port.
    state.id.serial = 123123123;
    start(wsim::parse_description(test_wrench));
    ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
    wrench.unplug();
    ASSERT_TRUE(gui::wait_until([&] { return !window->machine.connected; }, 30000));
    wsim::Options options = PluggedWrench::options_in(dir);
    options.knobs = knobs;
    wrench.plug(state, options);
    boxes.clear();
  } else {
    start(state, UsageMode::standard, knobs);
  }
  TestWindow &w = *window;
  const std::string stopped = before == BeforeTheSave::short_clock_answer
                                  ? "The wrench's answer is incomplete. Data transfer incomplete."
                                  : "Protokoll error:21:2";
  ASSERT_TRUE(gui::wait_until(
      [&] { return !boxes.empty() && w.machine.connected && w.set_defaults_button->is_sensitive(); }, 60000));
  EXPECT_EQ(boxes, std::vector<std::string>{stopped});
  EXPECT_EQ(lsm_serial(&w.machine.ctx), wrench->state().id.serial);
  const wsim::Bytes image = wrench->state().image;

  expect_save_and_reset_refused(not_read);
  if (before == BeforeTheSave::language_refused)
    gui::screenshot("device_save_not_read_completely", GTK_WIDGET(w.gobj()));
  expect_wrench_left_alone();
  EXPECT_EQ(wrench->state().image, image) << "the wrench keeps its image byte for byte";
  EXPECT_TRUE(w.save_parameters_button->is_sensitive()) << "Save stays offered, to say why";

  wrench->set_knobs({});
  read_again_and_save("READ", not_read);
}

INSTANTIATE_TEST_SUITE_P(Reads, DeviceSaveAfterAPartRead,
                         testing::Values(BeforeTheSave::language_refused, BeforeTheSave::short_clock_answer,
                                         BeforeTheSave::other_wrench_read),
                         testing::PrintToStringParamName());

// After the read's box, whichever way the read's attempts ended, the window shows the wrench on the
// line as it is, reads nothing on its own, refuses LOAD with its box (no write without a whole read),
// and Read Again, pressed as the user presses it, reads the wrench to its end once the line is sound
// again. Every way to the box the table has, at full speed and at the real wrench's 57600 baud, runs
// into the one check after it: a way added to the table is checked so too. The ways include those
// that end before the wrench told its information: it is then shown on the line with its serial
// number alone.
const char *const read_given_up = "The data read from the wrench is inconsistent. Nothing was stored.";
const char *const untrusted_lists = "The data read from the wrench is inconsistent. Saving data not possible";
const char *const not_read_whole =
    "The wrench has not been read completely. Saving data not possible. Read the wrench again first.";

// How each of the read's attempts ends on the line of the row; `count` is none, the table takes every
// way before it.
enum class ReadEnd {
  // Every memory answer comes twice: no read adds up, and the link stays.
  surplus_answers,
  // Every memory request from the third on goes unanswered: each read's link gives up and finds the
  // wrench again, which is then the wrench whose read gave up.
  unanswered_requests,
  // The cable is pulled at the start of the third read, whose attempts before did not add up: the box
  // comes as the wrench goes. Back on the line it is a wrench plugged in anew, read anew, and its
  // answers, still doubled, end that read with the box too.
  cable_pulled,
  // From the read's first memory answer on, the line keeps sending the end of the memory, which a read
  // could take for an answer: no read adds up, and the line never falls quiet for the next one, so the
  // link gives up.
  chatter,
  // The read's first request, the device information, is answered too short to apply, every time:
  // the read ends with its box once the request was sent as often as an unanswered one would be.
  information_short,
  // ... answered with the load counters' answer, every time: it ends so too.
  information_unfitting,
  // ... never answered: each read's link gives up and finds the wrench again, and the information
  // asked of the wrench whose read gave up is not answered either.
  information_unanswered,
  count
};

// What each way leads to.
struct ReadEndFacts {
  const char *name;
  const char *box;           // the read's box
  bool link_restarts;        // the link starts again on the way to the box
  bool wrench_gone;          // the link finds no wrench on the way
  bool information_known;    // the wrench told its information
  const char *load_refusal;  // LOAD's box after it
};

const ReadEndFacts &facts_of(ReadEnd end) {
  static const ReadEndFacts facts[] = {
      {"surplus_answers", read_given_up, false, false, true, untrusted_lists},
      {"unanswered_requests", read_given_up, true, false, true, untrusted_lists},
      {"cable_pulled", read_given_up, true, true, true, untrusted_lists},
      {"chatter", read_given_up, true, false, true, untrusted_lists},
      {"information_short", "The wrench's answer is incomplete. Data transfer incomplete.", false, false, false,
       not_read_whole},
      {"information_unfitting", "The wrench's answer does not fit the request. Data transfer incomplete.", false,
       false, false, not_read_whole},
      {"information_unanswered", read_given_up, true, false, false, untrusted_lists},
  };
  static_assert(sizeof facts / sizeof *facts == std::size_t(ReadEnd::count), "a way without its facts");
  return facts[int(end)];
}

struct GiveUpRow {
  ReadEnd end;
  unsigned baud;  // 0: full speed
};

// Its name, also in CTest's name of the case.
void PrintTo(const GiveUpRow &row, std::ostream *out) {
  *out << facts_of(row.end).name
       << (row.baud ? "_" + std::to_string(row.baud) + "_baud" : std::string("_full_speed"));
}

std::vector<GiveUpRow> every_way_at_both_speeds() {
  std::vector<GiveUpRow> rows;
  for (int end = 0; end < int(ReadEnd::count); ++end)
    for (unsigned baud : {0u, 57600u}) rows.push_back({ReadEnd(end), baud});
  return rows;
}

// The line of the row: the fault that ends every read its way, until the test makes the line sound.
wsim::Knobs line_of(const GiveUpRow &row) {
  wsim::Knobs knobs;
  knobs.baud = row.baud;
  switch (row.end) {
    case ReadEnd::surplus_answers:
      knobs.twice = wsim::Selector::parse("12");
      break;
    case ReadEnd::unanswered_requests:
      knobs.drop = wsim::Selector::parse("12#3-");
      break;
    case ReadEnd::cable_pulled:
      knobs.twice = wsim::Selector::parse("12");
      knobs.vanish = wsim::Selector::parse("12:00#3");
      knobs.vanish_ms = 500;
      break;
    case ReadEnd::chatter:
      knobs.chatter = corvan_test::wrench_telegram(0x12, {});
      knobs.chatter_every_ms = 20;
      knobs.chatter_from = wsim::Selector::parse("12#1");
      break;
    case ReadEnd::information_short:
      knobs.raw_answers.push_back({wsim::Selector::parse("C3:00"), corvan_test::wrench_telegram(0xC3, {0x00, 0x00})});
      break;
    case ReadEnd::information_unfitting: {
      wsim::Bytes loads(42, 0);
      loads[0] = 0x03;
      knobs.raw_answers.push_back({wsim::Selector::parse("C3:00"), corvan_test::wrench_telegram(0xC3, loads)});
      break;
    }
    case ReadEnd::information_unanswered:
      knobs.drop = wsim::Selector::parse("C3:00");
      break;
    case ReadEnd::count:
      ADD_FAILURE() << "no way";
      break;
  }
  return knobs;
}

// What the window shows of the wrench on the line.
struct ShownWrench {
  bool connected_image, disconnected_image;
  std::string name, serial, nominal, firmware, bootloader, hardware;
  bool operator==(const ShownWrench &o) const {
    return connected_image == o.connected_image && disconnected_image == o.disconnected_image && name == o.name &&
           serial == o.serial && nominal == o.nominal && firmware == o.firmware && bootloader == o.bootloader &&
           hardware == o.hardware;
  }
  // The same wrench before its information came: on the line, its serial number known from the link.
  ShownWrench information_unknown() const {
    ShownWrench s = *this;
    s.name = s.nominal = s.firmware = s.bootloader = s.hardware = "";
    return s;
  }
};

void PrintTo(const ShownWrench &s, std::ostream *out) {
  *out << (s.connected_image ? "connected" : "") << (s.disconnected_image ? "disconnected" : "") << ", name \""
       << s.name << "\", serial \"" << s.serial << "\", nominal \"" << s.nominal << "\", firmware \"" << s.firmware
       << "\", bootloader \"" << s.bootloader << "\", hardware \"" << s.hardware << "\"";
}

class ReadGivenUp : public DeviceSave, public testing::WithParamInterface<GiveUpRow> {
 protected:
  void SetUp() override {
    DeviceSave::SetUp();
    if (HasFatalFailure()) return;
    create_schema();
    // Questions (the wrench's language, the results' deletion) are answered no and not kept: the
    // boxes are what the window tells.
    set_dialog_answerer([this](const DialogRequest &r) -> int {
      if (r.kind == DialogRequest::question) return dialog_no;
      boxes.push_back(r.text);
      return dialog_ok;
    });
  }

  ShownWrench shown() const {
    const TestWindow &w = *window;
    return {w.connected_image->get_visible(),    w.disconnected_image->get_visible(),
            w.device_name_label->get_text(),     w.serial_number_label->get_text(),
            w.nominal_value_label->get_text(),   w.firmware_version_entry->get_text(),
            w.bootloader_version_entry->get_text(), w.hardware_version_entry->get_text()};
  }
  // The host's requests of `command` whose first two bytes after the serial number are `first`.
  long requests_of(uint8_t command, const wsim::Bytes &first = {}) const {
    long n = 0;
    for (const wsim::TranscriptEntry &e : wsim::read_transcript(dir + "/transcript"))
      n += e.direction == "H>W" && e.bytes.size() >= 7 + first.size() && e.bytes[2] == command &&
           std::equal(first.begin(), first.end(), e.bytes.begin() + 7);
    return n;
  }
  long memory_reads() const { return requests_of(0x12, {0x00, 0x00}); }
  long boxes_of(const std::string &text) const { return std::count(boxes.begin(), boxes.end(), text); }
  // The link is in the firmware state, the conversation asks the wrench nothing and runs no transfer,
  // and so it stayed while the wrench got two more requests (its idle polls).
  bool asking_nothing_for_two_polls(int bound_ms) {
    const CorvanStateMachine &c = window->machine;
    bool seen = false;
    unsigned at = 0;
    return gui::wait_until(
        [&] {
          if (c.ctx.state != LSM_FIRMWARE || c.request_open() || c.transfer_running() || window->importing) {
            seen = false;
            return false;
          }
          if (!seen) at = wrench->requests(), seen = true;
          return wrench->requests() >= at + 2;
        },
        bound_ms);
  }
};

TEST_P(ReadGivenUp, TheWindowShowsTheWrenchRefusesLoadAndReadAgainReads) {
  const GiveUpRow row = GetParam();
  const ReadEndFacts &facts = facts_of(row.end);
  const char *source = std::getenv("NORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  // The wrench of five results.
  start(wsim::load_description(std::string(source) + "/tools/wrench-sim/examples/kestro_q87.wsim"),
        UsageMode::standard, line_of(row));
  TestWindow &w = *window;
  // The link's states the conversation went through: the row takes the road it says.
  bool found = false, link_restarted = false, wrench_gone = false;
  w.step = [&] {
    const int state = w.machine.last_state;
    link_restarted = link_restarted || (found && state != LSM_FIRMWARE);
    found = found || state == LSM_FIRMWARE;
    wrench_gone = wrench_gone || (found && state == LSM_NO_DEVICE);
  };

  ASSERT_TRUE(gui::wait_until([&] { return boxes_of(facts.box) > 0; }, 45000)) << wrench->requests() << " requests";
  ASSERT_TRUE(asking_nothing_for_two_polls(30000)) << "the window never settles after the box";
  EXPECT_EQ(boxes_of(facts.box), long(boxes.size())) << "no other box";
  EXPECT_EQ(link_restarted, facts.link_restarts) << "the link's road";
  EXPECT_EQ(wrench_gone, facts.wrench_gone) << "the link's road";

  // The wrench on the line, shown as it is: what the whole read at the end shows of it too, or before
  // its information came, its serial number alone.
  const ShownWrench after_box = shown();
  EXPECT_EQ(w.machine.connected, facts.information_known);
  EXPECT_TRUE(after_box.connected_image);
  EXPECT_FALSE(after_box.disconnected_image);
  EXPECT_EQ(after_box.serial, "123456789");
  EXPECT_EQ(after_box.name.empty(), !facts.information_known);
  EXPECT_EQ(after_box.nominal.empty(), !facts.information_known);
  EXPECT_EQ(after_box.firmware.empty(), !facts.information_known);
  if (row.end == ReadEnd::unanswered_requests && row.baud)
    screenshot_with_box("read_given_up_window", w, facts.box);
  if (row.end == ReadEnd::information_unanswered && !row.baud)
    screenshot_with_box("read_given_up_information_unknown", w, facts.box);

  // Nothing is read on its own, whatever the idle polls bring.
  const long reads = memory_reads();
  const long information_asks = requests_of(0xC3, {0x00, 0x00});
  ASSERT_TRUE(asking_nothing_for_two_polls(10000));
  EXPECT_EQ(memory_reads(), reads) << "read again on its own";
  EXPECT_EQ(requests_of(0xC3, {0x00, 0x00}), information_asks) << "asked again on its own";

  // LOAD is offered, to say why it writes nothing.
  const wsim::Bytes image = wrench->state().image;
  const std::size_t told = boxes.size();
  user::click(w.save_parameters_button);
  EXPECT_EQ(std::vector<std::string>(boxes.begin() + long(told), boxes.end()),
            std::vector<std::string>{facts.load_refusal});
  ASSERT_TRUE(asking_nothing_for_two_polls(10000));
  EXPECT_EQ(requests_of(0x0F), 0) << "a write began";
  EXPECT_EQ(wrench->state().image, image);

  // The line sound again, Read Again reads the wrench to its end.
  wsim::Knobs sound;
  sound.baud = row.baud;
  wrench->set_knobs(sound);
  EXPECT_TRUE(w.read_again_button->is_sensitive());
  user::click(w.read_again_button);
  EXPECT_TRUE(gui::wait_until([&] { return memory_reads() > reads; }, 20000)) << "no memory request follows";
  const auto wrench_rows = [&] { return w.tree_wrench_sequences->getStore()->getModel().get_lines().size(); };
  EXPECT_TRUE(gui::wait_until(
      [&] {
        return sql("select count(*) from joint_data") == "5" && wrench_rows() == 2u &&
               w.read_again_button->is_sensitive();
      },
      30000))
      << "the read does not complete";
  EXPECT_EQ(boxes_of(facts.box), long(boxes.size()) - 1) << "a box of Read Again's read";
  const ShownWrench read = shown();
  EXPECT_EQ(facts.information_known ? read : read.information_unknown(), after_box);
  EXPECT_FALSE(read.name.empty());
  EXPECT_FALSE(read.nominal.empty());
  EXPECT_FALSE(read.firmware.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryWayAtBothSpeeds, ReadGivenUp, testing::ValuesIn(every_way_at_both_speeds()),
                         testing::PrintToStringParamName());

// The cable is pulled while the save's or the factory reset's question is up, and the user agrees:
// nothing can be written, and a box says so instead of letting the save pass for done. The wrench
// keeps its image, and once it is back and read, Save and Set to defaults are offered again.
TEST_F(DeviceSave, ASaveAgreedToAfterTheCableWasPulledSaysItDidNotHappen) {
  const std::string gone = "The wrench is no longer ready (it was disconnected or is busy). Nothing was saved on "
                           "the wrench.";
  struct Case {
    const char *name;
    Gtk::Button *TestWindow::*button;
    const char *question;
  } cases[] = {
      {"save", &TestWindow::save_parameters_button,
       "Saving the parameters clears all fastener data too.\nDo you want to save now?"},
      {"set to defaults", &TestWindow::set_defaults_button,
       "Do you really want to set the device to factory settings now ?"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    start(wsim::parse_description(test_wrench));
    TestWindow &w = *window;
    ASSERT_TRUE(wrench_ready()) << wrench->requests() << " requests";
    const wsim::Bytes image = wrench->state().image;
    user::click(*w.settings_radio);
    ASSERT_TRUE(user::open_page_of(*w.power_off_spin));
    user::enter(*w.power_off_spin, "30");
    // The user answers yes once the window has noticed the pulled cable.
    while_asked = [&] {
      wrench->vanish(3000);
      EXPECT_TRUE(gui::wait_until([&] { return !w.machine.connected; }, 30000));
    };
    ASSERT_TRUE(user::open_page_of(*(w.*c.button)));
    user::click(*(w.*c.button));
    EXPECT_EQ(boxes, (std::vector<std::string>{c.question, gone}));
    if (c.button == &TestWindow::save_parameters_button) {
      // As the box leaves it: the wrench comes back only after the picture.
      w.talk = false;
      gui::screenshot("device_save_cable_pulled_during_question", GTK_WIDGET(w.gobj()));
      w.talk = true;
    }
    while_asked = nullptr;
    boxes.clear();
    ASSERT_TRUE(wrench_ready()) << "back and read";
    EXPECT_EQ(wrench->state().image, image) << "nothing of the save reached the wrench";
    EXPECT_TRUE(w.save_parameters_button->is_sensitive());
    EXPECT_TRUE(w.set_defaults_button->is_sensitive());
    EXPECT_EQ(boxes, std::vector<std::string>{});
    stop();
  }
}

}  // namespace
