/*
 * Runs one link conversation. lsm_poll takes at most one receive result from the telegram link,
 * moves between no device, unknown, firmware, bootloader and old bootloader, and asks for the next
 * telegram. Answers fill device_info, which lsm_device_type and lsm_serial read back. Each event
 * goes to the owner's callback first, and a true result skips the machine's own handling.
 * Time-outs are counted against answer_timeouts_left, which each answer the machine takes resets,
 * and quiet_count can silence them.
 */
#include "devicelink/libstatemachine.h"

#include "devicelink/repeat_log.h"
#include "records/le_bytes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void default_release(lsm_context *) {}
bool default_message(lsm_context *, const char *) { return false; }
bool default_no(lsm_context *) { return false; }
bool default_no_code(lsm_context *, int) { return false; }

// A null message callback means the line is never taken, so it goes to the stream.
bool owner_takes(void *arg, const char *line) {
  lsm_context *ctx = static_cast<lsm_context *>(arg);
  return ctx->callbacks->message && ctx->callbacks->message(ctx, line);
}

void repeated_trace(lsm_context *ctx, const std::string &line) { lsm_repeated_trace(ctx, line, line); }

const unsigned char *payload(const lsm_context *ctx) { return ctx->link->rx.bytes + TGM_PAYLOAD; }

int payload_length(const lsm_context *ctx) { return ctx->link->rx.bytes[TGM_LEN] - 1; }

void set_serial(lsm_context *ctx, uint32_t serial) {
  for (int i = 0; i < 4; ++i)
    ctx->device_info[LSM_INFO_SERIAL + i] = static_cast<uint8_t>(serial >> (8 * i));
}

void clear_info(lsm_context *ctx) { memset(ctx->device_info, 0, sizeof ctx->device_info); }

void set_type(lsm_context *ctx, DeviceType type) { ctx->device_info[LSM_INFO_TYPE] = uint8_t(type); }

void send_with_serial(lsm_context *ctx, unsigned char command, uint32_t serial) {
  tgm_buffer *tx = &ctx->link->tx;
  tgm_begin_u32(tx, command, serial);
  tgm_finish(tx);
  ctx->link->ops->send(ctx->link);
}

// Payload bytes the machine reads from an answer; a shorter answer is not parsed.
int payload_needed(unsigned char command) {
  switch (command) {
  case LSM_CMD_DEVICE_INFO: return 15;
  case LSM_CMD_OLD_SERIAL: return 8;
  case LSM_CMD_OLD_TYPE: return 1;
  case LSM_CMD_DETECT: return 1;
  case LSM_CMD_PROBE: return 4;
  }
  return 0;
}

// Serial bits of the old answer 0x9D, spread over two bytes each.
uint32_t decode_old_serial(const unsigned char *p) {
  uint32_t serial = 0;
  for (int i = 0; i < 4; ++i) {
    const unsigned a = p[2 * i], b = p[2 * i + 1];
    const unsigned byte = (b & 0x80) | ((b & 0x20) << 1) | ((b & 0x08) << 2) | ((b & 0x02) << 3) |
                          ((a & 0x40) >> 3) | ((a & 0x10) >> 2) | ((a & 0x04) >> 1) | (a & 0x01);
    serial |= static_cast<uint32_t>(byte) << (8 * i);
  }
  return serial;
}

// Copies mode, type and hardware, clears byte 3, then copies 8 version bytes to offset 4 and the
// serial to offset 12. Longer answers add the extra byte and the tail. For a q87 type, which is
// read from the type just stored, hardware 3 with payload byte 20 equal to 4 becomes 34.
void parse_device_info(lsm_context *ctx) {
  const unsigned char *p = payload(ctx);
  const int length = ctx->link->rx.bytes[TGM_LEN];
  char line[48];
  snprintf(line, sizeof line, "\treceived BL_GET_DEVICE_INFO %d 0x%02x\n", p[0], length > 16 ? p[15] : 0);
  lsm_repeated_trace(ctx, "\treceived BL_GET_DEVICE_INFO", line);
  uint8_t *info = ctx->device_info;
  info[LSM_INFO_MODE] = p[0];
  info[LSM_INFO_TYPE] = p[1];
  info[LSM_INFO_HARDWARE] = p[2];
  info[3] = 0;
  memcpy(info + LSM_INFO_BOOTLOADER, p + 3, 8);
  memcpy(info + LSM_INFO_SERIAL, p + 11, 4);
  if (length > 16)
    info[LSM_INFO_EXTRA] = p[15];
  if (length > 20) {
    memcpy(info + LSM_INFO_TAIL, p + 16, 4);
    if (length > 21 && is_q87(lsm_device_type(ctx)))
      info[LSM_INFO_HARDWARE] = static_cast<uint8_t>(info[LSM_INFO_HARDWARE] * 10 + p[20]);
  }
  // Mode 0 means bootloader and any other value means firmware. The state is set only when it
  // changes, so a steady line brings no repeated state news or callback.
  if (p[0] == 0 && ctx->state != LSM_BOOTLOADER)
    lsm_set_state(ctx, LSM_BOOTLOADER, 0);
  else if (p[0] != 0 && ctx->state != LSM_FIRMWARE)
    lsm_set_state(ctx, LSM_FIRMWARE, 0);
}

void answer(lsm_context *ctx, unsigned char command) {
  const unsigned char *p = payload(ctx);
  // An answer shorter than payload_needed is dropped before any byte is read, so the cases below
  // can index their payload up to that count.
  if (payload_needed(command) > 0 && payload_length(ctx) < payload_needed(command)) {
    char line[64];
    snprintf(line, sizeof line, "\tshort answer 0x%02x with %d payload bytes\n", command, payload_length(ctx));
    repeated_trace(ctx, line);
    lsm_repeated_message(ctx, "Unrecognized Answer\n");
    return;
  }
  switch (command) {
  case LSM_CMD_DEVICE_INFO:
    parse_device_info(ctx);
    break;
  case TGM_PONG_COMMAND:
    lsm_set_state(ctx, LSM_FIRMWARE, 0);
    break;
  case LSM_CMD_START_FIRMWARE:
    lsm_set_state(ctx, LSM_UNKNOWN, 0);
    break;
  case LSM_CMD_RESTART:
    // Set directly: no trace line and no state_reached callback, and device_info is kept.
    ctx->state = LSM_UNKNOWN;
    ctx->sub_state = 0;
    break;
  case LSM_CMD_OLD_SERIAL:
    clear_info(ctx);
    ctx->device_info[LSM_INFO_MODE] = 1;
    set_type(ctx, DeviceType::old_serial_answer);
    set_serial(ctx, decode_old_serial(p));
    lsm_set_state(ctx, LSM_FIRMWARE, 0);
    break;
  case LSM_CMD_OLD_TYPE:
    // Only a payload byte of 10 is taken; any other value is ignored without a message.
    if (p[0] == 10) {
      clear_info(ctx);
      set_type(ctx, DeviceType::old_type_answer);
      ctx->device_info[LSM_INFO_MODE] = 1;
      set_serial(ctx, 123456789);
      lsm_set_state(ctx, LSM_FIRMWARE, 0);
    }
    break;
  case LSM_CMD_DETECT:
    set_type(ctx, p[0] == 0 ? DeviceType::detect_answer_0 : DeviceType::detect_answer_other);
    lsm_set_state(ctx, LSM_FIRMWARE, 0);
    break;
  case LSM_CMD_PROBE:
    clear_info(ctx);
    ctx->device_info[LSM_INFO_MODE] = 1;
    memcpy(ctx->device_info + LSM_INFO_SERIAL, p, 4);
    // Keeps the state but aims at sub-state 2 with three time-outs to spare. The next send in the
    // unknown state then sends LSM_CMD_DETECT with this serial.
    lsm_set_target(ctx, LSM_UNKNOWN, 2);
    ctx->answer_timeouts_left = LSM_PROBE_TIMEOUTS;
    break;
  case LSM_CMD_QUIET:
    break;
  default:
    lsm_repeated_message(ctx, "Unrecognized Answer\n");
    break;
  }
}

void telegram_step(lsm_context *ctx) {
  // Cleared so that the next noise or hardware error is reported again.
  ctx->noise_reported = 0;
  ctx->hardware_error_reported = 0;
  // Only an answer resets the give-up count: the owner resets it for the answers it takes, and
  // leaves it for a telegram it drops as answering nothing, whose request then counts as unanswered.
  if (ctx->callbacks->telegram_received(ctx))
    return;
  ctx->answer_timeouts_left = LSM_ANSWER_TIMEOUTS;
  // A pong start byte moves the state to the old bootloader, and its command byte still goes
  // through answer.
  if (ctx->link->rx.bytes[TGM_START] == TGM_PONG) {
    repeated_trace(ctx, "\treceived old bl pong\n");
    if (ctx->state != LSM_OLD_BOOTLOADER)
      lsm_set_state(ctx, LSM_OLD_BOOTLOADER, 0);
  }
  answer(ctx, ctx->link->rx.bytes[TGM_CMD]);
}

void timeout_step(lsm_context *ctx) {
  // Restarts the quiet period so that lsm_poll's elapsed check measures from this time-out. With
  // quiet_count 3, two time-outs only count it down, and the third is handled.
  ctx->quiet_period_start_ms = ctx->clock->steady_ms();
  ctx->noise_reported = 0;
  ctx->hardware_error_reported = 0;
  if (ctx->quiet_count != 0 && --ctx->quiet_count != 0)
    return;
  repeated_trace(ctx, "\thandle timeout\n");
  lsm_count_timeout(ctx);
  if (!ctx->callbacks->timeout(ctx))
    lsm_send_next_tgm(ctx);
}

void receive_error_step(lsm_context *ctx, int code) {
  switch (code) {
  case TGM_TIMEOUT:
  case TGM_INCOMPLETE:
    timeout_step(ctx);
    return;
  case TGM_BAD_CHECKSUM:
    lsm_repeated_message(ctx, "checksum error\n");
    break;
  case TGM_BAD_LENGTH:
    lsm_repeated_message(ctx, "illegal length\n");
    break;
  case TGM_NOISE:
    // Noise and hardware errors are each reported once until a telegram or time-out clears their
    // flags.
    if (!ctx->noise_reported)
      lsm_repeated_message(ctx, "noise\n");
    ctx->noise_reported = 1;
    break;
  case TGM_HW_ERROR:
    if (!ctx->hardware_error_reported)
      lsm_repeated_message(ctx, "hardware error\n");
    ctx->hardware_error_reported = 1;
    break;
  default:
    lsm_repeated_message(ctx, "unknown receive error\n");
    break;
  }
  // Unless the owner handles it, a hardware error pauses for sleep_after_hardware_error_us in
  // milliseconds: 10000 gives 10.
  if (!ctx->callbacks->receive_error(ctx, code) && code == TGM_HW_ERROR)
    ctx->clock->sleep(ctx->sleep_after_hardware_error_us / 1000);
}

}  // namespace

const lsm_callbacks lsm_default_callbacks = {default_release, default_message, default_no,     default_no,
                                             default_no,      default_no,      default_no_code};

void lsm_init(lsm_context *ctx, void *owner, const lsm_callbacks *callbacks, tgm_link *link) {
  // Because the context is zeroed, answer_timeouts_left and quiet_count start at 0: nothing gives
  // up, every time-out is handled, and repeats is null.
  memset(ctx, 0, sizeof *ctx);
  ctx->link = link;
  ctx->owner = owner;
  ctx->state = LSM_NO_DEVICE;
  ctx->auto_send = 1;
  set_type(ctx, DeviceType::unknown);
  ctx->callbacks = callbacks ? callbacks : &lsm_default_callbacks;
  ctx->sleep_after_hardware_error_us = 10000;
  ctx->clock = &system_clock();
  ctx->stream = repeat_stream::error;
}

void lsm_release(lsm_context *ctx) { ctx->callbacks->release(ctx); }

void lsm_poll(lsm_context *ctx) {
  // A count due is told when its period has passed, also once the line has gone quiet: the link's,
  // the transports' and those of the window's reactions alike.
  if (ctx->repeats)
    repeat_sweep_all(ctx->repeats->budget);
  // Any telegram sent during this step, by the machine or by the owner, restarts the quiet period.
  const unsigned sends_before = ctx->link->sends;
  const int rc = tgm_link_receive(ctx->link);
  // Any result but a hardware error shows that something answers, so no device becomes unknown; a
  // hardware error from any other state drops to no device.
  if (ctx->state == LSM_NO_DEVICE && rc != TGM_HW_ERROR) {
    lsm_set_state(ctx, LSM_UNKNOWN, 0);
  } else if (ctx->state != LSM_NO_DEVICE && rc == TGM_HW_ERROR) {
    lsm_set_state(ctx, LSM_NO_DEVICE, 0);
    if (ftdi_saw_generic_device())
      lsm_repeated_message(ctx, "Unaccepted 6001 device found\n");
  }
  if (rc < 0) {
    receive_error_step(ctx, rc);
  } else if (rc > 0) {
    telegram_step(ctx);
    if (ctx->auto_send && ctx->quiet_count == 0)
      lsm_send_next_tgm(ctx);
  }
  if (ctx->link->sends != sends_before)
    ctx->quiet_period_start_ms = ctx->clock->steady_ms();
  // These results already went through timeout_step or mark a lost device, so the elapsed check
  // follows only telegrams and other errors.
  if (rc == TGM_TIMEOUT || rc == TGM_INCOMPLETE || rc == TGM_HW_ERROR)
    return;
  // Something came, and nothing went out for a read time-out's time: what the line sends faster than
  // that, or what the owner takes for no answer, must not stretch a wait.
  if (ctx->clock->steady_ms() - ctx->quiet_period_start_ms >= lsm_read_timeout_ms(ctx))
    timeout_step(ctx);
}

uint32_t lsm_read_timeout_ms(const lsm_context *ctx) {
  const ls_dev *dev = ctx->link->serdev;
  return dev && dev->read_timeout_ms ? dev->read_timeout_ms : 10;
}

void lsm_set_state(lsm_context *ctx, int state, int sub_state) {
  // A state set to the state it holds is no news: a line that sends a pong with every telegram
  // would tell it each time.
  const bool news = state != ctx->state || sub_state != ctx->sub_state;
  // What the line repeated is told before it connected or was lost, by the transports and the
  // window as by the link.
  if (news && ctx->repeats)
    repeat_settle_all(ctx->repeats->budget);
  ctx->state = state;
  ctx->sub_state = sub_state;
  if (news) {
    char line[40];
    snprintf(line, sizeof line, "\tstate reached %d:%d\n", state, sub_state);
    repeated_trace(ctx, line);
  }
  // This runs even when nothing changed; when the callback handles it, the reset of device_info on
  // reaching unknown is skipped.
  if (ctx->callbacks->state_reached(ctx))
    return;
  if (state == LSM_UNKNOWN) {
    clear_info(ctx);
    set_type(ctx, DeviceType::unknown);
  }
}

void lsm_set_target(lsm_context *ctx, int state, int sub_state) {
  static const bool debug = getenv("LSM_STS_DEBUG") != nullptr;
  if (debug) {
    char line[40];
    snprintf(line, sizeof line, "set target state %d:%d\n", state, sub_state);
    repeated_trace(ctx, line);
  }
  ctx->target = state;
  ctx->target_sub_state = sub_state;
}

void lsm_send_next_tgm(lsm_context *ctx) {
  if (ctx->callbacks->send_next(ctx))
    return;
  // Only two cases send anything: the unknown state, which sends detect for sub-state 2 or else a
  // device-info request, and the bootloader with a firmware target. Any other state sends nothing.
  if (ctx->state == LSM_UNKNOWN) {
    if (ctx->target_sub_state == 2) {
      send_with_serial(ctx, LSM_CMD_DETECT, lsm_serial(ctx));
      lsm_repeated_message(ctx, "Try to detect Q85/Q83\n");
    } else {
      tgm_buffer *tx = &ctx->link->tx;
      tgm_begin_u32(tx, LSM_CMD_DEVICE_INFO, 0);
      // The sequence byte counts up with each device-info request and wraps from 255 to 0.
      tgm_add_byte(tx, ++ctx->info_sequence);
      tgm_finish(tx);
      ctx->link->ops->send(ctx->link);
      char line[32];
      snprintf(line, sizeof line, "\tBL_GET_DEVICE_INFO 0x%02x\n", ctx->info_sequence);
      lsm_repeated_trace(ctx, "\tBL_GET_DEVICE_INFO", line);
    }
  } else if (ctx->state == LSM_BOOTLOADER && ctx->target == LSM_FIRMWARE) {
    send_with_serial(ctx, LSM_CMD_START_FIRMWARE, lsm_serial(ctx));
    lsm_repeated_message(ctx, "STATE: Start into firmware\n");
  }
}

bool lsm_count_timeout(lsm_context *ctx) {
  // A count of 0 is never decremented, so giving up is off until an answer sets it. With 10 left,
  // the tenth unanswered time-out gives up.
  if (ctx->answer_timeouts_left == 0 || --ctx->answer_timeouts_left != 0) return false;
  // A running probe gives up only its target; otherwise the state falls back to unknown.
  if (ctx->target_sub_state == 2)
    lsm_set_target(ctx, LSM_UNKNOWN, 0);
  else
    lsm_set_state(ctx, LSM_UNKNOWN, 0);
  lsm_repeated_message(ctx, "Connection lost\n");
  return true;
}

bool lsm_send_byte(lsm_context *ctx, unsigned char byte) { return ctx->link->ops->send_raw(ctx->link, byte); }

DeviceType lsm_device_type(const lsm_context *ctx) { return DeviceType(ctx->device_info[LSM_INFO_TYPE]); }

uint32_t lsm_serial(const lsm_context *ctx) {
  return get_u32(ctx->device_info + LSM_INFO_SERIAL);
}

void lsm_repeated_message(lsm_context *ctx, const std::string &line) { lsm_repeated_message(ctx, line, line); }

void lsm_repeated_message(lsm_context *ctx, const std::string &key, const std::string &line) {
  // Messages pass through a sink that the owner may take them from; traces go straight to their
  // stream.
  repeat_sink sink = repeat_to(ctx->stream);
  sink.take = owner_takes;
  sink.arg = ctx;
  repeat_note(ctx->repeats, sink, key, line);
}

void lsm_repeated_trace(lsm_context *ctx, const std::string &key, const std::string &line, repeat_stream stream) {
  repeat_note(ctx->repeats, repeat_to(stream), key, line);
}

void lsm_flush_repeats(lsm_context *ctx) {
  if (ctx->repeats)
    repeat_flush_all(ctx->repeats->budget);
}
