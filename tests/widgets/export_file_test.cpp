// The export's file: created or truncated, every write and the close checked, a failure boxed
// with the path and the reason, and only the export's own regular file removed.

#include "widgets/export_file.h"

#include "export_test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using export_test::Boxes;
using export_test::exists;
using export_test::read_file;
using export_test::write_file;

TEST(ExportFileWrite, CreatesOrReplacesTheFile) {
  TempDir dir;
  Boxes boxes;
  const std::string path = dir.file("Übersicht Отчёт.csv");
  for (const char *content : {"first export, the longer one\r\n", "second\r\n"}) {
    ExportFile file(path, nullptr);
    ASSERT_TRUE(file.is_open());
    file.stream() << content;
    EXPECT_TRUE(file.finish());
    EXPECT_EQ(read_file(path), content);
  }
  EXPECT_TRUE(boxes.seen.empty());
}

TEST(ExportFileWrite, OpenFailureNamesThePathAndTheReason) {
  TempDir dir;
  Boxes boxes;
  const std::string path = dir.file("missing/table.csv");
  ExportFile file(path, nullptr);
  EXPECT_FALSE(file.is_open());
  file.stream() << "goes nowhere";
  EXPECT_FALSE(file.finish());
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].kind, DialogRequest::message);
  EXPECT_EQ(boxes.seen[0].type, dialog_error);
  EXPECT_EQ(boxes.seen[0].text, "The table could not be written to " + path + ":\nNo such file or directory");
  EXPECT_FALSE(exists(dir.file("missing")));

  Boxes again;
  ExportFile folder(dir.path, nullptr);
  EXPECT_FALSE(folder.is_open());
  ASSERT_EQ(again.seen.size(), 1u);
  EXPECT_EQ(again.seen[0].text, "The table could not be written to " + dir.path + ":\nIs a directory");
}

// A device that refuses every write: the box, and the device itself stays.
TEST(ExportFileWrite, FailedWriteToADeviceLeavesTheDevice) {
  TempDir dir;
  const std::string full = dir.file("full");
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "no device node here: " << errno;
  Boxes boxes;
  ExportFile file(full, nullptr);
  ASSERT_TRUE(file.is_open());
  file.stream() << std::string(200000, 'x');
  EXPECT_FALSE(file.finish());
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].text, "The table could not be written to " + full + ":\nNo space left on device");
  struct stat st;
  ASSERT_EQ(stat(full.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(ExportFileWrite, AnAbandonedFileGoesUnlessThePathNamesAnotherFile) {
  TempDir dir;
  Boxes boxes;
  const std::string path = dir.file("t.csv");
  {
    ExportFile file(path, nullptr);
    file.stream() << "half a table";
  }
  EXPECT_FALSE(exists(path));

  {
    ExportFile file(path, nullptr);
    file.stream() << "half a table";
    write_file(dir.file("other"), "someone else's file");
    ASSERT_EQ(std::rename(dir.file("other").c_str(), path.c_str()), 0);
  }
  EXPECT_EQ(read_file(path), "someone else's file");
  EXPECT_TRUE(boxes.seen.empty()) << "the exception that abandoned it is reported instead";
}
