#include "Trace.h"

#include "Misc/Check.h"
#include "Misc/program_output.h"

#include <cstdlib>

// Constant-initialised: valid before any dynamic initialisation runs.
std::uint32_t Trace::enabled_parts = 0;
std::ostream *Trace::out = nullptr;
int Trace::depth = 0;
int Trace::next_channel = 0;

void Trace::enable(int c, bool on) {
  if (!out) out = &program_stream(repeat_stream::error);
  ADN_CHECK((unsigned int)(c)<sizeof(enabled_parts)*8);
  if (on)
    enabled_parts |= 1u << c;
  else
    enabled_parts &= ~(1u << c);
}

std::ostream &Trace::begin_call(const std::string &name) {
  if (!out) out = &program_stream(repeat_stream::error);  // callers test enabled() first; this only avoids a null stream
  if (depth < 0) depth = 0;
  for (int i = 0; i < depth; ++i) *out << ' ';
  *out << name << '(';
  ++depth;
  return *out;
}

Trace::EnvSwitch::EnvSwitch(const char *variable, int channel) {
  if (std::getenv(variable)) Trace::enable(channel, true);
}
