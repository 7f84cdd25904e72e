#ifndef ARDELNIX_TRACE_H
#define ARDELNIX_TRACE_H

// Call traces of framework components, switched per channel (32 channels).
//
//   if (Trace::enabled(channel)) {
//     Trace::begin_call("remove_line") << trace_value("row", row) << ")\n";
//     Trace::end_call();
//   }

#include <cstdint>
#include <iostream>
#include <string>

class Trace {
 public:
  // Process-wide state; constant-initialised so that EnvSwitch objects of any translation unit
  // may use it during static initialisation.
  static std::uint32_t enabled_parts;
  static std::ostream *out;  // null until the first enable
  static int depth;
  static int next_channel;

  // Sets the output to standard error when none is set yet, through the program's log of repeated
  // lines (Misc/program_output.h), each line its own kind; aborts for a channel >= 32.
  static void enable(int channel, bool on = true);
  static bool enabled(int channel) {
    return channel >= 0 && channel < 32 && (enabled_parts >> channel) & 1u;
  }
  // Writes the indentation, the name and "("; the caller writes its pairs and ")\n".
  static std::ostream &begin_call(const std::string &name);
  static void end_call() { --depth; }
  // Hands out the next free channel number (a tracing component calls it once, statically).
  static int new_channel() { return next_channel++; }

  // A static object of a component: switches the channel on when the variable is set at all.
  class EnvSwitch {
   public:
    EnvSwitch(const char *variable, int channel);
  };
};

// A name=value pair for a trace line. Holds references: use it within the statement that
// writes it.
template <class T> struct TraceValue {
  const char *name;
  const T &value;
};

template <class T> TraceValue<T> trace_value(const char *name, const T &value) { return {name, value}; }

template <class T> std::ostream &operator<<(std::ostream &os, const TraceValue<T> &v) {
  return os << v.name << '=' << v.value;
}

// x equals a or x equals b (used to accept either of two dialog answers).
inline bool is_one_of(const int &x, const int &a, const int &b) { return x == a || x == b; }
template <class T> bool is_one_of(const T &x, const T &a, const T &b) { return x == a || x == b; }

#endif
