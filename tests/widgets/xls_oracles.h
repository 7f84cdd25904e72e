#ifndef NORVANE_TESTS_WIDGETS_XLS_ORACLES_H
#define NORVANE_TESTS_WIDGETS_XLS_ORACLES_H

// Outside witnesses of a written workbook: xlrd (xls_cells.py), a record walker on olefile
// (xls_records.py), both run by NORVANE_PYTHON (Debian's python3, from the build), and LibreOffice converting it to UTF-8
// CSV (office_oracle.h). scripts/setup installs python3-xlrd, python3-olefile and libreoffice-calc-nogui.

#include "office_oracle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace xls_oracle {

using office_oracle::output_of;
using office_oracle::quoted;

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

// The record walker's view with `walked` cells and xlrd's with `cells`, from one read of a large
// workbook by one interpreter (xls_both.py), the two parsing side by side.
inline std::pair<std::string, std::string> walker_and_xlrd(const std::string &path, int walked, int cells) {
  const std::string both = output_of(std::string(NORVANE_PYTHON) + " " + quoted(script("xls_both.py")) + " " +
                                     quoted(path) + " " + std::to_string(walked) + " " + std::to_string(cells));
  const std::string::size_type split = both.find("-- xlrd\n");
  EXPECT_NE(split, std::string::npos) << both;
  if (split == std::string::npos) return {both, ""};
  return {both.substr(0, split), both.substr(split + 8)};
}

// LibreOffice's CSV of each workbook (";" between fields, UTF-8, raw values, en-US), in order; one
// run converts them all.
inline std::vector<std::string> libreoffice_csv(const std::string &folder, const std::vector<std::string> &files) {
  return office_oracle::libreoffice_csv(folder, files, "");
}

}  // namespace xls_oracle

#endif
