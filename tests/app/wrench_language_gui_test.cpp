// The wrench's language at connection in the real main window, and the transfer window that shows
// reads and language uploads: the first question for a new wrench, the import's language step
// with its second question, a choice that survives a disconnect while an upload is pending.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/progress_pulse.h"
#include "app/dialog_answer.h"
#include "app/frage_dialog.h"
#include "app/language_combos.h"
#include "app/load_lang_dialog.h"
#include "datastore/builtin_language.h"
#include "datastore/language_block.h"
#include "datastore/language_store.h"
#include "datastore/program_languages.h"
#include "platform/environment.h"
#include "records/le_bytes.h"

#include "rules/language_questions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "gui_support.h"
#include "test_window.h"
#include "language_window_workspace.h"

namespace {


// Builds a real main window over the language workspace. Wrench details are written straight into
// the state machine, so no link is used. The tests set `answer` to reply to each question and
// compare `boxes` with the texts of the questions shown.
class WrenchLanguageWindow : public ::testing::Test, protected LanguageWindowWorkspace {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    open_with_languages();
    // A failed workspace open is a fatal failure, so SetUp returns before building a window on a
    // database that is not there.
    if (HasFatalFailure()) return;
    window = std::make_unique<TestWindow>(UsageMode::standard);
    // With the idle handler stopped, only the test changes the machine's state.
    window->stop_idle();
    ASSERT_TRUE(window->database_usable());
    boxes.clear();
    // Only what the language steps and the transfer window complain of counts.
    gui::complaints().clear();
  }
  // upload_pending is static and one test sets it, so it is cleared after the window is gone and
  // before the workspace closes, keeping it from leaking into the next test.
  void TearDown() override {
    window.reset();
    gui::settle();
    CorvanStateMachine::upload_pending = false;
    close();
  }

  // A KESTRO Q87 with serial 123456789 that answered its language with `letters`.
  void connect_wrench(const char *letters) {
    CorvanStateMachine &m = window->machine;
    // The serial is written with put_u32, and the 16-byte type name is padded with NULs into
    // device_info bytes 16 to 31.
    put_u32(m.ctx.device_info + LSM_INFO_SERIAL, 123456789);
    std::memcpy(&m.device_info[16], "KESTRO Q87\0\0\0\0\0\0", 16);
    m.wrench_language = language_key(letters);
    m.connected = true;
  }
  std::string active_wrench_language() const { return window->wrench_language_combo->get_active_text(); }
  // Reads the text in column 0 of the combo model's first row, which the import cases expect to be
  // "DE" or "--".
  std::string first_wrench_language() const {
    Gtk::TreeModel::Children rows = window->wrench_language_combo->get_model()->children();
    std::string text;
    rows.begin()->get_value(0, text);
    return text;
  }

  std::unique_ptr<TestWindow> window;
};

// check_new_wrench returns true when the yes leaves an upload pending. It stores the wrench row,
// and on a second call the serial is known, so nothing is asked.
TEST_F(WrenchLanguageWindow, ANewWrenchInAnotherLanguageIsOfferedTheProgramLanguage) {
  connect_wrench("EN");
  answer = dialog_yes;
  EXPECT_TRUE(window->check_new_wrench());
  EXPECT_EQ(boxes, std::vector<std::string>{first_question});
  EXPECT_EQ(sql("select serno, type from devices"), "123456789|KESTRO Q87");
  EXPECT_EQ(active_wrench_language(), "DE");
  EXPECT_EQ(window->chosen_wrench_language(), language_key("DE"));
  EXPECT_FALSE(window->built_language_block().data.empty()) << "DE built from the language database";

  boxes.clear();
  EXPECT_FALSE(window->check_new_wrench()) << "known now";
  EXPECT_TRUE(boxes.empty());
}

// The question as the user meets it: the real box on the main window, answered on screen.
TEST_F(WrenchLanguageWindow, TheFirstQuestionIsARealBoxOnTheMainWindow) {
  connect_wrench("EN");
  set_dialog_answerer({});
  install_dialog_boxes();
  std::string screenshot;
  bool on_the_window = false;
  // The timeout plays the user. Every 10 ms it looks for a mapped frage_dialog, records whether it
  // is transient for the main window, takes a screenshot and answers yes. Returning false then
  // ends the polling.
  sigc::connection user = Glib::signal_timeout().connect(
      [&] {
        for (Gtk::Window *top : Gtk::Window::list_toplevels())
          if (auto *box = dynamic_cast<frage_dialog *>(top)) {
            if (!box->get_mapped()) return true;
            on_the_window = box->get_transient_for() == window.get();
            screenshot = gui::screenshot("wrench_language_question", GTK_WIDGET(box->gobj()));
            box->response(Gtk::RESPONSE_YES);
            return false;
          }
        return true;
      },
      10);
  const bool pending = window->check_new_wrench();
  user.disconnect();
  set_dialog_presenter({});
  EXPECT_TRUE(pending);
  EXPECT_TRUE(on_the_window);
  EXPECT_NE(screenshot, "");
  EXPECT_EQ(active_wrench_language(), "DE");
}

struct ImportCase {
  const char *letters;
  int answer;
  std::vector<std::string> questions;
  bool pending;
  const char *active, *first;
  bool builtin;
};

TEST_F(WrenchLanguageWindow, TheImportsLanguageStep) {
  // EN is a listed language: nothing is asked, EN stays active and DE is listed first. XX is
  // unlisted: the second question comes up, and a no leaves "--" while a yes picks DE from the
  // built-in block with an upload pending.
  const ImportCase cases[] = {
      {"EN", dialog_yes, {}, false, "EN", "DE", false},
      {"XX", dialog_no, {second_question}, false, "--", "--", false},
      {"XX", dialog_yes, {second_question}, true, "DE", "--", true},
  };
  for (const ImportCase &c : cases) {
    SCOPED_TRACE(std::string(c.letters) + " answer " + std::to_string(c.answer));
    connect_wrench(c.letters);
    boxes.clear();
    answer = c.answer;
    EXPECT_EQ(window->choose_wrench_language(), c.pending);
    EXPECT_EQ(boxes, c.questions);
    EXPECT_EQ(active_wrench_language(), c.active);
    EXPECT_EQ(first_wrench_language(), c.first);
    EXPECT_EQ(window->builtin_language_selected(), c.builtin);
  }
}

TEST_F(WrenchLanguageWindow, DecliningTheUnlistedLanguageSendsNoBlock) {
  connect_wrench("XX");
  answer = dialog_no;
  EXPECT_FALSE(window->choose_wrench_language());
  EXPECT_EQ(window->chosen_wrench_language(), CorvanHost::language_none);
  EXPECT_TRUE(window->built_language_block().data.empty());
}

TEST_F(WrenchLanguageWindow, YesToTheUnlistedLanguageUploadsTheBuiltInBlock) {
  connect_wrench("XX");
  answer = dialog_yes;
  ASSERT_TRUE(window->choose_wrench_language());
  ASSERT_TRUE(window->builtin_language_selected());
  const CorvanHost::LanguageBlock block = window->builtin_language_block();
  ASSERT_EQ(block.data.size(), builtin_language_length);
  EXPECT_EQ(0, std::memcmp(block.data.data(), builtin_language_data, builtin_language_length));
}

// While an upload is pending, resetting the device page keeps the chosen "--". Once nothing is
// pending, the same reset shows "DE".
TEST_F(WrenchLanguageWindow, APendingChoiceSurvivesADisconnect) {
  connect_wrench("XX");
  answer = dialog_no;
  window->choose_wrench_language();
  CorvanStateMachine::upload_pending = true;
  window->machine.connected = false;
  window->reset_device_page();
  EXPECT_EQ(active_wrench_language(), "--");
  CorvanStateMachine::upload_pending = false;
  window->reset_device_page();
  EXPECT_EQ(active_wrench_language(), "DE");
}

// Reads GTK's "activity-mode" property, which pulsing turns on and setting a fraction turns off.
bool pulsing(const load_lang_dialog &w) {
  gboolean activity = FALSE;
  g_object_get(G_OBJECT(w.progress_bar->gobj()), "activity-mode", &activity, nullptr);
  return activity;
}

// The one window of the process: made by the first upload (no read came before in this program).
TEST_F(WrenchLanguageWindow, TheTransferWindowShowsAnUploadThenAReadAndStaysOne) {
  // transfer_window stays null until the first show. The pulse, hide and fraction calls before
  // that must not create it.
  ASSERT_EQ(transfer_window, nullptr) << "no read or upload ran before";
  progress_pulse();
  window->progress_hide();
  window->progress_fraction(0.5);
  progress_pulse();
  EXPECT_EQ(transfer_window, nullptr) << "pulsing or hiding makes no window";

  window->progress_show_language(window->language_name(language_key("DE")));
  ASSERT_NE(transfer_window, nullptr);
  load_lang_dialog *const first = transfer_window;
  EXPECT_EQ(first->get_title(), "data transfer");
  EXPECT_FALSE(first->get_modal());
  EXPECT_TRUE(first->get_visible());
  // The markup bolds the quoted language name, while get_text gives the same sentence without
  // tags.
  EXPECT_EQ(first->text_label->get_label(), "Setting up <b>\"DE\"</b> language data on the wrench.");
  EXPECT_EQ(first->text_label->get_text(), "Setting up \"DE\" language data on the wrench.");
  window->progress_fraction(0.4);
  EXPECT_DOUBLE_EQ(first->progress_bar->get_fraction(), 0.4);
  EXPECT_NE(gui::screenshot("transfer_window_fraction", GTK_WIDGET(first->gobj())), "");

  window->progress_hide();
  EXPECT_FALSE(first->get_visible());
  // A read reuses the same window and replaces the label. Its 0.01 becomes the bar's pulse step.
  window->progress_show("Reading data from Q87", 0.01);
  EXPECT_EQ(transfer_window, first);
  EXPECT_TRUE(first->get_visible());
  EXPECT_EQ(first->text_label->get_label(), "Reading data from Q87");
  EXPECT_DOUBLE_EQ(first->progress_bar->get_pulse_step(), 0.01);
  progress_pulse();
  EXPECT_TRUE(pulsing(*first));

  // The data store's pulse reaches the window too.
  first->progress_bar->set_fraction(0);
  EXPECT_FALSE(pulsing(*first));
  progress_pulse();
  EXPECT_TRUE(pulsing(*first));

  // The name goes into the markup escaped, so '<' shows literally instead of being taken as a tag.
  first->set_language("A<B");
  EXPECT_EQ(first->text_label->get_text(), "Setting up \"A<B\" language data on the wrench.") << "escaped";
  window->progress_hide();
  EXPECT_TRUE(gui::complaints().empty()) << gui::complaints().front();
}

}  // namespace
