// The error boxes the code under test shows, handed to every recorder alive (a test may hold the
// conversation's host and the import's at once); while one lives, the dialog hook answers OK.
#ifndef NORVANE_TESTS_ERROR_BOX_RECORDER_H
#define NORVANE_TESTS_ERROR_BOX_RECORDER_H

#include "Hooks/dialog_hook.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class ErrorBoxRecorder {
 public:
  explicit ErrorBoxRecorder(std::function<void(const std::string &text)> record) : record_(std::move(record)) {
    live().push_back(this);
    reinstall();
  }
  ~ErrorBoxRecorder() {
    live().erase(std::find(live().begin(), live().end(), this));
    reinstall();
  }
  // The dialog hook as the recorders alive want it: answered while one lives, empty otherwise. A
  // reset of the process's state calls it instead of emptying the hook under a live recorder.
  static void reinstall() {
    if (live().empty()) {
      set_dialog_answerer(nullptr);
      return;
    }
    set_dialog_answerer([](const DialogRequest &r) {
      if (r.kind == DialogRequest::message && r.type == dialog_error)
        for (ErrorBoxRecorder *recorder : live()) recorder->record_(r.text);
      return int(dialog_ok);
    });
  }
  ErrorBoxRecorder(const ErrorBoxRecorder &) = delete;
  // An owner assigned anew keeps recording into itself.
  ErrorBoxRecorder &operator=(const ErrorBoxRecorder &) { return *this; }

 private:
  static std::vector<ErrorBoxRecorder *> &live() {
    static std::vector<ErrorBoxRecorder *> recorders;
    return recorders;
  }
  std::function<void(const std::string &)> record_;
};

#endif
