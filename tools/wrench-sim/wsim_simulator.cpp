/*
 * Simulates the device on a pseudo-terminal. A loop reads host bytes from the master side and
 * feeds them one by one to the frame reader. Each whole telegram is counted and answered by the
 * engine under the mutex, then written with whatever line faults the knobs select. A non-blocking
 * self-pipe wakes the loop's poll when another thread asks it to stop or to pull the cable. The
 * mutex guards the state, knobs, engine, counters and pty, and the condition variable announces
 * each counted request; stop joins the thread, then writes the dumps and closes the pty exactly
 * once.
 */
#include "wsim_simulator.h"

#include "wsim_description.h"
#include "wsim_pty.h"
#include "wsim_transcript.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace wsim {

namespace {
// A host pausing this long inside a telegram has given it up.
constexpr auto kInterByteLimit = std::chrono::milliseconds(100);
// The one byte put in front of an answer when the noise selector matches.
constexpr uint8_t kNoiseByte = 0x55;

// A zero knob value means no pause, so it returns without sleeping.
void sleep_ms(unsigned ms) {
  if (ms)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

// Members are built in declaration order, so the transcript exists before the engine's note
// callback can use it. The pipe is made before the pty opens, and the first announce happens here,
// which is why slave_path() is valid right after construction.
Simulator::Simulator(WrenchState initial, Options options)
    : state_(std::move(initial)), options_(std::move(options)),
      transcript_(std::make_unique<Transcript>(options_.transcript_path)),
      pty_(std::make_unique<Pty>(options_.link_path)),
      engine_(state_, options_.knobs, {}, [this](const std::string &text) { transcript_->note(text); }) {
  // Non-blocking so that a waker's write never stalls and the loop's drain stops once the pipe is
  // empty.
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  pty_->open();
  announce();
}

Simulator::~Simulator() {
  // Stops and joins the thread before the pipe ends are closed, so the loop never polls a closed
  // descriptor.
  stop();
  ::close(wake_[0]);
  ::close(wake_[1]);
}

// Logs where the slave is. With no link path, only the slave path appears. With announce set, the
// path also goes to standard output and is flushed, so a process reading it sees every reopening
// at once.
void Simulator::announce() {
  transcript_->note("wrench at " + pty_->slave_path() +
                    (pty_->link_path().empty() ? "" : " published as " + pty_->link_path()));
  if (options_.announce) {
    std::printf("%s\n", pty_->slave_path().c_str());
    std::fflush(stdout);
  }
}

void Simulator::start() {
  // A second start while the thread exists does nothing.
  if (thread_.joinable())
    return;
  thread_ = std::thread([this] { loop(); });
}

void Simulator::run() { loop(); }

void Simulator::request_stop() {
  // The flag ends the loop at its next check, and the byte wakes a poll that would otherwise wait
  // up to 20 ms. A failed write is ignored: a full pipe already holds a pending wake.
  stopping_ = true;
  char c = 1;
  ssize_t ignored = ::write(wake_[1], &c, 1);
  (void)ignored;
}

void Simulator::stop() {
  request_stop();
  // The join comes before the lock, because the loop thread itself takes the mutex.
  if (thread_.joinable())
    thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  // dumped_ makes the dumps and the closing happen once, even when the destructor calls stop again
  // after an explicit stop.
  if (!dumped_) {
    dumped_ = true;
    write_dumps();
    pty_->close();
  }
}

std::string Simulator::slave_path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pty_->slave_path();
}

std::string Simulator::published_path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pty_->link_path().empty() ? pty_->slave_path() : pty_->link_path();
}

WrenchState Simulator::state() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

void Simulator::set_knobs(const Knobs &knobs) {
  std::lock_guard<std::mutex> lock(mutex_);
  options_.knobs = knobs;
}

void Simulator::vanish(unsigned ms) {
  // Zero in pending_vanish_ms_ means nothing is pending, so vanish(0) is turned into a 1 ms pull.
  // The loop takes the value with exchange(0).
  pending_vanish_ms_ = ms ? ms : 1;
  char c = 2;
  ssize_t ignored = ::write(wake_[1], &c, 1);
  (void)ignored;
}

unsigned Simulator::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return overall_;
}

bool Simulator::wait_for_requests(unsigned n, unsigned timeout_ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is checked under the mutex. on_telegram notifies after each increment of
  // overall_.
  return progress_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return overall_ >= n; });
}

// Each pass applies a pending cable pull, reopens the pty once its reappear time has come, lets
// chatter write and shorten the wait, and polls the pipe and the master for at most 20 ms. It then
// reads up to 512 bytes and hands them on, unless a silent restart is running.
void Simulator::loop() {
  uint8_t buf[512];
  while (!stopping_) {
    if (unsigned ms = pending_vanish_ms_.exchange(0))
      drop_off(ms, "cable pulled");
    auto now = Clock::now();
    int master = -1;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!pty_->is_open() && now >= reappear_at_) {
        try {
          pty_->open();
          announce();
        } catch (const std::exception &e) {
          transcript_->note(std::string("reopening failed: ") + e.what());
          // A failed reopen is retried 100 ms later, not on every pass.
          reappear_at_ = now + std::chrono::milliseconds(100);
        }
      }
      // master is -1 while the pty is closed; then only the wake pipe is polled.
      master = pty_->master();
    }
    int wait_ms = 20;
    if (master >= 0)
      chatter(wait_ms);
    pollfd fds[2] = {{wake_[0], POLLIN, 0}, {master, POLLIN, 0}};
    int rc = ::poll(fds, master >= 0 ? 2 : 1, wait_ms);
    // An interrupted poll just starts the next pass; any other poll error ends the loop.
    if (rc < 0 && errno != EINTR)
      break;
    if (fds[0].revents & POLLIN) {
      char drain[16];
      // Reads until the non-blocking pipe is empty, so several wakes cost one pass.
      while (::read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    if (master < 0 || !(fds[1].revents & POLLIN))
      continue;
    ssize_t n = ::read(master, buf, sizeof buf);
    // Read errors and end of file are skipped; the next poll decides what happens.
    if (n <= 0)
      continue;
    // During a silent restart the bytes are logged and never reach the frame reader, so they
    // cannot form a telegram.
    if (Clock::now() < silent_until_) {
      transcript_->host(Bytes(buf, buf + n), "ignored while restarting");
      continue;
    }
    on_bytes(buf, size_t(n));
  }
}

// If the reader is inside a telegram and more than 100 ms passed since the last byte, the partial
// telegram is logged and discarded first. Example: three bytes arrive, then the next chunk 150 ms
// later; the three are dropped. Consecutive noise bytes are gathered and logged as one line when
// another event comes or the chunk ends.
void Simulator::on_bytes(const uint8_t *data, size_t n) {
  auto now = Clock::now();
  arrived_ = now;
  if (!reader_.idle() && now - last_byte_ > kInterByteLimit) {
    transcript_->host(reader_.last_raw(), "incomplete, dropped");
    reader_.reset();
  }
  last_byte_ = now;
  Bytes noise;
  for (size_t i = 0; i < n; ++i) {
    FrameReader::Event ev = reader_.feed(data[i]);
    if (ev != FrameReader::Event::Noise && !noise.empty()) {
      transcript_->host(noise, "noise");
      noise.clear();
    }
    switch (ev) {
    case FrameReader::Event::None:
      break;
    case FrameReader::Event::Noise:
      noise.push_back(data[i]);
      break;
    case FrameReader::Event::BadLength:
      transcript_->host(reader_.last_raw(), "illegal length");
      break;
    case FrameReader::Event::BadChecksum:
      transcript_->host(reader_.last_raw(), "checksum error, not answered");
      break;
    case FrameReader::Event::Telegram: {
      Telegram t = reader_.last();
      Bytes raw = reader_.last_raw();
      on_telegram(t, raw);
      // A drop-off closed the pty during this telegram, and the rest of the chunk is discarded.
      if (!pty_->is_open())
        return; // the wrench went away: the rest is lost with the line
      break;
    }
    }
  }
  if (!noise.empty())
    transcript_->host(noise, "noise");
}

// Steps in order: log with the read time, mark the request's crossing time, send any late copy,
// count, ask the engine, apply a vanish, then raw answers, drop or transmit, start chatter, and
// reboot last so the answer goes out first.
void Simulator::on_telegram(const Telegram &t, const Bytes &raw) {
  transcript_->host(raw, arrived_);
  RequestCount count;
  Reply reply;
  Knobs knobs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    knobs = options_.knobs;
  }
  // The pseudo-terminal hands over a telegram at once; the line would take its time, and the
  // answer waits for it (pace).
  pace_arrival(raw.size(), knobs.baud);
  // The copy saved by the previous transmit goes out before anything that belongs to this request.
  if (!late_copy_.empty()) {
    pace(late_copy_.size(), knobs.baud);
    send(late_copy_, "copy of the answer before");
    late_copy_.clear();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The argument count is kept only when the payload has more than four bytes, keyed by command
    // and payload[4]; command 0x12 with argument 0x03 uses key 0x1203.
    count.of_command = ++counts_[t.command];
    count.overall = ++overall_;
    if (t.payload.size() > 4) {
      count.argument = t.payload[4];
      count.of_argument = ++argument_counts_[t.command << 8 | t.payload[4]];
    }
    // Read again under the same lock as the counting, so the selectors below and the engine's
    // decision use one set of knobs.
    knobs = options_.knobs;
    if (!knobs.vanish.matches(t.command, count))
      reply = engine_.handle(t, count);
  }
  // Notified after the lock is released, for every telegram, whether or not it is answered.
  progress_.notify_all();
  if (knobs.vanish.matches(t.command, count)) {
    drop_off(knobs.vanish_ms, "vanish instead of answering");
    return;
  }
  // Only the first matching raw answer is written, and it suppresses the engine's reply.
  for (const RawAnswer &raw_answer : knobs.raw_answers)
    if (raw_answer.which.matches(t.command, count)) {
      write_all(raw_answer.bytes);
      transcript_->wrench(raw_answer.bytes, "raw answer");
      reply.answer = false;
      break;
    }
  if (reply.answer) {
    // A dropped answer is logged as a note and never written.
    if (knobs.drop.matches(t.command, count))
      transcript_->note("answer " + to_hex(encode(reply.telegram)) + " dropped");
    else
      transmit(reply, raw, knobs, t.command, count);
  }
  if (!chatter_started_ && knobs.chatters() && knobs.chatter_from.matches(t.command, count))
    start_chatter(knobs);
  if (reply.reboot)
    reboot();
}

// Seeding with the knob's seed makes each chatter run repeat the same bytes. A chatter_for_ms of 0
// means chatter never ends.
void Simulator::start_chatter(const Knobs &knobs) {
  chatter_started_ = true;
  chatter_random_.seed(knobs.chatter_seed);
  chatter_command_ = 0;
  const auto now = Clock::now();
  chatter_next_ = now + std::chrono::milliseconds(knobs.chatter_every_ms);
  chatter_until_ = knobs.chatter_for_ms ? now + std::chrono::milliseconds(knobs.chatter_for_ms) : Clock::time_point::max();
  transcript_->note("chatter begins");
}

// Runs on every loop pass while the pty is open. With an empty chatter_from, chatter begins at the
// first pass. Example: every 50 ms, 30 ms after a write, due is 20, so the poll waits 20 ms, not
// 20 plus its own wait.
void Simulator::chatter(int &wait_ms) {
  Knobs knobs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!options_.knobs.chatters())
      return;
    knobs = options_.knobs;
  }
  if (!chatter_started_ && knobs.chatter_from.empty())
    start_chatter(knobs);
  auto now = Clock::now();
  if (!chatter_started_ || now >= chatter_until_)
    return;
  if (now >= chatter_next_) {
    const Bytes bytes = next_chatter(knobs);
    pace(bytes.size(), knobs.baud);
    // Counted from this write: one made late must not bring the next closer.
    chatter_next_ = Clock::now() + std::chrono::milliseconds(knobs.chatter_every_ms);
    send(bytes, "chatter");
    now = Clock::now();
  }
  const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(chatter_next_ - now).count();
  // A negative due is taken as 0, so an overdue chatter makes the poll return at once.
  wait_ms = int(std::min<long long>(wait_ms, std::max<long long>(due, 0)));
}

// Bytes repeats the knob's fixed bytes. EveryCommand encodes commands 0, 1, … 255, 0 in turn, each
// with 0 to 80 random payload bytes. RandomBytes is 1 to 32 random bytes.
Bytes Simulator::next_chatter(const Knobs &knobs) {
  const auto random_bytes = [this](size_t n) {
    Bytes b(n);
    for (uint8_t &byte : b)
      byte = uint8_t(chatter_random_() & 0xFF);
    return b;
  };
  switch (knobs.chatter_kind) {
  case ChatterKind::Bytes:
    return knobs.chatter;
  case ChatterKind::EveryCommand: {
    Telegram t;
    t.command = uint8_t(chatter_command_++ & 0xFF);
    t.payload = random_bytes(chatter_random_() % 81);
    return encode(t);
  }
  case ChatterKind::RandomBytes:
    return random_bytes(1 + chatter_random_() % 32);
  }
  return {};
}

// Applies the faults in a fixed order: echo of the request, delay, a noise prefix, a changed
// checksum, saving a late copy, repetition, then splitting. A later remark replaces an earlier
// one; noise with thrice is logged only as "three times".
void Simulator::transmit(const Reply &reply, const Bytes &request_raw, const Knobs &knobs, uint8_t command,
                         RequestCount count) {
  auto hit = [&](const Selector &s) { return s.matches(command, count); };
  if (knobs.echo) {
    pace(request_raw.size(), knobs.baud);
    send(request_raw, "echo");
  }
  if (hit(knobs.delay))
    sleep_ms(knobs.delay_ms);
  Bytes out;
  if (hit(knobs.noise))
    out.push_back(kNoiseByte);
  Bytes tgm = encode(reply.telegram);
  if (hit(knobs.bad_checksum))
    tgm.back() = uint8_t(tgm.back() + 1);
  out.insert(out.end(), tgm.begin(), tgm.end());
  const char *remark = out.size() > tgm.size() ? "after a noise byte" : nullptr;
  if (hit(knobs.bad_checksum))
    remark = remark ? "after a noise byte, wrong checksum" : "wrong checksum";
  if (hit(knobs.late_copy))
    late_copy_ = tgm;
  // thrice wins when both thrice and twice match.
  if (const unsigned copies = hit(knobs.thrice) ? 3 : hit(knobs.twice) ? 2 : 1; copies > 1) {
    const Bytes once = out;
    for (unsigned i = 1; i < copies; ++i)
      out.insert(out.end(), once.begin(), once.end());
    remark = copies == 3 ? "three times" : "twice";
  }
  // Splits at half, rounded down: 7 bytes go out as 3 then 4, with the pause between. Each part is
  // paced and logged on its own, and an output of one byte is not split.
  if (hit(knobs.split) && out.size() > 1) {
    size_t half = out.size() / 2;
    Bytes first(out.begin(), out.begin() + long(half)), second(out.begin() + long(half), out.end());
    pace(first.size(), knobs.baud);
    write_all(first);
    transcript_->wrench(first, "first part");
    sleep_ms(knobs.split_pause_ms);
    pace(second.size(), knobs.baud);
    write_all(second);
    transcript_->wrench(second, "second part");
    return;
  }
  pace(out.size(), knobs.baud);
  send(out, remark);
}

// Ten bit times per byte. At 9600 baud, 8 bytes take 8*10*1000000/9600 = 8333 µs. A baud of 0
// turns pacing off.
void Simulator::pace(size_t bytes, unsigned baud) {
  if (!baud)
    return;
  // Nothing goes out before the request that it answers has arrived whole.
  auto start = std::max({Clock::now(), wire_free_, host_wire_free_});
  wire_free_ = start + std::chrono::microseconds(uint64_t(bytes) * 10 * 1000000 / baud);
  std::this_thread::sleep_until(wire_free_);
}

// Starting from the later of the read time and the host side's previous end queues telegrams read
// together: at 9600 baud, two 8-byte telegrams end 8.3 ms and 16.7 ms after the read.
void Simulator::pace_arrival(size_t bytes, unsigned baud) {
  if (!baud)
    return;
  auto start = std::max(arrived_, host_wire_free_);
  host_wire_free_ = start + std::chrono::microseconds(uint64_t(bytes) * 10 * 1000000 / baud);
}

// Logged only when every byte was written.
bool Simulator::send(const Bytes &b, const char *remark) {
  const auto began = Clock::now();
  const bool written = write_all(b);
  if (written)
    transcript_->wrench(b, remark, began);
  return written;
}

// Keeps writing after partial writes. On EAGAIN it waits up to one second for the host to read.
// Any other failure, a zero write, or that second passing gives up with a note. An empty buffer
// returns true.
bool Simulator::write_all(const Bytes &b) {
  size_t done = 0;
  while (done < b.size()) {
    ssize_t n = ::write(pty_->master(), b.data() + done, b.size() - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno == EAGAIN) {
      pollfd p{pty_->master(), POLLOUT, 0};
      if (::poll(&p, 1, 1000) > 0)
        continue;
    }
    transcript_->note("host does not read: " + std::to_string(b.size() - done) + " bytes not sent");
    return false;
  }
  return true;
}

// The loop reopens the pty once reappear_at_ has passed. Resetting the reader drops any half-read
// telegram from before the pull.
void Simulator::drop_off(unsigned ms, const std::string &why) {
  std::lock_guard<std::mutex> lock(mutex_);
  transcript_->note(why + ": the wrench drops off for " + std::to_string(ms) + " ms");
  engine_.link_lost();
  pty_->close();
  reader_.reset();
  reappear_at_ = Clock::now() + std::chrono::milliseconds(ms);
}

// The engine learns of the restart under the lock. Then the knob chooses between staying, going
// silent, or vanishing.
void Simulator::reboot() {
  Knobs knobs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    knobs = options_.knobs;
    engine_.rebooted();
  }
  switch (knobs.reboot) {
  case Reboot::Stay:
    transcript_->note("restart: the wrench stays on the line");
    break;
  case Reboot::Silent:
    transcript_->note("restart: silent for " + std::to_string(knobs.reboot_ms) + " ms");
    silent_until_ = Clock::now() + std::chrono::milliseconds(knobs.reboot_ms);
    break;
  case Reboot::Vanish: {
    // Let the host take the answer first: a closing pty takes unread bytes with it.
    auto limit = Clock::now() + std::chrono::seconds(1);
    // Waits in 5 ms steps, at most one second, while the host has unread bytes. Stopping ends the
    // wait early.
    do
      sleep_ms(5);
    while (pty_->unread_by_host() > 0 && Clock::now() < limit && !stopping_);
    drop_off(knobs.reboot_ms, "restart");
    break;
  }
  }
}

// Writes each dump whose path is set. The first failure ends the remaining dumps and is reported
// to the transcript and standard error instead of being thrown, since stop and the destructor call
// this.
void Simulator::write_dumps() {
  try {
    if (!options_.dump_path.empty())
      save_description(state_, options_.dump_path);
    auto raw = [](const std::string &path, const Bytes &b) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
      // The stream state is checked after writing, so an open failure is caught here too.
      if (!out)
        throw std::runtime_error("cannot write " + path);
    };
    if (!options_.dump_image_path.empty())
      raw(options_.dump_image_path, state_.image);
    if (!options_.dump_language_path.empty())
      raw(options_.dump_language_path, state_.language_data);
  } catch (const std::exception &e) {
    transcript_->note(std::string("dump failed: ") + e.what());
    std::fprintf(stderr, "wrench-sim: dump failed: %s\n", e.what());
  }
}

} // namespace wsim
