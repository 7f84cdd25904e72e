// What the tests that find every road to a mechanism in the sources share: the program's sources of
// some folders, read with their comments blanked, and the braces that close a block.
#ifndef NORVANE_TESTS_SOURCE_SCAN_H
#define NORVANE_TESTS_SOURCE_SCAN_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "read_file.h"

// The source with comments blanked (line breaks kept, so lines still count).
inline std::string without_comments(const std::string &source) {
  std::string out = source;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"' || out[i] == '\'') {
      const char quote = out[i];
      for (++i; i < out.size() && out[i] != quote; ++i)
        if (out[i] == '\\') ++i;
    } else if (out.compare(i, 2, "//") == 0) {
      for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const size_t end = out.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? out.size() : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
      --i;
    }
  }
  return out;
}

// The position of the brace that closes the one at `open` (quotes skipped); the end when none does.
inline size_t closing_brace(const std::string &code, size_t open) {
  int depth = 0;
  for (size_t i = open; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"' || c == '\'') {
      for (++i; i < code.size() && code[i] != c; ++i)
        if (code[i] == '\\') ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return i;
    }
  }
  return code.size();
}

// The line of `code` at `at`, counted from 1.
inline size_t line_at(const std::string &code, size_t at) {
  return 1 + size_t(std::count(code.begin(), code.begin() + long(std::min(at, code.size())), '\n'));
}

struct SourceFile {
  std::string path;  // from the source tree's root
  std::string code;  // comments blanked
};

// The C++ files (.h, .cpp) below the source tree's folders (NORVANE_SOURCE_DIR), in path order.
inline std::vector<SourceFile> source_files(const std::vector<std::string> &folders) {
  const char *source_dir = std::getenv("NORVANE_SOURCE_DIR");
  std::vector<SourceFile> files;
  if (!source_dir) return files;
  const std::filesystem::path root(source_dir);
  for (const std::string &folder : folders)
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      files.push_back({std::filesystem::relative(entry.path(), root).string(), without_comments(read_file(entry.path()))});
    }
  std::sort(files.begin(), files.end(), [](const SourceFile &a, const SourceFile &b) { return a.path < b.path; });
  return files;
}

#endif
