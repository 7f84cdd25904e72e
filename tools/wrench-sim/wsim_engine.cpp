/*
 * Turns one decoded host telegram into at most one answer telegram and changes the shared
 * WrenchState as the wrench would. handle() answers the device-info request at any time and lets
 * the bootloader only start the firmware. Otherwise it needs a 4-byte serial number before
 * firmware_request() dispatches by command to the helpers. A memory write runs in a fixed order:
 * start-write clears pending_, write blocks fill it, and commit or restart copy it into
 * state_.image, while link_lost() drops it. A language upload collects in upload_ in the same way
 * until sub-request 3 stores it. The knobs are read on every call and can force fault statuses or
 * altered answers.
 */
#include "wsim_engine.h"

#include "wsim_image.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace wsim {

namespace {
// Command bytes the engine acts on; any other firmware command falls to the default case and gets
// no answer.
constexpr uint8_t kDeviceInfo = 0xBF;
constexpr uint8_t kStartFirmware = 0xB7;
constexpr uint8_t kInfo = 0xC3;
constexpr uint8_t kReadMemory = 0x12;
constexpr uint8_t kStartWrite = 0x0F;
constexpr uint8_t kWriteMemory = 0x14;
constexpr uint8_t kLanguage = 0x15;
constexpr uint8_t kRestart = 0x16;
constexpr uint8_t kSetClock = 0x21;
constexpr uint8_t kGetMessages = 0x22;
constexpr uint8_t kSetMessages = 0x23;
constexpr uint8_t kCommit = 0x7B;
constexpr uint8_t kActivate = 0xDC;
constexpr uint8_t kLock = 0xDE;

// Two uppercase hex digits of the low byte only, for example 0x1AB gives "AB".
std::string hex2(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
  return buf;
}
} // namespace

Engine::Engine(WrenchState &state, const Knobs &knobs, Clock now, Note note)
    : state_(state), knobs_(knobs), now_(std::move(now)), note_(std::move(note)) {
  // Without a given clock, wall-clock seconds are used, so set_clock always has a time source.
  if (!now_)
    now_ = [] { return int64_t(std::time(nullptr)); };
}

// Notes are dropped when no Note callback was given.
void Engine::note(const std::string &text) const {
  if (note_)
    note_(text);
}

// Every reply built here is sent, starts with the wrench start byte and leaves reboot false.
Reply Engine::answer(uint8_t command, Bytes payload) {
  Reply r;
  r.answer = true;
  r.telegram.start = kWrenchStart;
  r.telegram.command = command;
  r.telegram.payload = std::move(payload);
  return r;
}

void Engine::link_lost() {
  if (writing_)
    note("unfinished write dropped, the old image stays");
  if (uploading_)
    note("unfinished language upload dropped");
  writing_ = false;
  // Only pending_ is cleared; state_.image changes solely in commit(), so the old image survives.
  pending_.clear();
  uploading_ = false;
  upload_.clear();
}

void Engine::rebooted() {
  link_lost();
  // Clears the bootloader flag so that firmware requests are served again after the restart.
  state_.id.bootloader = false;
}

void Engine::commit(const char *why) {
  // Only a non-empty image written since start-write replaces state_.image. Writing ends either
  // way, so a second commit without a new start-write keeps the image, and so does a start-write
  // followed directly by a commit.
  if (writing_ && !pending_.empty()) {
    state_.image = pending_;
    ++images_committed_;
    note(std::string("image of ") + std::to_string(pending_.size()) + " bytes committed by " + why);
  } else {
    note(std::string(why) + " without a written image: the image stays");
  }
  writing_ = false;
  pending_.clear();
}

Reply Engine::handle(const Telegram &t, RequestCount count) {
  // Device info is answered before the bootloader check, so it works in both modes.
  if (t.command == kDeviceInfo)
    return answer(kDeviceInfo, state_.device_info_answer());
  if (state_.id.bootloader) {
    if (t.command == kStartFirmware) {
      state_.id.bootloader = false;
      note("bootloader starts the firmware");
      return answer(kStartFirmware);
    }
    note("bootloader ignores command " + hex2(t.command));
    return {};
  }
  // A payload under 4 bytes cannot hold the serial number, so there is no answer at all.
  if (t.payload.size() < 4) {
    note("request " + hex2(t.command) + " without a serial number ignored");
    return {};
  }
  uint32_t serial = get_u32(t.payload.data());
  // A wrong serial number is only noted; the request is still served.
  if (serial != state_.id.serial)
    note("serial mismatch: request carries " + std::to_string(serial) + ", wrench is " +
         std::to_string(state_.id.serial));
  return firmware_request(t, count);
}

Reply Engine::firmware_request(const Telegram &t, RequestCount count) {
  const uint8_t *args = t.payload.data() + 4;
  // Cannot underflow: handle() has already checked for at least 4 payload bytes.
  size_t n = t.payload.size() - 4;
  switch (t.command) {
  case kInfo: {
    // A missing sub-request reads as 0xFF, which gets the answer holding only that byte.
    uint8_t sub = n ? args[0] : 0xFF;
    if (sub == 0) {
      auto info = state_.device_info();
      Bytes p{0, 0};
      p.insert(p.end(), info.begin(), info.end());
      return answer(kInfo, p);
    }
    if (sub == 3) {
      Bytes p{3, 0};
      p.insert(p.end(), state_.load_counters.begin(), state_.load_counters.end());
      return answer(kInfo, p);
    }
    return answer(kInfo, {sub});
  }
  case kSetClock:
    return set_clock(args, n);
  case kLanguage:
    return language(args, n, count);
  case kReadMemory:
    return read_memory(args, n, count);
  case kStartWrite:
    // Starts a fresh pending image even when an earlier write was never committed.
    writing_ = true;
    pending_.clear();
    return answer(kStartWrite);
  case kWriteMemory:
    return write_block(args, n, count);
  case kCommit: {
    commit("commit");
    return answer(kCommit);
  }
  case kRestart: {
    commit("restart");
    Reply r = answer(kRestart);
    // The caller restarts the wrench after sending; the image was committed first.
    r.reboot = true;
    return r;
  }
  case kGetMessages: {
    Bytes p(state_.messages.begin(), state_.messages.end());
    // A knob of 10 sends the first 10 message bytes; a negative knob or one at least the full size
    // sends them all.
    if (knobs_.short_messages >= 0 && size_t(knobs_.short_messages) < p.size())
      p.resize(size_t(knobs_.short_messages));
    return answer(kGetMessages, p);
  }
  case kSetMessages:
    // Only a block exactly the size of state_.messages is stored; the request is acknowledged
    // either way.
    if (n == state_.messages.size())
      std::copy_n(args, n, state_.messages.begin());
    else
      note("message block of " + std::to_string(n) + " bytes ignored (64 expected)");
    return answer(kSetMessages);
  case kLock: {
    uint8_t arg = n ? args[0] : 0;
    // Arguments 1 to 3 lock, 0xFF unlocks, and 0 or a missing argument only reports the current
    // lock. Any other argument is noted and the lock is reported unchanged.
    if (arg >= 1 && arg <= 3)
      state_.lock = 1;
    else if (arg == 0xFF)
      state_.lock = 0;
    else if (arg != 0)
      note("lock argument " + hex2(arg) + " not understood");
    return answer(kLock, {state_.lock});
  }
  case kActivate:
    // A missing argument stores -1.
    state_.activated = n ? args[0] : -1;
    note("sequence at position " + std::to_string(state_.activated) + " activated");
    return answer(kActivate);
  default:
    note("unknown command " + hex2(t.command) + " not answered");
    return {};
  }
}

// The wrench time is now plus the old offset; the new offset makes it equal the host time, and the
// answer is the old difference as a signed 32-bit value. Example: now 1000, offset 5, host 1010
// gives wrench 1005, new offset 10 and answer -5.
Reply Engine::set_clock(const uint8_t *args, size_t n) {
  if (n < 4) {
    note("clock request without a time ignored");
    return {};
  }
  int64_t pc = get_u32(args);
  int64_t now = now_();
  int64_t wrench = now + state_.clock_offset;
  state_.clock_offset = pc - now;
  Bytes p;
  append_u32(p, uint32_t(int32_t(wrench - pc)));
  return answer(kSetClock, p);
}

Reply Engine::read_memory(const uint8_t *args, size_t n, RequestCount count) {
  if (n < 2) {
    note("memory read without an address ignored");
    return {};
  }
  // OneChunk keeps the 71-byte limit but stops after the first chunk.
  size_t max = knobs_.read_size == ReadSize::Max62 ? 62 : kMaxWrenchPayload;
  const bool one_chunk = knobs_.read_size == ReadSize::OneChunk;
  const size_t address = get_u16(args);
  // The fault applies only when a normal read would return data, so a read past the end still gets
  // an empty answer. The 4-byte marker takes room, leaving 67 of 71 bytes for the real chunks.
  if (knobs_.repeat_header.matches(kReadMemory, count) &&
      !read_answer(state_.image, address, max, one_chunk).empty()) {
    // A memory that mixes itself up: the header chunk once more, in front of fewer chunks.
    Bytes data = marker_chunk();
    Bytes rest = read_answer(state_.image, address, max - data.size(), one_chunk);
    data.insert(data.end(), rest.begin(), rest.end());
    note("memory answer at " + std::to_string(address) + " begins with the header chunk again");
    return answer(kReadMemory, data);
  }
  Bytes data = read_answer(state_.image, address, max, one_chunk);
  return answer(kReadMemory, data);
}

Reply Engine::write_block(const uint8_t *args, size_t n, RequestCount count) {
  uint8_t status = 0;
  if (n < 2) {
    note("memory write without a position ignored");
    return {};
  }
  size_t pos = get_u16(args);
  const uint8_t *data = args + 2;
  size_t len = n - 2;
  // The status is chosen in priority order: forced fault statuses, then no start-write, then a
  // gap, then a split chunk. The positional fault hits every send of the block at write_status_at
  // once images_committed_ reaches write_status_after.
  if (knobs_.write_status.matches(kWriteMemory, count) ||
      (knobs_.write_status_at >= 0 && pos == size_t(knobs_.write_status_at) &&
       images_committed_ >= knobs_.write_status_after))
    status = knobs_.write_status_value;
  else if (!writing_)
    status = kWriteNotStarted;
  else if (pos > pending_.size())
    status = kWriteGap;
  else if (!whole_chunks(data, len))
    status = kWriteSplitChunk;
  // A position equal to the pending size appends and a smaller one overwrites. Example: 20 pending
  // bytes and a 20-byte block at 10 grow pending_ to 30. A refused block leaves pending_
  // untouched.
  if (status == 0) {
    if (pending_.size() < pos + len)
      pending_.resize(pos + len);
    std::copy_n(data, len, pending_.begin() + long(pos));
  } else {
    note("write block at " + std::to_string(pos) + " refused with status " + std::to_string(status));
  }
  return answer(kWriteMemory, {status});
}

Reply Engine::language(const uint8_t *args, size_t n, RequestCount count) {
  uint8_t sub = n ? args[0] : 0xFF;
  // The forced error overrides every sub-request, including ones that would otherwise succeed.
  if (knobs_.language_error.matches(kLanguage, count))
    return answer(kLanguage, {sub, kLanguageError});
  switch (sub) {
  case 2:
    return answer(kLanguage, {2, 0, uint8_t(state_.language[0]), uint8_t(state_.language[1])});
  case 0:
    uploading_ = true;
    upload_.clear();
    // The optional second argument is kept as the language byte, with 0 when it is absent.
    state_.language_byte = n > 1 ? args[1] : 0;
    return answer(kLanguage, {0, 0});
  case 1: {
    if (!uploading_)
      break;
    // No offset in a datagram: the wrench appends, so a repeated datagram lands twice.
    Bytes p{1, 0, uint8_t(n - 1)};
    p.insert(p.end(), args + 1, args + n);
    upload_.insert(upload_.end(), args + 1, args + n);
    return answer(kLanguage, p);
  }
  case 3: {
    // Needs a started upload and 8 header bytes after the sub-request byte.
    if (!uploading_ || n < 9)
      break;
    std::array<uint8_t, 8> header;
    std::copy_n(args + 1, 8, header.begin());
    state_.language_header = header;
    state_.language_data = upload_;
    // The language code changes only when header bytes 4 and 5 are both non-zero.
    if (header[4] && header[5])
      state_.language = std::string{char(header[4]), char(header[5])};
    uploading_ = false;
    upload_.clear();
    note("language block of " + std::to_string(state_.language_data.size()) + " bytes received, language " +
         state_.language);
    return answer(kLanguage, {3, 0});
  }
  default:
    break;
  }
  note("language request " + hex2(sub) + " refused");
  // Reached by unknown sub-requests and by data or finish requests without a started upload.
  return answer(kLanguage, {sub, kLanguageError});
}

} // namespace wsim
