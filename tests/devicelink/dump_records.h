#ifndef NORVANE_TESTS_DEVICELINK_DUMP_RECORDS_H
#define NORVANE_TESTS_DEVICELINK_DUMP_RECORDS_H

// The records of a traffic dump as the project's parser (ls_dump.py) lists
// them: "<kind> <length> <check byte> <data>" in hex.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline std::vector<std::string> dump_records(const std::string &file = "ls_dump.sd") {
  const char *source_dir = getenv("NORVANE_SOURCE_DIR");
  EXPECT_NE(source_dir, nullptr) << "tests run with NORVANE_SOURCE_DIR set";
  const std::string cmd = std::string(NORVANE_PYTHON) + " " + (source_dir ? source_dir : ".") +
                          "/tests/devicelink/ls_dump.py '" + file + "'";
  FILE *pipe = popen(cmd.c_str(), "r");
  std::vector<std::string> lines;
  char line[4096];
  while (pipe && fgets(line, sizeof line, pipe))
    lines.emplace_back(line, strcspn(line, "\n"));
  EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << "the parser rejected the dump";
  return lines;
}

#endif
