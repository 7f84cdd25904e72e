// The main window's navigation and the lookup of its texts, without a display.

#include "rules/layout_text.h"
#include "rules/main_navigation.h"

#include "test_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

TEST(MainNavigationCells, NoTwoChildrenShareACellAndTheTableIs13By5) {
  // Each cell spans columns [left, right) and rows [top, bottom), and every grid point it covers
  // must not be taken yet.
  std::set<std::pair<unsigned, unsigned>> taken;
  std::set<NavigationChild> children;
  unsigned rows = 0, columns = 0;
  for (const NavigationCell &cell : navigation_cells) {
    EXPECT_TRUE(children.insert(cell.child).second) << "a child attached twice";
    ASSERT_LT(cell.left, cell.right);
    ASSERT_LT(cell.top, cell.bottom);
    for (unsigned column = cell.left; column < cell.right; ++column)
      for (unsigned row = cell.top; row < cell.bottom; ++row)
        EXPECT_TRUE(taken.insert({column, row}).second) << "column " << column << ", row " << row << " taken twice";
    // The largest right and bottom edges give the table's size, 5 columns by 13 rows.
    rows = std::max(rows, cell.bottom);
    columns = std::max(columns, cell.right);
  }
  EXPECT_EQ(rows, 13u);
  EXPECT_EQ(columns, 5u);
}

TEST(MainNavigationRadios, EachOfTheFirstFivePagesHasOneRadioAndStartLeadsHome) {
  std::set<MainPage> pages;
  // A page with two radios fails the insert, and the set must equal exactly the five pages listed.
  for (const NavigationRadio &radio : navigation_radios) EXPECT_TRUE(pages.insert(radio.page).second);
  EXPECT_EQ(pages, (std::set<MainPage>{MainPage::home, MainPage::presets, MainPage::database,
                                        MainPage::fastener_data, MainPage::messages}));
  // made last, so that setting it active leaves the others inactive
  EXPECT_EQ(navigation_radios.back().child, NavigationChild::start_radio);
  EXPECT_EQ(navigation_radios.back().page, MainPage::home);
  // The infrastructure page has no radio, only a tab text.
  EXPECT_STREQ(main_page_tab(MainPage::infrastructure), "Infrastruktur");
}

TEST(MainLayoutText, TranslatesAnyTextButTheEmptyOne) {
  TestCatalogue catalogue({{"Start", "Anfang"}, {"Torque Wrench\nInformation", "Drehmomentschl\xc3\xbcssel\nInfo"}});
  // A gettext catalogue files its header under the empty msgid, so looking up "" returns that
  // header; layout_text must return "" instead.
  ASSERT_NE(std::string(dgettext("norvane", "")), "") << "the catalogue's header is filed under the empty text";
  EXPECT_STREQ(layout_text(""), "");
  EXPECT_STREQ(layout_text("Start"), "Anfang");
  EXPECT_STREQ(layout_text("Torque Wrench\nInformation"), "Drehmomentschl\xc3\xbcssel\nInfo");
  // A text the catalogue lacks comes back unchanged.
  EXPECT_STREQ(layout_text("Corvanteril"), "Corvanteril");
}

}  // namespace
