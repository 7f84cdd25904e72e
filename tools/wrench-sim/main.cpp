// wrench-sim: a simulated torque wrench behind a pseudo-terminal (see --help).

#include "wsim_cli.h"
#include "wsim_description.h"
#include "wsim_simulator.h"

#include <csignal>
#include <cstdio>

namespace {
// Points at main's simulator only while it exists, so the signal handlers can reach it.
wsim::Simulator *volatile running = nullptr;
volatile sig_atomic_t stop_asked = 0;
// A pull that came before the simulator was running; it takes effect once it runs.
volatile sig_atomic_t pull_asked = 0;
unsigned vanish_ms = 1000;

// The flag is set even before the simulator exists. main checks it right after setting running, so
// a stop that arrives during start-up is not lost.
void on_stop(int) {
  stop_asked = 1;
  if (running)
    running->request_stop();
}

void on_pull(int) {
  if (running)
    running->vanish(vanish_ms);
  else
    pull_asked = 1;
}
} // namespace

int main(int argc, char **argv) {
  try {
    wsim::CommandLine cl = wsim::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
      std::fputs(wsim::help_text().c_str(), stdout);
      return 0;
    }
    wsim::WrenchState state = cl.description.empty() ? wsim::parse_description("")
                                                     : wsim::load_description(cl.description);
    if (cl.bootloader)
      state.id.bootloader = true;
    cl.options.announce = true;
    // Copied into the global before the handlers are installed, because on_pull reads the global
    // and not the options.
    vanish_ms = cl.options.knobs.vanish_ms;
    struct sigaction sa = {};
    sa.sa_handler = on_stop;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sa.sa_handler = on_pull;
    sigaction(SIGUSR1, &sa, nullptr);
    // With SIGPIPE ignored, writing to a closed peer fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    wsim::Simulator sim(state, cl.options);
    running = &sim;
    // Replays a stop or pull that arrived before running was set.
    if (stop_asked)
      sim.request_stop();
    if (pull_asked)
      sim.vanish(vanish_ms);
    sim.run();
    sim.stop();
    // Cleared while sim still exists, so a late signal never reaches a destroyed simulator.
    running = nullptr;
    return 0;
  } catch (const wsim::CliError &e) {
    std::fprintf(stderr, "wrench-sim: %s\n", e.what());
    return 2;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "wrench-sim: %s\n", e.what());
    return 1;
  }
}
