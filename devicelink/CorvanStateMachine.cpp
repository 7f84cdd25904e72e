#include "devicelink/CorvanStateMachine.h"

#include "Misc/TextComposition.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Hooks/progress_pulse.h"
#include "records/device_text.h"
#include "records/le_bytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

time_t CorvanStateMachine::next_poll_time = 0;
bool CorvanStateMachine::upload_pending = false;
bool CorvanStateMachine::restart_after_write = true;

namespace {

// The commands with which the wrench answers the conversation's requests.
enum Command : uint8_t {
  CMD_LEGACY_NOMINAL = 0x01,
  CMD_LEGACY_FIRMWARE = 0x03,
  CMD_START_WRITE = 0x0F,
  CMD_READ_MEMORY = 0x12,
  CMD_SET_MEMORY = 0x14,
  CMD_FONT = 0x15,
  CMD_RESTART = 0x16,
  CMD_CLOCK = 0x21,
  CMD_GET_MESSAGES = 0x22,
  CMD_SET_MESSAGES = 0x23,
  CMD_COMMIT = 0x7B,
  CMD_INFO = 0xC3,
  CMD_ACTIVATE = 0xDC,
  CMD_LOCK = 0xDE,
};

enum : uint8_t { INFO_DEVICE = 0x00, INFO_LOADS = 0x03, INFO_IDLE = 0xFF };
enum : uint8_t { FONT_GET_LANGUAGE = 2, FONT_ERROR = 0xFE };
constexpr uint8_t write_quiet = 3;
constexpr int any = CorvanStateMachine::any_sub_code;

}  // namespace

// The idle poll's answer answers no open request (idle_poll_answer tells it); the start of a write
// and the parts of a language upload keep their own pace instead of a grace.
constexpr std::array<CorvanStateMachine::RequestFacts, 19> CorvanStateMachine::request_table{{
    // sub-state, answers (command, sub-code, least length byte), transfer, waits before repeating
    {READ_INFO,
     {{{CMD_INFO, INFO_DEVICE, 35}, {CMD_LEGACY_NOMINAL, any, 5}, {CMD_LEGACY_FIRMWARE, any, 5}}},
     true,
     true},
    {SUBS_READ_LOADS, {{{CMD_INFO, INFO_LOADS, 43}}}, true, true},
    {SUBS_IDLE, {}, false, false},
    {SUBS_READ_DATA, {{{CMD_READ_MEMORY, any, 1}}}, true, true},
    {SUBS_START_WRITE, {{{CMD_START_WRITE, any, 1}}}, true, false},
    {SUBS_WRITE_DATA, {{{CMD_SET_MEMORY, any, 2}}}, true, true},
    {SUBS_COMMIT, {{{CMD_COMMIT, any, 1}}}, true, true},
    {SUBS_SET_CLOCK, {{{CMD_CLOCK, any, 5}}}, true, true},
    {SUBS_RESTART, {{{CMD_RESTART, any, 1}}}, true, true},
    {SUBS_FONT_START, {{{CMD_FONT, LanguageUpload::start, 2}}}, true, false},
    {SUBS_FONT_DATA, {{{CMD_FONT, LanguageUpload::datagram, 2}}}, true, false},
    {SUBS_GET_LANGUAGE, {{{CMD_FONT, FONT_GET_LANGUAGE, 5}}}, true, true},
    {SUBS_FONT_END, {{{CMD_FONT, LanguageUpload::end, 2}}}, true, false},
    {KEY_GET_MSG, {{{CMD_GET_MESSAGES, any, 65}}}, false, true},
    {KEY_SET_MSG, {{{CMD_SET_MESSAGES, any, 1}}}, false, true},
    {KEY_ACTIVATE_JOINT, {{{CMD_ACTIVATE, any, 1}}}, false, true},
    {KEY_LOCK, {{{CMD_LOCK, any, 2}}}, false, true},
    {SUBS_DISCARD_WRITE, {{{CMD_START_WRITE, any, 1}}}, false, true},
    {SUBS_ASK_INFO, {{{CMD_INFO, INFO_DEVICE, 35}}}, false, true},
}};

namespace {

constexpr const CorvanStateMachine::RequestFacts *row_of(int sub_state) {
  for (const CorvanStateMachine::RequestFacts &row : CorvanStateMachine::request_table)
    if (row.sub == sub_state) return &row;
  return nullptr;
}

constexpr bool one_row_each() {
  for (const CorvanStateMachine::RequestFacts &row : CorvanStateMachine::request_table)
    if (row_of(row.sub) != &row) return false;
  return true;
}
static_assert(one_row_each(), "a sub-state has two rows");

// The answer of the sub-state's row that the telegram is, if any. Information and language answers
// name their request in their first payload byte.
constexpr const CorvanStateMachine::Answer *answer_of(int sub_state, uint8_t command, const uint8_t *p,
                                                      int length_byte) {
  const CorvanStateMachine::RequestFacts *row = row_of(sub_state);
  if (!row) return nullptr;
  const int sub_code = length_byte >= 2 ? p[0] : -1;
  for (const CorvanStateMachine::Answer &answer : row->answers)
    if (answer.command != 0 && answer.command == command && (answer.sub_code == any || answer.sub_code == sub_code))
      return &answer;
  return nullptr;
}

// A refused language command is answered with its sub-code and the error status alone.
constexpr bool language_refusal(uint8_t command, const uint8_t *p, int length_byte) {
  return command == CMD_FONT && length_byte >= 3 && p[1] == FONT_ERROR;
}

// Whether a row names the command as an answer: the commands the wrench answers requests with.
constexpr bool is_answer_command(uint8_t command) {
  for (const CorvanStateMachine::RequestFacts &row : CorvanStateMachine::request_table)
    for (const CorvanStateMachine::Answer &answer : row.answers)
      if (answer.command != 0 && answer.command == command) return true;
  return false;
}

constexpr bool waits_before_repeat(int sub_state) {
  const CorvanStateMachine::RequestFacts *row = row_of(sub_state);
  return row && row->waits_before_repeat;
}

std::string hex2(unsigned value) {
  char text[8];
  snprintf(text, sizeof text, "%02x", value & 0xFF);
  return text;
}

std::string tr(const char *text) { return norvane_tr(text); }

// The box of a read that could not be made whole within its attempts.
std::string read_given_up() { return tr("The data read from the wrench is inconsistent. Nothing was stored."); }

// The box of a read, write or ask ended by answers that answer another request.
std::string unfitting_answer() { return tr("The wrench's answer does not fit the request. Data transfer incomplete."); }

// The answer to an idle poll, which changes nothing.
bool idle_poll_answer(uint8_t command, const uint8_t *p, int length_byte) {
  return command == CMD_INFO && (length_byte < 2 || p[0] == INFO_IDLE);
}

}  // namespace

const CorvanStateMachine::RequestFacts *CorvanStateMachine::facts_of(int sub_state) { return row_of(sub_state); }

void CorvanStateMachine::out(const std::string &line) { out(line, line); }
void CorvanStateMachine::out(const std::string &kind, const std::string &line) {
  lsm_repeated_trace(&ctx, kind, line, repeat_stream::output);
}

CorvanStateMachine::CorvanStateMachine(CorvanHost *host)
    : StateMachine(0xE848, 0xE849), main_window(host) {
  // The conversation's messages go to standard output, the link's traces to standard error.
  ctx.stream = repeat_stream::output;
  device_char_map();
}

// The counts of repeated lines not yet told go where the lines went.
CorvanStateMachine::~CorvanStateMachine() { lsm_flush_repeats(&ctx); }

int32_t CorvanStateMachine::range_code() const { return int32_t(get_u32(&device_info[8])); }
uint32_t CorvanStateMachine::nominal_torque() const { return get_u32(&device_info[12]); }
uint32_t CorvanStateMachine::serial_number() const { return get_u32(&device_info[4]); }

bool CorvanStateMachine::is_current_wrench_type() const {
  return is_q87(lsm_device_type(&ctx));
}

bool CorvanStateMachine::transfer_target() const {
  const RequestFacts *row = row_of(ctx.target_sub_state);
  return row && row->transfer;
}

bool CorvanStateMachine::wrench_on_line() const { return ctx.state == LSM_FIRMWARE && is_current_wrench_type(); }

bool CorvanStateMachine::transfer_running() const { return ctx.state == LSM_FIRMWARE && transfer_target(); }

bool CorvanStateMachine::request_open() const {
  return ctx.state == LSM_FIRMWARE && ctx.target_sub_state != SUBS_IDLE;
}

bool CorvanStateMachine::restart_due() const {
  if (ctx.state != LSM_FIRMWARE) return false;
  const int target = ctx.target_sub_state;
  return restarting_ || (target == SUBS_DISCARD_WRITE && after_discard_ == SUBS_RESTART) || target == KEY_SET_MSG ||
         target == SUBS_RESTART || queued_.write || queued_.set_messages;
}

bool CorvanStateMachine::write_left_open() const {
  return write_unfinished_ && unfinished_write_serial_ == lsm_serial(&ctx);
}

bool CorvanStateMachine::write_under_way() const {
  if (ctx.state != LSM_FIRMWARE) return false;
  const int target = ctx.target_sub_state;
  const bool upload_before_write = language_upload.write_follows && (target == SUBS_FONT_START ||
                                                                     target == SUBS_FONT_DATA || target == SUBS_FONT_END);
  // A write stopped part-way is not over until a new start has emptied it.
  return queued_.write || upload_before_write || write_left_open() || target == SUBS_START_WRITE ||
         target == SUBS_WRITE_DATA || target == SUBS_COMMIT || target == SUBS_DISCARD_WRITE ||
         target == SUBS_RESTART || queued_.set_messages || target == KEY_SET_MSG;
}

void CorvanStateMachine::memory_message(const std::string &kind, const std::string &text) { message(kind, text); }
void CorvanStateMachine::memory_pulse() { ::progress_pulse(); }

void CorvanStateMachine::set_target(int sub_state) { lsm_set_target(&ctx, LSM_FIRMWARE, sub_state); }

void CorvanStateMachine::begin(uint8_t command) { tgm_begin_u32(&link->tx, command, lsm_serial(&ctx)); }
void CorvanStateMachine::add(uint8_t byte) { tgm_add_byte(&link->tx, byte); }
void CorvanStateMachine::send() {
  tgm_buffer &tx = link->tx;
  if (tx.bytes[TGM_LEN] == 0) tgm_finish(&tx);
  if (pacing_.sent(tx.bytes + TGM_START, tx.bytes[TGM_LEN] + 3u)) {
    waited_timeouts_ += armed_quiet_;  // the wait before this repeat ran out in full
  } else {
    waited_timeouts_ = 0;
    // A new request: whatever came before it (an answer sent twice, an answer later than its
    // wait) cannot be its answer. One of the same kind came more often than it was asked.
    auto stale_answer = [](const tgm_buffer &t, void *self) {
      CorvanStateMachine &m = *static_cast<CorvanStateMachine *>(self);
      if (answer_of(m.ctx.target_sub_state, t.bytes[TGM_CMD], t.bytes + TGM_PAYLOAD, t.bytes[TGM_LEN]))
        m.answer_surplus_ = true;
    };
    if (int stale = tgm_link_drop_waiting(link, stale_answer, this))
      lsm_repeated_message(&ctx, "dropped telegrams received before the request 0x" + hex2(tx.bytes[TGM_CMD]),
                           "dropped " + std::to_string(stale) + " telegram(s) received before the request 0x" +
                               hex2(tx.bytes[TGM_CMD]) + "\n");
  }
  tgm_send(link);
}

uint8_t CorvanStateMachine::grace() const {
  const uint32_t timeout = lsm_read_timeout_ms(&ctx);
  // N lets N - 1 time-outs pass: the repeat goes at the Nth, when the grace has passed.
  const uint32_t n = (pacing_.grace_ms() + timeout - 1) / timeout + 1;
  return uint8_t(std::min<uint32_t>(std::max<uint32_t>(n, resend_grace), 255));
}

uint32_t CorvanStateMachine::answer_delay_ms() const {
  const uint32_t waited = ctx.quiet_count < armed_quiet_ ? armed_quiet_ - ctx.quiet_count : 0;
  return (waited_timeouts_ + waited) * lsm_read_timeout_ms(&ctx);
}

// ---- requests

void CorvanStateMachine::start_reading() {
  // A read the user asks for (or the one after a write) is a new read, with attempts of its own.
  failed_reads_ = 0;
  begin_read();
}

bool CorvanStateMachine::read_target() const {
  const int target = ctx.target_sub_state;
  return target == READ_INFO || target == SUBS_READ_LOADS || target == SUBS_SET_CLOCK || target == SUBS_GET_LANGUAGE ||
         target == SUBS_READ_DATA;
}

bool CorvanStateMachine::reads_spent() const {
  return failed_reads_ >= read_attempts && failed_read_serial_ == lsm_serial(&ctx);
}

bool CorvanStateMachine::read_failed() {
  const uint32_t serial = lsm_serial(&ctx);
  if (failed_read_serial_ != serial) {
    failed_read_serial_ = serial;
    failed_reads_ = 0;
  }
  if (++failed_reads_ < read_attempts) return false;
  lists_untrusted_ = true;
  return true;
}

void CorvanStateMachine::begin_read() {
  set_target(READ_INFO);
  // After the target: the host's status update greys the wrench buttons for the read at once, not
  // only when its first request goes out.
  main_window->set_status(tr("loading data from device"), false);
  uint32_t nominal = nominal_torque();
  direct_preset.block.Extension = nominal > 199999 ? 38 : 19;
  direct_preset.block.Torque_Set_Point = int32_t(nominal);
  ctx.quiet_count = 0;
  read_address = 0;
  forget_read();
  whole_read_serial.reset();
  answer_surplus_ = false;
  read_end_due_ = false;
  connection_read_ = false;
}

void CorvanStateMachine::restart_memory_read() {
  message("reading the memory again from its start\n");
  read_address = 0;
  forget_read();
  whole_read_serial.reset();
  answer_surplus_ = false;
  set_target(SUBS_READ_DATA);
  // The read that did not add up may have met an answer of an earlier send: one still on its way
  // would be taken for address 0.
  await_quiet_line();
}

bool CorvanStateMachine::write_allowed() const {
  // Lists from a read that did not add up would replace what the wrench really holds.
  if (lists_untrusted_) {
    show_error_box(tr("The data read from the wrench is inconsistent. Saving data not possible"));
    return false;
  }
  if (results_unstored) {
    show_error_box(tr("The results read from the wrench are not stored in the database. Saving data not "
                      "possible. Read the wrench again to store them."));
    return false;
  }
  if (whole_read_serial != lsm_serial(&ctx)) {
    show_error_box(tr("The wrench has not been read completely. Saving data not possible. Read the wrench "
                      "again first."));
    return false;
  }
  return true;
}

bool CorvanStateMachine::start_writing() {
  if (!write_allowed()) return false;
  // A write waits for the request the wrench is asked: set now, it would drop that request's
  // answer, or the request itself before it went out. The messages ask that closes a read gives
  // way, as it always has: the import's deletion write follows it at once and ends in a new read,
  // which asks them again.
  const bool queue = request_open() && ctx.target_sub_state != KEY_GET_MSG;
  std::vector<uint8_t> running_image = write_image;
  uint32_t running_position = write_position, running_block = block_length;
  std::string refusal = build_image(uint32_t(clock().seconds()), range_code(), nominal_torque());
  if (!refusal.empty()) {
    show_error_box(refusal);
    return false;
  }
  if (queue) {
    queued_.write = true;
    queued_.image = std::move(write_image);
    write_image = std::move(running_image);
    write_position = running_position;
    block_length = running_block;
    return true;
  }
  begin_write();
  return true;
}

void CorvanStateMachine::begin_language_upload() {
  connection_read_ = false;
  set_target(SUBS_FONT_START);
  ctx.quiet_count = 3;
  ctx.answer_timeouts_left = transfer_answer_timeouts;
}

void CorvanStateMachine::begin_write() {
  connection_read_ = false;
  disturbed_writes_ = 0;
  uint16_t chosen = main_window->chosen_wrench_language();
  if (chosen != wrench_language && chosen != CorvanHost::language_none && chosen != 0 &&
      prepare_language_upload(true)) {
    begin_language_upload();
  } else {
    set_target(SUBS_START_WRITE);
  }
  main_window->set_status(tr("saving data on device"), false);
}

void CorvanStateMachine::request_lock(LockRequest request) {
  const uint8_t argument = uint8_t(request);
  if (request_open()) {
    queued_.lock = true;
    queued_.lock_argument = argument;
    return;
  }
  lock_argument = argument;
  set_target(KEY_LOCK);
}

void CorvanStateMachine::request_activate_joint(uint8_t position) {
  if (request_open()) {
    queued_.activate = true;
    queued_.activate_argument = position;
    return;
  }
  activate_argument = position;
  set_target(KEY_ACTIVATE_JOINT);
}

void CorvanStateMachine::request_set_messages() {
  if (request_open()) {
    queued_.set_messages = true;
    queued_.messages = messages;
    return;
  }
  set_target(KEY_SET_MSG);
}

void CorvanStateMachine::request_get_messages() {
  if (request_open()) {
    queued_.get_messages = true;
    return;
  }
  set_target(KEY_GET_MSG);
}

void CorvanStateMachine::restart_unless_a_write_waits() {
  if (!(queued_.write && run_queued_request())) set_target(SUBS_RESTART);
}

bool CorvanStateMachine::run_queued_request() {
  if (queued_.write) {
    queued_.write = false;
    write_image = std::move(queued_.image);
    queued_.image.clear();
    write_position = 0;
    block_length = 0;
    begin_write();
  } else if (queued_.set_messages) {
    queued_.set_messages = false;
    messages = queued_.messages;
    set_target(KEY_SET_MSG);
  } else if (queued_.get_messages) {
    queued_.get_messages = false;
    set_target(KEY_GET_MSG);
  } else if (queued_.activate) {
    queued_.activate = false;
    activate_argument = queued_.activate_argument;
    set_target(KEY_ACTIVATE_JOINT);
  } else if (queued_.lock) {
    queued_.lock = false;
    lock_argument = queued_.lock_argument;
    set_target(KEY_LOCK);
  } else {
    return false;
  }
  message("running a request made during the transfer\n");
  return true;
}

// ---- link state

bool CorvanStateMachine::state_reached() {
  if (ctx.state == last_state) return false;
  last_state = ctx.state;
  // Lost, or found anew: a restart has run its course either way.
  restarting_ = false;
  // Whatever is on the line now has not been read on this connection.
  whole_read_serial.reset();
  read_owed_ = false;
  switch (ctx.state) {
    case LSM_FIRMWARE: {
      const UsageMode mode = main_window->get_mode();
      bool terminal = main_window->terminal_valid();
      message(("firmware connected (" + hex2(uint8_t(lsm_device_type(&ctx))) + ")\n").c_str());
      message(("valid Terminal:" + std::to_string(terminal ? 1 : 0)).c_str());
      message(("UsageMode:" + std::to_string(int(mode))).c_str());
      // An upload pending now is one offered again; only its own wrench gets it, whichever way
      // this connection goes on (some never ask the wrench's language).
      if (language_upload.retry_serial != lsm_serial(&ctx)) {
        language_upload.retry_serial = 0;
        upload_pending = false;
      }
      // Whatever wrote to this wrench before (another run of the program, this one before the link
      // went) may have left a write open; only a wrench with a memory image has one.
      session_unchecked_ = is_current_wrench_type();
      if (mode == UsageMode::easy && !terminal) {
        // Read at the first idle poll that finds the PC recognised as a terminal, whichever way it
        // came to be recognised: not before, and not only when plugged in anew.
        read_owed_ = true;
        set_target(SUBS_IDLE);
      } else {
        begin_connection_read();
      }
      main_window->set_status(tr("idle"), false);
      restart_after_write = true;
      next_poll_time = clock().steady_seconds() + 2;
      main_window->show_connection_state();
      break;
    }
    case LSM_BOOTLOADER:
      message(("bootloader connected (" + hex2(uint8_t(lsm_device_type(&ctx))) + ")\n").c_str());
      next_poll_time = clock().steady_seconds() + 2;
      break;
    default:
      message(ctx.state == LSM_UNKNOWN     ? "disconnected\n"
              : ctx.state == LSM_NO_DEVICE ? "device lost\n"
                                           : "unknown state\n");
      connected = false;
      {
        // A save that waited for another request is cut as well: the user agreed to it.
        const bool cut = (transfer_target() && !connection_read_) || queued_.write;
        // A read cut off is one of the attempts of the read the user waits for, whichever
        // connection it ran on: a link that keeps starting again must not read for ever.
        const bool given_up = read_target() && read_failed();
        transfer_cut();
        // A read that gave up tells so with its one box; the lost line shows in the window.
        main_window->report_lost_connection(cut && !given_up);
        if (given_up) show_error_box(read_given_up());
        // A wrench whose read gave up, unplugged and plugged in again, is read anew.
        if (ctx.state == LSM_NO_DEVICE && failed_reads_ >= read_attempts) failed_reads_ = 0;
      }
      main_window->set_status("...", false);
      main_window->reset_device_page();
      main_window->progress_hide();
      if (is_terminal_mode(main_window->get_mode())) main_window->device_disconnected();
      main_window->show_connection_state();
      break;
  }
  return false;
}

void CorvanStateMachine::begin_connection_read() {
  read_owed_ = false;
  if (reads_spent()) {
    // Its read ended with the box: read again on its own, it would end so again, box after box.
    // Its information alone is asked: without it the window would show no wrench and offer
    // neither Read Again nor LOAD for it.
    message("the wrench's read gave up: it is read again when asked\n");
    set_target(is_current_wrench_type() ? SUBS_ASK_INFO : SUBS_IDLE);
    return;
  }
  begin_read();
  connection_read_ = true;
  info_command = 1;
}

void CorvanStateMachine::transfer_cut() {
  // A request waiting for the transfer belongs to the wrench that went: the next wrench on
  // the line must not get its lock, activation or image.
  queued_ = Queued();
  awaiting_quiet_ = false;
  answers_still_due_ = 0;
  pacing_.reset();
  // The log holds what went out before the cut.
  if (language_upload.running) message("language upload cut off\n");
  if (transfer_target() || language_upload.running) end_transfer();
  // Kept due, the chosen language stays chosen for the wrench's next connection.
  if (language_upload.retry_serial) upload_pending = true;
}

void CorvanStateMachine::end_transfer(const std::string &error) {
  set_target(SUBS_IDLE);
  connection_read_ = false;
  read_end_due_ = false;
  LanguageUpload &u = language_upload;
  // The save that waited for the upload is dropped with it: the box must not let it pass for done.
  const bool save_dropped = u.running && u.write_follows;
  if (u.running) {
    u.running = false;
    u.answer_due = u.answer_late = false;
    u.transfer_log.reset();
    // Trying again from idle would fail the same way, box after box.
    upload_pending = false;
    u.retry_serial = lsm_serial(&ctx);
  }
  main_window->progress_hide();
  main_window->set_status(tr("idle"), false);
  if (error.empty()) return;
  show_error_box(save_dropped ? error + "\n" + tr("The settings and sequences were not saved on the wrench either.")
                              : error);
}

// ---- sending

bool CorvanStateMachine::send_next() {
  if (ctx.state != LSM_FIRMWARE) return false;
  // The open request is answered: whatever is already on the line came before the next one goes out
  // (an answer sent twice), and the line must fall quiet first.
  if (pacing_.sends() == 0 && !awaiting_quiet_) {
    auto seen = [](const tgm_buffer &t, void *self) {
      static_cast<CorvanStateMachine *>(self)->surplus_answer(t.bytes[TGM_CMD], t.bytes + TGM_PAYLOAD,
                                                              t.bytes[TGM_LEN]);
    };
    tgm_link_drop_waiting(link, seen, this);
    if (ctx.state != LSM_FIRMWARE) return false;  // the link gave up
    if (awaiting_quiet_) return true;
  }
  // Quiet for the wait: no answer of an earlier send is due any more, and what the read brought is
  // all there is.
  awaiting_quiet_ = false;
  answers_still_due_ = 0;
  if (read_end_due_) {
    read_end_due_ = false;
    memory_ended(read_end_address_);
    if (awaiting_quiet_) return true;  // read again, after a quiet line of its own
  }
  send_sub_state(ctx.target_sub_state);
  // A late answer must not meet a second request and be applied twice. (Idle may have started a
  // request that waited, so the target is looked at after sending.)
  if (waits_before_repeat(ctx.target_sub_state)) ctx.quiet_count = std::max(ctx.quiet_count, grace());
  armed_quiet_ = ctx.quiet_count;
  return true;
}

void CorvanStateMachine::send_sub_state(int sub) {
  if (!row_of(sub)) {
    lsm_repeated_message(&ctx, "be silent\n");
    return;
  }
  switch (SubState(sub)) {
    case READ_INFO: {
      lsm_repeated_message(&ctx, "SEND TGM in READ_INFO\n");
      DeviceType type = lsm_device_type(&ctx);
      if (type == DeviceType::detect_answer_0 || type == DeviceType::detect_answer_other) {
        begin(info_command);
      } else {
        begin(CMD_INFO);
        add(INFO_DEVICE);
        add(0);
      }
      send();
      ::progress_pulse();
      break;
    }
    case SUBS_READ_LOADS:
      begin(CMD_INFO);
      add(INFO_LOADS);
      add(0);
      send();
      ::progress_pulse();
      break;
    case SUBS_ASK_INFO:
      if (ctx.answer_timeouts_left == 1) {
        // Unanswered (or answered short or with another answer) until the link would give up: the
        // wrench answers its polls all the same, and a link started anew would only ask it again,
        // and again. It stays on the line with its information unknown, read when asked.
        message("the wrench does not tell its information: it is read when asked\n");
        ctx.answer_timeouts_left = LSM_ANSWER_TIMEOUTS;
        set_target(SUBS_IDLE);
        send_sub_state(SUBS_IDLE);
        break;
      }
      begin(CMD_INFO);
      add(INFO_DEVICE);
      add(0);
      send();
      break;
    case SUBS_IDLE:
      // At once, not only before the next restart: the program may end before that.
      if (discard_unfinished_write(SUBS_IDLE)) break;
      // Before an upload or a request that waited, as at any connection.
      if (read_owed_ && main_window->terminal_valid()) {
        begin_connection_read();
        send_sub_state(ctx.target_sub_state);
        break;
      }
      if (upload_pending) {
        if (prepare_language_upload(false)) {
          begin_language_upload();
          break;
        }
        upload_pending = false;  // nothing to upload
      }
      if (run_queued_request()) {
        send_sub_state(ctx.target_sub_state);
        break;
      }
      ctx.quiet_count = idle_pause;
      begin(CMD_INFO);
      add(INFO_IDLE);
      add(0);
      send();
      main_window->progress_hide();
      if (poll_due()) main_window->set_device_buttons_sensitive(true);
      break;
    case SUBS_READ_DATA:
      begin(CMD_READ_MEMORY);
      add(uint8_t(read_address));
      add(uint8_t(read_address >> 8));
      send();
      ::progress_pulse();
      main_window->set_device_buttons_sensitive(false);
      break;
    case SUBS_START_WRITE:
      write_unfinished_ = true;
      unfinished_write_serial_ = lsm_serial(&ctx);
      begin(CMD_START_WRITE);
      send();
      ctx.quiet_count = write_quiet;
      // The write's own limit from its first send on; renewed at every repeat, it would never run out.
      if (pacing_.sends() == 1) {
        ctx.answer_timeouts_left = transfer_answer_timeouts;
        answer_surplus_ = false;
      }
      main_window->set_device_buttons_sensitive(false);
      break;
    case SUBS_WRITE_DATA:
      block_length = next_write_block();
      // Every block is in, and the line was quiet after the last one's answer; but an answer that
      // came too often may have been taken for another block's, whose own answer went unseen.
      if (block_length == 0 && answer_surplus_) {
        write_disturbed();
        break;
      }
      // What the wrench takes now is the whole image.
      if (block_length == 0) write_unfinished_ = false;
      if (block_length != 0) {
        ::progress_pulse();
        begin(CMD_SET_MEMORY);
        add(uint8_t(write_position));
        add(uint8_t(write_position >> 8));
        tgm_add_bytes(&link->tx, write_image.data() + write_position, block_length);
        send();
        out("KEY_SET_MEM: written_len at pos",
            "KEY_SET_MEM: written_len at pos: " + std::to_string(block_length) + " at 0x" +
            hex2(write_position >> 8) + hex2(write_position) + "\n");
      } else if (restart_after_write) {
        set_target(SUBS_RESTART);
      } else {
        set_target(SUBS_COMMIT);
        send_sub_state(SUBS_COMMIT);
      }
      break;
    case SUBS_COMMIT:
      // Saved is what the wrench has committed: its answer tells (commit_answered).
      begin(CMD_COMMIT);
      send();
      break;
    case SUBS_SET_CLOCK: {
      const uint32_t now = uint32_t(clock().seconds());  // the wrench counts 32 bits
      begin(CMD_CLOCK);
      for (int i = 0; i < 4; ++i) add(uint8_t(now >> (8 * i)));
      send();
      ::progress_pulse();
      break;
    }
    case SUBS_RESTART:
      if (discard_unfinished_write(SUBS_RESTART)) break;
      begin(CMD_RESTART);
      send();
      main_window->set_device_buttons_sensitive(false);
      break;
    case SUBS_GET_LANGUAGE:
      begin(CMD_FONT);
      add(FONT_GET_LANGUAGE);
      send();
      // A second answer would ask check_new_wrench again, which then no longer finds the wrench new.
      ctx.quiet_count = grace();
      break;
    case SUBS_FONT_DATA:
      // Every datagram is in, and the line was quiet after the last one's answer.
      if (language_upload.language_sent >= language_upload.language_length && !language_upload.answer_due) {
        if (answer_surplus_) {
          language_upload_disturbed();
          send_sub_state(ctx.target_sub_state);
          break;
        }
        set_target(SUBS_FONT_END);
        send_sub_state(SUBS_FONT_END);
        break;
      }
      [[fallthrough]];
    case SUBS_FONT_START:
    case SUBS_FONT_END:
      if (language_upload.answer_due && !language_upload.answer_late) {
        // A wrench busy for a while still answers: waited for, the answer starts the upload over.
        language_upload.answer_late = true;
        ctx.quiet_count = uint8_t(std::min<uint32_t>(late_upload_answer_ms / lsm_read_timeout_ms(&ctx), 255));
        break;
      }
      if (language_upload.answer_due) {
        language_upload_disturbed();
        send_sub_state(ctx.target_sub_state);
        break;
      }
      if (sub == SUBS_FONT_START) answer_surplus_ = false;
      send_font_telegram(sub);
      language_upload.answer_due = language_upload.running;
      language_upload.answer_late = false;
      ctx.quiet_count = std::max(ctx.quiet_count, grace());
      break;
    case KEY_GET_MSG:
      begin(CMD_GET_MESSAGES);
      send();
      out("KEY_GET_MSG: started\n");
      break;
    case KEY_SET_MSG:
      begin(CMD_SET_MESSAGES);
      tgm_add_bytes(&link->tx, messages.data(), messages.size());
      send();
      out("KEY_SET_MSG: started\n");
      break;
    case KEY_ACTIVATE_JOINT:
      begin(CMD_ACTIVATE);
      add(activate_argument);
      send();
      out("KEY_ACTIVATE_JOINT sent", std::string("KEY_ACTIVATE_JOINT sent:") + char(activate_argument) + "\n");
      break;
    case SUBS_DISCARD_WRITE:
      begin(CMD_START_WRITE);
      send();
      break;
    case KEY_LOCK:
      begin(CMD_LOCK);
      add(lock_argument);
      send();
      out("KEY_LOCK send with CMD", "KEY_LOCK send with CMD: " + hex2(lock_argument) + "\n");
      break;
  }
}

bool CorvanStateMachine::discard_unfinished_write(SubState then) {
  const bool stopped_here = write_left_open();
  // What an earlier run left open is known nowhere, however that run ended: the first restart of a
  // connection empties it first. A commit needs nothing, it always follows a start of its own.
  if (!stopped_here && !(then == SUBS_RESTART && session_unchecked_)) return false;
  message(stopped_here ? "a write stopped part-way: a new start discards what it wrote\n"
                       : "a write may be open since before the connection: a new start discards it\n");
  after_discard_ = then;
  set_target(SUBS_DISCARD_WRITE);
  send_sub_state(SUBS_DISCARD_WRITE);
  return true;
}

// ---- answers

bool CorvanStateMachine::short_answer(uint8_t command, const uint8_t *p, int length_byte) {
  const Answer *answer = answer_of(ctx.target_sub_state, command, p, length_byte);
  if (!answer || length_byte >= answer->length || language_refusal(command, p, length_byte)) return false;
  // Applying it would copy bytes the wrench did not send. Taken for no answer, it is asked again
  // when the wait runs out, within the time-outs the request has left.
  lsm_repeated_message(&ctx, "short answer 0x" + hex2(command),
                       "short answer 0x" + hex2(command) + ": length " + std::to_string(length_byte) + ", expected " +
                           std::to_string(answer->length) + "\n");
  pacing_.incomplete();
  not_the_answer(tr("The wrench's answer is incomplete. Data transfer incomplete."));
  return true;
}

void CorvanStateMachine::not_the_answer(const std::string &error) {
  // The link would give up at the next counted time-out; but the wrench is there and answers, and
  // what follows the box starts with the full count.
  if (!request_open() || ctx.answer_timeouts_left != 1) return;
  ctx.answer_timeouts_left = LSM_ANSWER_TIMEOUTS;
  end_transfer(error);
}

bool CorvanStateMachine::telegram_received() {
  const tgm_buffer &rx = link->rx;
  if (rx.bytes[TGM_START] == TGM_PONG) {
    lsm_repeated_message(&ctx, "Unbekannte Antwort\n");
    return false;
  }
  uint8_t command = rx.bytes[TGM_CMD];
  int length = rx.bytes[TGM_LEN];
  const uint8_t *p = rx.bytes + TGM_PAYLOAD;
  // While the line is awaited quiet, or with the open request answered and the next not yet sent,
  // what could be taken for an answer came more often than it was asked.
  if (ctx.state == LSM_FIRMWARE &&
      (awaiting_quiet_ || (pacing_.sends() == 0 && answer_of(ctx.target_sub_state, command, p, length)))) {
    surplus_answer(command, p, length);
    return true;
  }
  if (dropped_as_unasked(command, p, length)) return true;
  // Any other answer after the restart's is the wrench back, when it stayed on the line.
  if (command != CMD_RESTART) restarting_ = false;
  if (short_answer(command, p, length)) return true;
  // Taken as the answer, the link's give-up count starts over; a dropped or short one leaves it, so
  // that a wrench answering the wrong thing is not asked for ever. An idle poll's answer is one
  // only while the conversation is idle: during a request it answers none (it is a device-information
  // answer with sub-code FF).
  if (!idle_poll_answer(command, p, length) || ctx.target_sub_state == SUBS_IDLE)
    ctx.answer_timeouts_left = LSM_ANSWER_TIMEOUTS;
  else
    not_the_answer(unfitting_answer());
  unsigned still_due = 0;
  if (is_answer_command(command) && !idle_poll_answer(command, p, length)) {
    // The answer to the request ends the wait before a repeat: the next request goes out at once,
    // unless answers to repeats of this one may still come.
    still_due = pacing_.answered(answer_delay_ms());
    answers_still_due_ = still_due;
    ctx.quiet_count = 0;
  }
  const bool handled = handle_answer(command, p, length);
  if (still_due > 0) await_quiet_line();
  return handled;
}

void CorvanStateMachine::await_quiet_line() {
  // Until the firmware answers, the link finds out what is there on its own.
  if (ctx.state != LSM_FIRMWARE) return;
  if (!awaiting_quiet_)
    quiet_deadline_ms_ = clock().steady_ms() + uint32_t(LSM_ANSWER_TIMEOUTS) * grace() * lsm_read_timeout_ms(&ctx);
  awaiting_quiet_ = true;
  ctx.quiet_count = std::max(ctx.quiet_count, grace());
}

void CorvanStateMachine::surplus_answer(uint8_t command, const uint8_t *p, int length) {
  // What the open request could never take holds nothing back.
  if (!answer_of(ctx.target_sub_state, command, p, length)) {
    lsm_repeated_message(&ctx, "dropped the answer 0x" + hex2(command) + ", which answers no open request\n");
    return;
  }
  lsm_repeated_message(&ctx, "dropped the answer 0x" + hex2(command) + ", which came before the next request\n");
  if (language_refusal(command, p, length) && language_upload.running) {
    answer_language(p, length);
  } else if (command == CMD_SET_MEMORY && length >= 2 && p[0] != 0 && ctx.target_sub_state == SUBS_WRITE_DATA &&
             write_left_open()) {
    // Whichever send of a block the wrench refused, what it holds of the write is not the image.
    write_refused(p[0]);
  } else if (answers_still_due_ > 0) {
    --answers_still_due_;
  } else {
    answer_came_too_often();
  }
  // A line that keeps sending what could be taken for an answer is no quiet line: past the link's
  // give-up time it ends as a wrench that stopped answering does.
  if (awaiting_quiet_ && int32_t(clock().steady_ms() - quiet_deadline_ms_) >= 0) {
    message("the line did not fall quiet\n");
    ctx.answer_timeouts_left = 1;
    lsm_count_timeout(&ctx);
    return;
  }
  await_quiet_line();
}

void CorvanStateMachine::answer_came_too_often() {
  lsm_repeated_message(&ctx, "an answer came more often than it was asked for\n");
  const int target = ctx.target_sub_state;
  if (language_upload.running && (target == SUBS_FONT_START || target == SUBS_FONT_DATA || target == SUBS_FONT_END))
    language_upload_disturbed();
  else
    answer_surplus_ = true;
}

void CorvanStateMachine::write_disturbed() {
  if (++disturbed_writes_ < write_attempts) {
    message("an answer came more often than it was asked for: the write starts again\n");
    write_position = 0;
    block_length = 0;
    set_target(SUBS_START_WRITE);
    send_sub_state(SUBS_START_WRITE);
    return;
  }
  // The session keeps what was written until the new start that idle sends at once discards it.
  end_transfer(unfitting_answer());
  send_sub_state(ctx.target_sub_state);
}

void CorvanStateMachine::write_refused(uint8_t status) {
  end_transfer(tr("Protokoll error:") + "20" + " returned:" + std::to_string(status));
}

bool CorvanStateMachine::dropped_as_unasked(uint8_t command, const uint8_t *p, int length) {
  if (!is_answer_command(command) || idle_poll_answer(command, p, length)) return false;
  if (ctx.state == LSM_FIRMWARE && answer_of(ctx.target_sub_state, command, p, length)) return false;
  // A late answer to something earlier must not end or move what the conversation does now.
  lsm_repeated_message(&ctx, "dropped the answer 0x" + hex2(command) + ", which answers no open request\n");
  not_the_answer(unfitting_answer());
  return true;
}

bool CorvanStateMachine::handle_answer(uint8_t command, const uint8_t *p, int length) {
  bool full = is_current_wrench_type();
  switch (Command(command)) {
    case CMD_INFO:
      if (full) answer_info(p, length);
      return true;
    case CMD_LEGACY_FIRMWARE:
      info_command = 5;
      std::copy(p, p + 4, ctx.device_info + LSM_INFO_FIRMWARE);
      return true;
    case CMD_LEGACY_NOMINAL:
      answer_legacy_nominal(p);
      return true;
    case CMD_CLOCK:
      if (!full) return true;
      clock_difference = int32_t(get_u32(p));
      message("adjusted time by", "adjusted time by " + std::to_string(clock_difference) + " seconds");
      set_target(SUBS_GET_LANGUAGE);
      ::progress_pulse();
      return true;
    case CMD_READ_MEMORY:
      if (full) answer_memory(p, length);
      return true;
    case CMD_START_WRITE:
      session_unchecked_ = false;
      if (ctx.target_sub_state == SUBS_DISCARD_WRITE) {
        write_unfinished_ = false;
        set_target(after_discard_);
      } else {
        set_target(SUBS_WRITE_DATA);
      }
      return true;
    case CMD_SET_MEMORY:
      write_position += block_length;
      if (p[0] != 0)
        write_refused(p[0]);
      else if (next_write_block() == 0)
        await_quiet_line();  // the commit waits for it: a refusal or a doubled answer shows first
      out("KEY_SET_MEM: returned", "KEY_SET_MEM: returned: 0x" + hex2(p[0]) + "\n");
      return true;
    case CMD_FONT:
      answer_language(p, length);
      out("KEY_SET_FONT called:\n");
      return true;
    case CMD_RESTART:
      restarting_ = true;
      main_window->set_status("...", false);
      set_target(SUBS_IDLE);
      next_poll_time = clock().steady_seconds() + 3;
      return true;
    case CMD_COMMIT:
      commit_answered();
      return true;
    case CMD_GET_MESSAGES: {
      std::copy(p, p + messages.size(), messages.begin());
      set_target(SUBS_IDLE);
      main_window->show_device_messages();
      if (is_terminal_mode(main_window->get_mode())) main_window->device_connected();
      out("KEY_GET_MSG: reurned msg_struct",
          "KEY_GET_MSG: reurned msg_struct - aktuell,quittiert: " + std::to_string(get_u16(&messages[2])) + "," +
          std::to_string(get_u16(&messages[60])) + "\n");
      return true;
    }
    case CMD_SET_MESSAGES:
      restart_unless_a_write_waits();
      out("KEY_SET_MSG: returned \n");
      return true;
    case CMD_ACTIVATE:
      out("KEY_ACTIVATE_JOINT responsed\n");
      lock_argument = 255;
      set_target(KEY_LOCK);
      return true;
    case CMD_LOCK:
      answer_lock(p[0]);
      return true;
  }
  lsm_repeated_message(&ctx, "Unbekannte Antwort\n");
  return false;
}

void CorvanStateMachine::answer_info(const uint8_t *p, int length) {
  if (length < 2) return;  // no sub-code: nothing to apply
  if (p[0] == INFO_DEVICE) {
    std::copy(p + 2, p + 34, device_info.begin());
    const bool read = ctx.target_sub_state == READ_INFO;
    set_target(read ? SUBS_READ_LOADS : SUBS_IDLE);
    main_window->show_device_info();
    connected = true;
    if (read)
      main_window->progress_show(tr("Reading data from Q87"), 0.01);
    else
      main_window->set_status(tr("idle"), false);  // the window shows the wrench connected
  } else if (p[0] == INFO_LOADS) {
    std::string line = "SUBKENN_BELASTUNGEN:\n";
    for (int i = 0; i < length; ++i) line += " +0x" + hex2(p[i]);
    out("SUBKENN_BELASTUNGEN", line + "\n");
    std::copy(p + 2, p + 42, load_counters.begin());
    set_target(SUBS_SET_CLOCK);
    ::progress_pulse();
    main_window->show_load_counters();
  }
}

void CorvanStateMachine::answer_legacy_nominal(const uint8_t *p) {
  std::copy(p, p + 4, &device_info[12]);
  std::copy(ctx.device_info + LSM_INFO_SERIAL, ctx.device_info + LSM_INFO_SERIAL + 4, &device_info[4]);
  const char *name = "UNKNOWN DEVICE! ";
  DeviceType type = lsm_device_type(&ctx);
  if (type == DeviceType::varnholtek_r46x) {
    name = "VARNHOLTEK R46X ";
    uint32_t code = nominal_torque() / 10;
    for (int i = 0; i < 4; ++i) device_info[8 + i] = uint8_t(code >> (8 * i));
    ctx.answer_timeouts_left = 3;
  } else if (type == DeviceType::varnholtek_q87) {
    name = "VARNHOLTEK Q87  ";
  } else if (type == DeviceType::kestro_q87) {
    name = "KESTRO Q87      ";
  }
  std::memcpy(&device_info[device_name_at], name, 16);
  // A legacy wrench has nothing more to read: asking again would import it over and over.
  if (!is_q87(type)) set_target(SUBS_IDLE);
  main_window->import_device_data();
}

void CorvanStateMachine::answer_memory(const uint8_t *p, int length) {
  ::progress_pulse();
  if (length <= 1) {
    memory_end_reached(read_address);
    out("last read data at", "last read data at :" + std::to_string(read_address) + "\n");
    return;
  }
  result_serial = lsm_serial(&ctx);
  parse_memory_block(p, length, read_address);
  out("next read data at", "next read data at :" + std::to_string(read_address) + "\n");
  if (read_address >= 0xFFFF - length)
    memory_end_reached(uint32_t(read_address) + uint32_t(length - 1));
  else
    read_address = uint16_t(read_address + length - 1);
}

void CorvanStateMachine::memory_end_reached(uint32_t end_address) {
  read_end_address_ = end_address;
  read_end_due_ = true;
  await_quiet_line();
}

void CorvanStateMachine::memory_ended(uint32_t end_address) {
  const std::string inconsistency =
      answer_surplus_ ? std::string("an answer came more often than it was asked for") : read_inconsistency(end_address);
  if (!inconsistency.empty()) {
    message("the read does not add up", "the read does not add up: " + inconsistency + "\n");
    if (!read_failed()) {
      restart_memory_read();
      return;
    }
    end_transfer(read_given_up());
    return;
  }
  failed_reads_ = 0;
  lists_untrusted_ = false;
  whole_read_serial = lsm_serial(&ctx);
  // Until the import commits them, the wrench holds the only copy: whatever stops the import on its
  // way, no write may erase them.
  results_unstored = !results.empty();
  set_target(SUBS_IDLE);
  main_window->refresh_messages();
  main_window->import_device_data();
}

void CorvanStateMachine::commit_answered() {
  main_window->set_status(TextComposition(tr("data saved: %1 sequences")).arg(sequences.size()).str(), false);
  main_window->set_write_completed(true);
  restart_after_write = true;
  out("SUBS_WRITE_DATA: write completed\n");
  start_reading();
}

void CorvanStateMachine::answer_language(const uint8_t *p, int length) {
  if (length >= 3 && p[1] == FONT_ERROR) {
    end_transfer(tr("Protokoll error:") + "21" + ":" + std::to_string(p[0]));
    return;
  }
  if (length >= 2 && p[0] == FONT_GET_LANGUAGE) {
    wrench_language = uint16_t(p[2] | p[3] << 8);
    ctx.quiet_count = 0;  // the grace ends with the answer
    set_target(SUBS_READ_DATA);
    ::progress_pulse();
    out("get key lang", std::string("get key lang:") + char(p[2]) + char(p[3]) + "\n");
    // The offer of an upload that did not land holds until it lands: a read meanwhile keeps it.
    const bool retry = upload_pending && language_upload.retry_serial == lsm_serial(&ctx);
    upload_pending = main_window->check_new_wrench() || retry;
    return;
  }
  font_answer(p, length);
}

void CorvanStateMachine::answer_lock(uint8_t value) {
  set_target(SUBS_IDLE);
  out("KEY_LOCK responsed with", "KEY_LOCK responsed with: " + hex2(value) + "\n");
  if (lock_argument == 0) {
    main_window->show_lock_value(CorvanHost::lock_state_field, hex2(value));
  } else if (lock_argument >= 1 && lock_argument <= 3) {
    main_window->show_lock_value(CorvanHost::lock_field, hex2(value));
  } else if (lock_argument == 255) {
    main_window->show_lock_value(CorvanHost::unlock_field, hex2(value));
  } else {
    show_error_box(
        compose_text(tr("Warning! Not expected return code (cmd,ret):(%1,%2)"), hex2(lock_argument), hex2(value)));
  }
}
