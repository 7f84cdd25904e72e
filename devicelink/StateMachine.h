#ifndef NORVANE_DEVICELINK_STATEMACHINE_H
#define NORVANE_DEVICELINK_STATEMACHINE_H

// The link state machine as a class: the callbacks become virtual operations,
// so that the conversation overrides only what it handles. The link is made
// here and stays open for the rest of the process.

#include "devicelink/libstatemachine.h"
#include "devicelink/repeat_log.h"

#include <string>

class StateMachine {
public:
  StateMachine(int product_a, int product_b);
  virtual ~StateMachine();
  StateMachine(const StateMachine &) = delete;
  StateMachine &operator=(const StateMachine &) = delete;

  // A message of the link or of its owner, told through the machine's log (lsm_repeated_message) on
  // the machine's stream (ctx.stream: standard error unless the owner's is another). The line is its
  // own kind; `kind` names it where the line holds a changing detail.
  void message(const std::string &line);
  void message(const std::string &kind, const std::string &line);
  // Takes a message the log tells instead of the stream (a test's record): true when taken. By
  // default none is.
  virtual bool record_line(const char *line) const;
  virtual bool state_reached();
  virtual bool timeout();
  virtual bool receive_error(int code);
  virtual bool telegram_received();
  virtual bool send_next();

  // The time of the link and of what runs on it. A test's clock must outlive the machine.
  void use_clock(const PcClock &clock) { ctx.clock = &clock; }
  const PcClock &clock() const { return *ctx.clock; }

  tgm_link *link;
  lsm_context ctx;  // its owner is this object
  // The log of every line of the link and of its owner (lsm_repeated_message), on the link's clock.
  // A derived machine whose record_line() is its own flushes it in its destructor: by this one's,
  // record_line() is this class's.
  repeat_log repeats;
};

#endif
