#ifndef ARDELNIX_HOOKS_PROGRESS_PULSE_H
#define ARDELNIX_HOOKS_PROGRESS_PULSE_H

#include <functional>

// Long conversions (every fastener of an import, every results row) pulse the transfer progress
// window while it exists. The window registers its pulse here when it is created and clears it
// when it goes, so that the data code needs no toolkit and runs headless.
void set_progress_pulse(std::function<void()> pulse);
void progress_pulse();

#endif
