// The German catalogs hold every text the sources mark for translation, in each text domain, and
// msgfmt accepts them; the check itself notices a text that lost its entry, and a text that reaches
// a translation call through a table, a field or a helper's argument without its mark.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Ardelnix_Base/sql_test_db.h"
#include "temp_dir.h"
#include "read_file.h"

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
  for (const char *catalog : {"/po/de.po", "/po/widgets/de.po", "/po/base/de.po"}) {
    EXPECT_EQ(run("msgfmt --check -o /dev/null " + shell_quote(source_dir() + catalog), status), "") << catalog;
    EXPECT_EQ(status, 0) << catalog;
  }
}

// A copy of the folders the check reads, for a test to spoil.
std::string copy_sources(const TempDir &temp) {
  namespace fs = std::filesystem;
  for (const char *folder : {"app", "widgets", "Ardelnix_Base", "po"})
    fs::copy(source_dir() + "/" + folder, temp.path + "/" + folder, fs::copy_options::recursive);
  return temp.path;
}

TEST(Catalogs, ALostOrFuzzyEntryIsReported) {
  const TempDir temp;
  const std::string copy = copy_sources(temp);
  std::string po = read_file(copy + "/po/widgets/de.po");
  const std::string entry = "msgid \"Export table\"\nmsgstr \"Tabelle exportieren\"\n";
  const size_t at = po.find(entry);
  ASSERT_NE(at, std::string::npos);
  po.erase(at, entry.size());
  po.replace(po.find("msgid \"Ranking\""), 0, "#, fuzzy\n");
  std::ofstream(copy + "/po/widgets/de.po") << po;
  // a month of the long date form left untranslated
  std::string months = read_file(copy + "/po/base/de.po");
  const std::string march = "msgid \"Mar\"\nmsgstr \"M\xc3\xa4r\"\n";
  ASSERT_NE(months.find(march), std::string::npos);
  months.replace(months.find(march), march.size(), "msgid \"Mar\"\nmsgstr \"\"\n");
  std::ofstream(copy + "/po/base/de.po") << months;
  int status = 0;
  const std::string out = check_catalogs(copy, status);
  EXPECT_NE(out.find("Ardelnix_Widgets: missing 'Export table'"), std::string::npos) << out;
  EXPECT_NE(out.find("Ardelnix_Widgets: fuzzy 'Ranking'"), std::string::npos) << out;
  EXPECT_NE(out.find("Ardelnix_Base: untranslated 'Mar'"), std::string::npos) << out;
  EXPECT_NE(status, 0);
}

// Extraction never sees these texts, so no entry is missing: the check must find the literal itself.
TEST(Catalogs, AnUnmarkedTextReachingATranslationIsRefused) {
  struct Case {
    const char *file, *marked, *unmarked, *refusal;
  };
  const Case cases[] = {
      // a new row of a table of titles, translated by index
      {"app/slot_monitor_list.cpp", "N_(\"Order Number\")};", "N_(\"Order Number\"), \"Station\"};",
       "norvane: unmarked 'Station' (app/slot_monitor_list.cpp:"},
      // a field of a struct variable, translated through a parameter of a helper
      {"widgets/export_command_rules.cpp", "WN_(\"CSV files (*.csv)\")", "\"CSV files (*.csv)\"",
       "Ardelnix_Widgets: unmarked 'CSV files (*.csv)' (widgets/export_command_rules.cpp:"},
      // the argument of a helper that hands it on to another that translates it
      {"app/generated/torque_settings_dialog_glade.cpp", "caption(N_(\"Tolerance Mode\"))", "caption(\"Tolerance Mode\")",
       "norvane: unmarked 'Tolerance Mode' (app/generated/torque_settings_dialog_glade.cpp:"},
      // a table of a layout, read row by row in a range-for
      {"app/generated/main_corvan_glade_infrastructure.cpp", "N_(\"accept any process\")", "\"accept any process\"",
       "norvane: unmarked 'accept any process' (app/generated/main_corvan_glade_infrastructure.cpp:"},
      // a month name of the framework's table, translated by index in its own domain
      {"Ardelnix_Base/src/Misc/Datum_text.cpp", "BN_(\"Oct\")", "\"Oct\"",
       "Ardelnix_Base: unmarked 'Oct' (Ardelnix_Base/src/Misc/Datum_text.cpp:"},
  };
  const TempDir temp;
  const std::string copy = copy_sources(temp);
  for (const Case &c : cases) {
    std::string source = read_file(copy + "/" + c.file);
    const size_t at = source.find(c.marked);
    ASSERT_NE(at, std::string::npos) << c.file;
    source.replace(at, std::strlen(c.marked), c.unmarked);
    std::ofstream(copy + "/" + c.file) << source;
  }
  int status = 0;
  const std::string out = check_catalogs(copy, status);
  for (const Case &c : cases) EXPECT_NE(out.find(c.refusal), std::string::npos) << c.refusal << "\n" << out;
  EXPECT_EQ(out.find("missing"), std::string::npos) << out;
  EXPECT_NE(status, 0);
}

}  // namespace
