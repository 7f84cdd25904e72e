#ifndef NORVANE_TESTS_DEVICELINK_LINK_FIXTURE_H
#define NORVANE_TESTS_DEVICELINK_LINK_FIXTURE_H

// A link whose transport is scripted: no port and no USB device is found when
// the link scans, and a fake device can be put in at any time.

#include "devicelink/fake_transport.h"
#include "devicelink/repeat_log.h"
#include "devicelink/telegrams.h"
#include "devicelink/tgm_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Points every COM port at nothing and selects the COM transport.
inline void name_no_ports() {
  setenv("LS_IMPL", "serial", 1);
  for (int n = 0; n < 8; ++n)
    setenv(("LS_COM" + std::to_string(n)).c_str(), "/nonexistent/port", 1);
  com_forget_open_results();  // each port's failure is printed again at the next scan
  repeat_forget_all(program_budget());  // and each line the program told, as in a fresh process
}

// A link made with no device found.
inline tgm_link *unconnected_link() {
  name_no_ports();
  testing::internal::CaptureStdout();  // the scan's "open" lines
  tgm_link *link = tgm_link_new(0xE848, 0xE849);
  testing::internal::GetCapturedStdout();
  return link;
}

#endif
