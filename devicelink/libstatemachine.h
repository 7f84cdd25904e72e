#ifndef NORVANE_DEVICELINK_LIBSTATEMACHINE_H
#define NORVANE_DEVICELINK_LIBSTATEMACHINE_H

// The link state machine: finds out what answers at the other end of the
// link (firmware, bootloader, nothing), learns the wrench's type and serial,
// counts time-outs and asks for the next telegram after every receive.
// One step per lsm_poll; the owner decides telegrams through the callbacks.

#include "devicelink/repeat_log.h"
#include "devicelink/tgm_link.h"
#include "platform/mstime.h"
#include "records/device_type.h"

#include <cstdint>
#include <string>

enum {
  LSM_UNKNOWN = 0,
  LSM_FIRMWARE = 1,
  LSM_BOOTLOADER = 2,
  LSM_OLD_BOOTLOADER = 3,
  LSM_NO_DEVICE = 4,
};

// Device info record, filled from the wrench's answers.
enum {
  LSM_INFO_MODE = 0,        // 0 bootloader, otherwise firmware
  LSM_INFO_TYPE = 1,        // a DeviceType
  LSM_INFO_HARDWARE = 2,    // hardware revision
  LSM_INFO_BOOTLOADER = 4,  // bootloader version, 4 bytes
  LSM_INFO_FIRMWARE = 8,    // firmware version, 4 bytes
  LSM_INFO_SERIAL = 12,     // 32-bit, little-endian
  LSM_INFO_EXTRA = 16,
  LSM_INFO_TAIL = 17,       // 4 bytes
  LSM_INFO_SIZE = 24,
};

enum {
  LSM_ANSWER_TIMEOUTS = 10,
  LSM_PROBE_TIMEOUTS = 3,
};

// Wrench commands the machine itself sends or recognises.
enum {
  LSM_CMD_DEVICE_INFO = 0xBF,
  LSM_CMD_START_FIRMWARE = 0xB7,
  LSM_CMD_RESTART = 0x16,
  LSM_CMD_DETECT = 0x05,
  LSM_CMD_PROBE = 0x02,
  LSM_CMD_OLD_SERIAL = 0x9D,
  LSM_CMD_OLD_TYPE = 0x59,
  LSM_CMD_QUIET = 0xBD,
};

struct lsm_context;

// The owner's entries; the boolean ones answer "handled", and the machine
// then skips its own handling. A telegram the owner handles resets
// answer_timeouts_left only where the owner does so: when it takes it as the
// answer to what it asked.
struct lsm_callbacks {
  void (*release)(lsm_context *ctx);
  // Takes a message the link tells instead of its stream (a test's record): true when taken.
  bool (*message)(lsm_context *ctx, const char *line);
  bool (*state_reached)(lsm_context *ctx);
  bool (*timeout)(lsm_context *ctx);
  bool (*telegram_received)(lsm_context *ctx);
  bool (*send_next)(lsm_context *ctx);
  bool (*receive_error)(lsm_context *ctx, int code);
};

// Release does nothing, the others answer false (no message is taken).
extern const lsm_callbacks lsm_default_callbacks;

struct lsm_context {
  tgm_link *link;
  void *owner;
  int state;
  int sub_state;
  int target;
  int target_sub_state;
  uint8_t answer_timeouts_left;  // "Connection lost" when it counts down to 0; an answer resets it
  uint8_t quiet_count;           // N lets N - 1 time-outs pass silently
  // When the read time-out now running began (the clock's steady_ms at the last time-out or
  // telegram sent): a time-out is a read time-out's time on the clock, so that a line that keeps
  // sending (faster than that, or what answers nothing) holds no wait beyond it.
  uint32_t quiet_period_start_ms;
  uint8_t info_sequence;
  uint8_t auto_send;             // send the next telegram after each received one
  uint8_t device_info[LSM_INFO_SIZE];
  const lsm_callbacks *callbacks;
  uint8_t noise_reported;
  uint8_t hardware_error_reported;
  uint32_t sleep_after_hardware_error_us;
  const PcClock *clock;  // the link's and its owner's time; system_clock() unless a test's
  // The owner's log of the lines of the link and the owner (repeat_log.h), by which alone they reach
  // the standard streams; null (a bare link in its own tests): each is told as it comes.
  repeat_log *repeats;
  // Where the messages go (the traces go to standard error): standard error unless the owner's are
  // another's.
  repeat_stream stream;
};

// Null callbacks: the default table. The clock is the system's.
void lsm_init(lsm_context *ctx, void *owner, const lsm_callbacks *callbacks, tgm_link *link);
void lsm_release(lsm_context *ctx);
// One step: at most one received telegram (or time-out) and one sent telegram.
void lsm_poll(lsm_context *ctx);
void lsm_set_state(lsm_context *ctx, int state, int sub_state);
void lsm_set_target(lsm_context *ctx, int state, int sub_state);
void lsm_send_next_tgm(lsm_context *ctx);
// Counts one time-out against answer_timeouts_left; at its last the link gives up ("Connection
// lost") and true is returned.
bool lsm_count_timeout(lsm_context *ctx);
// Milliseconds of one read time-out of the link: the open device's, else the COM port's 10.
uint32_t lsm_read_timeout_ms(const lsm_context *ctx);
bool lsm_send_byte(lsm_context *ctx, unsigned char byte);
// A message (to the context's stream, unless the owner's message callback takes it), or a trace line
// (on `stream`, standard error unless said), through the owner's log: what comes down the line can
// repeat any of them at every telegram, byte, time-out or repeated request, and each is told once,
// then how often it came (repeat_log.h). `key` names the kind of line where it holds a changing
// detail.
void lsm_repeated_message(lsm_context *ctx, const std::string &line);
void lsm_repeated_message(lsm_context *ctx, const std::string &key, const std::string &line);
void lsm_repeated_trace(lsm_context *ctx, const std::string &key, const std::string &line,
                        repeat_stream stream = repeat_stream::error);
// Tells the counts of repeated lines not yet told and what the budget held back, the link's and
// those of every other log of its budget (the transports', the window's): the conversation ends.
void lsm_flush_repeats(lsm_context *ctx);

DeviceType lsm_device_type(const lsm_context *ctx);
uint32_t lsm_serial(const lsm_context *ctx);

#endif
