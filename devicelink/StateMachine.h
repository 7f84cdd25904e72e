#ifndef NORVANE_DEVICELINK_STATEMACHINE_H
#define NORVANE_DEVICELINK_STATEMACHINE_H

// The link state machine as a class: the callbacks become virtual operations,
// so that the conversation overrides only what it handles. The link is made
// here and stays open for the rest of the process.

#include "devicelink/libstatemachine.h"
#include "devicelink/repeat_log.h"

class StateMachine {
public:
  StateMachine(int product_a, int product_b);
  virtual ~StateMachine();
  StateMachine(const StateMachine &) = delete;
  StateMachine &operator=(const StateMachine &) = delete;

  // Link messages; by default on standard error.
  virtual void message(const char *text) const;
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
  // The lines that the line's traffic repeats (lsm_repeated_message). A derived machine whose
  // message() is its own flushes it in its destructor: by this one's, message() is this class's.
  repeat_log repeats;
};

#endif
