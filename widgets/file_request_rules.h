#ifndef NORVANE_WIDGETS_FILE_REQUEST_RULES_H
#define NORVANE_WIDGETS_FILE_REQUEST_RULES_H

// The steps of a file request that need no dialog: the Windows-style filter text (label NUL
// patterns NUL ... NUL NUL NUL) turned into file types, where the dialog starts, the default
// extension of a chosen name, and what the completion gets at the end.

#include <sigc++/sigc++.h>

#include <string>
#include <vector>

// One entry of the dialog's type list: its label and the patterns of its files.
struct FileType {
  std::string label;
  std::vector<std::string> patterns;
};

// The line a filter without its three closing NULs earns on standard error ("Filter for " title
// " does not contain 3 trailing \0"), without the line feed; empty for a sound filter.
std::string filter_warning(const std::string &filter, const std::string &title);

// The filter of a request that gives none: "<title> (*.<ext>)" for *.<ext> when both are set,
// then (or only) "All Files (*.*)".
std::string default_filter(const std::string &extension, const std::string &title);

// The label/pattern pairs up to the first empty item; patterns split at ";". A label without a
// pattern is left out; a missing closing NUL is forgiven.
std::vector<FileType> parse_filter(const std::string &filter);

// A pattern as the Windows dialog reads it: "*" and "?" only, any case, and "*.*" for every file.
bool file_pattern_matches(const std::string &pattern, const std::string &name);

// Where the dialog starts: a default name ending in "/" or "\" is a folder with an empty name
// field; otherwise the folder part (empty: the working directory) and the name.
struct StartName {
  std::string folder;
  std::string name;
};
StartName split_default_name(const std::string &default_name);

// The chosen path with "." extension appended when its last component has no "." (and an
// extension is given).
std::string with_default_extension(const std::string &path, const std::string &extension);

// The end of a request: a chosen name goes to the completion; a cancel (chosen empty) sends ""
// only with report_cancel. An empty or blocked completion is never called.
void finish_file_request(const sigc::slot<void, const std::string &> &completion, const std::string &chosen,
                         bool report_cancel);

#endif
