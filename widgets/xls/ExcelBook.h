#ifndef NORVANE_WIDGETS_XLS_EXCELBOOK_H
#define NORVANE_WIDGETS_XLS_EXCELBOOK_H

// The workbook kit: an Excel 97-2003 workbook (BIFF8) built in memory and saved as a compound file
// holding the one stream "Workbook". Every workbook has four fonts (Arial 10, font 1 bold) and 21
// cell formats: XF 0 and 5 to 20 the defaults, XF 1 a solid fill, XF 2 bold, XF 3 a double bottom
// border, XF 4 the built-in date and time format 22. No date-mode record: the 1900 date system.

#include "widgets/xls/ExcelSheet.h"
#include "widgets/xls/SharedStrings.h"

#include <memory>
#include <string>
#include <vector>

namespace YExcel {

class ExcelBook {
 public:
  ExcelBook() = default;
  ExcelBook(const ExcelBook &) = delete;
  ExcelBook &operator=(const ExcelBook &) = delete;

  // A fresh workbook of `sheets` empty sheets named "Sheet1", "Sheet2", ...
  void new_book(int sheets);
  // The name as given, up to the 255 UTF-16 units a sheet name can hold (NUL-terminated). False
  // for a sheet that does not exist or no name.
  bool rename_sheet(int index, const char16_t *name);
  // Null for a sheet that does not exist.
  ExcelSheet *sheet(int index);

  // Creates or truncates the regular file at exactly that path and writes the workbook; anything
  // else there (a FIFO, a device, a folder) is refused untouched. On failure the file is removed
  // (when it is the regular file this call made) and save_error tells why.
  bool save_as(const char *utf8path);
  // The errno of the last failed save_as (or not_a_regular_file), 0 after a successful one.
  int save_error() const { return error; }

  // The whole "Workbook" stream: the globals from BOF to EOF, then each sheet's substream.
  std::vector<uint8_t> workbook_stream() const;

 private:
  SharedStrings strings;
  std::vector<std::unique_ptr<ExcelSheet>> sheets;
  int error = 0;
};

}  // namespace YExcel

#endif
