#ifndef WRENCH_SIM_SIMULATOR_H
#define WRENCH_SIM_SIMULATOR_H

// The running simulated wrench: a pseudo-terminal, the conversation engine, the line faults of the
// knobs, the transcript and the dump of the state at the end. Runs on a thread of its own (start)
// or on the caller's thread (run).

#include "wsim_engine.h"
#include "wsim_knobs.h"
#include "wsim_state.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace wsim {

struct Options {
  std::string link_path;          // symlink published for the slave; empty: none
  std::string transcript_path;    // empty: none; "-": standard error
  std::string dump_path;          // state written here as a description file at the end
  std::string dump_image_path;    // memory image written here as raw bytes at the end
  std::string dump_language_path; // received language data written here as raw bytes at the end
  bool announce = false;          // print the slave's path on standard output at every (re)opening
  Knobs knobs;
};

class Transcript;
class Pty;

class Simulator {
public:
  // Opens the pseudo-terminal at once, so slave_path() is valid after construction.
  // Throws std::runtime_error when the pair or a file cannot be opened.
  Simulator(WrenchState initial, Options options);
  ~Simulator(); // stop()

  // Runs the wrench on a thread of its own.
  void start();
  // Runs the wrench on this thread until stop() (from another thread or a signal handler's
  // request_stop()).
  void run();
  // Ends the run, then writes the dumps. Safe to call more than once.
  void stop();
  // Async-signal-safe: asks run() to end.
  void request_stop();

  // The slave's current path (it changes when the pair is made anew without a link).
  std::string slave_path() const;
  // The symlink path when one is published, else the slave's path.
  std::string published_path() const;

  WrenchState state() const;
  void set_knobs(const Knobs &knobs);
  // Pulls the cable: the pty closes now and comes back after ms milliseconds.
  void vanish(unsigned ms);
  // Number of host telegrams received so far.
  unsigned requests() const;
  // Waits until requests() reaches n or the time passes; true when it was reached.
  bool wait_for_requests(unsigned n, unsigned timeout_ms) const;

private:
  using Clock = std::chrono::steady_clock;

  void loop();
  void on_bytes(const uint8_t *data, size_t n);
  void on_telegram(const Telegram &t, const Bytes &raw);
  void transmit(const Reply &reply, const Bytes &request_raw, const Knobs &knobs, uint8_t command,
                RequestCount count);
  bool write_all(const Bytes &b);
  // Writes a telegram and puts it in the transcript, stamped with the moment the write began: the
  // host may read it from then on, however late this thread gets to the transcript. (A host's
  // telegram is stamped with the moment its bytes were read, for the same reason.)
  bool send(const Bytes &b, const char *remark);
  void pace(size_t bytes, unsigned baud);
  // Notes when a host telegram of this many bytes, seen at arrived_, has crossed the line: nothing
  // is sent before then.
  void pace_arrival(size_t bytes, unsigned baud);
  // Writes the knobs' chatter when it is due, and shortens the wait for the line to its next time.
  void chatter(int &wait_ms);
  void start_chatter(const Knobs &knobs);
  // The bytes the chatter writes next.
  Bytes next_chatter(const Knobs &knobs);
  void drop_off(unsigned ms, const std::string &why);
  void reboot();
  void write_dumps();
  void announce();

  mutable std::mutex mutex_;            // state_, knobs_, engine_, pty path
  mutable std::condition_variable progress_;
  WrenchState state_;
  Options options_;
  std::unique_ptr<Transcript> transcript_;
  std::unique_ptr<Pty> pty_;
  Engine engine_;
  FrameReader reader_;
  unsigned counts_[256] = {};
  std::map<unsigned, unsigned> argument_counts_; // by command << 8 | first argument
  unsigned overall_ = 0;
  Clock::time_point last_byte_;
  Clock::time_point reappear_at_;
  Clock::time_point silent_until_;
  Clock::time_point wire_free_;      // the wrench's side of the line is free again
  Clock::time_point host_wire_free_; // the host's side
  Clock::time_point arrived_;        // when the bytes being handled were read
  Bytes late_copy_;  // written when the next request has come
  bool chatter_started_ = false;
  Clock::time_point chatter_next_, chatter_until_;
  std::mt19937 chatter_random_;
  unsigned chatter_command_ = 0;
  int wake_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};
  std::atomic<unsigned> pending_vanish_ms_{0};
  std::thread thread_;
  bool dumped_ = false;
};

} // namespace wsim

#endif
