#ifndef NORVANE_WIDGETS_SIMPLETREETRACE_H
#define NORVANE_WIDGETS_SIMPLETREETRACE_H

// Trace lines of the tree store (channel switched on by STS_TRACE).
//
//   const bool tr = SimpleTreeGrouping::tracing();
//   if (tr) Trace::begin_call("iterbyNode") << ptr << ")\n";
//   StsTraceScope scope(tr);   // lines written below are indented one step further

#include "Trace.h"

class StsTraceScope {
 public:
  explicit StsTraceScope(bool on) : on_(on) {}
  StsTraceScope(const StsTraceScope &) = delete;
  StsTraceScope &operator=(const StsTraceScope &) = delete;
  ~StsTraceScope() {
    if (on_) Trace::end_call();
  }

 private:
  bool on_;
};

#endif
