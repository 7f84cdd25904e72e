#ifndef NORVANE_TESTS_SOURCE_SCAN_H
#define NORVANE_TESTS_SOURCE_SCAN_H

// The sources as the tests that find every road to a mechanism read them: comments blanked, the
// text inside literals blanked where a word in one is no call, the files of a few folders of the
// source tree (NORVANE_SOURCE_DIR).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace source_scan {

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

// The code (comments blanked) with what stands inside its string and character literals blanked.
inline std::string without_literals(const std::string &code) {
  std::string out = code;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '"' && out[i] != '\'') continue;
    const char quote = out[i];
    for (++i; i < out.size() && out[i] != quote; ++i) {
      if (out[i] == '\\' && i + 1 < out.size()) out[i++] = ' ';
      if (out[i] != '\n') out[i] = ' ';
    }
  }
  return out;
}

// The line (from 1) of the character at `at`.
inline long line_of(const std::string &code, size_t at) {
  return 1 + long(std::count(code.begin(), code.begin() + long(std::min(at, code.size())), '\n'));
}

struct SourceFile {
  std::string relative;  // to the source tree, e.g. "devicelink/repeat_log.cpp"
  std::string text;
};

// Every .cpp and .h file under the folders of the source tree, in a fixed order; none when the tree
// is not named.
inline std::vector<SourceFile> source_files(std::initializer_list<const char *> folders) {
  std::vector<SourceFile> files;
  const char *source_dir = std::getenv("NORVANE_SOURCE_DIR");
  if (!source_dir) return files;
  const std::filesystem::path root(source_dir);
  for (const char *folder : folders)
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      files.push_back({std::filesystem::relative(entry.path(), root).string(), text.str()});
    }
  std::sort(files.begin(), files.end(),
            [](const SourceFile &a, const SourceFile &b) { return a.relative < b.relative; });
  return files;
}

}  // namespace source_scan

#endif
