// The built program from outside: started in a temporary run directory on the test's display,
// its boxes answered with xdotool, its window closed as a window manager would, its database read
// with the sqlite3 tool.

#include "Ardelnix_Base/sql_test_db.h"
#include "devicelink/corvan_session.h"
#include "platform/adapter_addresses.h"
#include "read_file.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "program_black_box.h"

namespace {

TEST_F(ProgramBlackBox, ADirectoryInPlaceOfTheDatabaseEndsTheStartWithTheErrorLine) {
  std::filesystem::create_directory(dir + "/norvane.db");
  start();
  EXPECT_EQ(wait_exit(), 1);
  EXPECT_EQ(read_file(dir + "/out"), "SQLerror:norvane.db:dbconnect: 14 unable to open database file\n");
}

TEST_F(ProgramBlackBox, FirstStartCreatesTheDatabaseAndRecordsTheUserOnce) {
  const std::string main = first_start(true);
  ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
  close_window(main);
  EXPECT_EQ(wait_exit(), 0);
  const std::string out = read_file(dir + "/out");
  EXPECT_NE(out.find("lang setting empty:\n"), std::string::npos);
  EXPECT_NE(out.find("md5 calculated to:6bb241e567d52d18f4430f2dda605f35\n"), std::string::npos);
  const std::string login = command_output("id -un");
  EXPECT_EQ(sql("select uid,name,level,system from users"),
            login == "root" ? "1|root||root" : "1|" + sql("select name from users") + "||" + login);
  EXPECT_EQ(sql("select count(*) from users"), "1");

  // The second start goes straight to the window and adds no row; a setting stored for the user
  // is read under the recorded id.
  sql("insert into global_settings (userid, program, name, wert) values (1, 'corvanteril', 'lang', 'en')");
  start();
  const std::string again = window("^Norvane 1\\.2\\.4$");
  ASSERT_FALSE(again.empty());
  close_window(again);
  EXPECT_EQ(wait_exit(), 0);
  EXPECT_EQ(sql("select count(*) from users"), "1");
  EXPECT_NE(read_file(dir + "/out").find("set lang to:en\n"), std::string::npos) << read_file(dir + "/out");
}

TEST_F(ProgramBlackBox, ADeclinedCreationLeavesTheFileEmptyAndEndsNormally) {
  const std::string main = first_start(false);
  ASSERT_FALSE(main.empty());
  close_window(main);
  EXPECT_EQ(wait_exit(), 0);
  EXPECT_NE(read_file(dir + "/err").find("Database is empty - no operations possible."), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(dir + "/norvane.db"), 0u);
  EXPECT_EQ(sql(".tables"), "");
}

// Started in a folder without the language database: one box says so, the program goes on in its
// built-in language, and no language database is left behind.
TEST_F(ProgramBlackBox, AMissingLanguageDatabaseIsReportedAndNotCreated) {
  make_database();
  std::filesystem::remove(dir + "/norvane_i18n.db");
  std::vector<std::string> before;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) before.push_back(entry.path().filename());
  std::sort(before.begin(), before.end());
  start();
  // Every box with no title of its own is answered until the main window shows.
  int boxes = 0;
  std::string main;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound);
  while (main.empty() && std::chrono::steady_clock::now() < end) {
    const std::string box = window("^$", 500);
    if (!box.empty()) {
      ++boxes;
      press(box, "Return");
      EXPECT_TRUE(closed(box));
    }
    main = window("^Norvane 1\\.2\\.4$", 500);
  }
  ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
  EXPECT_EQ(boxes, 1);
  close_window(main);
  EXPECT_EQ(wait_exit(), 0);
  std::vector<std::string> after;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) after.push_back(entry.path().filename());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  EXPECT_FALSE(std::filesystem::exists(dir + "/norvane_i18n.db"));
}

// The id of a login as older and newer starts wrote it, worked out here on its own: the first four
// MD5 bytes of the login (the alternative: of the login and one zero byte), little-endian, signed.
std::string login_id(const std::string &login, bool alternative) {
  return command_output(std::string(NORVANE_PYTHON) + " -c 'import hashlib,struct,sys; b=sys.argv[1].encode()+(b\"\\0\" if sys.argv[2]==\"1\" "
                        "else b\"\"); print(struct.unpack(\"<i\", hashlib.md5(b).digest()[:4])[0])' " +
                        shell_quote(login) + (alternative ? " 1" : " 0"));
}

TEST_F(ProgramBlackBox, ARowUnderTheAlternativeIdWithoutSystemIsTakenOverAndItsSettingsRead) {
  make_database();
  const std::string login = command_output("id -un");
  const std::string alternative = login_id(login, true);
  ASSERT_FALSE(alternative.empty());
  sql("insert into users values (" + alternative + ", 'old', null, null, null); "
      "insert into global_settings (userid, program, name, wert) values (" + alternative + ", 'corvanteril', 'lang', 'en')");
  const std::string out = start_and_close();
  EXPECT_EQ(sql("select uid,name,level,system from users"), alternative + "|old||" + login);
  EXPECT_NE(out.find("set lang to:en\n"), std::string::npos) << out;
}

TEST_F(ProgramBlackBox, TwoRowsOfOneLoginReadTheSettingsUnderTheDigestId) {
  make_database();
  const std::string login = command_output("id -un");
  const std::string digest = login_id(login, false);
  ASSERT_FALSE(digest.empty());
  const std::string L = "'" + login + "'";
  sql("insert into users values (5, 'a', null, null, " + L + "), (6, 'b', null, null, " + L + "); "
      "insert into global_settings (userid, program, name, wert) values (5, 'corvanteril', 'lang', 'de'), (" +
      digest + ", 'corvanteril', 'lang', 'en')");
  const std::string out = start_and_close();
  EXPECT_NE(out.find("set lang to:en\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("set lang to:de"), std::string::npos) << out;
  EXPECT_EQ(sql("select uid,name,level,system from users order by uid"), "5|a||" + login + "\n6|b||" + login);
}

TEST_F(ProgramBlackBox, TheWindowTitleReadFromOutside) {
  make_database();
  start();
  const std::string main = window("^Norvane 1\\.2\\.4$");
  ASSERT_FALSE(main.empty());
  EXPECT_EQ(command_output("xprop -id " + main + " _NET_WM_NAME WM_NAME"),
            "_NET_WM_NAME(UTF8_STRING) = \"Norvane 1.2.4\"\nWM_NAME(STRING) = \"Norvane 1.2.4\"");
  close_window(main);
  EXPECT_EQ(wait_exit(), 0);
}

// The easy mode on a database that holds the infrastructure tables (added as the README says): the
// first start asks for the terminal and stores it under the first adapter's key, the second asks
// nothing. On a machine without adapter the start asks nothing and stores nothing.
TEST_F(ProgramBlackBox, TheEasyModeRegistersTheTerminalOnceUnderTheAdaptersKey) {
  const char *source = std::getenv("NORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string script = std::string(source) + "/data/sql/infrastructure_tables.sql";
  // The build's run directory holds the tables already.
  EXPECT_EQ(command_output("sqlite3 " + shell_quote(std::string(std::getenv("NORVANE_BINARY_DIR")) + "/run/norvane.db") +
                           " \"select count(*) from sqlite_master where name like 'p_infr%'\""),
            "4");
  make_database();
  sql(".read " + script);
  std::filesystem::create_symlink("norvane", dir + "/norvane-easy");
  program = "norvane-easy";
  const std::vector<std::string> adapters = adapter_addresses();
  const std::string terminal_rows = "select userid,program,name,wert from global_settings where userid=0 order by name";

  start();
  if (adapters.empty()) {
    FirstStart seen;
    const std::string main = answer_until_main_window(seen, "");
    ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
    EXPECT_EQ(seen.terminal_dialogs, 0);
    EXPECT_EQ(seen.untitled_boxes, 1) << "the box that says there is no adapter";
    close_window(main);
    EXPECT_EQ(wait_exit(), 0);
    EXPECT_NE(read_file(dir + "/err").find("no network adapter"), std::string::npos);
    EXPECT_EQ(sql(terminal_rows), "");
    return;
  }
  const std::string key = adapter_key(adapters.front());
  const std::string dialog = window("^Creating new Terminal$");
  ASSERT_FALSE(dialog.empty()) << read_file(dir + "/err");
  std::system(("xdotool windowfocus --sync " + dialog + " type --delay 20 '  Line 3 '").c_str());
  press(dialog, "alt+s");
  const std::string main = window("^Norvane 1\\.2\\.4$");
  ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
  EXPECT_EQ(sql(terminal_rows), "0|" + key + "|cell_selection|0\n0|" + key + "|terminal_name|Line 3");
  close_window(main);
  EXPECT_EQ(wait_exit(), 0);

  start();
  const std::string again = window("^Norvane 1\\.2\\.4$");
  ASSERT_FALSE(again.empty()) << read_file(dir + "/err");
  // The program's own windows only: a test of the same process may keep such a dialog, unmapped.
  EXPECT_EQ(window("^Creating new Terminal$", 500), "");
  close_window(again);
  EXPECT_EQ(wait_exit(), 0);
  EXPECT_EQ(sql("select count(*) from global_settings where userid=0"), "2");
}

// The easy mode on a PC whose only network adapter is the loopback: a box says that the terminal
// cannot be recognised, then the window comes up; nothing is asked or stored.
TEST_F(ProgramBlackBox, TheEasyModeWithoutNetworkAdapterSaysSoInABox) {
  if (std::system("unshare -n true 2>/dev/null") != 0) GTEST_SKIP() << "no network of its own can be made here";
  const char *source = std::getenv("NORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  make_database();
  sql(".read " + shell_quote(std::string(source) + "/data/sql/infrastructure_tables.sql"));
  std::filesystem::create_symlink("norvane", dir + "/norvane-easy");
  program = "norvane-easy";
  own_network = true;
  start();
  FirstStart seen;
  const std::string main = answer_until_main_window(seen, "");
  ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
  EXPECT_EQ(seen.untitled_boxes, 1) << "the box that says there is no adapter";
  EXPECT_EQ(seen.terminal_dialogs + seen.questions, 0);
  EXPECT_FALSE(gui::screenshot("easy_mode_without_network_adapter").empty());
  close_window(main);
  EXPECT_EQ(wait_exit(), 0);
  EXPECT_NE(read_file(dir + "/err").find("no network adapter"), std::string::npos);
  EXPECT_EQ(sql("select count(*) from global_settings where userid=0"), "0");
}

// The first start of the easy and the full mode on the run directory as the build lays it out (its
// database holding only the infrastructure tables), answered as a user: the database boxes, then the
// terminal dialog. The terminal is stored, no database error is boxed, and the next start asks nothing.
TEST_F(ProgramBlackBox, TheFirstStartOfATerminalModeRegistersTheTerminalOnce) {
  const std::vector<std::string> adapters = adapter_addresses();
  if (adapters.empty()) GTEST_SKIP() << "no network adapter: no terminal to register on this machine";
  const std::string key = adapter_key(adapters.front());
  const char *source = std::getenv("NORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string run = std::string(std::getenv("NORVANE_BINARY_DIR")) + "/run";
  std::filesystem::create_directory_symlink(run + "/gtk-2.0", dir + "/gtk-2.0");
  for (const char *mode : {"norvane-easy", "norvane-full"}) {
    SCOPED_TRACE(mode);
    program = mode;
    std::filesystem::create_symlink("norvane", dir + "/" + program);
    std::filesystem::remove(dir + "/norvane.db");
    sql(".read " + shell_quote(std::string(source) + "/data/sql/infrastructure_tables.sql"));
    ASSERT_EQ(sql("select count(*) from sqlite_master where name like 'p_infr%'"), "4");

    FirstStart first;
    start();
    const std::string main = answer_until_main_window(first, std::string("terminal_dialog_") + mode);
    ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
    EXPECT_EQ(first.terminal_dialogs, 1);
    EXPECT_EQ(first.questions, 1);
    EXPECT_EQ(first.untitled_boxes, 2) << "the empty database and the restart notice, no database error";
    EXPECT_EQ(sql("select userid,program,name,wert from global_settings where userid=0 order by name"),
              "0|" + key + "|cell_selection|0\n0|" + key + "|terminal_name|Bench 1");
    close_window(main);
    EXPECT_EQ(wait_exit(), 0);

    FirstStart second;
    start();
    const std::string again = answer_until_main_window(second, "");
    ASSERT_FALSE(again.empty()) << read_file(dir + "/err");
    EXPECT_EQ(second.terminal_dialogs + second.questions + second.untitled_boxes, 0);
    close_window(again);
    EXPECT_EQ(wait_exit(), 0);
    EXPECT_EQ(sql("select count(*) from global_settings where userid=0"), "2");
  }
}

// Counts `what` in `text` from `from` on.
int occurrences(const std::string &text, const std::string &what, std::size_t from = 0) {
  int n = 0;
  for (std::size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The built program and the wrench simulator as two processes on a pseudo-terminal: the window's
// idle handler reads the wrench and the import stores its results (which stay on the wrench when the
// question whether it may forget them is closed); a pulled cable is noticed, the program goes on and reads the
// wrench again when it returns.
TEST_F(ProgramBlackBox, TheProgramTalksToTheSimulatedWrenchAndOutlivesAPulledCable) {
  const char *simulator = std::getenv("WRENCH_SIM");
  ASSERT_NE(simulator, nullptr);
  make_database();
  {
    std::ofstream description(dir + "/wrench.wsim");
    description << corvan_test::kestro(corvan_test::fasteners_and_sequences()) << corvan_test::two_results();
  }
  wrench = dir + "/wrench";
  wrench_pid = fork();
  ASSERT_GE(wrench_pid, 0);
  if (wrench_pid == 0) {
    if (!freopen((dir + "/wrench.out").c_str(), "w", stdout)) _exit(127);
    execl(simulator, simulator, "--link", wrench.c_str(), "--transcript", (dir + "/transcript").c_str(), "--dump-image",
          (dir + "/wrench.image").c_str(), "--vanish-ms", "1500", (dir + "/wrench.wsim").c_str(),
          static_cast<char *>(nullptr));
    _exit(127);
  }
  ASSERT_TRUE(gui::wait_until([&] { return std::filesystem::is_symlink(wrench); }, 20000));

  // With the toolkit's accessibility module, as a desktop with a screen reader loads it.
  modules = "gail";
  start();
  const std::string main = window("^Norvane 1\\.2\\.4$");
  ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
  // The question whether the wrench may forget its results comes once they are stored: closed, which
  // keeps them on the wrench.
  const std::string delete_question = "^delete joints on device$";
  const std::string question = window(delete_question, 60000);
  ASSERT_FALSE(question.empty()) << read_file(dir + "/err") << read_file(dir + "/transcript");
  EXPECT_EQ(sql("select serno, time-1700000000, max_torque, max_angle from joint_data order by time"),
            "123456789|60|25100|905\n123456789|120|50200|312");
  press(question, "Escape");
  ASSERT_TRUE(closed(question)) << read_file(dir + "/err");

  // The cable is pulled; once the wrench is back, it is read again. Its results are still on it, so
  // that read asks again, and the conversation goes on to the messages (0x22) once it is closed too.
  kill(wrench_pid, SIGUSR1);
  const std::string again = window(delete_question, 60000);
  ASSERT_FALSE(again.empty()) << read_file(dir + "/transcript");
  press(again, "Escape");
  const std::string pulled = "cable pulled";
  const bool read_again = gui::wait_until(
      [&] {
        const std::string transcript = read_file(dir + "/transcript");
        const std::size_t at = transcript.find(pulled);
        return at != std::string::npos && occurrences(transcript, " H>W AB 05 22 ", at) > 0;
      },
      60000);
  EXPECT_TRUE(read_again) << read_file(dir + "/transcript");
  EXPECT_EQ(window("^Norvane 1\\.2\\.4$"), main);
  close_window(main);
  EXPECT_EQ(wait_exit(), 0);

  const std::string out = read_file(dir + "/out");
  EXPECT_NE(out.find("open " + wrench + "="), std::string::npos) << out;
  EXPECT_EQ(occurrences(out, "firmware connected"), 2) << out;
  const size_t lost = out.find("device lost\n");
  EXPECT_NE(lost, std::string::npos) << out;
  EXPECT_NE(out.find("hardware error\n", lost), std::string::npos) << out;
  EXPECT_EQ(sql("select count(*) from joint_data"), "2");
  // A clean session: no complaint of the toolkit, and the import's transaction is the only one.
  const std::string err = read_file(dir + "/err");
  for (const char *complaint : {"-WARNING **", "-CRITICAL **", "within transaction"})
    EXPECT_EQ(err.find(complaint), std::string::npos) << err;
  // The results are still on the wrench.
  kill(wrench_pid, SIGTERM);
  waitpid(wrench_pid, nullptr, 0);
  wrench_pid = -1;
  const std::string image = read_file(dir + "/wrench.image");
  EXPECT_EQ(corvan_test::result_chunks(std::vector<uint8_t>(image.begin(), image.end())), 2);
}

// The program ends while the import's write that deletes the results goes out at the wrench's own
// speed, the wrench holding 60 fasteners: killed at the write's second block, or its window closed.
// Closed, a box says that it closes when the save has ended, and it ends once the wrench holds the
// whole image. The wrench stays on the line. The next run (a conversation on the same wrench, which
// the kill leaves no note of the write) reads it and acknowledges E06, which restarts the wrench:
// the wrench holds the image from before the write or the whole image the write meant, never a part.
TEST_F(ProgramBlackBox, AProgramEndedDuringAWriteLeavesNoPartOfItOnTheWrench) {
  make_database();
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed at the second block" : "window closed");
    sql("delete from joint_data");
    wsim::Knobs knobs;
    knobs.baud = 57600;
    // Every block a little late, as a busy wrench: the user's close comes while the write runs.
    knobs.delay = wsim::Selector::parse("14#2-");
    knobs.delay_ms = 40;
    corvan_test::Session next_run(corvan_test::kestro(corvan_test::many_fasteners(60)) + corvan_test::two_results() +
                                      "[messages]\ncurrent = 0xFFDF\n",
                                  knobs);
    next_run.end_program();  // the port is the program's
    const wsim::Bytes before = next_run.sim->state().image;
    wrench = next_run.port();
    start();
    const std::string main = window("^Norvane 1\\.2\\.4$");
    ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
    // Its results stored, the wrench may forget them: yes.
    press(window("^delete joints on device$"), "alt+y");
    const auto blocks = [&] {
      const std::vector<std::string> sent = next_run.requests(false);
      return std::count_if(sent.begin(), sent.end(), [](const std::string &r) { return r.rfind("14 ", 0) == 0; });
    };
    ASSERT_TRUE(gui::wait_until([&] { return blocks() >= 2; }, bound)) << next_run.transcript();
    if (killed) {
      kill(pid, SIGKILL);
      EXPECT_EQ(wait_exit(), 128 + SIGKILL);
    } else {
      close_window(main);
      const std::string box = window("^$", 10000);
      ASSERT_FALSE(box.empty()) << "the user is told";
      EXPECT_FALSE(gui::screenshot("closing_the_program_during_a_save").empty());
      EXPECT_EQ(window("^Norvane 1\\.2\\.4$", 500), main) << "the window stays while the write runs";
      press(box, "Return");
      EXPECT_EQ(wait_exit(), 0);
    }
    const std::vector<std::string> sent = next_run.requests();
    const bool committed = std::find(sent.begin(), sent.end(), "7B") != sent.end();
    EXPECT_EQ(committed, !killed) << next_run.transcript();
    const wsim::Bytes ended = next_run.sim->state().image;
    EXPECT_EQ(corvan_test::result_chunks(ended), killed ? 2 : 0);
    if (killed) {
      EXPECT_EQ(ended, before);
    }

    next_run.start_program();
    ASSERT_TRUE(next_run.run_until_call("show_device_messages", 1, 30));
    std::vector<std::string> acknowledgement;
    const std::array<uint8_t, 64> acknowledged = corvan_test::acknowledge_e06(next_run, acknowledgement);
    EXPECT_EQ(next_run.sim->state().messages, acknowledged);
    EXPECT_EQ(next_run.sim->state().image, ended) << "the image the program left, whole";
  }
}

// Seconds of CPU time process `pid` has used (user and system), from /proc/<pid>/stat.
double cpu_seconds(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  unsigned long utime = 0, stime = 0;
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::stoul(field);
    if (n == 15) stime = std::stoul(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Share of a core process `pid` uses over the next `ms` milliseconds. The wait is the measurement
// itself, not a guess at how long something takes.
double cpu_share(pid_t pid, int ms) {
  const double before = cpu_seconds(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return (cpu_seconds(pid) - before) / wall;
}

// The sanitizers multiply the cost of every pass of the main loop; scaled, the bounds still tell a
// spinning core (a share of 1) from an idle one.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVANE_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(NORVANE_TEST_SANITIZED)
constexpr double pass_cost_factor = 4;
#else
constexpr double pass_cost_factor = 1;
#endif

// The idle program looks for a wrench without keeping a core busy, also in the seconds after a
// wrench connects, when the conversation waits before its first request; the wrench it then finds
// is still read.
TEST_F(ProgramBlackBox, IdlingAndTheWaitAfterAConnectLeaveTheCoreFree) {
  const char *simulator = std::getenv("WRENCH_SIM");
  ASSERT_NE(simulator, nullptr);
  make_database();
  wrench = dir + "/wrench";
  start();
  const std::string main = window("^Norvane 1\\.2\\.4$");
  ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
  // About 0.025 on a quiet machine and up to twice that beside the other suites and builds; a poll
  // that stopped waiting keeps the core busy (a share near 1).
  EXPECT_LT(cpu_share(pid, 10000), 0.10 * pass_cost_factor) << "no wrench attached";

  {
    std::ofstream description(dir + "/wrench.wsim");
    description << corvan_test::kestro(corvan_test::fasteners_and_sequences());
  }
  wrench_pid = fork();
  ASSERT_GE(wrench_pid, 0);
  if (wrench_pid == 0) {
    if (!freopen((dir + "/wrench.out").c_str(), "w", stdout)) _exit(127);
    execl(simulator, simulator, "--link", wrench.c_str(), "--transcript", (dir + "/transcript").c_str(),
          (dir + "/wrench.wsim").c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  // The program found the wrench: its first telegram reached it.
  ASSERT_TRUE(gui::wait_until([&] { return read_file(dir + "/transcript").find(" H>W ") != std::string::npos; },
                              30000))
      << read_file(dir + "/transcript");
  EXPECT_LT(cpu_share(pid, 3000), 0.20 * pass_cost_factor) << "the wait before the first request";
  // Read to its messages (0x22), the read's last request.
  EXPECT_TRUE(gui::wait_until(
      [&] { return occurrences(read_file(dir + "/transcript"), " H>W AB 05 22 ") > 0; }, 60000))
      << read_file(dir + "/transcript");
  close_window(main);
  EXPECT_EQ(wait_exit(), 0);
}

}  // namespace
