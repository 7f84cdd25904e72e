#ifndef NORVANE_APP_GENERATED_CHECKED_HANDLER_H
#define NORVANE_APP_GENERATED_CHECKED_HANDLER_H

// A layout's handler connected behind its owner's input_allowed(): a signal that arrives while the
// owner refuses input (a click the toolkit queued, a change made by code) runs nothing. Bound through
// the pointer to the virtual handler, so the derived class's runs.

template <class Owner, class... Args>
auto checked_handler(Owner *owner, void (Owner::*handler)(Args...)) {
  return [owner, handler](Args... args) {
    if (owner->input_allowed()) (owner->*handler)(args...);
  };
}

#endif
