#ifndef NORVANE_WIDGETS_EXPORT_FILE_H
#define NORVANE_WIDGETS_EXPORT_FILE_H

// The file a table export writes. Only a regular file is written: opening creates or truncates
// one, and refuses anything else (a FIFO, a device, a folder) at once; every write and the close
// are checked. A failure shows the error box "The table could not be written to %1:\n%2" (the path,
// the system's reason) and removes the file, so that no partial file looks complete. Only a
// regular file that this export created or truncated is ever removed, and only while the path
// still names it.

#include "Misc/created_file.h"

#include <memory>
#include <ostream>
#include <string>

class ExportFile {
 public:
  // parent: the window the error box belongs to (the dialog hook's parent), may be null. A file
  // that cannot be opened is reported at once.
  ExportFile(const std::string &utf8path, void *parent);
  // A file never finished (an exception left the writer) is closed and removed without a box.
  ~ExportFile();
  ExportFile(const ExportFile &) = delete;
  ExportFile &operator=(const ExportFile &) = delete;

  bool is_open() const { return fd >= 0; }
  // Writes after a failure go nowhere; finish reports the first failure.
  std::ostream &stream() { return os; }
  // Flushes and closes; false after reporting a failure.
  bool finish();

 private:
  class Buffer;
  void fail(int error);

  std::string path;
  void *parent;
  int fd = -1;
  CreatedFile created;
  std::unique_ptr<Buffer> buffer;
  std::ostream os;
};

// The error box of a failed export: "The table could not be written to %1:\n%2", domain
// "Ardelnix_Widgets", with the path and the system's text of `error` (an errno value), or "Not a
// regular file" for not_a_regular_file.
void report_export_failure(const std::string &path, int error, void *parent);

#endif
