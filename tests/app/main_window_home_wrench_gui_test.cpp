// The Home page against the simulated wrench on a pty: the read shows the wrench's sequences and its
// direct preset, the transfer buttons stay insensitive at every idle step of a transfer, a library
// sequence of full id above 255 goes into the wrench and the write puts it there with its fastener,
// and a cable pulled mid-read is picked up again; a refused block, an answer too short to apply and
// one naming another request end with a box and leave the window usable.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "app/SequenceRows.h"
#include "app/load_lang_dialog.h"
#include "datastore/infrastructure_test_db.h"
#include "devicelink/corvan_session.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"
#include "library_rows.h"
#include "main_window_workspace.h"

#include <gtest/gtest.h>
#include <gtkmm/toolbar.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "plugged_wrench.h"
#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

class TalkingWindow : public TestWindow {
 public:
  explicit TalkingWindow(UsageMode mode) : TestWindow(mode) { talk = true; }
  // A transfer button was sensitive at an idle step while a transfer ran.
  bool sensitive_during_transfer = false;
  int steps_in_transfer = 0;

 protected:
  void step_conversation() override {
    TestWindow::step_conversation();
    if (get_machine()->transfer_running()) {
      ++steps_in_transfer;
      if (save_parameters_button->is_sensitive() || read_again_button->is_sensitive())
        sensitive_during_transfer = true;
    }
  }
};

// The names of the chunks of tag `tag` (0x82 sequences: name from byte 4 on, after the steps; 0x87
// fasteners: name from byte 26 on) in a memory image.
std::vector<std::string> chunk_names(const std::vector<uint8_t> &image, uint8_t tag) {
  std::vector<std::string> names;
  for (std::size_t pos = 0; pos < image.size();) {
    const std::size_t size = WrenchMemory::chunk_size(&image[pos]);
    if (size == 0 || pos + size > image.size()) break;
    if (image[pos] == tag) {
      const std::size_t length = image[pos + 1];
      const std::size_t from = tag == WrenchMemory::chunk_sequence ? 4 + image[pos + 3] : 26;
      std::string name;
      for (std::size_t i = from; i < length && image[pos + i] != 0; ++i) name += char(image[pos + i]);
      names.push_back(name);
    }
    pos += size;
  }
  return names;
}

bool holds(const std::vector<std::string> &names, const std::string &name) {
  for (const std::string &n : names)
    if (n == name) return true;
  return false;
}

class HomeWithWrench : public ::testing::Test, protected MainWindowWorkspace {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    open();
    if (HasFatalFailure()) return;
    create_schema();
    execute_statement(infrastructure_script());  // the full mode's Infrastruktur page reads them
    // The read keeps the wrench's results.
    answer = dialog_no;
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    close();
  }

  // The window, by default in the full mode (its page tabs lead to the lock buttons), talking to the
  // wrench, what the program prints kept.
  TalkingWindow &open_window(UsageMode mode = UsageMode::full) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    window = std::make_unique<TalkingWindow>(mode);
    window->show();
    return *window;
  }
  // Stops the talk; after a failure, shows what the program printed and the wrench's transcript.
  void finish(const wsim::Options &options) {
    window->stop_idle();
    const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    if (HasFailure()) {
      std::ifstream transcript(options.transcript_path);
      std::cerr << "stdout:\n" << out << "\nstderr:\n" << err << "\ntranscript:\n" << transcript.rdbuf();
    }
  }

  // Connected, asking nothing, the reading window closed, and Save and Read Again free.
  static bool usable_after_a_failed_read(TalkingWindow &w) {
    const CorvanStateMachine &conversation = *w.get_machine();
    return conversation.connected && !conversation.request_open() &&
           !(transfer_window && transfer_window->get_visible()) && w.read_again_button->is_sensitive() &&
           w.save_parameters_button->is_sensitive();
  }

  std::unique_ptr<TalkingWindow> window;
};

TEST_F(HomeWithWrench, ReadShowsTheWrenchAndALibrarySequenceIsWrittenIntoIt) {
  sql(library_fastener_sql(300, "LibF", 30) + library_sequence_sql(400, "LibSeq", {300}));
  wsim::Options options = PluggedWrench::options_in(dir);
  // The cable is pulled in the middle of the first read.
  options.knobs.vanish = wsim::Selector::parse("12#2");
  options.knobs.vanish_ms = 300;
  // The wrench stays on the line when the save restarts it.
  options.knobs.reboot = wsim::Reboot::Stay;
  PluggedWrench plugged;
  wsim::Simulator &wrench =
      plugged.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(), options);

  TalkingWindow &w = open_window();
  CorvanStateMachine &conversation = *w.get_machine();
  const auto wrench_rows = [&] { return w.tree_wrench_sequences->getStore()->getModel().get_lines().size(); };
  const auto idle = [&] { return conversation.connected && !conversation.transfer_running(); };
  // Read to its end (the messages too) and waiting for the next request.
  const auto settled = [&] {
    return idle() && conversation.ctx.state == LSM_FIRMWARE &&
           conversation.ctx.target_sub_state == CorvanStateMachine::SUBS_IDLE;
  };

  EXPECT_TRUE(gui::wait_until([&] { return idle() && sql("select count(*) from joint_data") == "2"; }, 60000));
  EXPECT_EQ(wrench_rows(), 2u) << "S1 and Wheel hub";
  EXPECT_EQ(w.direct_method_label->get_label().empty(), false) << "Direct Input shows the preset";
  EXPECT_GT(w.steps_in_transfer, 0);
  const std::string lost = "Lost connection. Data transfer incomplete.";
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), lost), 0) << "a first read cut short is read again without a box";

  // A library sequence of id 400 with fastener 300 goes in, and the write puts both on the wrench.
  for (const cH_RowDataBase &row : w.tree_database_sequences->getStore()->getModel().get_lines())
    if (static_cast<const SequenceListRow &>(*row).id() == 400 && !static_cast<const SequenceListRow &>(*row).is_fastener())
      user::choose_row(*w.tree_database_sequences, row);
  user::click(w.database_to_wrench_button);
  EXPECT_EQ(wrench_rows(), 3u);
  EXPECT_EQ(conversation.sequences.back().position, 400 & 0xFF);
  EXPECT_TRUE(gui::wait_until([&] { return settled() && w.save_parameters_button->is_sensitive(); }, 20000));
  // A click lets the loop run a while, in which the transfer may end: the idle step notes it ran.
  bool transfer_seen = false;
  w.step = [&] { transfer_seen = transfer_seen || conversation.transfer_running(); };
  answer = dialog_yes;  // the save's question
  user::click(w.save_parameters_button);
  answer = dialog_no;
  EXPECT_TRUE(transfer_seen);
  EXPECT_TRUE(gui::wait_until(
      [&] {
        const std::vector<uint8_t> image = wrench.state().image;
        return settled() && holds(chunk_names(image, WrenchMemory::chunk_sequence), "LibSeq") &&
               holds(chunk_names(image, WrenchMemory::chunk_fastener), "LibF");
      },
      60000));

  // The lock buttons reach the wrench, which answers on the Infrastruktur page.
  const struct {
    Gtk::Button *button;
    Gtk::Label *answer;
    int wrench_lock;
  } locks[] = {{w.lock_button, w.lock_answer_label, 1},
               {w.locking_state_button, w.locking_state_label, 1},
               {w.unlock_button, w.unlock_answer_label, 0}};
  ASSERT_TRUE(user::open_page_of(*w.lock_button));
  for (const auto &lock : locks) {
    lock.answer->set_text("");  // the test's mark: the answer to come replaces it
    user::click(lock.button);
    EXPECT_TRUE(gui::wait_until([&] { return !lock.answer->get_text().empty() && settled(); }, 20000))
        << lock.button->get_label();
    EXPECT_EQ(wrench.state().lock, lock.wrench_lock) << lock.button->get_label();
  }
  EXPECT_EQ(w.lock_answer_label->get_text(), "01");
  EXPECT_EQ(w.locking_state_label->get_text(), "01");

  // The cable pulled in the middle of a read the user asked for: the box tells, and the window reads
  // the wrench again when it is back.
  // (pulled at the first idle step of that read, as the click lets the loop run on)
  boxes.clear();
  transfer_seen = false;
  w.step = [&] {
    if (!transfer_seen && conversation.transfer_running()) {
      transfer_seen = true;
      wrench.vanish(1500);
    }
  };
  user::click(w.read_again_button);
  EXPECT_TRUE(gui::wait_until([&] { return transfer_seen; }, 20000));
  EXPECT_TRUE(gui::wait_until([&] { return !conversation.connected; }, 30000));
  EXPECT_TRUE(gui::wait_until([&] { return idle() && wrench_rows() == 3u; }, 60000));
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), lost), 1);

  EXPECT_FALSE(w.sensitive_during_transfer) << "save and read-again stay insensitive while a transfer runs";
  finish(options);
}

// A wrench that refuses a block of a save: the box tells, and without a replug the save, read again
// and the library are usable again; a second save puts the whole image on the wrench, and pulling
// the cable afterwards cuts no transfer.
TEST_F(HomeWithWrench, ARefusedBlockLeavesTheWindowUsable) {
  wsim::Options options = PluggedWrench::options_in(dir);
  options.knobs.write_status = wsim::Selector::parse("14#2");
  options.knobs.reboot = wsim::Reboot::Stay;
  PluggedWrench plugged;
  wsim::Simulator &wrench = plugged.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()), options);

  TalkingWindow &w = open_window();
  CorvanStateMachine &conversation = *w.get_machine();
  const auto wrench_rows = [&] { return w.tree_wrench_sequences->getStore()->getModel().get_lines(); };
  const auto settled = [&] {
    return conversation.connected && !conversation.transfer_running() && conversation.ctx.state == LSM_FIRMWARE &&
           conversation.ctx.target_sub_state == CorvanStateMachine::SUBS_IDLE;
  };
  const auto usable = [&] {
    return settled() && w.save_parameters_button->is_sensitive() && w.read_again_button->is_sensitive() &&
           w.new_fastener_button->is_sensitive() && w.new_sequence_button->is_sensitive();
  };
  ASSERT_TRUE(gui::wait_until([&] { return usable() && wrench_rows().size() == 2u; }, 60000));
  const std::vector<uint8_t> before = wrench.state().image;

  // One sequence less goes to the wrench; its second block is refused.
  user::choose_row(*w.tree_wrench_sequences, wrench_rows().front());
  user::click(w.wrench_remove_button);
  ASSERT_EQ(wrench_rows().size(), 1u);
  const std::string refused = "Protokoll error:20 returned:1";
  answer = dialog_yes;  // the save's question
  user::click(w.save_parameters_button);
  answer = dialog_no;
  EXPECT_TRUE(gui::wait_until([&] { return std::count(boxes.begin(), boxes.end(), refused) == 1; }, 30000));
  EXPECT_TRUE(gui::wait_until(usable, 20000)) << "usable again without a replug";
  EXPECT_EQ(wrench.state().image, before);
  EXPECT_NE(gui::screenshot("refused_block", GTK_WIDGET(w.gobj())), "");

  answer = dialog_yes;
  user::click(w.save_parameters_button);
  answer = dialog_no;
  EXPECT_TRUE(gui::wait_until(
      [&] {
        const std::vector<uint8_t> image = wrench.state().image;
        return settled() && image != before && image == conversation.write_image;
      },
      60000));
  EXPECT_EQ(chunk_names(wrench.state().image, WrenchMemory::chunk_sequence).size(), 1u);

  wrench.vanish(500);
  EXPECT_TRUE(gui::wait_until([&] { return !conversation.connected; }, 30000));
  EXPECT_TRUE(gui::wait_until(usable, 60000));
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), refused), 1);
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Lost connection. Data transfer incomplete."), 0)
      << "nothing was transferring";

  finish(options);
}

// A wrench that answers the messages ask with 10 of its 64 bytes: the ask is repeated a few times at
// the pace of a missing answer, then the box tells, the reading window closes, and Read Again works
// (and ends the same way).
TEST_F(HomeWithWrench, AShortAnswerEndsTheReadWithABoxAndReadAgainWorks) {
  wsim::Options options = PluggedWrench::options_in(dir);
  options.knobs.short_messages = 10;
  PluggedWrench plugged;
  wsim::Simulator &wrench = plugged.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()), options);

  TalkingWindow &w = open_window();
  const std::string incomplete = "The wrench's answer is incomplete. Data transfer incomplete.";
  const auto usable = [&] { return usable_after_a_failed_read(w); };
  const auto boxes_told = [&](long n) { return std::count(boxes.begin(), boxes.end(), incomplete) == n; };
  EXPECT_TRUE(gui::wait_until([&] { return boxes_told(1); }, 30000));
  EXPECT_TRUE(gui::wait_until(usable, 20000)) << "the buttons are free again";
  EXPECT_NE(gui::screenshot("short_answer_box_after", GTK_WIDGET(w.gobj())), "");
  const unsigned asked = wrench.requests();
  EXPECT_LT(asked, 40u) << "the read and ten asks, not a storm";

  user::click(w.read_again_button);
  EXPECT_TRUE(gui::wait_until([&] { return boxes_told(2); }, 30000));
  EXPECT_TRUE(gui::wait_until(usable, 20000));
  finish(options);
}

// A wrench that answers the language ask at its full length but with sub-code 05 in place of 02, as
// long as an unanswered ask is repeated: the ask goes out no more often than that, one box tells, the
// reading window closes with the buttons free, and Read Again then reads the wrench to its end.
TEST_F(HomeWithWrench, AnAnswerNamingAnotherRequestEndsTheReadWithABoxAndReadAgainWorks) {
  wsim::Options options = PluggedWrench::options_in(dir);
  options.knobs.raw_answers.push_back({wsim::Selector::parse("15#1-" + std::to_string(LSM_ANSWER_TIMEOUTS)),
                                       {0xAE, 0x05, 0x15, 0x05, 0x00, 0x44, 0x45, 0x56}});
  PluggedWrench plugged;
  wsim::Simulator &wrench = plugged.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()), options);

  TalkingWindow &w = open_window();
  const std::string unfitting = "The wrench's answer does not fit the request. Data transfer incomplete.";
  const auto usable = [&] { return usable_after_a_failed_read(w); };
  const auto wrench_rows = [&] { return w.tree_wrench_sequences->getStore()->getModel().get_lines().size(); };
  EXPECT_TRUE(gui::wait_until([&] { return std::count(boxes.begin(), boxes.end(), unfitting) == 1; }, 30000));
  EXPECT_TRUE(gui::wait_until(usable, 20000)) << "the buttons are free again";
  EXPECT_NE(gui::screenshot("answer_naming_another_request_box_after", GTK_WIDGET(w.gobj())), "");
  EXPECT_EQ(wrench_rows(), 0u) << "nothing but a whole read fills the wrench's lists";
  EXPECT_LT(wrench.requests(), 30u) << "the read's first asks and ten language asks, not a storm";

  user::click(w.read_again_button);
  EXPECT_TRUE(gui::wait_until([&] { return usable() && wrench_rows() == 2u; }, 30000)) << "read to its end";
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), unfitting), 1) << "Read Again ends without it";
  EXPECT_NE(gui::screenshot("answer_naming_another_request_read_again", GTK_WIDGET(w.gobj())), "");
  finish(options);
}

// Two library fasteners in one sequence, one of them with a torque tolerance another program set
// beyond what the wrench's field holds (1e300 %, the REAL +Inf): the sequence goes into the wrench's
// list, but its save is refused with the range box, and the wrench keeps its image.
TEST_F(HomeWithWrench, AToleranceTheFieldCannotHoldIsRefusedAndTheWrenchKeepsItsImage) {
  const char *const range_box = "There are target values out of device measure range. Saving data not possible";
  for (const char *tolerance : {"tol_lower=1e300", "tol_upper=9e999"}) {
    SCOPED_TRACE(tolerance);
    sql("delete from sequence_joints; delete from sequence; delete from joint_setting;" +
        library_fastener_sql(301, "Tsound", 30) + library_fastener_sql(302, "Todd", 30) +
        library_sequence_sql(401, "Pair", {301, 302}) +
        "update joint_setting set tolerance_fun=1, tol_lower=5, tol_upper=5;");
    // Another program of the line, while the window is not looking.
    sql(std::string("update joint_setting set ") + tolerance + " where id=302;");
    wsim::Options options = PluggedWrench::options_in(dir);
    options.knobs.reboot = wsim::Reboot::Stay;
    PluggedWrench plugged;
    wsim::Simulator &wrench = plugged.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()), options);

    boxes.clear();
    TalkingWindow &w = open_window(UsageMode::standard);
    CorvanStateMachine &conversation = *w.get_machine();
    const auto wrench_rows = [&] { return w.tree_wrench_sequences->getStore()->getModel().get_lines().size(); };
    const auto settled = [&] {
      return conversation.connected && !conversation.transfer_running() && conversation.ctx.state == LSM_FIRMWARE &&
             conversation.ctx.target_sub_state == CorvanStateMachine::SUBS_IDLE &&
             w.save_parameters_button->is_sensitive();
    };
    ASSERT_TRUE(gui::wait_until([&] { return settled() && wrench_rows() == 2u; }, 60000));
    const std::vector<uint8_t> before = wrench.state().image;

    for (const cH_RowDataBase &row : w.tree_database_sequences->getStore()->getModel().get_lines())
      if (static_cast<const SequenceListRow &>(*row).id() == 401 && !static_cast<const SequenceListRow &>(*row).is_fastener())
        user::choose_row(*w.tree_database_sequences, row);
    user::click(w.database_to_wrench_button);
    ASSERT_EQ(wrench_rows(), 3u);
    answer = dialog_yes;  // the save's question
    user::click(w.save_parameters_button);
    answer = dialog_no;
    EXPECT_TRUE(gui::wait_until([&] { return std::count(boxes.begin(), boxes.end(), range_box) == 1; }, 30000));
    EXPECT_TRUE(gui::wait_until(settled, 20000));
    EXPECT_EQ(wrench.state().image, before) << "the wrench keeps its image";
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), range_box), 1);
    EXPECT_NE(gui::screenshot("tolerance_beyond_its_field_refused", GTK_WIDGET(w.gobj())), "");
    finish(options);
    window.reset();
    gui::settle();
  }
}

}  // namespace
