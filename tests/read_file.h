#ifndef NORVANE_TESTS_READ_FILE_H
#define NORVANE_TESTS_READ_FILE_H

#include <fstream>
#include <iterator>
#include <string>

// A file's bytes as they are; empty when it cannot be read.
inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#endif
