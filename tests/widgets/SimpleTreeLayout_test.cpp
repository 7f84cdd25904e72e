// The layout a list keeps in the settings table: the two stored texts, restoring them, and a round
// trip through a real database.

#include "widgets/SimpleTreeGrouping.h"

#include "Global_Settings.h"
#include "dbconnect_shared.h"
#include "temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Test properties naming the settings program and list; hidden_by_default lists the columns that
// start hidden when nothing is stored.
struct ListProps : SimpleTreeModel_Properties {
  explicit ListProps(unsigned n, std::set<unsigned> hidden_by_default = {})
      : n(n), hidden_by_default(std::move(hidden_by_default)) {}
  unsigned Columns() const override { return n; }
  Glib::ustring ColumnTitle(unsigned c) const override { return "c" + std::to_string(c); }
  std::string SettingsProgram() const override { return "corvanteril"; }
  std::string SettingsName() const override { return "fastener_data_list"; }
  bool ColumnVisibleByDefault(unsigned c) const override { return !hidden_by_default.count(c); }
  unsigned n;
  std::set<unsigned> hidden_by_default;
};

// The settings store in memory.
std::map<std::string, std::string> stored;
// Counts the writes through the save hook, so a test can tell that restoring wrote nothing.
int saves = 0;
// Indexing the map creates an empty entry for a name never stored, so loading it gives an empty
// text.
std::string load(std::int64_t userid, const std::string &program, const std::string &name) {
  EXPECT_EQ(userid, 0) << "layouts are shared by every user";
  EXPECT_EQ(program, "corvanteril");
  return stored[name];
}
void save(std::int64_t userid, const std::string &program, const std::string &name, const std::string &value) {
  EXPECT_EQ(userid, 0);
  EXPECT_EQ(program, "corvanteril");
  stored[name] = value;
  ++saves;
}

struct LayoutTest : testing::Test {
  void SetUp() override {
    // The hooks send every settings load and save to the in-memory map instead of a database.
    Global_Settings::set_hooks(load, save);
    stored.clear();
    saves = 0;
  }
  // A list's store as the main window makes it: a column count, then the list's own properties.
  std::unique_ptr<SimpleTreeGrouping> list(ListProps *props) {
    std::unique_ptr<SimpleTreeGrouping> g(new SimpleTreeGrouping(props->Columns()));
    // Passing true restores the stored layout at this point, as the restoring tests below show.
    g->use_properties(props, true);
    return g;
  }
  // Each list stores two texts, its name plus ":visible" and its name plus ":order".
  std::string visible() { return stored["fastener_data_list:visible"]; }
  std::string order() { return stored["fastener_data_list:order"]; }
};

std::vector<unsigned> seq(const SimpleTreeGrouping &g) { return {g.get_sequence().begin(), g.get_sequence().end()}; }

}  // namespace

// The visible text is a hidden-column mask, then the unfold depth, then option letters. The order
// text holds sequence entries, each ending in a comma.
TEST_F(LayoutTest, StoredTexts) {
  struct Case {
    const char *what;
    unsigned columns;
    std::function<void(SimpleTreeGrouping &)> change;
    const char *visible, *order;
  } cases[] = {
      {"defaults", 5, [](SimpleTreeGrouping &g) { g.signal_options_changed().emit(nullptr); }, "0,0,", ""},
      {"column 2 hidden", 5,
       [](SimpleTreeGrouping &g) {
         // Hiding column 2 gives mask 4, since bit 2 stands for column 2.
         g.visible_columns[2] = false;
         g.signal_visibility_changed().emit(g.visible_columns.begin() + 2);
       },
       "4,0,", ""},
      {"one entry before the ascending tail", 5, [](SimpleTreeGrouping &g) { g.apply_sequence({3, 0, 1, 2, 4}); },
       "0,0,", "3,"},
      {"descending", 5, [](SimpleTreeGrouping &g) { g.apply_sequence({4, 3, 2, 1, 0}); }, "0,0,", "4,3,2,1,"},
      {"letters in their order", 5,
       [](SimpleTreeGrouping &g) {
         g.show_children_count = true;
         g.signal_display_options_changed().emit(&g.show_children_count);
         g.colorize = false;
         g.signal_display_options_changed().emit(&g.colorize);
         g.unfold_selected = false;
         g.fill_standard_order = true;
         g.unfold_depth = 2;
         g.signal_options_changed().emit(&g.unfold_selected);
       },
       "0,2,aECo", ""},
      {"column 31 hidden", 40,
       [](SimpleTreeGrouping &g) {
         // Bit 31 becomes the sign bit, so column 31 alone prints as -2147483648; column 35 is
         // past the mask and does not show in it.
         g.visible_columns[31] = false;
         g.visible_columns[35] = false;
         g.signal_visibility_changed().emit(g.visible_columns.begin() + 31);
       },
       "-2147483648,0,", ""},
  };
  for (const Case &c : cases) {
    stored.clear();
    saves = 0;
    auto g = list(new ListProps(c.columns));
    // Building the store restored from empty texts without saving anything.
    EXPECT_EQ(saves, 0) << "restoring writes nothing";
    c.change(*g);
    EXPECT_EQ(visible(), c.visible) << c.what;
    EXPECT_EQ(order(), c.order) << c.what;
  }
}

// Each case stores both texts and then builds a list that restores from them.
TEST_F(LayoutTest, RestoresStoredTexts) {
  struct Case {
    const char *what;
    unsigned columns;
    std::set<unsigned> hidden_by_default;
    const char *visible, *order;
    std::vector<unsigned> sequence;
  } cases[] = {
      {"nothing stored", 5, {1}, "", "", {0, 2, 3, 4}},
      {"one entry", 5, {}, "0,0,", "3,", {3, 0, 1, 2, 4}},
      {"descending", 5, {}, "0,0,", "4,3,2,1,", {4, 3, 2, 1, 0}},
      {"hidden column", 5, {}, "4,0,", "", {0, 1, 3, 4}},
      {"unterminated entry ignored", 5, {}, "0,0,", "2,1", {2, 0, 1, 3, 4}},
      {"damaged entries skipped", 5, {}, "2,0,", "99,3,3,1,-1,", {3, 0, 2, 4}},
      {"mask without comma", 5, {4}, "4Co", "", {0, 1, 2, 3}},
      {"column 31 hidden, later ones by default", 40, {35}, "-2147483648,0,", "", {}},
  };
  for (const Case &c : cases) {
    stored.clear();
    stored["fastener_data_list:visible"] = c.visible;
    stored["fastener_data_list:order"] = c.order;
    auto g = list(new ListProps(c.columns, c.hidden_by_default));
    if (c.columns == 40) {
      EXPECT_FALSE(g->visible_columns[31]);
      EXPECT_TRUE(g->visible_columns[30]);
      EXPECT_FALSE(g->visible_columns[35]);
      EXPECT_TRUE(g->visible_columns[39]);
      EXPECT_EQ(g->get_sequence().size(), 38u);
    } else {
      EXPECT_EQ(seq(*g), c.sequence) << c.what;
    }
    // Asks for every shown header, so the titles of the restored sequence are read.
    for (unsigned p = 0; p < g->get_shown_columns(); ++p) g->header_text(p);
  }
  EXPECT_EQ(saves, 0) << "restoring writes nothing";
}

// Each case sets unfold_depth to 7 before restoring, to show when the stored text replaces it.
TEST_F(LayoutTest, RestoresOptionsAndDepth) {
  struct Case {
    const char *visible;
    unsigned depth;
    bool fill_standard_order, unfold_selected, colorize, show_children_count;
  } cases[] = {
      {"0,3,", 3, false, true, true, false},
      {"0,1,aECo", 1, true, false, false, true},
      {"Co", 7, false, true, false, true},  // no comma: the depth stays
      {"0,", 7, false, true, true, false},  // no second comma: the depth stays
  };
  for (const Case &c : cases) {
    stored["fastener_data_list:visible"] = c.visible;
    std::unique_ptr<SimpleTreeGrouping> g(new SimpleTreeGrouping(4));
    g->unfold_depth = 7;
    g->use_properties(new ListProps(4), true);
    EXPECT_EQ(g->unfold_depth, c.depth) << c.visible;
    EXPECT_EQ(g->fill_standard_order, c.fill_standard_order) << c.visible;
    EXPECT_EQ(g->unfold_selected, c.unfold_selected) << c.visible;
    EXPECT_EQ(g->colorize, c.colorize) << c.visible;
    EXPECT_EQ(g->show_children_count, c.show_children_count) << c.visible;
  }
}

// A store without properties has no settings names, so changes are never saved and a new store
// starts from the defaults.
TEST_F(LayoutTest, ListsWithoutSettingsKeysNeverWrite) {
  SimpleTreeGrouping g(4);
  g.apply_sequence({3, 2});
  g.colorize = false;
  g.signal_display_options_changed().emit(&g.colorize);
  EXPECT_EQ(saves, 0);
  EXPECT_THAT(seq(g), ElementsAre(3, 2));
  SimpleTreeGrouping fresh(4);
  EXPECT_THAT(seq(fresh), ElementsAre(0, 1, 2, 3)) << "defaults every run";
  EXPECT_TRUE(fresh.colorize);
  EXPECT_TRUE(fresh.unfold_selected);
  EXPECT_FALSE(fresh.fill_standard_order);
  EXPECT_FALSE(fresh.show_children_count);
}

// Round trip through a real SQLite file: the first store saves its layout, and a second store
// restores it.
TEST(LayoutDatabase, RoundTripThroughTheSettingsTable) {
  const TempDir dir;
  const std::string db = dir.file("norvane.db");
  dbconnect(ConnParams("", db));
  // The settings table is created empty before any store saves to it.
  ASSERT_EQ(sqlite3_exec(db_connection, "create table global_settings (userid integer not null, program text, "
                                        "name text, wert text)", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    SimpleTreeGrouping g(5);
    g.use_properties(new ListProps(5), true);
    g.visible_columns[2] = false;
    g.signal_visibility_changed().emit(g.visible_columns.begin() + 2);
    // Saving twice still leaves one row per setting in the table.
    g.apply_sequence({3, 0, 1, 4});
    g.apply_sequence({4, 3, 1, 0});
  }
  {
    SimpleTreeGrouping g(5);
    g.use_properties(new ListProps(5), true);
    // The restored order is the last one saved, and column 2 stays hidden.
    EXPECT_THAT(seq(g), ElementsAre(4, 3, 1, 0));
    EXPECT_FALSE(g.visible_columns[2]);
  }
  dbclose();
  // Read back by an independent reader; saving again left one row per setting.
  const std::string query = "sqlite3 " + db + " \"select wert from global_settings where userid=0 and "
                            "program='corvanteril' and name like 'fastener_data_list:%' order by name\" > " +
                            dir.file("out.txt");
  ASSERT_EQ(std::system(query.c_str()), 0);
  FILE *f = std::fopen(dir.file("out.txt").c_str(), "r");
  ASSERT_TRUE(f);
  char buffer[256] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  // The order 4, 3, 1, 0 is stored without its final 0, and the visible text holds mask 4 for
  // column 2 and depth 0.
  EXPECT_EQ(std::string(buffer, n), "4,3,1,\n4,0,\n");
}
