#ifndef NORVANE_TESTS_PYTHON_ORACLE_H
#define NORVANE_TESTS_PYTHON_ORACLE_H

// Python as an outside witness for calendar computations: runs a script that prints one line of
// whitespace-separated integers per case and hands back the lines. NORVANE_PYTHON, the one
// interpreter of every oracle, comes from the build (cmake/Python.cmake).

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::vector<long long>> python_rows(const std::string &script, const std::string &tz = "") {
  std::string cmd;
  if (!tz.empty()) cmd = "TZ=" + tz + " ";
  cmd += std::string(NORVANE_PYTHON) + " -c '" + script + "'";
  std::vector<std::vector<long long>> rows;
  FILE *p = popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr) << cmd;
  if (!p) return rows;
  std::string out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << cmd;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<long long> row;
    long long v;
    while (fields >> v) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

#endif
