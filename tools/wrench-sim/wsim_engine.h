#ifndef WRENCH_SIM_ENGINE_H
#define WRENCH_SIM_ENGINE_H

// The wrench's side of the conversation: one host telegram in, at most one answer out. No I/O here;
// the simulator feeds it from the pseudo-terminal and applies the line faults.

#include "wsim_frame.h"
#include "wsim_knobs.h"
#include "wsim_state.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wsim {

// Status bytes of a refused memory write block.
constexpr uint8_t kWriteNotStarted = 1; // no start-write request before it
constexpr uint8_t kWriteGap = 2;        // the position leaves a gap after what was written
constexpr uint8_t kWriteSplitChunk = 3; // the block does not hold whole chunks
constexpr uint8_t kLanguageError = 0xFE;

struct Reply {
  bool answer = false;
  Telegram telegram;
  bool reboot = false; // the wrench restarts after sending the answer
};

class Engine {
public:
  using Clock = std::function<int64_t()>;            // seconds since 1970
  using Note = std::function<void(const std::string &)>;

  // state and knobs must outlive the engine; knobs may change between calls.
  Engine(WrenchState &state, const Knobs &knobs, Clock now = {}, Note note = {});

  Reply handle(const Telegram &request, RequestCount count = {});

  // The link went away (vanish, restart): an unfinished write or language upload is dropped;
  // the wrench keeps its old image.
  void link_lost();
  // After a restart the firmware runs.
  void rebooted();

  bool write_pending() const { return writing_; }
  const Bytes &pending_image() const { return pending_; }

private:
  Reply answer(uint8_t command, Bytes payload = {});
  Reply firmware_request(const Telegram &t, RequestCount count);
  Reply read_memory(const uint8_t *args, size_t n, RequestCount count);
  Reply write_block(const uint8_t *args, size_t n, RequestCount count);
  Reply language(const uint8_t *args, size_t n, RequestCount count);
  Reply set_clock(const uint8_t *args, size_t n);
  void commit(const char *why);
  void note(const std::string &text) const;

  WrenchState &state_;
  const Knobs &knobs_;
  Clock now_;
  Note note_;
  bool writing_ = false;
  unsigned images_committed_ = 0;
  Bytes pending_;
  bool uploading_ = false;
  Bytes upload_;
};

} // namespace wsim

#endif
