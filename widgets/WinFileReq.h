#ifndef NORVANE_WIDGETS_WINFILEREQ_H
#define NORVANE_WIDGETS_WINFILEREQ_H

// Asks for one file name in a modal file chooser and hands it, as UTF-8, to a completion. The
// whole request runs in the constructor. A save request appends the default extension to a name
// without one and asks before an existing file is replaced; declining goes back to the chooser.
// The working directory is the same afterwards.

#include <gtkmm/window.h>
#include <sigc++/sigc++.h>

#include <functional>
#include <string>

class WinFileReq {
 public:
  typedef sigc::slot<void, const std::string &> completion_t;

  // filter: label NUL patterns NUL ... NUL NUL NUL (patterns split at ";"); empty gives the
  // default types. A default name ending in "/" or "\" is the folder to start in. Cancel calls
  // the completion with "" only when report_cancel is set.
  WinFileReq(const completion_t &completion, const std::string &default_name, const std::string &filter,
             const std::string &extension, const std::string &title, bool open, Gtk::Window *parent,
             bool report_cancel);

  static void run(const completion_t &completion, const std::string &default_name, const std::string &filter,
                  const std::string &extension, const std::string &title, bool open, Gtk::Window *parent,
                  bool report_cancel);
  // The chosen name, or "" on cancel.
  static std::string run_with_function(const std::string &default_name, const std::string &filter,
                                       const std::string &extension, const std::string &title, bool open,
                                       Gtk::Window *parent);

  static std::string to_utf8(const std::u16string &text);
  static std::u16string from_utf8(const std::string &text);

 private:
  // The chooser itself: the full UTF-8 path, or "" when it was closed without one.
  static std::string choose(const std::string &default_name, const std::string &filter,
                            const std::string &extension, const std::string &title, bool open, Gtk::Window *parent);
};

// A request as the export commands make it, so that a test can take the chooser's place.
struct FileRequest {
  WinFileReq::completion_t completion;
  std::string default_name;
  std::string filter;
  std::string extension;
  std::string title;
  bool open;
  Gtk::Window *parent;
  bool report_cancel;
};
typedef std::function<void(const FileRequest &)> FileRequestRunner;

// Runs the request with the runner in place: WinFileReq::run unless one was set.
void run_file_request(const FileRequest &request);
// Sets the runner (empty: the real chooser again); returns the one it replaces.
FileRequestRunner set_file_request_runner(FileRequestRunner runner);

#endif
