#ifndef NORVANE_WIDGETS_XLS_COMPOUND_FILE_H
#define NORVANE_WIDGETS_XLS_COMPOUND_FILE_H

// The compound file (structured storage) around a workbook, written by libgsf: a stream below
// 4096 bytes goes into the mini stream, a long one gets as many FAT and DIFAT sectors as it needs.

#include <cstdint>
#include <cstdio>
#include <vector>

namespace YExcel {

// Writes a compound file holding the one stream `name` into `file` (open for writing, at its
// start; the caller flushes and closes it). 0, or the errno of the first failure.
int write_compound_file(std::FILE *file, const char *path, const char *name, const std::vector<uint8_t> &stream);

}  // namespace YExcel

#endif
