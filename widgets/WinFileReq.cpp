/*
 * Shows a file chooser for opening or saving, keeps the process working directory unchanged across
 * it, and hands the chosen name (empty when nothing was chosen) to a completion through
 * finish_file_request. The filter string is parsed into file types, each shown as a custom filter
 * matching display names. When saving, the default extension is added before asking whether to
 * replace an existing file. run_file_request gives each request to an installed runner when one is
 * set and otherwise runs this dialog; set_file_request_runner swaps that runner.
 */
#include "widgets/WinFileReq.h"

#include "widgets/file_request_rules.h"
#include "widgets/toolkit_text.h"
#include "widgets/widgets_i18n.h"

#include "Hooks/dialog_hook.h"
#include "Misc/program_output.h"

#include "Misc/TextComposition.h"
#include "win32_utf8.h"

#include <glibmm/miscutils.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/filefilter.h>
#include <gtkmm/stock.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The buffer doubles while getcwd reports ERANGE, as in 4096, then 8192 bytes; any other failure
// gives an empty string.
std::string working_directory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Relative paths of the program (its databases, catalogs, theme) resolve against the working
// directory, so it is the same after the dialog whatever the dialog did.
class KeepWorkingDirectory {
 public:
  KeepWorkingDirectory() : saved(working_directory()) {}
  // An empty saved directory means it could not be read, so nothing is restored. A failed chdir is
  // only reported, since this runs in a destructor.
  ~KeepWorkingDirectory() {
    if (!saved.empty() && chdir(saved.c_str()) != 0)
      program_line(repeat_stream::error, "cannot return to")
          << "cannot return to " << saved << ": " << std::strerror(errno);
  }

 private:
  std::string saved;
};

// A file passes a type's filter when its display name matches any of that type's patterns; a type
// with no patterns shows no files.
bool matches_any(const Gtk::FileFilter::Info &info, const std::vector<std::string> &patterns) {
  for (const std::string &pattern : patterns)
    if (file_pattern_matches(pattern, info.display_name)) return true;
  return false;
}

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Any of these four responses counts as a choice; cancel, closing the window or any other response
// means none.
bool accepted(int response) {
  return response == Gtk::RESPONSE_ACCEPT || response == Gtk::RESPONSE_OK || response == Gtk::RESPONSE_YES ||
         response == Gtk::RESPONSE_APPLY;
}

// Function-local static, built on first use and shared by run_file_request and
// set_file_request_runner.
FileRequestRunner &runner() {
  static FileRequestRunner r;
  return r;
}

}  // namespace

WinFileReq::WinFileReq(const completion_t &completion, const std::string &default_name, const std::string &filter,
                       const std::string &extension, const std::string &title, bool open, Gtk::Window *parent,
                       bool report_cancel) {
  // The warning is only reported: the dialog still runs, with the filter as given, or with a
  // filter built from extension and title when none was given.
  const std::string warning = filter_warning(filter, title);
  if (!warning.empty()) program_line(repeat_stream::error) << warning;
  const std::string types = filter.empty() ? default_filter(extension, title) : filter;
  std::string chosen;
  {
    // The scope closes before the completion runs, so the completion already sees the restored
    // working directory.
    KeepWorkingDirectory keep;
    chosen = choose(default_name, types, extension, title, open, parent);
  }
  finish_file_request(completion, chosen, report_cancel);
}

void WinFileReq::run(const completion_t &completion, const std::string &default_name, const std::string &filter,
                     const std::string &extension, const std::string &title, bool open, Gtk::Window *parent,
                     bool report_cancel) {
  WinFileReq(completion, default_name, filter, extension, title, open, parent, report_cancel);
}

std::string WinFileReq::run_with_function(const std::string &default_name, const std::string &filter,
                                          const std::string &extension, const std::string &title, bool open,
                                          Gtk::Window *parent) {
  std::string result;
  run([&result](const std::string &name) { result = name; }, default_name, filter, extension, title, open, parent,
      false);
  return result;
}

std::string WinFileReq::to_utf8(const std::u16string &text) { return utf16_to_utf8(text); }

std::u16string WinFileReq::from_utf8(const std::string &text) { return utf8_to_utf16(text); }

std::string WinFileReq::choose(const std::string &default_name, const std::string &filter,
                               const std::string &extension, const std::string &title, bool open,
                               Gtk::Window *parent) {
  Gtk::FileChooserDialog dialog(title, open ? Gtk::FILE_CHOOSER_ACTION_OPEN : Gtk::FILE_CHOOSER_ACTION_SAVE);
  if (parent) dialog.set_transient_for(*parent);
  dialog.set_modal(true);
  dialog.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
  dialog.add_button(open ? Gtk::Stock::OPEN : Gtk::Stock::SAVE, Gtk::RESPONSE_ACCEPT);
  dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
  // The chooser's own question looks at the name as typed, before the default extension; ours
  // below asks about the file that will really be written.
  dialog.set_do_overwrite_confirmation(false);

  // Only the first parsed type is selected when the dialog opens.
  bool first = true;
  for (const FileType &type : parse_filter(filter)) {
    Gtk::FileFilter *f = Gtk::manage(new Gtk::FileFilter());
    f->set_name(type.label);
    f->add_custom(Gtk::FILE_FILTER_DISPLAY_NAME, sigc::bind(sigc::ptr_fun(&matches_any), type.patterns));
    dialog.add_filter(*f);
    if (first) dialog.set_filter(*f);
    first = false;
  }

  const StartName start = split_default_name(default_name);
  // Names here are the system's bytes as they stand: a folder whose name is no UTF-8 is still a
  // folder to start in and to write into, where a conversion would throw.
  if (!start.folder.empty()) dialog.set_current_folder(start.folder);
  if (!start.name.empty()) {
    // Opening preselects the full path; saving only fills the name field, converted for the
    // toolkit, in the start folder.
    if (open)
      dialog.set_filename(Glib::build_filename(start.folder, start.name));
    else
      dialog.set_current_name(toolkit_text(start.name));
  }

  Gtk::Window &as_window = dialog;
  // An accepted dialog without a filename is shown again, and so is one whose replacement question
  // was declined.
  for (;;) {
    if (!accepted(dialog.run())) return std::string();
    std::string chosen = dialog.get_filename();
    if (chosen.empty()) continue;
    if (open) return chosen;
    // The extension goes on before the existence check, so the question is about the file that
    // will really be written.
    chosen = with_default_extension(chosen, extension);
    if (!exists(chosen)) return chosen;
    const std::string question = compose_text(
        widgets_tr("A file named \"%1\" already exists. Do you want to replace it?"), Glib::path_get_basename(chosen));
    if (ask_question(static_cast<void *>(&as_window), question)) return chosen;
  }
}

void run_file_request(const FileRequest &request) {
  // An installed runner takes the whole request and the dialog is not shown.
  if (runner()) {
    runner()(request);
    return;
  }
  WinFileReq::run(request.completion, request.default_name, request.filter, request.extension, request.title,
                  request.open, request.parent, request.report_cancel);
}

// The previous runner is returned, so a caller can put it back afterwards.
FileRequestRunner set_file_request_runner(FileRequestRunner r) {
  FileRequestRunner previous = std::move(runner());
  runner() = std::move(r);
  return previous;
}
