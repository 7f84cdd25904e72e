// The row template, the ready-made column properties with their setters, and the row vector.

#include "widgets/RowDataBase_easy.h"
#include "widgets/SimpleTreeModel.h"
#include "widgets/SimpleTreeModel_Properties.h"

#include "tree_test_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::StartsWith;
using EntryValue_easy::nil;

namespace {

typedef RowDataBase_easy<int, std::string, int> ListRow;

}  // namespace

TEST(RowDataBaseEasy, CellsAndEdits) {
  const ListRow row(12, "M8", 3);
  EXPECT_EQ(row.column_value(0, nullptr)->text(), "12");
  EXPECT_EQ(row.column_value(0, nullptr)->int_value(), 12);
  EXPECT_EQ(row.column_value(1, nullptr)->text(), "M8");
  // Columns past the row's three members give empty text and -1 as their number.
  for (unsigned c : {3u, 7u, 9u}) {
    EXPECT_EQ(row.column_value(c, nullptr)->text(), "") << c;
    EXPECT_EQ(row.column_value(c, nullptr)->int_value(), -1) << c;
  }

  struct Case {
    unsigned column;
    const char *text;
    bool took;
    int member0;
    std::string member1;
  } cases[] = {
      {0, "", false, 1, "M8"},  // an empty number is refused
      {0, "12x", true, 12, "M8"},
      {0, "40", true, 40, "M8"},
      {5, "anything", true, 40, "M8"},  // a column the row does not have
      {8, "anything", false, 40, "M8"},
      {1, "abc", true, 40, "abc"},
  };
  // The cases run in order on this one row, so each expected member is whatever the earlier cases
  // left: "12x" yields 12 and "40" yields 40, and columns 5 and 8 leave 40 and "M8" in place
  // whether they report acceptance or refusal.
  ListRow edited(1, "M8", 3);
  for (const Case &c : cases) {
    EXPECT_EQ(edited.set_from_text(c.column, nullptr, c.text), c.took) << c.column << " " << c.text;
    EXPECT_EQ(edited.member<0>(), c.member0);
    EXPECT_EQ(edited.member<1>(), c.member1);
  }
}

TEST(RowDataBaseEasy, BaseRowRefusesEditsAndHasNoTooltip) {
  // A row that is not a RowDataBase_easy refuses every edit and has no tooltip.
  cH_RowDataBase row = text_row("A", {"x"});
  EXPECT_FALSE(row->set_from_text(0, nullptr, "y"));
  EXPECT_EQ(row->tooltip_markup(0, nullptr), "");
}

TEST(StandardProperties, Defaults) {
  // Standard properties for three columns; every per-column default below holds for each column.
  const SimpleTreeModel_Properties_Proxy::Standard p(3);
  EXPECT_EQ(p.Columns(), 3u);
  for (unsigned c = 0; c < 3; ++c) {
    EXPECT_EQ(p.ColumnTitle(c), "");
    EXPECT_EQ(p.ColumnKind(c), 0);
    EXPECT_FALSE(p.ColumnEditable(c));
    EXPECT_EQ(p.ColumnAlignment(c), 0.0f);
    EXPECT_TRUE(p.ColumnResizable(c));
    EXPECT_EQ(p.ColumnSizing(c), 1);
    EXPECT_EQ(p.ColumnFixedWidth(c), 0);
    EXPECT_TRUE(p.ColumnVisibleByDefault(c));
  }
  EXPECT_EQ(p.ValueData(), nullptr);
  EXPECT_TRUE(p.CreateSumRow(Handle<TreeRow>()).is_null());
  EXPECT_EQ(p.SettingsProgram(), "");
  EXPECT_EQ(p.SettingsName(), "");
  // Column 3 is out of range for both queries; the message prefixes are libstdc++'s range checks,
  // for a std::vector for kinds and a std::vector<bool> for resizable flags.
  try {
    p.ColumnKind(3);
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range &e) {
    EXPECT_THAT(e.what(), StartsWith("vector::_M_range_check"));
  }
  try {
    p.ColumnResizable(3);
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range &e) {
    EXPECT_THAT(e.what(), StartsWith("vector<bool>::_M_range_check"));
  }
}

namespace {

// Records every column number that the proxy announces on signal_column_changed.
struct Proxy : SimpleTreeModel_Properties_Proxy {
  Proxy() : SimpleTreeModel_Properties_Proxy(3) {
    signal_column_changed().connect([this](const int &c) { changed.push_back(c); });
  }
  // Puts p in place of the standard properties, so the standard setters no longer apply.
  void own(SimpleTreeModel_Properties *p) { replace_properties(*p, true); }
  std::vector<int> changed;
};

// Overrides only the column count and the title; everything else keeps the base defaults.
struct TitleOnly : SimpleTreeModel_Properties {
  unsigned Columns() const override { return 3; }
  Glib::ustring ColumnTitle(unsigned) const override { return "t"; }
};

}  // namespace

TEST(PropertiesProxy, SettersAndTheirSignals) {
  Proxy proxy;
  proxy.set_title(1, "Torque");
  proxy.set_titles({"Serial", "Fastener"});
  proxy.set_alignment({0.0f, 0.5f, 1.0f});
  proxy.set_resizable({true, false, true});
  int data = 0;
  proxy.set_value_data(&data);
  proxy.set_sum_row_factory(nullptr);
  // set_title announces its column, 1; each whole-list setter announces invisible_column once;
  // setting the value data or the sum row factory announces nothing, so there are four entries.
  EXPECT_THAT(proxy.changed, ElementsAre(1, invisible_column, invisible_column, invisible_column));
  const SimpleTreeModel_Properties &p = proxy.Properties();
  EXPECT_EQ(p.ColumnTitle(0), "Serial");
  EXPECT_EQ(p.ColumnTitle(2), "") << "fewer titles than columns";
  EXPECT_EQ(p.ColumnAlignment(2), 1.0f);
  EXPECT_FALSE(p.ColumnResizable(1));
  EXPECT_EQ(p.ValueData(), &data);

  proxy.changed.clear();
  proxy.own(new TitleOnly);
  // An announcement from the replaced properties is passed on through the proxy's own column
  // signal.
  proxy.Properties().signal_properties_changed().emit(2);
  EXPECT_THAT(proxy.changed, ElementsAre(2)) << "the list's own properties announce through the proxy";
  // Both the accessor and the setters need the standard properties, so with TitleOnly in place
  // they throw bad_cast.
  EXPECT_THROW(proxy.standard_properties(), std::bad_cast);
  EXPECT_THROW(proxy.set_titles({"a"}), std::bad_cast);
}

TEST(PropertiesProxy, ContractChecksStopTheProgram) {
  Proxy proxy;
  // A broken precondition aborts with the failed condition's text: an index below Columns(), and
  // vectors with exactly Columns() entries.
  EXPECT_DEATH(proxy.set_title(3, "x"), "idx<Properties\\(\\).Columns\\(\\)");
  EXPECT_DEATH(proxy.set_alignment({0.0f}), "R.size\\(\\)==Properties\\(\\).Columns\\(\\)");
  EXPECT_DEATH(proxy.set_resizable({true}), "R.size\\(\\)==Properties\\(\\).Columns\\(\\)");
  SimpleTreeModel_Properties_Proxy::Standard s(2);
  EXPECT_DEATH(s.set_alignment({0.0f}), "A.size\\(\\)==Columns\\(\\)");
  EXPECT_DEATH(s.set_resizable({true}), "R.size\\(\\)==Columns\\(\\)");
}

TEST(RowVector, WholesaleChangesAreAnnouncedAroundThemAndAppendsAfter) {
  SimpleTreeModel m;
  std::vector<std::string> log;
  m.signal_please_detach().connect([&] { log.push_back("detach " + std::to_string(m.get_lines().size())); });
  m.signal_please_attach().connect([&] { log.push_back("attach " + std::to_string(m.get_lines().size())); });
  m.signal_line_appended().connect([&](const cH_RowDataBase &r) {
    EXPECT_TRUE(m.get_lines().back().same_row(r)) << "already the last row";
    log.push_back("appended " + std::to_string(m.get_lines().size()));
  });
  m.replace_lines({});
  m.remove_all();
  m.replace_lines({text_row("A", {"a"}), text_row("B", {"b"})});
  m.add_line(text_row("C", {"c"}));
  m.remove_all();
  // replace_lines and remove_all wrap every change in detach and attach, even on an empty list, so
  // the logged sizes are before and after (0 then 2, 3 then 0); add_line announces after
  // appending, so the row count is already 3.
  EXPECT_THAT(log, ElementsAre("detach 0", "attach 0", "detach 0", "attach 0", "detach 0", "attach 2", "appended 3",
                               "detach 3", "attach 0"));
}

TEST(RowVector, ReplacedRowsAreReleasedAndKeptRowsKeepTheirIdentity) {
  SimpleTreeModel m;
  cH_RowDataBase kept = text_row("K", {"k"});
  m.replace_lines({text_row("gone", {"g"}), kept});
  // Replacing the lines with only the kept row destroys exactly one row, the row not passed again.
  const int destroyed = TextRow::destroyed;
  m.replace_lines({kept});
  EXPECT_EQ(TextRow::destroyed, destroyed + 1);
  EXPECT_TRUE(m.get_lines()[0].same_row(kept));
  // Emitting the removal signal only announces; it removes no line by itself.
  m.signal_line_to_remove().emit(kept);  // nobody listens: nothing happens
  EXPECT_EQ(m.get_lines().size(), 1u);
}
