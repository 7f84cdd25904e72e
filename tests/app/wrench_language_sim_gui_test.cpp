// The wrench's language end to end: the real main window under Xvfb talks to the simulated wrench
// on a pseudo-terminal, with the run directory's language database. A new wrench in another
// language is offered the program language, a known one in an unlisted language the second offer;
// a yes uploads the block, the wrench restarts, is read again and nothing more is asked.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "app/load_lang_dialog.h"
#include "datastore/builtin_language.h"
#include "datastore/language_block.h"
#include "datastore/language_store.h"
#include "devicelink/corvan_session.h"
#include "datastore/program_languages.h"
#include "platform/environment.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"

#include "rules/language_questions.h"

#include "hang_guard.h"
#include "odd_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "gui_support.h"
#include "test_window.h"
#include "language_window_session.h"
#include "user_input.h"

namespace {


// A window whose conversation steps may not block: a step held longer than the guard's time is
// taken back and noted.
class GuardedWindow : public TestWindow {
 public:
  using TestWindow::TestWindow;
  bool blocked = false;

 protected:
  void step_conversation() override {
    HangGuard guard(10);
    TestWindow::step_conversation();
    blocked = blocked || guard.fired();
  }
};

class WrenchLanguageSession : public LanguageWindowSession<TestWindow> {
 protected:
  // Builds the window of start(); the plain test window when empty.
  std::function<std::unique_ptr<TestWindow>()> make_window;

  // The wrench reporting `letters`, then the window built with the first start's boxes answered
  // and forgotten, and its idle handler talking to the wrench. `known_sql` runs on the database the
  // window has brought up to date, before the wrench is first heard.
  void start(const char *letters, int answer_to_language, const std::string &known_sql = "") {
    std::string description = corvan_test::kestro();
    description.replace(description.find("language = DE"), 13, std::string("language = ") + letters);
    wsim::Options options = PluggedWrench::options_in(dir);
    options.knobs.reboot_ms = 300;
    options.dump_language_path = dir + "/uploaded_language.bin";
    wrench.plug(description, options);
    answer = dialog_yes;
    testing::internal::CaptureStdout();
    window = make_window ? make_window() : std::make_unique<TestWindow>(UsageMode::standard);
    window->talk = true;
    ASSERT_TRUE(window->database_usable());
    if (!known_sql.empty()) {
      ASSERT_EQ(sql(known_sql), "");
    }
    boxes.clear();
    answer = answer_to_language;
  }
  std::string finish() {
    window->stop_idle();
    return testing::internal::GetCapturedStdout();
  }
  const CorvanStateMachine &conversation() { return *window->get_machine(); }
  // Read completely: connected, no transfer under way, no upload due.
  bool read_through() {
    const CorvanStateMachine &c = conversation();
    return c.connected && !c.transfer_running() && !CorvanStateMachine::upload_pending &&
           c.ctx.state == LSM_FIRMWARE && c.ctx.target_sub_state == CorvanStateMachine::SUBS_IDLE;
  }
  bool reports(const char *letters) { return wrench->state().language == letters; }
  // Ends the wrench, which dumps the language data it received, and compares the dump with `sent`
  // byte for byte.
  std::string uploaded_compared_with(const uint8_t *sent, size_t length) {
    wrench->stop();
    const std::string expected = dir + "/expected_language.bin";
    std::ofstream(expected, std::ios::binary).write(reinterpret_cast<const char *>(sent), length);
    const std::string cmd = "cmp " + expected + " " + dir + "/uploaded_language.bin 2>&1";
    std::string out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, p)) out += buf;
      if (pclose(p) != 0 && out.empty()) out = "cmp failed";
    }
    return out;
  }
};

TEST_F(WrenchLanguageSession, ANewWrenchInEnglishGetsGermanOnYes) {
  start("EN", dialog_yes);
  // The transfer window while the block goes out: the language named, the bar filling.
  ASSERT_TRUE(gui::wait_until(
      [&] {
        return transfer_window && transfer_window->get_visible() && transfer_window->progress_bar->get_fraction() > 0.2;
      },
      90000));
  EXPECT_EQ(transfer_window->text_label->get_text(), "Setting up \"DE\" language data on the wrench.");
  // The idle step held while the screenshot lets the loop run dry: stepping on, the upload may end,
  // and hide the window, before it is drawn.
  window->stop_idle();
  EXPECT_NE(gui::screenshot("transfer_window", GTK_WIDGET(transfer_window->gobj())), "");
  window->resume_idle();
  EXPECT_TRUE(gui::wait_until([&] { return reports("DE") && read_through() && conversation().wrench_language ==
                                                                                  language_key("DE"); },
                              90000));
  EXPECT_TRUE(gui::wait_until([&] { return !transfer_window->get_visible(); })) << "hidden once the wrench is idle";
  const std::string out = finish();
  EXPECT_EQ(boxes, std::vector<std::string>{first_question}) << "asked once, not again after the restart";
  const wsim::WrenchState state = wrench->state();
  ASSERT_TRUE(state.language_header.has_value());
  EXPECT_EQ((*state.language_header)[4], 'D');
  EXPECT_EQ((*state.language_header)[5], 'E');
  language_store.build_language_block(language_key("DE"));
  const CorvanHost::LanguageBlock de = language_store.built_language_block(language_key("DE"));
  ASSERT_FALSE(de.data.empty());
  EXPECT_EQ(uploaded_compared_with(de.data.data(), de.data.size()), "");
  // The name field as the wrench fills it, blanks included.
  EXPECT_EQ(sql("select serno, type from devices"), "123456789|" + window->get_device_name());
  EXPECT_EQ(window->get_device_name().rfind("KESTRO Q87", 0), 0u);
}

TEST_F(WrenchLanguageSession, ANewWrenchInEnglishKeepsItOnNo) {
  start("EN", dialog_no);
  EXPECT_TRUE(gui::wait_until([&] { return read_through() && !boxes.empty(); }, 90000));
  EXPECT_TRUE(gui::wait_until([&] { return window->wrench_language_combo->get_active_text() == "EN"; }, 30000));
  finish();
  EXPECT_EQ(boxes, std::vector<std::string>{first_question});
  EXPECT_FALSE(wrench->state().language_header.has_value()) << "nothing uploaded";
  EXPECT_TRUE(reports("EN"));
  EXPECT_EQ(sql("select count(*) from devices"), "1");
}

TEST_F(WrenchLanguageSession, AKnownWrenchInAnUnlistedLanguageGetsTheBuiltInBlock) {
  start("XX", dialog_yes, "insert into devices (serno,type) values (123456789,'KESTRO Q87')");
  EXPECT_TRUE(gui::wait_until([&] { return wrench->state().language_header.has_value(); }, 90000));
  EXPECT_TRUE(gui::wait_until([&] { return reports("DE") && read_through() && conversation().wrench_language ==
                                                                                  language_key("DE"); },
                              90000));
  finish();
  EXPECT_EQ(boxes, std::vector<std::string>{second_question});
  const wsim::WrenchState state = wrench->state();
  EXPECT_EQ(state.language_data.size(), builtin_language_length);
  EXPECT_EQ(uploaded_compared_with(builtin_language_data, builtin_language_length), "");
  EXPECT_EQ(sql("select count(*) from devices"), "1");
}

// A FIFO nobody reads at the transfer log's name: the window neither waits for a reader nor writes
// into it. The box says the log is off, and the upload lands whole.
TEST_F(WrenchLanguageSession, ATransferLogNameThatHoldsAFifoIsRefusedAndTheUploadLands) {
  const OddNode fifo(odd_kind(OddKind::fifo), dir + "/font_log_123456789");
  ASSERT_TRUE(fifo.placed);
  GuardedWindow *guarded = nullptr;
  make_window = [&] {
    auto built = std::make_unique<GuardedWindow>(UsageMode::standard);
    guarded = built.get();
    return built;
  };
  start("EN", dialog_yes);
  EXPECT_TRUE(gui::wait_until([&] { return reports("DE") && read_through() && conversation().wrench_language ==
                                                                                  language_key("DE"); },
                              90000));
  finish();
  EXPECT_FALSE(guarded->blocked) << "the window waited for a reader of the log";
  // The log's box at each start of the upload: a busy machine may answer late, and the upload starts over.
  ASSERT_GE(boxes.size(), 2u);
  std::vector<std::string> expected(boxes.size(), norvane_tr("Opening the logfile failed. Loggin disabled."));
  expected.front() = first_question;
  EXPECT_EQ(boxes, expected);
  EXPECT_EQ(fifo.changed(), "");
  language_store.build_language_block(language_key("DE"));
  const CorvanHost::LanguageBlock de = language_store.built_language_block(language_key("DE"));
  ASSERT_FALSE(de.data.empty());
  EXPECT_EQ(uploaded_compared_with(de.data.data(), de.data.size()), "");
}

// The wrench refuses a datagram in the middle of the upload: the box tells, the wrench buttons work
// again while it stays, and when it comes back the upload is offered again and lands whole, with no
// lost-transfer box for a wrench that was only idle. A read the user asks for meanwhile keeps the
// offer, and the language chosen for it.
TEST_F(WrenchLanguageSession, ARefusedUploadIsToldAndLandsAtTheNextConnection) {
  for (bool read_again : {false, true}) {
    SCOPED_TRACE(read_again ? "read again before the cable is pulled" : "the cable pulled while idle");
    start("EN", dialog_yes);
    wsim::Knobs knobs;
    knobs.reboot_ms = 300;
    knobs.language_error = wsim::Selector::parse("15:01#38");  // a datagram in the middle
    wrench->set_knobs(knobs);
    const std::string refused = "Protokoll error:21:1";
    ASSERT_TRUE(gui::wait_until([&] { return std::count(boxes.begin(), boxes.end(), refused) == 1; }, 90000));
    EXPECT_TRUE(gui::wait_until(
        [&] {
          return read_through() && window->read_again_button->is_sensitive() &&
                 window->save_parameters_button->is_sensitive() && window->set_defaults_button->is_sensitive();
        },
        30000));
    EXPECT_FALSE(transfer_window->get_visible());
    EXPECT_TRUE(reports("EN"));

    wsim::Knobs calm;
    calm.reboot_ms = 300;
    wrench->set_knobs(calm);
    if (read_again) {
      bool reading = false;
      window->step = [&] {
        reading |= conversation().ctx.target_sub_state == CorvanStateMachine::SUBS_READ_DATA;
      };
      window->show();
      ASSERT_TRUE(user::open_page_of(*window->read_again_button));
      user::click(*window->read_again_button);
      ASSERT_TRUE(gui::wait_until([&] { return reading && read_through(); }, 90000));
      window->step = nullptr;
      EXPECT_EQ(window->wrench_language_combo->get_active_text(), "DE") << "the language offered again stays chosen";
      EXPECT_TRUE(reports("EN")) << "not tried again while the wrench stays";
    }
    wrench->vanish(500);  // the cable pulled and put back
    EXPECT_TRUE(gui::wait_until([&] { return !conversation().connected; }, 30000));
    EXPECT_TRUE(gui::wait_until([&] { return reports("DE") && read_through() && conversation().wrench_language ==
                                                                                    language_key("DE"); },
                                90000));
    finish();
    EXPECT_EQ(boxes, (std::vector<std::string>{first_question, refused}));
    language_store.build_language_block(language_key("DE"));
    const CorvanHost::LanguageBlock de = language_store.built_language_block(language_key("DE"));
    ASSERT_FALSE(de.data.empty());
    EXPECT_EQ(uploaded_compared_with(de.data.data(), de.data.size()), "");
    window.reset();
    gui::settle();
    wrench.unplug();
    ASSERT_EQ(sql("delete from devices"), "") << "new again to the next run";
  }
}

}  // namespace
