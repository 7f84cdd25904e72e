#ifndef NORVANE_DEVICELINK_CORVANSTATEMACHINE_H
#define NORVANE_DEVICELINK_CORVANSTATEMACHINE_H

// The program's side of the dialogue with a firmware wrench: reads its information, load
// counters, language and memory image, sets its clock, polls it while idle, writes the memory
// image, messages, lock state and sequence activation, and restarts it. What it does next is
// the link's target sub-state; every request only chooses it, and the telegram goes out at the
// link's next send step. A request of the user or an assembly slot that comes while another
// is open waits until the conversation is idle again, so that none is abandoned.

#include "devicelink/CorvanHost.h"
#include "devicelink/StateMachine.h"
#include "devicelink/WrenchMemory.h"
#include "devicelink/answer_pacing.h"
#include "devicelink/language_upload.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

class CorvanStateMachine : public StateMachine, public WrenchMemory {
public:
  enum SubState {
    READ_INFO = 3,
    SUBS_READ_LOADS = 4,
    SUBS_IDLE = 6,
    SUBS_READ_DATA = 7,
    SUBS_START_WRITE = 8,
    SUBS_WRITE_DATA = 9,
    SUBS_SET_CLOCK = 10,
    SUBS_RESTART = 11,
    SUBS_FONT_START = 12,
    SUBS_FONT_DATA = 13,
    SUBS_GET_LANGUAGE = 14,
    SUBS_FONT_END = 15,
    KEY_GET_MSG = 16,
    KEY_SET_MSG = 17,
    KEY_ACTIVATE_JOINT = 18,
    KEY_LOCK = 19,
    // A new start of a write that empties the one a failed write left open, before anything could
    // make the wrench take what that wrote.
    SUBS_DISCARD_WRITE = 20,
    // The commit that ends a write once its last block is in. A request of its own, apart from the
    // blocks: only its answer may tell that the wrench took the image.
    SUBS_COMMIT = 21,
    // The device information alone, of a wrench found again whose read gave up: no read, but the
    // window shows the wrench on the line as it is, and Read Again is offered for it. Unanswered
    // until the link would give up, it gives way to the idle polls instead.
    SUBS_ASK_INFO = 22,
  };
  // An answer that answers a request: its command and, where the answer names its request in its
  // first payload byte, that byte (any_sub_code: whatever it holds). Command 0 stands for none.
  // length: the least length byte of an answer whose bytes the conversation takes; a shorter one
  // counts as no answer (its request is repeated at the same pace and within the same limit).
  static constexpr int any_sub_code = -1;
  struct Answer {
    uint8_t command;
    int sub_code;
    int length;
  };
  // What the conversation knows of the request of a sub-state: the answers that answer it, whether
  // it belongs to a read, write or upload, and whether it waits out a grace before it is repeated.
  struct RequestFacts {
    SubState sub;
    std::array<Answer, 3> answers;
    bool transfer;
    bool waits_before_repeat;
  };
  // One row per sub-state. An answer that no row of the open request names is dropped as
  // answering nothing, and a short answer to the open request is taken for none: either way the
  // request is repeated as an unanswered one is, and when it has been sent as often as an
  // unanswered one would be before the link gives up, the transfer ends with a box.
  static const std::array<RequestFacts, 19> request_table;
  // The row of a sub-state; nullptr for one the conversation does not know (it sends nothing then).
  static const RequestFacts *facts_of(int sub_state);
  // Read time-outs a request waits for its answer before it is sent again, so that an answer
  // that is merely late is not applied twice; the answer ends the wait at once. Idle polls and
  // the start of a write keep their own pace. The wait grows while answers come late (up to
  // AnswerPacing::max_grace_ms). A memory answer carries no address, and no answer names the send
  // it answers: after a request sent more than once, an answer more than was asked, or a read begun
  // again, the next request goes out only once the line has been quiet for the same wait, and what
  // comes meanwhile is dropped.
  static constexpr uint8_t resend_grace = 10;
  // Reads of the memory that do not add up before the user is told that nothing was stored. A read
  // during which an answer came more often than asked (seen up to the quiet line that closes it)
  // is one of them: the copy may have been taken for a later request's answer.
  static constexpr int read_attempts = 3;
  // Writes of an image during which an answer came more often than asked, each begun again from a
  // new start, before the write ends with the box (and the wrench keeps its image).
  static constexpr int write_attempts = 3;

  explicit CorvanStateMachine(CorvanHost *main_window);
  ~CorvanStateMachine() override;

  // Reads the whole wrench again (target READ_INFO); forgets the lists and results read before. A
  // new read, with read_attempts of its own.
  void start_reading();
  // Builds the image from the lists and writes it (after a language upload when another wrench
  // language is chosen). False, with the error box shown and nothing sent, when it cannot.
  bool start_writing();
  // Whether a memory write may start now; false with the box that says why. A written image holds
  // no results, so no write may start while results read from this wrench are stored nowhere else,
  // nor from lists of a read that did not add up, nor from lists that are not this connection's
  // read of the wrench on the line to the end of its memory: the image replaces the wrench's whole
  // memory, and lists of a read cut short (or of another wrench) would wipe what they lack.
  bool write_allowed() const;
  // The serial of the wrench whose memory this connection read to its end, its lists adding up.
  // None from the start of a read (or its start over) and whenever the link changes state.
  std::optional<uint32_t> whole_read_serial;
  // Set from the end of a read that brought results until the import's transaction stores them;
  // a read whose results are stored (or that brought none) clears it.
  bool results_unstored = false;
  // The byte of the lock command: the state asked, a lock (levels 1..3), or the unlock.
  enum class LockRequest : uint8_t { state = 0, lock = 1, unlock = 255 };
  void request_lock(LockRequest request);
  void request_activate_joint(uint8_t position);
  void request_set_messages();
  void request_get_messages();

  bool state_reached() override;
  bool send_next() override;
  bool telegram_received() override;

  // Range code (nominal N·m x 100) and nominal torque (0.001 N·m) of the information block.
  int32_t range_code() const;
  uint32_t nominal_torque() const;
  // Serial number of the connected wrench.
  uint32_t serial_number() const;
  // The wrench's 16-byte name field, padded with blanks or zeros.
  const uint8_t *device_name_field() const { return &device_info[device_name_at]; }
  // Whether a wrench of today answers on the line (the firmware state), whether its information came
  // or not: a read that ended before it leaves it on the line with its information unknown.
  bool wrench_on_line() const;
  // The easy mode holds back the read of the wrench on the line until the PC is recognised as a
  // terminal; it is read then at the next idle poll, as at a connection.
  bool read_withheld() const { return read_owed_; }
  // Whether a read, a write or a language upload is under way.
  bool transfer_running() const;
  // Whether the wrench is asked something now (a transfer, the messages, a lock, an activation).
  // A lock, activation, message request or write made meanwhile waits for it: setting its own
  // target would abandon the open one, whose answer would then be dropped.
  bool request_open() const;
  // Whether the wrench is about to restart or has not yet come back from its restart: a write, a
  // message write or the restart is asked or waits. A request sent meanwhile goes into a wrench
  // that drops off the line, and a request waiting for it is forgotten when the link goes.
  bool restart_due() const;
  // Whether the wrench is being written: from a write of its memory (a save, the import's deletion
  // write) or of its messages being accepted until the wrench has answered the restart or commit
  // that ends it, and a memory write stopped part-way until a new start has emptied it. A program
  // closed meanwhile waits for it.
  bool write_under_way() const;

  int last_state = 5;
  uint8_t info_command = 1;
  // 0..3 not used, 4..7 serial, 8..11 range code, 12..15 nominal torque, 16..31 name.
  std::array<uint8_t, 32> device_info{};
  static constexpr size_t device_name_at = 16;
  // Masks at 2..3 (current) and 60..61 (acknowledged); the main window reads and edits it.
  std::array<uint8_t, 64> messages{};
  bool connected = false;
  std::array<uint8_t, 40> load_counters{};
  CorvanHost *main_window;
  uint16_t read_address = 0;
  int32_t clock_difference = 0;
  uint16_t wrench_language = 0;  // two letters, the first in the low byte
  uint8_t activate_argument = 0;
  uint8_t lock_argument = 0;

  // The idle handler steps the link only when the clock's steady seconds are not before this: a
  // PC clock set back must not hold the link.
  static time_t next_poll_time;
  // Whether the idle handler steps the link now.
  bool poll_due() const { return clock().steady_seconds() >= next_poll_time; }
  // A language upload is due; started from idle.
  static bool upload_pending;
  // The connected wrench's upload failed, and is offered at its next connection: its language
  // choice stays until then.
  bool upload_offered_again() const {
    return language_upload.retry_serial != 0 && language_upload.retry_serial == lsm_serial(&ctx);
  }
  // A finished write ends with the restart command; false makes it end with the commit.
  static bool restart_after_write;
  // The language upload under way or last made.
  LanguageUpload language_upload;
  // Read time-outs between the idle polls, the pace of a connected wrench left alone; a request
  // made meanwhile goes when it has passed. A test of a peer that needs no pace may shorten it.
  static constexpr uint8_t default_idle_pause = 50;
  uint8_t idle_pause = default_idle_pause;
  // Read time-outs the wrench is given after each accepted part of a language upload before the
  // next goes out (time to store it). A link whose peer stores at once may shorten it.
  static constexpr uint8_t default_upload_pause = 3;
  uint8_t upload_pause = default_upload_pause;

protected:
  // The language upload (sub-states 12, 13 and 15 and the answers to them). False when there
  // is no block to send, and a save goes straight to the write. write_follows: prepared by a
  // write, which goes on when the upload ends (else the wrench is restarted).
  virtual bool prepare_language_upload(bool write_follows);
  virtual void send_font_telegram(int sub_state);
  virtual void font_answer(const uint8_t *payload, int length_byte);

  void memory_message(const std::string &kind, const std::string &text) override;
  void memory_pulse() override;

  // Read time-outs to wait for an answer before repeating the request, and for the answers due
  // to its repeats.
  uint8_t grace() const;
  // Milliseconds the open request has waited for its answer, by the read time-outs counted.
  uint32_t answer_delay_ms() const;

  // Read time-outs each answer of a write or a language upload may take before the link gives up.
  static constexpr uint8_t transfer_answer_timeouts = 150;
  // How long an upload telegram's answer is waited for beyond the usual wait before the upload
  // starts over (at most 255 read time-outs).
  static constexpr uint32_t late_upload_answer_ms = 3000;
  // A trace line on standard output, told through the machine's log as message() is; `kind` names
  // it where the line holds a changing detail.
  void out(const std::string &line);
  void out(const std::string &kind, const std::string &line);

  void set_target(int sub_state);
  // Starts the telegram: command and the wrench's serial number.
  void begin(uint8_t command);
  void add(uint8_t byte);
  void send();

private:
  struct Queued {
    bool write = false;
    std::vector<uint8_t> image;
    bool set_messages = false;
    // the block asked to be written: the answer to a messages ask in between must not replace it
    std::array<uint8_t, 64> messages{};
    bool get_messages = false;
    bool activate = false;
    uint8_t activate_argument = 0;
    bool lock = false;
    uint8_t lock_argument = 0;
  };

  // Types 20 (the Q87) and 21, the wrenches of today: only their information, clock and memory
  // answers are taken.
  bool is_current_wrench_type() const;
  // Drops a telegram that answers no request the conversation has open; true when dropped.
  bool dropped_as_unasked(uint8_t command, const uint8_t *p, int length_byte);
  // No request is open and answers of an earlier send may still be on their way: the next request
  // goes out only once the line has been quiet for its wait, and whatever comes meanwhile is dropped.
  // The end of a memory read, the commit after a write's last block and the end of a language upload
  // wait for it as well.
  void await_quiet_line();
  // Drops a telegram that came while the line is awaited quiet, or with no request open. One the
  // open request could never take holds nothing back. One it could take is an answer due to a repeat,
  // a refusal of a write block (which ends the write that is still open) or an answer more than was
  // asked; it keeps the line from being quiet, and a line that is not quiet by the link's give-up
  // time from the start of the wait ends as a wrench that stopped answering does.
  void surplus_answer(uint8_t command, const uint8_t *p, int length_byte);
  // An answer came more often than it was asked for: an upload starts over; the read or write
  // under way is not whole (memory_ended, write_disturbed).
  void answer_came_too_often();
  // Every block of the image is in, and an answer came more often than asked meanwhile: the write
  // begins again from a new start, or after write_attempts ends with the box.
  void write_disturbed();
  // The wrench refused a block of the memory write: the write ends with the box.
  void write_refused(uint8_t status);
  bool handle_answer(uint8_t command, const uint8_t *p, int length_byte);
  // Reads the memory again from address 0; the lists of the read before are forgotten.
  void restart_memory_read();
  // The link went: what was under way is cut.
  void transfer_cut();
  void send_sub_state(int sub);
  bool run_queued_request();
  // Targets the start of the language upload prepared, which then keeps its own pace.
  void begin_language_upload();
  // Ends a message write or an upload made on its own with the restart; a write that waited for
  // it goes on instead and restarts the wrench at its end (a restart now would cut it off).
  void restart_unless_a_write_waits();
  void begin_write();
  // A write of this run to the connected wrench has not yet sent its last block, nor has a new start
  // emptied it.
  bool write_left_open() const;
  // Sends the new start of a write that empties the session a write left open part-way on the
  // connected wrench, and goes on with `then` at its answer; false when no write is left open.
  // Before a restart, a session that may be open since the connection counts as left open.
  bool discard_unfinished_write(SubState then);
  // Starts the read; its attempts go on from the reads of this wrench that failed before.
  void begin_read();
  // What a connection does first: the read, or for the wrench whose read gave up, its information
  // alone.
  void begin_connection_read();
  // The target is a step of a read (information, loads, clock, language, memory).
  bool read_target() const;
  // A read of the wrench on the line was not made whole (it did not add up, or the link went): true
  // when that was its last attempt, the lists then untrusted; the caller shows read_given_up's box.
  bool read_failed();
  // The wrench on the line is the one whose read gave up, and no read was asked since.
  bool reads_spent() const;
  // The memory's last answer came: the read ends once the line has been quiet for the wait.
  void memory_end_reached(uint32_t end_address);
  // The memory ended at `end_address`: the read is imported, read again when it does not add up,
  // or after read_attempts such reads given up with a box.
  void memory_ended(uint32_t end_address);
  void commit_answered();
  // An answer to the open request too short to apply: taken for none; true when so.
  bool short_answer(uint8_t command, const uint8_t *p, int length_byte);
  // A telegram taken for no answer to the open request: it leaves the request's give-up count, and
  // where the link would give up at the next counted time-out, the request ends with `error`.
  void not_the_answer(const std::string &error);
  void answer_info(const uint8_t *p, int length_byte);
  void answer_legacy_nominal(const uint8_t *p);
  void answer_memory(const uint8_t *p, int length_byte);
  void answer_language(const uint8_t *p, int length_byte);
  void answer_lock(uint8_t value);
  void send_datagram();
  void datagram_accepted();
  void language_upload_ended();
  // An upload telegram that went unanswered, or an answer that came with none due: the wrench
  // may hold anything of it, so the upload starts over, or after max_attempts fails.
  void language_upload_disturbed();
  // Every read, write or upload that ends without its success ends here: the target idle, an
  // upload running ended (no log, no retry from idle, offered again at the wrench's next
  // connection), the progress window hidden, the host told; then the error box, if any, which
  // also says that a save that waited for the upload did not happen.
  void end_transfer(const std::string &error = {});
  // The target is a read, write or upload (whatever the link's state).
  bool transfer_target() const;

  Queued queued_;
  AnswerPacing pacing_;
  // Read time-outs waited for the open request: the quiet count armed by its last send, and
  // what its earlier sends waited in full. The wrench's delay is counted in them, not in clock
  // time, which also runs while the program does not poll.
  uint8_t armed_quiet_ = 0;
  uint32_t waited_timeouts_ = 0;
  // Set by await_quiet_line until the next request goes out.
  bool awaiting_quiet_ = false;
  // The clock's steady_ms by which the awaited line must have fallen quiet: the link's give-up time
  // from the start of the wait.
  uint32_t quiet_deadline_ms_ = 0;
  // Answers the repeats of the request answered last may still bring.
  unsigned answers_still_due_ = 0;
  // An answer came more often than asked during the read, the write of the image or the language
  // upload under way (each judged at its end).
  bool answer_surplus_ = false;
  int disturbed_writes_ = 0;
  // The memory's last answer came at this end; the read ends at the quiet line.
  bool read_end_due_ = false;
  uint32_t read_end_address_ = 0;
  // Reads of the wrench failed_read_serial_ that were not made whole, on this connection or those
  // before: the attempts belong to the read the user waits for, which no new start of the link
  // begins anew. A whole read, a read asked for, or another wrench starts the count again.
  int failed_reads_ = 0;
  uint32_t failed_read_serial_ = 0;
  bool lists_untrusted_ = false;  // the last read was given up as inconsistent: nothing is saved from it
  bool restarting_ = false;       // the wrench answered the restart and has not been heard from since
  // A memory write stopped part-way on this wrench (serial) and its session may still be open: the
  // wrench would take the part written as its memory at its next restart or commit. Cleared when
  // the whole image is written or a new start of a write has emptied the session.
  bool write_unfinished_ = false;
  uint32_t unfinished_write_serial_ = 0;
  // The wrench connected and no start of a write has been answered since: a program that ended
  // during a write (closed, killed, crashed) may have left its session open, and nothing of that
  // is known here. Before anything restarts the wrench, a new start empties it.
  bool session_unchecked_ = false;
  SubState after_discard_ = SUBS_IDLE;  // what follows the answer to SUBS_DISCARD_WRITE
  // The read a connection starts on its own runs: cut, it is read again at the next connection,
  // so the loss is no lost transfer to the user.
  bool connection_read_ = false;
  // The connection's read waits for the PC to be recognised as a terminal (the easy mode).
  bool read_owed_ = false;
};

#endif
