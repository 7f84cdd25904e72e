#ifndef NORVANE_TESTS_WIDGETS_EXPORT_REQUESTS_H
#define NORVANE_TESTS_WIDGETS_EXPORT_REQUESTS_H

// The export commands' surroundings in a test: HOME as the test wants it, and the save dialog's
// place taken by a recorder that answers each request.

#include "widgets/WinFileReq.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace export_test {

// Sets HOME (null: unsets it) while it lives.
class Home {
 public:
  explicit Home(const char *value) {
    if (const char *old = std::getenv("HOME")) saved = old;
    if (value)
      setenv("HOME", value, 1);
    else
      unsetenv("HOME");
  }
  ~Home() {
    if (saved)
      setenv("HOME", saved->c_str(), 1);
    else
      unsetenv("HOME");
  }

 private:
  std::optional<std::string> saved;
};

// Takes the save dialog's place while it lives: records every request and answers it with
// `answer` ("" cancels).
class RecordedRequests {
 public:
  explicit RecordedRequests(std::string answer = "") {
    previous = set_file_request_runner([this, answer](const FileRequest &request) {
      requests.push_back(request);
      if (!answer.empty()) request.completion(answer);
    });
  }
  ~RecordedRequests() { set_file_request_runner(previous); }
  std::vector<FileRequest> requests;

 private:
  FileRequestRunner previous;
};

// An export command's save request: the proposed name, the file type, the title, save mode, the
// owner window, no report of a cancel, and a writer to call.
inline void expect_save_request(const FileRequest &r, const std::string &name, const std::string &filter,
                                const std::string &extension, Gtk::Window *parent) {
  EXPECT_EQ(r.default_name, name);
  EXPECT_EQ(r.filter, filter);
  EXPECT_EQ(r.extension, extension);
  EXPECT_EQ(r.title, "Export table");
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.parent, parent);
  EXPECT_FALSE(r.report_cancel);
  EXPECT_FALSE(r.completion.empty());
}

}  // namespace export_test

#endif
