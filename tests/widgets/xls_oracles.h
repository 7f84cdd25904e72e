#ifndef NORVANE_TESTS_WIDGETS_XLS_ORACLES_H
#define NORVANE_TESTS_WIDGETS_XLS_ORACLES_H

// Outside witnesses of a written workbook: xlrd (xls_cells.py), a record walker on olefile
// (xls_records.py), both run by NORVANE_PYTHON (Debian's python3, from the build), and LibreOffice converting it to UTF-8
// CSV. scripts/setup installs python3-xlrd, python3-olefile and libreoffice-calc-nogui.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace xls_oracle {

// A path as one shell word.
inline std::string quoted(const std::string &s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// What the command prints on standard output; a failing command fails the test.
inline std::string output_of(const std::string &command) {
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  EXPECT_NE(p, nullptr) << command;
  if (!p) return out;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(p), 0) << command << "\n" << out;
  return out;
}

inline std::string script(const char *name) {
  const char *top = std::getenv("NORVANE_SOURCE_DIR");
  return std::string(top ? top : ".") + "/tests/widgets/" + name;
}

// xlrd's view: sheet names, date mode, fonts, formats, counts, then the first `cells` cells.
inline std::string xlrd_cells(const std::string &path, int cells = -1) {
  return output_of(std::string(NORVANE_PYTHON) + " " + quoted(script("xls_cells.py")) + " " + quoted(path) +
                   (cells >= 0 ? " " + std::to_string(cells) : ""));
}

// The record walker's view: container, globals, strings, then the first `cells` cells.
inline std::string walker_records(const std::string &path, int cells = -1) {
  return output_of(std::string(NORVANE_PYTHON) + " " + quoted(script("xls_records.py")) + " " + quoted(path) +
                   (cells >= 0 ? " " + std::to_string(cells) : ""));
}

// LibreOffice's CSV of each workbook (";" between fields, UTF-8, raw values, en-US), in order; one
// run converts them all. soffice exits 0 even when it could not load a file: its output decides.
inline std::vector<std::string> libreoffice_csv(const std::string &folder, const std::vector<std::string> &files) {
  const std::string out = folder + "/csv";
  std::string command = "HOME=" + quoted(folder) + " soffice --headless --norestore -env:UserInstallation=file://" +
                        folder + "/lo-profile --convert-to " +
                        quoted("csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,false") + " --outdir " +
                        quoted(out);
  for (const std::string &f : files) command += " " + quoted(f);
  output_of(command + " 2>&1");
  std::vector<std::string> csv;
  for (const std::string &f : files) {
    const std::string name = out + "/" + std::filesystem::path(f).stem().string() + ".csv";
    std::ifstream in(name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "LibreOffice made no " << name;
    csv.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return csv;
}

}  // namespace xls_oracle

#endif
