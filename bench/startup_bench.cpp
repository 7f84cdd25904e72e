// Start-up of the program: from the fork and exec of ./norvane in a run directory whose database
// (current schema) holds 100,000 results, to its main window mapped ("Norvane 1.2.4"), against the
// same measurement of a minimal gtkmm program that opens one empty window (this program started
// again with --minimal-window), in the same run. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_bench
//
// The figure is Startup/Norvane over Startup/MinimalWindow. A window counts as mapped when the X
// server reports its MapNotify to this program, which listens on the root window for the maps of
// its children: no process looks in between, so neither side pays for the looking. The results are
// stored by the import's own insert, `deleted` text included, and the schema check has run once:
// every start is the same start, not a first one mending flags.

#include "FetchIStream_common.h"
#include "Transaction_sqlite.h"
#include "datastore/db_schema.h"
#include "datastore/joint_data_insert.h"
#include "dbconnect_shared.h"

#include <benchmark/benchmark.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int stored_results = 100000;
const char minimal_title[] = "Minimal window";

fs::path build_dir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// A run directory beside the build's: the program, catalogs, theme and language database linked
// in, and a database of its own with `results` results.
class RunDir {
 public:
  explicit RunDir(int results) {
    char tmpl[] = "/tmp/norvane-startup-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    dir = tmpl;
    const fs::path run = build_dir() / "run";
    for (const char *name : {"norvane", "share", "gtk-2.0", "norvane_i18n.db"})
      fs::create_symlink(run / name, dir / name);
    dbconnect(ConnParams("", (dir / "norvane.db").string()));
    execute_statement(base_schema_script);
    for (void (*step)() : {upgrade_schema_1_to_2, upgrade_schema_2_to_3, upgrade_schema_3_to_4,
                           upgrade_schema_4_to_5, upgrade_schema_5_to_6, upgrade_schema_6_to_7})
      step();
    execute_statement("insert into sequence (id, name, deleted) values (1, 'S1', 'false')");
    execute_statement(
        "insert into joint_setting (id, unit, method, torque, name, deleted) values (1, 0, 0, 25000, 'M8', 'false')");
    {
      Transaction_sqlite transaction("", false);
      transaction.open_exclusive("");
      JointDataInsert insert;
      for (int i = 1; i <= results; ++i)
        insert.insert(uint32_t(1000 + i % 7), 1700000000 + int64_t(i) * 60, 25000 + i % 500, i % 900, 1, 1, 0);
      transaction.commit();
    }
    std::string status;
    check_schema(status, nullptr, [](const std::string &) {});
    dbclose();
  }
  ~RunDir() { fs::remove_all(dir); }
  RunDir(const RunDir &) = delete;
  RunDir &operator=(const RunDir &) = delete;

  fs::path dir;
};

// The X server's word on the maps and unmaps of top-level windows.
class MapWatch {
 public:
  MapWatch() : display(XOpenDisplay(nullptr)) {
    if (!display) throw std::runtime_error(std::string("no X display ") + (getenv("DISPLAY") ? getenv("DISPLAY") : "(DISPLAY unset)"));
    // A window may be gone before its title is asked for: that error only means "not ours".
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
  }
  ~MapWatch() { XCloseDisplay(display); }
  MapWatch(const MapWatch &) = delete;
  MapWatch &operator=(const MapWatch &) = delete;

  // Waits until a window titled `title` is mapped (true) or unmapped (false), at most until `limit`.
  bool wait(const std::string &title, bool mapped, std::chrono::steady_clock::time_point limit) {
    for (;;) {
      while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
        if (mapped && e.type == MapNotify && title_of(e.xmap.window) == title) {
          window = e.xmap.window;
          return true;
        }
        if (!mapped && ((e.type == UnmapNotify && e.xunmap.window == window) ||
                        (e.type == DestroyNotify && e.xdestroywindow.window == window)))
          return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, int(left.count()));
    }
  }

 private:
  std::string title_of(Window w) {
    char *name = nullptr;
    std::string title;
    if (XFetchName(display, w, &name) && name) title = name;
    if (name) XFree(name);
    return title;
  }

  Display *display;
  Window window = 0;
};

// Seconds from the fork to the window titled `title` mapped; the process is ended afterwards.
double start_until_mapped(const fs::path &cwd, const std::string &program, const char *argument,
                          const std::string &title) {
  // One connection for the whole run, listening before the first fork.
  static MapWatch watch;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    setenv("LS_IMPL", "serial", 1);
    setenv("LS_COM0", "/nonexistent/wrench", 1);
    execl(program.c_str(), program.c_str(), argument, static_cast<char *>(nullptr));
    _exit(127);
  }
  const bool mapped = watch.wait(title, true, start + std::chrono::seconds(120));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // Nothing may stay mapped for the next start.
  if (mapped) watch.wait(title, false, std::chrono::steady_clock::now() + std::chrono::seconds(10));
  if (!mapped) throw std::runtime_error("no window " + title);
  return seconds;
}

// The argument is the number of stored results: 0 shows what the database's size adds.
void Startup_Norvane(benchmark::State &state) {
  RunDir run(int(state.range(0)));
  for (auto _ : state)
    state.SetIterationTime(start_until_mapped(run.dir, "./norvane", nullptr, "Norvane 1.2.4"));
}
BENCHMARK(Startup_Norvane)->Arg(0)->Arg(stored_results)->Arg(10 * stored_results)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void Startup_MinimalWindow(benchmark::State &state) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  for (auto _ : state)
    state.SetIterationTime(start_until_mapped("/tmp", self, "--minimal-window", minimal_title));
}
BENCHMARK(Startup_MinimalWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int minimal_window(int argc, char **argv) {
  Gtk::Main kit(argc, argv);
  Gtk::Window window;
  window.set_title(minimal_title);
  kit.run(window);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "--minimal-window") == 0) return minimal_window(argc, argv);
  if (!getenv("DISPLAY")) {
    std::fprintf(stderr, "startup_bench needs a display: xvfb-run -a %s\n", argv[0]);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
