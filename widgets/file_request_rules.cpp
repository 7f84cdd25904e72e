/*
 * Holds the file-request steps that need no dialog. It checks and builds Windows-style filter
 * strings (label NUL patterns NUL … ending in three NULs) and parses them into FileType entries.
 * It matches names against their patterns without regard to case, splits a default name into start
 * folder and name, appends a default extension, and hands the chosen path to the completion slot.
 * Filter parsing splits first on NUL and then on ';'.
 */
#include "widgets/file_request_rules.h"

#include <glib.h>

namespace {

// A one-character string holding NUL, because appending a "\0" literal would add nothing, since a
// char pointer ends at its first NUL.
const std::string nul(1, '\0');

// g_utf8_casefold returns a new string that is copied here and then freed.
std::string casefold(const std::string &text) {
  gchar *folded = g_utf8_casefold(text.c_str(), -1);
  const std::string result(folded);
  g_free(folded);
  return result;
}

// Always yields at least one part: "a;;b" gives "a", "", "b", a trailing separator gives a last
// empty part, and "" gives one empty part.
std::vector<std::string> split(const std::string &text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::string filter_warning(const std::string &filter, const std::string &title) {
  // Filters of two characters or fewer get no warning; longer ones need their last three
  // characters to be NUL.
  if (filter.size() <= 2 || filter.compare(filter.size() - 3, 3, std::string(3, '\0')) == 0) return std::string();
  return "Filter for " + title + " does not contain 3 trailing \\0";
}

std::string default_filter(const std::string &extension, const std::string &title) {
  std::string filter;
  if (!extension.empty() && !title.empty())
    filter = title + " (*." + extension + ")" + nul + "*." + extension + nul;
  return filter + "All Files (*.*)" + nul + "*.*" + nul + nul + nul;
}

std::vector<FileType> parse_filter(const std::string &filter) {
  // "A\0*.a;*.b\0\0\0" splits into "A", "*.a;*.b", "", "", "": the first pair becomes a type, and
  // the empty label at index 2 stops the loop.
  std::vector<std::string> items = split(filter, '\0');
  std::vector<FileType> types;
  // i + 1 < size drops a last label that has no pattern item after it.
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    // An empty item is the end, as the double NUL is on Windows.
    if (items[i].empty() || items[i + 1].empty()) break;
    FileType type{items[i], {}};
    for (const std::string &pattern : split(items[i + 1], ';'))
      if (!pattern.empty()) type.patterns.push_back(pattern);
    types.push_back(type);
  }
  return types;
}

bool file_pattern_matches(const std::string &pattern, const std::string &name) {
  // Windows lets "*.*" stand for every file, those without a dot too.
  if (pattern == "*.*" || pattern == "*") return true;
  // g_pattern_match_simple knows only "*" and "?"; case-folding both sides makes the match ignore
  // case.
  return g_pattern_match_simple(casefold(pattern).c_str(), casefold(name).c_str());
}

StartName split_default_name(const std::string &default_name) {
  if (default_name.empty()) return StartName();
  const char last = default_name.back();
  if (last == '/' || last == '\\') {
    // "\" marks a folder as on Windows; the folder itself is named without it.
    std::string folder = default_name;
    // "/data/out\" becomes "/data/out"; a lone "\" is kept, so the folder is never left empty.
    if (last == '\\' && folder.size() > 1) folder.pop_back();
    return StartName{folder, std::string()};
  }
  const std::string::size_type slash = default_name.rfind('/');
  if (slash == std::string::npos) return StartName{std::string(), default_name};
  // "/a" gives folder "/" and name "a"; "dir/f.csv" gives "dir" and "f.csv".
  return StartName{slash == 0 ? std::string("/") : default_name.substr(0, slash), default_name.substr(slash + 1)};
}

std::string with_default_extension(const std::string &path, const std::string &extension) {
  if (extension.empty()) return path;
  const std::string::size_type slash = path.rfind('/');
  const std::string::size_type base = slash == std::string::npos ? 0 : slash + 1;
  // The search for "." starts at the last component, so "/tmp/a.b/out" with "csv" becomes
  // "/tmp/a.b/out.csv".
  if (path.find('.', base) != std::string::npos) return path;
  return path + "." + extension;
}

void finish_file_request(const sigc::slot<void, const std::string &> &completion, const std::string &chosen,
                         bool report_cancel) {
  // A cancel without report_cancel calls nothing.
  if (chosen.empty() && !report_cancel) return;
  if (completion.empty() || completion.blocked()) return;
  completion(chosen);
}
