// The simulated wrench plugged into the serial port a window's link looks at: the simulator on a
// pseudo-terminal in the test's work directory, LS_COM0 naming it, the conversation's statics as a
// fresh process has them. Unplugging (or the end of the holder) points LS_COM0 at no port again.
// Build the window after plugging, and drop it before the wrench.
#ifndef NORVANE_TESTS_APP_PLUGGED_WRENCH_H
#define NORVANE_TESTS_APP_PLUGGED_WRENCH_H

#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "process_state.h"

class PluggedWrench {
 public:
  // Where the wrench of a work directory sits and writes its transcript; the caller adds its knobs
  // and dumps.
  static wsim::Options options_in(const std::string &dir) {
    wsim::Options options;
    options.link_path = dir + "/wrench";
    options.transcript_path = dir + "/transcript";
    return options;
  }

  // Starts a wrench in `state` on `options.link_path` and points the serial link at it.
  wsim::Simulator &plug(const wsim::WrenchState &state, const wsim::Options &options) {
    unplug();
    simulator_ = std::make_unique<wsim::Simulator>(state, options);
    simulator_->start();
    setenv("LS_IMPL", "serial", 1);
    setenv("LS_COM0", options.link_path.c_str(), 1);
    reset_conversation_state();
    return *simulator_;
  }
  // The same from a simulator description.
  wsim::Simulator &plug(const std::string &description, const wsim::Options &options) {
    return plug(wsim::parse_description(description), options);
  }
  // Pulls the cable: the simulator stops, and the link finds no port any more.
  void unplug() {
    if (!simulator_) return;
    simulator_->stop();
    simulator_.reset();
    setenv("LS_COM0", no_wrench_port, 1);
  }
  ~PluggedWrench() { unplug(); }

  bool plugged() const { return simulator_ != nullptr; }
  wsim::Simulator &simulator() { return *simulator_; }
  wsim::Simulator *operator->() { return simulator_.get(); }

 private:
  std::unique_ptr<wsim::Simulator> simulator_;
};

#endif
