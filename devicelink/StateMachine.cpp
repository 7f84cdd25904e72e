/*
 * Adapts the C link state machine to a class, so each lsm callback becomes a call of a virtual
 * member. A fixed table of forwarding functions finds the object through the context's owner
 * pointer and calls the matching member. The constructor creates the link, registers this object
 * and the table with lsm_init, and ties the repeat log to the context's clock. The base handlers
 * take nothing and return false.
 */
#include "devicelink/StateMachine.h"

#include "Misc/Check.h"

namespace {

// ctx->owner is the `this` the constructor hands to lsm_init, so the cast holds for every context
// set up here.
StateMachine *owner(lsm_context *ctx) { return static_cast<StateMachine *>(ctx->owner); }

void on_release(lsm_context *) {}
bool on_message(lsm_context *ctx, const char *line) { return owner(ctx)->record_line(line); }
bool on_state_reached(lsm_context *ctx) { return owner(ctx)->state_reached(); }
bool on_timeout(lsm_context *ctx) { return owner(ctx)->timeout(); }
bool on_telegram_received(lsm_context *ctx) { return owner(ctx)->telegram_received(); }
bool on_send_next(lsm_context *ctx) { return owner(ctx)->send_next(); }
bool on_receive_error(lsm_context *ctx, int code) { return owner(ctx)->receive_error(code); }

const lsm_callbacks forwarding = {on_release,           on_message,   on_state_reached, on_timeout,
                                  on_telegram_received, on_send_next, on_receive_error};

}  // namespace

StateMachine::StateMachine(int product_a, int product_b) : link(tgm_link_new(product_a, product_b)) {
  ADN_CHECK(link != nullptr);
  lsm_init(&ctx, this, &forwarding, link);
  ctx.repeats = &repeats;
  // The lambda reads ctx.clock at each call, so the log uses a clock set later through
  // use_clock().
  repeats.clock = [this] { return ctx.clock->steady_seconds(); };
}

StateMachine::~StateMachine() {
  // Pending repeats are flushed while the context is still initialised; lsm_release comes after.
  lsm_flush_repeats(&ctx);
  lsm_release(&ctx);
}

void StateMachine::message(const std::string &line) { lsm_repeated_message(&ctx, line); }
void StateMachine::message(const std::string &kind, const std::string &line) {
  lsm_repeated_message(&ctx, kind, line);
}
bool StateMachine::record_line(const char *) const { return false; }
bool StateMachine::state_reached() { return false; }
bool StateMachine::timeout() { return false; }
bool StateMachine::receive_error(int) { return false; }
bool StateMachine::telegram_received() { return false; }
bool StateMachine::send_next() { return false; }
