#ifndef NORVANE_WIDGETS_SIMPLETREETRACE_H
#define NORVANE_WIDGETS_SIMPLETREETRACE_H

// Trace lines of the tree store (channel switched on by STS_TRACE): name(arg,arg,...)
//
//   StsTraceScope scope("iterbyNode", ptr);  // lines written while it lives are indented further
//   sts_trace_line("depth=", chain.size());   // a line of its own

#include "widgets/SimpleTreeGrouping.h"

#include "Trace.h"

#include <ostream>

namespace sts_trace_detail {
inline void write_args(std::ostream &) {}
template <class A, class... R> void write_args(std::ostream &o, const A &a, const R &...r) {
  o << a;
  if (sizeof...(r)) o << ',';
  write_args(o, r...);
}
}  // namespace sts_trace_detail

class StsTraceScope {
 public:
  template <class... A> explicit StsTraceScope(const char *name, const A &...args) : on_(SimpleTreeGrouping::tracing()) {
    if (!on_) return;
    std::ostream &o = Trace::begin_call(name);
    sts_trace_detail::write_args(o, args...);
    o << ")\n";
  }
  StsTraceScope(const StsTraceScope &) = delete;
  StsTraceScope &operator=(const StsTraceScope &) = delete;
  ~StsTraceScope() {
    if (on_) Trace::end_call();
  }
  bool on() const { return on_; }

 private:
  bool on_;
};

template <class... A> void sts_trace_line(const char *name, const A &...args) {
  if (SimpleTreeGrouping::tracing()) StsTraceScope line(name, args...);
}

#endif
