// The main window built as the program builds it, on a database of its own in a temporary working
// directory (with the run directory's language database): the first start's boxes, what each
// usage mode shows, a declined creation, and exceptions that leave a handler or the idle step.

#include "app/main_corvan.h"

#include "Ardelnix_Base/sql_test_db.h"
#include "SQLerror_sqlite.h"
#include "app/program_errors.h"
#include "app/program_start.h"
#include "datastore/dialog_hook.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "gui_support.h"

namespace {

// The window with its idle step in the test's hands.
class SteppedMainWindow : public main_corvan {
 public:
  using main_corvan::main_corvan;
  std::function<void()> step;
  int steps = 0;
  // The idle handler keeps the loop busy for good: a test stops it before it waits for the loop to
  // run dry.
  void stop_idle() { idle_connection.disconnect(); }

 protected:
  void step_conversation() override {
    ++steps;
    if (step) step();
  }
};

class MainCorvanWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    static bool handler = (install_exception_handler(), true);
    (void)handler;
    // No wrench anywhere: the link looks for one on a serial port that is not there.
    setenv("LS_IMPL", "serial", 1);
    setenv("LS_COM0", "/nonexistent/wrench", 1);
    old_cwd = std::filesystem::current_path();
    dir = make_temp_dir();
    const char *bin = std::getenv("NORVANE_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    std::filesystem::copy_file(std::string(bin) + "/run/norvane_i18n.db", dir + "/norvane_i18n.db");
    std::filesystem::current_path(dir);
    ASSERT_EQ(open_main_database("norvane.db"), "");
    current_user_id = -1;
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return r.kind == DialogRequest::question ? answer : dialog_ok;
    });
    gui::complaints().clear();
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    set_dialog_answerer({});
    if (db_connection) dbclose();
    if (!old_cwd.empty()) std::filesystem::current_path(old_cwd);
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  void build(int mode) {
    window = std::make_unique<SteppedMainWindow>(mode, [this] { ++schema_ready; });
  }

  std::string sql(const std::string &statement) {
    std::string out = sqlite3_cli(dir + "/norvane.db", statement);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  std::filesystem::path old_cwd;
  std::string dir;
  int answer = dialog_yes;
  std::vector<std::string> boxes;
  int schema_ready = 0;
  std::unique_ptr<SteppedMainWindow> window;
};

const std::vector<std::string> first_start_boxes = {
    "Database is empty - no operations possible.",
    "Do you want to create default database now ?",
    "Please restart the program due to changed database",
};

TEST_F(MainCorvanWindow, FirstStartCreatesTheSchemaAndTheWindowComesUpReady) {
  testing::internal::CaptureStdout();
  build(0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(boxes, first_start_boxes);
  EXPECT_NE(out.find("md5 calculated to:6bb241e567d52d18f4430f2dda605f35"), std::string::npos) << out;
  EXPECT_EQ(schema_ready, 1);
  EXPECT_TRUE(window->database_usable());
  EXPECT_TRUE(window->idle_connected());
  EXPECT_EQ(sql("select count(*) from users"), "0");  // the program start records the user

  SteppedMainWindow &w = *window;
  EXPECT_EQ(w.cumulation_combo->get_active_text(), "Time");
  if (w.tara_check_combo) {
    EXPECT_EQ(w.tara_check_combo->get_active_text(), "50%");
  }
  if (w.version_label) {
    EXPECT_EQ(w.version_label->get_label(), "<b>1.2.4.0</b>");
  }
  if (w.db_revision_label) {
    EXPECT_EQ(w.db_revision_label->get_label(), "<b>6bb241e5</b>");
  }
  EXPECT_EQ(w.main_notebook->get_current_page(), 0);
  EXPECT_EQ(w.results_notebook->get_current_page(), 0);
  EXPECT_TRUE(w.results_list_box->get_visible());
  EXPECT_FALSE(w.results_filter_box->get_visible());
  EXPECT_EQ(w.serial_number_caption->get_name(), "label_serial_number_name");
  // The conversation is stepped from the idle handler.
  EXPECT_TRUE(gui::wait_until([&] { return w.steps > 0; }));
  w.stop_idle();

  w.set_title("Norvane 1.2.4");
  w.show();
  EXPECT_FALSE(gui::screenshot("main_window_started", GTK_WIDGET(w.gobj())).empty());
  // The layout's spin buttons still carry page sizes (its own warning, not the window's).
  for (const std::string &c : gui::complaints())
    EXPECT_NE(c.find("non-zero page size is deprecated"), std::string::npos) << c;
}

TEST_F(MainCorvanWindow, DeclinedCreationLeavesAnEmptyFileAndNoIdleHandler) {
  answer = dialog_no;
  testing::internal::CaptureStderr();
  build(0);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], first_start_boxes[1]);
  EXPECT_NE(err.find("Database is empty - no operations possible."), std::string::npos) << err;
  EXPECT_FALSE(window->database_usable());
  EXPECT_FALSE(window->idle_connected());
  EXPECT_EQ(schema_ready, 0);
  if (window->db_revision_label) {
    EXPECT_EQ(window->db_revision_label->get_label(), "<b>empty</b>");
  }
  gui::settle();
  EXPECT_EQ(window->steps, 0);
  EXPECT_EQ(std::filesystem::file_size(dir + "/norvane.db"), 0u);
  EXPECT_EQ(sql(".tables"), "");
}

// Visible and sensitive state of one part of the window; null parts (pages still to be built) are
// not looked at.
void expect_part(Gtk::Widget *part, bool visible, const char *name) {
  SCOPED_TRACE(name);
  if (part) {
    EXPECT_EQ(part->get_visible(), visible);
  }
}

TEST_F(MainCorvanWindow, EachUsageModeShowsItsParts) {
  struct Row {
    int mode;
    bool location, debug, infrastructure, infrastructure_sensitive, easy, easy_sensitive, default_box;
    int top_page;
  };
  // The terminal is never recognised yet: the easy frame, where shown, is insensitive.
  const Row rows[] = {
      {0, false, false, false, false, false, false, true, 0}, {1, false, false, false, false, false, false, true, 0},
      {2, true, true, true, true, true, false, false, 1},     {3, false, true, true, true, false, false, true, 0},
      {4, true, true, true, true, false, false, true, 0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.mode);
    boxes.clear();
    build(r.mode);
    SteppedMainWindow &w = *window;
    expect_part(w.database_location_frame, r.location, "Database Location");
    expect_part(w.debug_flags_frame, r.debug, "DEBUG");
    expect_part(w.infrastructure_box, r.infrastructure, "Infrastruktur");
    EXPECT_EQ(w.infrastructure_box->get_sensitive(), r.infrastructure_sensitive);
    expect_part(w.easy_frame, r.easy, "easy frame");
    EXPECT_EQ(w.easy_frame->get_sensitive(), r.easy_sensitive);
    expect_part(w.default_box, r.default_box, "default box");
    EXPECT_EQ(w.default_box->get_sensitive(), r.default_box);
    EXPECT_EQ(w.top_notebook->get_current_page(), r.top_page);
    expect_part(w.save_assembly_object_check, false, "save assembly object data");
    if (w.save_assembly_object_check) {
      EXPECT_FALSE(w.save_assembly_object_check->get_sensitive());
    }
    w.stop_idle();
    if (r.mode == 0 || r.mode == 3) {
      w.show();
      EXPECT_FALSE(gui::screenshot("main_window_mode_" + std::to_string(r.mode), GTK_WIDGET(w.gobj())).empty());
    }
    window.reset();
    gui::settle();
  }
}

TEST_F(MainCorvanWindow, AnExceptionFromAHandlerOrTheIdleStepIsBoxedAndTheProgramGoesOn) {
  build(0);
  boxes.clear();
  window->read_again_button->signal_clicked().connect([] { throw std::runtime_error("handler failed"); });
  window->read_again_button->set_sensitive(true);
  window->read_again_button->clicked();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "handler failed");

  int throws = 0;
  window->step = [&] {
    if (throws++ == 0) throw SQLerror_sqlite("idle step", 5, "database is locked");
  };
  ASSERT_TRUE(gui::wait_until([&] { return boxes.size() == 2 && throws > 1; }));
  EXPECT_EQ(boxes[1], db_error_text(SQLerror_sqlite("idle step", 5, "database is locked")));
  EXPECT_TRUE(window->idle_connected());
}

}  // namespace
