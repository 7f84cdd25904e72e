// The built program from outside: started in a temporary run directory on the test's display, its
// boxes answered with xdotool, its window closed as a window manager would, its database read with
// the sqlite3 tool.
#ifndef NORVANE_TESTS_APP_PROGRAM_BLACK_BOX_H
#define NORVANE_TESTS_APP_PROGRAM_BLACK_BOX_H

#include "read_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "gui_support.h"


inline std::string command_output(const std::string &command) {
  std::string out;
  if (FILE *p = popen(command.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class ProgramBlackBox : public ::testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    const char *bin = std::getenv("NORVANE_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    const std::string run = std::string(bin) + "/run";
    std::filesystem::create_symlink(run + "/norvane", dir + "/norvane");
    std::filesystem::create_symlink(run + "/share", dir + "/share");
    std::filesystem::copy_file(run + "/norvane_i18n.db", dir + "/norvane_i18n.db");
  }
  void TearDown() override {
    if (wrench_pid > 0) {
      kill(wrench_pid, SIGKILL);
      waitpid(wrench_pid, nullptr, 0);
    }
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // Starts ./norvane in the run directory, its output in out and err there.
  void start() {
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      if (!freopen("out", "w", stdout) || !freopen("err", "w", stderr)) _exit(127);
      // A network of its own holds only the loopback, as on a PC without network adapter.
      if (own_network && unshare(CLONE_NEWNET) != 0) _exit(126);
      setenv("LS_IMPL", "serial", 1);
      setenv("LS_COM0", wrench.c_str(), 1);
      if (!modules.empty()) setenv("GTK_MODULES", modules.c_str(), 1);
      const std::string path = "./" + program;
      execl(path.c_str(), path.c_str(), static_cast<char *>(nullptr));
      _exit(127);
    }
  }
  // The exit code; -1 when the program did not end within the bound.
  // The bounds only keep a hung program from hanging the suite: a machine busy with the other
  // suites can take long to start a process and map its window.
  static constexpr int bound = 60000;
  int wait_exit(int bound_ms = bound) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // The newest visible window of the program whose title matches `title` (a regular expression);
  // empty when none appears within the bound.
  std::string window(const std::string &title, int bound_ms = bound) {
    const std::string command = "xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name " +
                                shell_quote(title) + " 2>/dev/null | tail -1";
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
    while (std::chrono::steady_clock::now() < end) {
      const std::string id = command_output(command);
      if (!id.empty()) return id;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
  }
  // Answers a box as the user would: the key pressed with the box focused.
  void press(const std::string &id, const std::string &key) {
    ASSERT_FALSE(id.empty());
    std::system(("xdotool windowfocus --sync " + id + " key " + key).c_str());
  }
  // The ids of the program's shown windows, untitled ones too (the boxes have no title).
  std::vector<std::string> shown_windows() {
    std::istringstream lines(
        command_output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " '' 2>/dev/null"));
    std::vector<std::string> ids;
    for (std::string id; std::getline(lines, id);) ids.push_back(id);
    return ids;
  }
  // Whether the window `id` is gone from the screen within the bound (a slow program keeps a box
  // shown a while after its key).
  bool closed(const std::string &id, int bound_ms = bound) {
    return gui::wait_until(
        [&] {
          const std::vector<std::string> ids = shown_windows();
          return std::find(ids.begin(), ids.end(), id) == ids.end();
        },
        bound_ms);
  }
  // The user closes the window: what a window manager sends.
  void close_window(const std::string &id) {
    ASSERT_FALSE(id.empty());
    const char *source = std::getenv("NORVANE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string script = std::string(source) + "/tests/app/close_window.py";
    EXPECT_EQ(std::system((std::string(NORVANE_PYTHON) + " " + script + " " + id).c_str()), 0);
  }

  // The first start on an empty directory: the error box, the question, answered `create`, and
  // with yes the notice; then the main window.
  std::string first_start(bool create) {
    start();
    press(window("^$"), "Return");
    press(window("^attention$"), create ? "alt+y" : "alt+n");
    if (create) press(window("^$"), "Return");
    return window("^Norvane 1\\.2\\.4$");
  }

  // A version-7 database made by a first start, its users row removed again.
  void make_database() {
    const std::string main = first_start(true);
    ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
    close_window(main);
    ASSERT_EQ(wait_exit(), 0);
    sql("delete from users");
  }
  // Starts the program on the database and closes its window again; its stdout.
  std::string start_and_close() {
    start();
    const std::string main = window("^Norvane 1\\.2\\.4$");
    EXPECT_FALSE(main.empty()) << read_file(dir + "/err");
    if (main.empty()) return "";
    close_window(main);
    EXPECT_EQ(wait_exit(), 0);
    return read_file(dir + "/out");
  }

  // What a start showed before its main window, each answered as a user would.
  struct FirstStart {
    int untitled_boxes = 0, questions = 0, terminal_dialogs = 0;
  };
  // Answers the program's windows until its main window shows: a box without a title with Return, the
  // question whether to create the database with Yes, the terminal dialog as the operator ("Bench 1",
  // the cell chosen per slot; the screen shot into `screenshot` before saving). The main window's id;
  // empty when it did not show.
  std::string answer_until_main_window(FirstStart &seen, const std::string &screenshot) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      for (const std::string &id : shown_windows()) {
        const std::string title = command_output("xdotool getwindowname " + id + " 2>/dev/null");
        if (title == "Norvane 1.2.4") return id;
        if (title == "Creating new Terminal") {
          ++seen.terminal_dialogs;
          std::system(("xdotool windowfocus --sync " + id + " type --delay 20 'Bench 1'").c_str());
          // From the name to the chosen radio, and down to "cell by selection".
          std::system(("xdotool windowfocus --sync " + id + " key --delay 50 Tab Down space").c_str());
          if (!screenshot.empty()) {
            EXPECT_FALSE(gui::screenshot(screenshot).empty());
          }
          press(id, "alt+s");
        } else if (title == "attention") {
          ++seen.questions;
          press(id, "alt+y");
        } else if (title.empty()) {
          ++seen.untitled_boxes;
          press(id, "Return");
        } else {
          continue;
        }
        EXPECT_TRUE(closed(id)) << title;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
  }

  std::string sql(const std::string &statement) { return command_output("sqlite3 " + shell_quote(dir + "/norvane.db") + " " + shell_quote(statement)); }

  const TempDir temp;
  const std::string dir = temp.path;
  std::string program = "norvane";  // the name started, whose words give the usage mode
  pid_t pid = -1;
  std::string wrench = "/nonexistent/wrench";  // the serial port the program looks on
  std::string modules;                         // GTK_MODULES of the program, when set
  bool own_network = false;                    // started in a network of its own: no adapter
  pid_t wrench_pid = -1;                       // the simulated wrench, when one runs
};

#endif
