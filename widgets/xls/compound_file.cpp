#include "widgets/xls/compound_file.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

#include <cerrno>

namespace YExcel {

namespace {
// libgsf's file output keeps the errno of a failed write or seek as its error code. Closing the
// container reports success even when the file below it failed, so every part is asked.
int first_error(int error, GsfOutput *output) {
  if (error || !output) return error;
  const GError *e = gsf_output_error(output);
  return !e ? 0 : e->code > 0 ? e->code : EIO;
}

bool close(GsfOutput *output) { return output && (gsf_output_is_closed(output) || gsf_output_close(output)); }
}  // namespace

int write_compound_file(std::FILE *file, const char *path, const char *name, const std::vector<uint8_t> &stream) {
  GsfOutput *sink = gsf_output_stdio_new_FILE(path, file, TRUE);
  if (!sink) return EIO;
  GsfOutfile *container = gsf_outfile_msole_new(sink);
  GsfOutput *child = container ? gsf_outfile_new_child(container, name, FALSE) : nullptr;
  bool ok = child && gsf_output_write(child, stream.size(), stream.data());
  // The container writes its directory and allocation tables when it is closed, after its child.
  ok = close(child) && ok;
  ok = close(GSF_OUTPUT(container)) && ok;
  ok = close(sink) && ok;
  int error = first_error(0, child);
  error = first_error(error, GSF_OUTPUT(container));
  error = first_error(error, sink);
  if (!ok && !error) error = EIO;
  if (child) g_object_unref(child);
  if (container) g_object_unref(container);
  g_object_unref(sink);
  return error;
}

}  // namespace YExcel
