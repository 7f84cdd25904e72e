/*
 * Writes a table export through an ostream whose Buffer collects output in 64 KiB blocks and
 * writes them to the file descriptor that the constructor opened. The Buffer keeps the errno of
 * the first failed write and then refuses to write more. That lets finish simply flush, collect
 * that error, close and report. Failures at open, write or close all reach report_export_failure.
 * A file that is opened but never finished is removed by the destructor.
 */
#include "widgets/export_file.h"

#include "widgets/widgets_i18n.h"

#include "Hooks/dialog_hook.h"

#include "Misc/TextComposition.h"

#include <glib.h>

#include <cerrno>
#include <streambuf>
#include <unistd.h>
#include <vector>

// A stream buffer on the file descriptor that keeps the errno of the first failed write.
class ExportFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd(fd), space(64 * 1024) { reset(); }
  int error = 0;

 protected:
  // A false drain returns eof, which makes the stream set badbit, so later writes stop at the
  // stream.
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  void reset() { setp(space.data(), space.data() + space.size()); }
  bool drain() {
    // Once a write has failed nothing more is written, and finish reports that first error.
    if (error) return false;
    error = write_fully(fd, pbase(), size_t(pptr() - pbase()));
    if (error) return false;
    reset();
    return true;
  }

  int fd;
  std::vector<char> space;
};

ExportFile::ExportFile(const std::string &utf8path, void *parent_) : path(utf8path), parent(parent_), os(nullptr) {
  int error = 0;
  fd = open_regular_file(path, error);
  if (fd < 0) {
    report_export_failure(path, error, parent);
    os.setstate(std::ios::badbit);
    return;
  }
  created = CreatedFile(fd);
  buffer = std::make_unique<Buffer>(fd);
  os.rdbuf(buffer.get());
}

ExportFile::~ExportFile() {
  if (fd < 0) return;
  ::close(fd);
  created.remove_at(path);
}

bool ExportFile::finish() {
  if (fd < 0) return false;
  os.flush();
  int error = buffer->error;
  // If the stream went bad but the buffer kept no errno, finish reports EIO.
  if (!error && !os) error = EIO;
  // Some file systems report a failed write only at the close.
  if (::close(fd) != 0 && !error) error = errno;
  // With fd at -1 the destructor neither closes the file again nor removes a finished file.
  fd = -1;
  if (!error) return true;
  fail(error);
  return false;
}

void ExportFile::fail(int error) {
  created.remove_at(path);
  report_export_failure(path, error, parent);
}

void report_export_failure(const std::string &path, int error, void *parent) {
  // not_a_regular_file gets its own text; every other value is passed to g_strerror.
  const std::string reason = error == not_a_regular_file ? widgets_tr("Not a regular file") : g_strerror(error);
  show_message(parent, compose_text(widgets_tr("The table could not be written to %1:\n%2"), path, reason),
               dialog_error);
}
