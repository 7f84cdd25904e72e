#ifndef NORVANE_DEVICELINK_REPEAT_LOG_H
#define NORVANE_DEVICELINK_REPEAT_LOG_H

// The device link's logs of repeated lines (Misc/repeat_log.h, the one way from the program to the
// standard streams): every line of the transports, the framing, the link, the conversation and the
// language upload goes through one, and no other code of the device link writes to either stream.
// Each link has its own (StateMachine::repeats), on the link's clock; each COM port one for its
// failed opens; the rest share the transports' log here. All draw on the program's budget.

#include "Misc/repeat_log.h"

#include <string>

// The log of the lines no link owns: the framing's and the transports', and those of a memory image
// decoded outside a conversation; its time is the system's monotonic clock.
repeat_log *transport_repeats();
// One occurrence of such a line; without a key, the line is its own.
void transport_repeated(repeat_stream stream, const std::string &key, const std::string &line);
void transport_repeated(repeat_stream stream, const std::string &line);

#endif
