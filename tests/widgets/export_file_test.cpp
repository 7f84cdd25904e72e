// The export's file: only a regular file, created or truncated, every write and the close checked,
// a failure boxed with the path and the reason, and only the export's own regular file removed.

#include "widgets/export_file.h"

#include "export_targets.h"
#include "export_test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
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

// Only a regular file is written; anything else is refused at once with the box, and stays as it
// was: a FIFO nobody reads does not hold the window up.
TEST(ExportFileWrite, OnlyARegularFileIsWrittenAnythingElseRefusedAtOnce) {
  TempDir dir;
  export_test::ExportTargets targets(dir);
  const std::string content = "A;B\r\nx;1\r\n";
  for (const export_test::ExportTargets::Target &t : targets.all) {
    SCOPED_TRACE(t.name);
    Boxes boxes;
    bool written = false;
    {
      HangGuard guard;
      ExportFile file(t.path, nullptr);
      EXPECT_EQ(file.is_open(), t.error == 0);
      file.stream() << content;
      written = file.finish();
      EXPECT_FALSE(guard.fired()) << "the export hung";
    }
    EXPECT_EQ(written, t.error == 0);
    if (t.error == 0) {
      EXPECT_TRUE(boxes.seen.empty());
      EXPECT_EQ(read_file(t.file), content);
    } else {
      ASSERT_EQ(boxes.seen.size(), 1u);
      EXPECT_EQ(boxes.seen[0].type, dialog_error);
      EXPECT_EQ(boxes.seen[0].text, "The table could not be written to " + t.path + ":\n" + t.reason);
    }
    EXPECT_EQ(export_test::kind_of(t.path), t.kind);
  }
  EXPECT_EQ(targets.nodes_changed(), "");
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
