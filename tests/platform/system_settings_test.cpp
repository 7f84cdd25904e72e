// Where the system settings file is looked for, and the database path read from it.

#include "platform/system_settings.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SystemSettingsDirs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char *old = std::getenv("XDG_CONFIG_DIRS")) saved = old, had = true;
  }
  void TearDown() override {
    if (had)
      setenv("XDG_CONFIG_DIRS", saved.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_DIRS");
  }

  // <root>/<dir>/Tessvold/Norvane.conf with the given text; returns the file.
  std::string conf(const std::string &dir, const std::string &text) {
    fs::create_directories(root + "/" + dir + "/Tessvold");
    const std::string file = root + "/" + dir + "/Tessvold/Norvane.conf";
    std::ofstream(file) << text;
    return file;
  }

  const TempDir temp;
  const std::string root = temp.path;
  std::string saved;
  bool had = false;
};

TEST_F(SystemSettingsDirs, FirstDirectoryHoldingTheFileDecides) {
  const std::string b = conf("b", "[Norvane]\ndatabase=/srv/b.db\n");
  fs::create_directories(root + "/c/Tessvold/Norvane.conf");  // a directory, not a file
  const std::string rel = "Tessvold/Norvane.conf";

  setenv("XDG_CONFIG_DIRS", (root + "/a:" + root + "/b").c_str(), 1);
  EXPECT_EQ(system_config_file(rel), b);
  EXPECT_EQ(registry_database_path(), "/srv/b.db");

  // Empty and relative entries are passed over, whatever the working directory holds.
  setenv("XDG_CONFIG_DIRS", (":relative/dir:" + root + "/c::" + root + "/b").c_str(), 1);
  EXPECT_EQ(system_config_file(rel), b);

  // A file without the key still decides: the value of a lower directory is not taken.
  const std::string a = conf("a", "[Norvane]\nname=x\n");
  setenv("XDG_CONFIG_DIRS", (root + "/a:" + root + "/b").c_str(), 1);
  EXPECT_EQ(system_config_file(rel), a);
  EXPECT_EQ(registry_database_path(), "");

  setenv("XDG_CONFIG_DIRS", (root + "/none").c_str(), 1);
  EXPECT_EQ(system_config_file(rel), "");
  EXPECT_EQ(registry_database_path(), "");
}

TEST_F(SystemSettingsDirs, UnsetOrEmptyMeansEtcXdg) {
  // The machine's own /etc/xdg is not the test's to write: a relative name climbing out of it reaches
  // the test's file only when the lookup starts in /etc/xdg.
  if (!fs::is_directory("/etc/xdg")) GTEST_SKIP() << "/etc/xdg is missing on this machine";
  const std::string file = conf("x", "[Norvane]\ndatabase=/srv/x.db\n");
  const std::string climbing = "../.." + file;
  for (const char *value : {"", static_cast<const char *>(nullptr)}) {
    if (value)
      setenv("XDG_CONFIG_DIRS", value, 1);
    else
      unsetenv("XDG_CONFIG_DIRS");
    EXPECT_EQ(system_config_file(climbing), "/etc/xdg/" + climbing) << (value ? "empty" : "unset");
  }
}

}  // namespace
