// The file request on the real chooser, driven from the main loop as a user would: the chosen
// name back as UTF-8, the working directory kept, the question before a file is replaced, the
// file types and the start folder.

#include "widgets/WinFileReq.h"

// Before the toolkit's X11 headers, whose macro None clashes with a gtest name.
#include <gtest/gtest.h>

#include "gui_support.h"

#include "export_test_files.h"

#include <gmock/gmock.h>
#include <gtkmm/window.h>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

using export_test::Boxes;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Returns the last visible file chooser among the toplevel windows, or null when none is shown;
// freeing the list leaves the windows themselves alone.
GtkWidget *shown_chooser() {
  GList *tops = gtk_window_list_toplevels();
  GtkWidget *found = nullptr;
  for (GList *l = tops; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) found = GTK_WIDGET(l->data);
  g_list_free(tops);
  return found;
}

std::string current_folder(GtkWidget *chooser) {
  gchar *folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
  // A chooser without a folder gives the empty string; the folder string is freed once copied.
  const std::string result = folder ? folder : "";
  g_free(folder);
  return result;
}

// The chooser lists and loads its folder in the background.
bool reaches_folder(GtkWidget *chooser, const std::string &folder) {
  return gui::wait_until([&] { return current_folder(chooser) == folder; }, 10000);
}

void choose(GtkWidget *chooser, const std::string &folder, const std::string &name) {
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
  // The folder loads in the background, so the name is set only once the chooser shows that
  // folder.
  EXPECT_TRUE(reaches_folder(chooser, folder));
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), name.c_str());
}

void respond(GtkWidget *chooser, int response) { gtk_dialog_response(GTK_DIALOG(chooser), response); }

// The names of all file types in their order, the name of the selected one, and the first type
// itself for probing with filter_shows.
struct FilterList {
  std::vector<std::string> names;
  std::string current;
  GtkFileFilter *first = nullptr;
};

FilterList filters(GtkWidget *chooser) {
  FilterList list;
  GSList *all = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
  for (GSList *l = all; l; l = l->next) {
    list.names.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(l->data)));
    if (!list.first) list.first = GTK_FILE_FILTER(l->data);
  }
  g_slist_free(all);
  GtkFileFilter *current = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser));
  // With no selected filter, current stays empty.
  if (current) list.current = gtk_file_filter_get_name(current);
  return list;
}

// Only the display name is given to the filter, so it judges by the name alone and no file needs
// to exist.
bool filter_shows(GtkFileFilter *filter, const char *display_name) {
  GtkFileFilterInfo info = {};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = display_name;
  return gtk_file_filter_filter(filter, &info);
}

// Acts on the shown chooser from the main loop, one step after the other, each once its
// condition holds. A chooser still open after the bound is cancelled, so a test cannot hang.
class ChooserDriver {
 public:
  // A step with no ready condition acts on the first tick that finds a chooser.
  struct Step {
    std::function<bool(GtkWidget *)> ready;
    std::function<void(GtkWidget *)> act;
  };
  explicit ChooserDriver(std::vector<Step> s) : steps(std::move(s)), start(std::chrono::steady_clock::now()) {
    // tick runs every 5 milliseconds from the main loop, also while the chooser's own loop runs.
    connection = Glib::signal_timeout().connect(sigc::mem_fun(*this, &ChooserDriver::tick), 5);
  }
  // Disconnecting keeps the timeout from calling a destroyed driver while steps remain.
  ~ChooserDriver() { connection.disconnect(); }
  // True only when every step acted and the bound was never reached.
  bool done() const { return next == steps.size() && !timed_out; }

 private:
  bool tick() {
    GtkWidget *chooser = shown_chooser();
    // Until a chooser is shown, ticks keep coming and do nothing.
    if (!chooser) return true;
    // The 30 seconds count from the driver's construction and are checked only while a chooser is
    // shown.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
      timed_out = true;
      respond(chooser, GTK_RESPONSE_CANCEL);
      // Returning false removes the timeout.
      return false;
    }
    // next is below steps.size() here, since the tick that acts on the last step returns false and
    // ends the timeout.
    const Step &step = steps[next];
    if (step.ready && !step.ready(chooser)) return true;
    // next moves on before act runs: if act lets the main loop turn, as reaches_folder's wait or a
    // question box may, a tick within it goes to the following step instead of running this one
    // twice.
    ++next;
    step.act(chooser);
    return next < steps.size();
  }

  std::vector<Step> steps;
  size_t next = 0;
  bool timed_out = false;
  std::chrono::steady_clock::time_point start;
  sigc::connection connection;
};

std::string working_directory() {
  char buffer[4096];
  // The empty string comes back when getcwd fails, as for a path that does not fit the buffer.
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// A chosen file joins the desktop's recent files: theirs stay in the test's own folder. Set before
// the toolkit first looks, which glib remembers for the process: at the program's start, since the
// whole program runs every case in one process, and any case shown before may have had it looked up.
void keep_recent_files_here() {
  // Static, so computed once: a later chdir, such as the one to "/" in a test, does not move the
  // folder.
  static const std::string data = working_directory() + "/xdg-data";
  // The result of mkdir is not checked; the folder may already exist from an earlier call.
  mkdir(data.c_str(), 0755);
  // With overwrite 0, an XDG_DATA_HOME already set in the environment is kept.
  setenv("XDG_DATA_HOME", data.c_str(), 0);
}
// Runs during static initialisation, before main, so the variable is set before any test shows a
// window.
[[maybe_unused]] const bool recent_files_kept_here = (keep_recent_files_here(), true);

// 26 bytes: "CSV files (*.csv)" is 17, a NUL makes 18, "*.csv" 23 and the three closing NULs 26.
const std::string csv_filter("CSV files (*.csv)\0*.csv\0\0\0", 26);

class FileChooserRequest : public testing::Test {
 protected:
  void SetUp() override {
    // A repeated call changes nothing, since the folder is computed once and a variable already
    // set is kept.
    keep_recent_files_here();
    GUI_REQUIRE_DISPLAY();
    // Cleared here so TearDown sees only the complaints of this test.
    gui::complaints().clear();
    window.set_title("Norvane");
    window.set_default_size(500, 300);
    window.show_all();
    gui::settle();
  }
  // Any complaint gathered during the test fails it here.
  void TearDown() override { EXPECT_THAT(gui::complaints(), IsEmpty()); }

  WinFileReq::completion_t recorder() {
    // Every name the request reports is kept in order, the empty name reported for a cancel
    // included.
    return [this](const std::string &name) { chosen.push_back(name); };
  }

  Gtk::Window window;
  TempDir dir;
  std::vector<std::string> chosen;
};

}  // namespace

TEST_F(FileChooserRequest, ChosenNameComesBackAsUtf8AndTheWorkingDirectoryStays) {
  const std::string folder = dir.file("Отчёт");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  export_test::write_file(folder + "/Januar.csv", "x\r\n");
  export_test::write_file(folder + "/notes.txt", "x\n");
  const std::string before = working_directory();
  // The chooser must first reach the folder of the suggested path; the checks then run on it.
  ChooserDriver driver({{[&](GtkWidget *c) { return reaches_folder(c, folder); },
                         [&](GtkWidget *c) {
                           EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(c)), GTK_FILE_CHOOSER_ACTION_SAVE);
                           EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(c)), "Export table");
                           EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(c)), window.gobj());
                           EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(c)));
                           const FilterList types = filters(c);
                           EXPECT_THAT(types.names, ElementsAre("CSV files (*.csv)"));
                           EXPECT_EQ(types.current, "CSV files (*.csv)");
                           // A name in capitals is shown too, so the type's pattern ignores case.
                           EXPECT_TRUE(filter_shows(types.first, "JANUAR.CSV"));
                           EXPECT_FALSE(filter_shows(types.first, "notes.txt"));
                           gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(c), "Übersicht.csv");
                           EXPECT_FALSE(gui::screenshot("export_save_dialog", c).empty());
                           EXPECT_FALSE(gui::screenshot("export_dialog", c).empty());
                           // Whatever the dialog does with the working directory, the request restores it.
                           ASSERT_EQ(chdir("/"), 0);
                           respond(c, GTK_RESPONSE_ACCEPT);
                         }}});
  // The last argument is the one the cases of TypesOfARequestAndItsCancel call report_cancel; with
  // false a cancel reports nothing.
  WinFileReq::run(recorder(), folder + "/Table.csv", csv_filter, "csv", "Export table", false, &window, false);
  EXPECT_TRUE(driver.done());
  // The completion gets the typed name joined to the chooser's folder.
  EXPECT_THAT(chosen, ElementsAre(folder + "/Übersicht.csv"));
  EXPECT_EQ(working_directory(), before);
  EXPECT_FALSE(shown_chooser());
}

// A folder another program named in a code page: the chooser starts in it and the chosen file's
// name keeps the folder's bytes, which is where the file must be written.
TEST_F(FileChooserRequest, AFolderWhoseNameIsNoUtf8IsStartedInAndItsFileChosen) {
  // The folder's name ends in bytes that are no valid UTF-8.
  const std::string folder = dir.file("Ordner\xe4\xdf");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ChooserDriver driver({{[&](GtkWidget *c) { return reaches_folder(c, folder); },
                         [&](GtkWidget *c) {
                           gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(c), "Tabelle.csv");
                           respond(c, GTK_RESPONSE_ACCEPT);
                         }}});
  WinFileReq::run(recorder(), folder + "/Table.csv", csv_filter, "csv", "Export table", false, &window, false);
  EXPECT_TRUE(driver.done());
  // The reported path holds the folder's bytes unchanged, not a UTF-8 form of them.
  EXPECT_THAT(chosen, ElementsAre(folder + "/Tabelle.csv"));
  EXPECT_FALSE(shown_chooser());
}

TEST_F(FileChooserRequest, AnExistingFileIsReplacedOnlyAfterYes) {
  const std::string old = dir.file("old.csv");
  export_test::write_file(old, "keep me\r\n");
  // The boxes are answered in this order: the first question with no, the second with yes.
  Boxes boxes({dialog_no, dialog_yes});
  ChooserDriver driver({{nullptr,
                         [&](GtkWidget *c) {
                           choose(c, dir.path, "old.csv");
                           respond(c, GTK_RESPONSE_ACCEPT);
                         }},
                        {[&](GtkWidget *) { return boxes.seen.size() == 1; },
                         [&](GtkWidget *c) {
                           // Declined: the chooser is still there and nothing was chosen.
                           EXPECT_TRUE(chosen.empty());
                           EXPECT_EQ(export_test::read_file(old), "keep me\r\n");
                           // Accepting the same name again brings the second question, which is
                           // answered yes.
                           respond(c, GTK_RESPONSE_ACCEPT);
                         }}});
  WinFileReq::run(recorder(), dir.file("Table.csv"), csv_filter, "csv", "Export table", false, &window, false);
  EXPECT_TRUE(driver.done());
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_EQ(boxes.seen[0].kind, DialogRequest::question);
  EXPECT_EQ(boxes.seen[0].text, "A file named \"old.csv\" already exists. Do you want to replace it?");
  EXPECT_TRUE(boxes.seen[0].with_parent);
  // One name is reported, after the yes.
  EXPECT_THAT(chosen, ElementsAre(old));
  // The request only names the file; writing is left to the completion, so the old bytes remain.
  EXPECT_EQ(export_test::read_file(old), "keep me\r\n");
}

TEST_F(FileChooserRequest, DecliningAndCancellingLeavesTheFileAndCallsNothing) {
  const std::string old = dir.file("old.csv");
  export_test::write_file(old, "keep me\r\n");
  // A single answer: the one question is declined, and the chooser is then cancelled.
  Boxes boxes({dialog_no});
  ChooserDriver driver({{nullptr,
                         [&](GtkWidget *c) {
                           choose(c, dir.path, "old.csv");
                           respond(c, GTK_RESPONSE_ACCEPT);
                         }},
                        {[&](GtkWidget *) { return boxes.seen.size() == 1; },
                         [&](GtkWidget *c) { respond(c, GTK_RESPONSE_CANCEL); }}});
  WinFileReq::run(recorder(), dir.file("Table.csv"), csv_filter, "csv", "Export table", false, &window, false);
  EXPECT_TRUE(driver.done());
  // report_cancel is false, so the cancel reports nothing at all.
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(export_test::read_file(old), "keep me\r\n");
}

TEST_F(FileChooserRequest, ATypedNameGetsTheExtensionBeforeTheQuestion) {
  export_test::write_file(dir.file("report.csv"), "old\r\n");
  Boxes boxes({dialog_yes});
  ChooserDriver driver({{nullptr, [&](GtkWidget *c) {
                           // Typed without extension, "report" becomes report.csv before the
                           // existence check, which finds the file and asks.
                           choose(c, dir.path, "report");
                           respond(c, GTK_RESPONSE_ACCEPT);
                         }}});
  WinFileReq::run(recorder(), dir.file("Table.csv"), csv_filter, "csv", "Export table", false, &window, false);
  EXPECT_TRUE(driver.done());
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].text, "A file named \"report.csv\" already exists. Do you want to replace it?");
  EXPECT_THAT(chosen, ElementsAre(dir.file("report.csv")));

  // A name of another type is kept, and a new file asks nothing.
  ChooserDriver again({{nullptr, [&](GtkWidget *c) {
                          choose(c, dir.path, "report.txt");
                          respond(c, GTK_RESPONSE_ACCEPT);
                        }}});
  WinFileReq::run(recorder(), dir.file("Table.csv"), csv_filter, "csv", "Export table", false, &window, false);
  EXPECT_TRUE(again.done());
  EXPECT_EQ(boxes.seen.size(), 1u);
  EXPECT_THAT(chosen, ElementsAre(dir.file("report.csv"), dir.file("report.txt")));
}

TEST_F(FileChooserRequest, TypesOfARequestAndItsCancel) {
  // With an empty filter the title and the extension make the first type and "All Files (*.*)" is
  // added; with an empty title as well only "All Files (*.*)" remains; the third filter is 24
  // bytes, ending after "*.csv" and a single NUL, so a warning goes to standard error and the type
  // is still used. report_cancel true makes the cancel report the empty name once.
  struct Case {
    std::string filter, title;
    bool report_cancel;
    std::vector<std::string> types;
    std::string warning;
    std::vector<std::string> completions;
  } cases[] = {
      {"", "Export table", false, {"Export table (*.csv)", "All Files (*.*)"}, "", {}},
      {"", "", true, {"All Files (*.*)"}, "", {""}},
      {std::string("CSV files (*.csv)\0*.csv\0", 24), "Export table", true, {"CSV files (*.csv)"},
       "Filter for Export table does not contain 3 trailing \\0\n", {""}},
  };
  for (const Case &c : cases) {
    // The trace adds the filter's length, since the first and third cases share their title.
    SCOPED_TRACE(c.title + " " + std::to_string(c.filter.size()));
    chosen.clear();
    FilterList seen;
    ChooserDriver driver({{nullptr, [&](GtkWidget *chooser) {
                             seen = filters(chooser);
                             respond(chooser, GTK_RESPONSE_CANCEL);
                           }}});
    // Standard error is captured to compare the warning, empty for the well-formed filters.
    testing::internal::CaptureStderr();
    WinFileReq::run(recorder(), dir.file("Table.csv"), c.filter, "csv", c.title, false, &window, c.report_cancel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(seen.names, c.types);
    // The first type is the selected one.
    EXPECT_EQ(seen.current, c.types.front());
    EXPECT_EQ(chosen, c.completions);
  }
}

TEST_F(FileChooserRequest, AFolderNameIsWhereTheChooserStarts) {
  std::string started_in;
  // Starts at a value neither expected answer has, so a step that never ran cannot pass the check.
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
  for (bool open : {false, true}) {
    ChooserDriver driver({{[&](GtkWidget *c) { return reaches_folder(c, dir.path); },
                           [&](GtkWidget *c) {
                             started_in = current_folder(c);
                             action = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(c));
                             respond(c, GTK_RESPONSE_CANCEL);
                           }}});
    // A name ending in "/" is a folder, where the chooser starts; open picks an open or a save
    // chooser, and a cancel returns the empty string.
    EXPECT_EQ(WinFileReq::run_with_function(dir.path + "/", "", "", "Open", open, nullptr), "");
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(started_in, dir.path);
    EXPECT_EQ(action, open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE);
  }
}
