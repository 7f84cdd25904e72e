#ifndef NORVANE_TESTS_SOURCE_SCAN_H
#define NORVANE_TESTS_SOURCE_SCAN_H

// For the tests that find every road to a mechanism in the sources rather than in a list kept by
// hand: the sources of a folder, their code without comments (or literals), a call's arguments, the brace
// that closes a block and a place's line.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <regex>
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

// The top-level arguments of the call whose "(" is at `open`, trimmed; empty when unbalanced.
inline std::vector<std::string> call_arguments(const std::string &code, size_t open) {
  std::vector<std::string> arguments;
  std::string current;
  int depth = 0;
  for (size_t i = open; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"' || c == '\'') {
      const size_t start = i;
      for (++i; i < code.size() && code[i] != c; ++i)
        if (code[i] == '\\') ++i;
      current += code.substr(start, i - start + 1);
      continue;
    }
    if (c == '(' || c == '{' || c == '[') {
      if (depth++ == 0) continue;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) {
        arguments.push_back(current);
        break;
      }
    } else if (c == ',' && depth == 1) {
      arguments.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  for (std::string &a : arguments) {
    a = std::regex_replace(a, std::regex("\\s+"), " ");
    a = std::regex_replace(a, std::regex("^ | $"), "");
  }
  if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
  return arguments;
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

// The line of the place `at` in `code`, from 1.
inline long line_of(const std::string &code, size_t at) {
  return 1 + std::count(code.begin(), code.begin() + long(std::min(at, code.size())), '\n');
}

// The C and C++ sources and headers under `root`/`folder`, relative to `root` and sorted.
inline std::vector<std::string> source_files(const std::filesystem::path &root, const std::string &folder) {
  std::vector<std::string> files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(root / folder)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h" || extension == ".c" ||
                                    extension == ".cc" || extension == ".hpp"))
      files.push_back(std::filesystem::relative(entry.path(), root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string file_text(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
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

// The sources under `folder` of the source tree, by their paths from the tree's root, in path order.
inline std::vector<std::string> source_files(const std::string &folder) { return source_files(source_root(), folder); }

struct SourceFile {
  std::string relative;  // to the source tree, e.g. "devicelink/repeat_log.cpp"
  std::string text;
};

// Every source of `folders` of the source tree (NORVANE_SOURCE_DIR), in a fixed order; none when the
// tree is not named.
inline std::vector<SourceFile> sources_in(const std::vector<std::string> &folders) {
  std::vector<SourceFile> files;
  const std::filesystem::path root = source_root();
  if (root.empty()) return files;
  for (const std::string &folder : folders)
    for (const std::string &relative : source_files(root, folder))
      files.push_back({relative, file_text(root / relative)});
  std::sort(files.begin(), files.end(),
            [](const SourceFile &a, const SourceFile &b) { return a.relative < b.relative; });
  return files;
}

inline std::vector<SourceFile> source_files(std::initializer_list<const char *> folders) {
  return sources_in(std::vector<std::string>(folders.begin(), folders.end()));
}

// The folders of the parts the program is built from: the application's, read from the layer map
// (cmake/layers.txt), and every part its line says it may use, but those only its tests may use.
inline std::vector<std::string> program_folders(const std::filesystem::path &root) {
  std::istringstream map(file_text(root / "cmake/layers.txt"));
  std::map<std::string, std::string> folder_of;
  std::vector<std::string> folders;
  for (std::string line; std::getline(map, line);) {
    std::istringstream words(line);
    std::string name, folder, headless;
    if (!(words >> name >> folder >> headless) || name[0] == '#') continue;
    folder_of[name] = folder;
    if (name != "norvane_app") continue;
    folders.push_back(folder);
    for (std::string used; words >> used;)
      if (folder_of.count(used)) folders.push_back(folder_of[used]);
  }
  return folders;
}

// Every source of the program's parts (program_folders), in a fixed order; none when the tree is not
// named.
inline std::vector<SourceFile> program_sources() {
  const std::filesystem::path root = source_root();
  return root.empty() ? std::vector<SourceFile>() : sources_in(program_folders(root));
}

}  // namespace source_scan

#endif
