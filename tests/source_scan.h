// Reading the program's own sources, for the tests that find every road to a mechanism in the code
// rather than in a list kept by hand: a source without its comments, its literals blanked, its files.
#ifndef NORVANE_TESTS_SOURCE_SCAN_H
#define NORVANE_TESTS_SOURCE_SCAN_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace source_scan {

// The source with comments blanked (line breaks kept, so lines still count); literals stay.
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

// Code without comments with the insides of its literals and its preprocessor lines blanked, the
// same length: what is left is structure (braces, names, calls).
inline std::string structure_of(const std::string &code) {
  std::string out = code;
  bool line_start = true;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (line_start && c == '#') {
      for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
      line_start = true;
      continue;
    }
    if (c == '\n') {
      line_start = true;
      continue;
    }
    if (c != ' ' && c != '\t') line_start = false;
    if (c == '"' || c == '\'') {
      for (++i; i < out.size() && out[i] != c; ++i) {
        if (out[i] == '\\') out[i++] = ' ';
        if (i < out.size() && out[i] != '\n') out[i] = ' ';
      }
    }
  }
  return out;
}

// The texts of the literals in `code` (without comments), each with its position.
struct Literal {
  size_t at;
  std::string text;
};
inline std::vector<Literal> literals_of(const std::string &code) {
  std::vector<Literal> found;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] != '"') {
      if (code[i] == '\'')
        for (++i; i < code.size() && code[i] != '\''; ++i)
          if (code[i] == '\\') ++i;
      continue;
    }
    Literal l{i, ""};
    for (++i; i < code.size() && code[i] != '"'; ++i) {
      if (code[i] == '\\') ++i;
      if (i < code.size()) l.text += code[i];
    }
    found.push_back(l);
  }
  return found;
}

// The source tree the test was built from (NORVANE_SOURCE_DIR); empty when it is not given.
inline std::filesystem::path source_root() {
  const char *dir = std::getenv("NORVANE_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// Every .cpp and .h under `folder` of the source tree, by its path from the tree's root, in path order.
inline std::vector<std::string> source_files(const std::string &folder) {
  std::vector<std::string> files;
  const std::filesystem::path root = source_root();
  for (const auto &entry : std::filesystem::recursive_directory_iterator(root / folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".cpp" || extension == ".h") files.push_back(std::filesystem::relative(entry.path(), root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace source_scan

#endif
