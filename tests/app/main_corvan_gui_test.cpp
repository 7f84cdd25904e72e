// The main window built as the program builds it, on a database of its own in a temporary working
// directory (with the run directory's language database): the first start's boxes, what each
// usage mode shows, a declined creation, and exceptions that leave a handler or the idle step.

#include "app/main_window/main_corvan.h"

#include "Ardelnix_Base/sql_test_db.h"
#include "SQLerror_sqlite.h"
#include "app/assembly_slot.h"
#include "app/cv_easy.h"
#include "app/program_errors.h"
#include "app/program_start.h"
#include "Hooks/dialog_hook.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"
#include "platform/adapter_addresses.h"
#include "devicelink/corvan_session.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "window_work_dir.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "main_window_workspace.h"

#include "plugged_wrench.h"

#include "user_input.h"
#include "stepped_main_window.h"

namespace {

const std::vector<std::string> first_start_boxes = {
    "Database is empty - no operations possible.",
    "Do you want to create default database now ?",
    "Please restart the program due to changed database",
};

TEST_F(MainCorvanWindow, FirstStartCreatesTheSchemaAndTheWindowComesUpReady) {
  testing::internal::CaptureStdout();
  build();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(boxes, first_start_boxes);
  EXPECT_NE(out.find("md5 calculated to:6bb241e567d52d18f4430f2dda605f35"), std::string::npos) << out;
  EXPECT_EQ(schema_ready, 1);
  EXPECT_TRUE(window->database_usable());
  EXPECT_TRUE(window->idle_connected());
  EXPECT_EQ(sql("select count(*) from users"), "0");  // the program start records the user

  TestWindow &w = *window;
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
  EXPECT_EQ(MainPage(w.main_notebook->get_current_page()), MainPage::home);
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
  // A whole start makes the toolkit complain about nothing.
  EXPECT_EQ(gui::complaints(), std::vector<std::string>());
}

TEST_F(MainCorvanWindow, DeclinedCreationLeavesAnEmptyFileAndNoIdleHandler) {
  answer = dialog_no;
  testing::internal::CaptureStderr();
  build();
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
    UsageMode mode;
    bool location, debug, infrastructure, infrastructure_sensitive, easy, easy_sensitive, default_box;
    int top_page;
  };
  // Without an adapter the terminal is not recognised: the easy frame, where shown, keeps only its
  // way to the setup page, its slot is closed.
  const Row rows[] = {
      {UsageMode::standard, false, false, false, false, false, false, true, 0},
      {UsageMode::admin, false, false, false, false, false, false, true, 0},
      {UsageMode::easy, true, true, true, true, true, true, false, 1},
      {UsageMode::debug, false, true, true, true, false, false, true, 0},
      {UsageMode::full, true, true, true, true, false, false, true, 0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(int(r.mode));
    boxes.clear();
    build(r.mode);
    TestWindow &w = *window;
    expect_part(w.database_location_frame, r.location, "Database Location");
    expect_part(w.debug_flags_frame, r.debug, "DEBUG");
    expect_part(w.infrastructure_box, r.infrastructure, "Infrastruktur");
    EXPECT_EQ(w.infrastructure_box->get_sensitive(), r.infrastructure_sensitive);
    expect_part(w.easy_frame, r.easy, "easy frame");
    EXPECT_EQ(w.easy_frame->get_sensitive(), r.easy_sensitive);
    EXPECT_FALSE(w.easy_frame->slot->get_sensitive());
    expect_part(w.default_box, r.default_box, "default box");
    EXPECT_EQ(w.default_box->get_sensitive(), r.default_box);
    EXPECT_EQ(w.top_notebook->get_current_page(), r.top_page);
    expect_part(w.save_assembly_object_check, false, "save assembly object data");
    if (w.save_assembly_object_check) {
      EXPECT_FALSE(w.save_assembly_object_check->get_sensitive());
    }
    w.stop_idle();
    if (r.mode == UsageMode::standard || r.mode == UsageMode::debug) {
      w.show();
      EXPECT_FALSE(
          gui::screenshot("main_window_mode_" + std::to_string(int(r.mode)), GTK_WIDGET(w.gobj())).empty());
    }
    window.reset();
    gui::settle();
  }
}

TEST_F(MainCorvanWindow, AnExceptionFromAHandlerOrTheIdleStepIsBoxedAndTheProgramGoesOn) {
  build();
  window->show();
  boxes.clear();
  // a button the user reaches without a wrench: "show filter settings" on the Fastener Data page
  window->show_filter_button->signal_clicked().connect([] { throw std::runtime_error("handler failed"); });
  user::click(window->fastener_data_radio);
  user::click(window->show_filter_button);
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

TEST_F(MainCorvanWindow, TheIdleHandlerReadsTheSimulatedWrenchImportsItsResultsAndWritesTheDeletion) {
  // A KESTRO Q87 holding two fasteners, two sequences and three results.
  const std::string results =
      "[result]\nsequence = 1\nfastener = 1\noffset = 60\ntorque = 50200\nangle = 312\n"
      "[result]\nsequence = 0\nfastener = 0\noffset = 120\ntorque = 25100\nangle = 905\n"
      "[result]\nsequence = 1\nfastener = 0\noffset = 180\ntorque = 24600\nangle = 0\n";
  const wsim::Options options = PluggedWrench::options_in(dir);
  PluggedWrench plugged;
  wsim::Simulator &wrench = plugged.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()) + results, options);
  const int results_on_wrench = corvan_test::result_chunks(wrench.state().image);
  ASSERT_EQ(results_on_wrench, 3);

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  build();
  TestWindow &w = *window;
  w.talk = true;
  w.show();
  answer = dialog_no;
  const auto imported = [&] { return sql("select count(*) from joint_data"); };
  // The read ends in the import; answered No, the delete-joints question leaves the results on the wrench.
  const bool read = gui::wait_until([&] { return imported() == "3"; }, 60000);
  const CorvanStateMachine &conversation = *w.get_machine();
  EXPECT_TRUE(read) << wrench.requests() << " requests";
  EXPECT_TRUE(conversation.connected);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(&conversation.device_info[16]), 10), "KESTRO Q87");
  EXPECT_EQ(sql("select serno, time-1700000000, max_torque, max_angle, s.name, j.name from joint_data d "
                "join sequence s on s.id=d.sequence_id join joint_setting j on j.id=d.settings_id order by d.time"),
            "123456789|60|50200|312|Wheel hub|M10\n123456789|120|25100|905|S1|M8\n"
            "123456789|180|24600|0|Wheel hub|M8");
  EXPECT_EQ(corvan_test::result_chunks(wrench.state().image), results_on_wrench);

  // The cable is pulled; the program notices and keeps going, and picks the wrench up again when it
  // returns. With "delete data on connect" on, that read deletes the results on the wrench: the
  // written image holds none, and the database keeps every result once.
  user::click(w.settings_radio);
  ASSERT_TRUE(user::open_page_of(*w.delete_on_connect_check));
  user::click(w.delete_on_connect_check);
  ASSERT_TRUE(w.delete_on_connect_check->get_active());
  const unsigned before = wrench.requests();
  wrench.vanish(1500);
  EXPECT_TRUE(gui::wait_until([&] { return !conversation.connected; }, 30000));
  EXPECT_TRUE(gui::wait_until([&] { return corvan_test::result_chunks(wrench.state().image) == 0; }, 60000))
      << wrench.requests() - before << " requests since the return";
  EXPECT_TRUE(gui::wait_until([&] { return conversation.connected; }, 30000));
  EXPECT_EQ(imported(), "3");
  w.stop_idle();
  const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(w.database_usable());
  // The conversation's own lines: the link opened on the wrench's path, the wrench found, lost and
  // found again.
  EXPECT_NE(out.find("open " + options.link_path + "="), std::string::npos);
  size_t found = 0;
  for (size_t at = out.find("firmware connected"); at != std::string::npos; at = out.find("firmware connected", at + 1))
    ++found;
  EXPECT_EQ(found, 2u);
  // The emptied device page's own lines come between the two.
  const size_t lost = out.find("device lost\n");
  EXPECT_NE(lost, std::string::npos);
  EXPECT_NE(out.find("hardware error\n", lost), std::string::npos);
  // The question after the first read only: the second deletes without asking.
  std::vector<std::string> expected = first_start_boxes;
  expected.push_back("<b>Reading joints from device to database</b>\n\nDo you want to delete the joints from device now?");
  EXPECT_EQ(boxes, expected);
  if (HasFailure()) {
    std::ifstream transcript(options.transcript_path);
    std::cerr << "stdout:\n" << out << "\nstderr:\n" << err << "\ntranscript:\n" << transcript.rdbuf();
  }
}

}  // namespace
