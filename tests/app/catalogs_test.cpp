// The German catalogs hold every text the sources mark for translation, in both text domains, and
// msgfmt accepts them; the check itself notices a text that lost its entry.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Ardelnix_Base/sql_test_db.h"
#include "temp_dir.h"

namespace {

std::string source_dir() {
  const char *source = std::getenv("NORVANE_SOURCE_DIR");
  return source ? source : ".";
}

// The command's output and exit status.
std::string run(const std::string &cmd, int &status) {
  std::string out;
  FILE *p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return "cannot run " + cmd;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

std::string check_catalogs(const std::string &source, int &status) {
  return run(std::string(NORVANE_PYTHON) + " " + shell_quote(source_dir() + "/tools/languages/check_catalogs.py") + " " +
                 shell_quote(source),
             status);
}

TEST(Catalogs, EveryMarkedTextHasItsGermanEntry) {
  int status = -1;
  EXPECT_EQ(check_catalogs(source_dir(), status), "");
  EXPECT_EQ(status, 0);
  for (const char *catalog : {"/po/de.po", "/po/widgets/de.po"}) {
    EXPECT_EQ(run("msgfmt --check -o /dev/null " + shell_quote(source_dir() + catalog), status), "") << catalog;
    EXPECT_EQ(status, 0) << catalog;
  }
}

TEST(Catalogs, ALostOrFuzzyEntryIsReported) {
  const TempDir temp;
  const std::string copy = temp.path;
  namespace fs = std::filesystem;
  for (const char *folder : {"app", "widgets", "po"})
    fs::copy(source_dir() + "/" + folder, copy + "/" + folder, fs::copy_options::recursive);
  std::ifstream in(copy + "/po/widgets/de.po");
  std::stringstream text;
  text << in.rdbuf();
  std::string po = text.str();
  const std::string entry = "msgid \"Export table\"\nmsgstr \"Tabelle exportieren\"\n";
  const size_t at = po.find(entry);
  ASSERT_NE(at, std::string::npos);
  po.erase(at, entry.size());
  po.replace(po.find("msgid \"Ranking\""), 0, "#, fuzzy\n");
  std::ofstream(copy + "/po/widgets/de.po") << po;
  int status = 0;
  const std::string out = check_catalogs(copy, status);
  EXPECT_NE(out.find("Ardelnix_Widgets: missing 'Export table'"), std::string::npos) << out;
  EXPECT_NE(out.find("Ardelnix_Widgets: fuzzy 'Ranking'"), std::string::npos) << out;
  EXPECT_NE(status, 0);
}

}  // namespace
