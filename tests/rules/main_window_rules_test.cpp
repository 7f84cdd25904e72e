// The main window's fixed texts and the parts each usage mode shows.

#include "rules/main_window_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindowTexts, TitleVersionAndRevision) {
  // Without an argument, the title uses the program's version; with one, it uses that text.
  EXPECT_EQ(window_title(), "Norvane 1.2.4");
  EXPECT_EQ(window_title("10.2"), "Norvane 10.2");
  EXPECT_EQ(version_markup(), "<b>1.2.4.0</b>");
  // Only a revision of exactly 40 characters is cut to its first 8; the cases below check 39 and
  // 41.
  EXPECT_EQ(revision_markup("6bb241e567d52d18f4430f2dda605f35abcdef01"), "<b>6bb241e5</b>");
  // Any other length is shown whole, one character more or less included.
  EXPECT_EQ(revision_markup("6bb241e567d52d18f4430f2dda605f35abcdef0"), "<b>6bb241e567d52d18f4430f2dda605f35abcdef0</b>");
  EXPECT_EQ(revision_markup("6bb241e567d52d18f4430f2dda605f35abcdef012"),
            "<b>6bb241e567d52d18f4430f2dda605f35abcdef012</b>");
  EXPECT_EQ(revision_markup("unknown"), "<b>unknown</b>");
}

TEST(MainWindowTexts, ComboMapsAndDeviceName) {
  std::map<int, std::string> cumulation = cumulation_texts(), tara_check = tara_check_texts();
  ASSERT_EQ(cumulation.size(), 6u);
  EXPECT_EQ(cumulation[0], "Time");
  EXPECT_EQ(cumulation[5], "Year");
  // The tara-check values halve at each index, written with a decimal comma: index 1 is 50 %,
  // index 3 is 12.5 %, and index 7 is 50 / 2^6 = 0.78125, shown as "0,78%".
  ASSERT_EQ(tara_check.size(), 8u);
  EXPECT_EQ(tara_check[0], "Off");
  EXPECT_EQ(tara_check[1], "50%");
  EXPECT_EQ(tara_check[3], "12,50%");
  EXPECT_EQ(tara_check[7], "0,78%");

  // The name ends at its first zero byte, so the 'x' after it is dropped.
  const unsigned char short_name[16] = {'T', 'Q', '-', '1', 0, 'x'};
  EXPECT_EQ(device_name_of(short_name), "TQ-1");
  // With no zero in the 16-byte field, the name takes all 16 bytes and never reads byte 16.
  unsigned char full[17] = "ABCDEFGHIJKLMNOP";
  full[16] = 'Z';  // past the field
  EXPECT_EQ(device_name_of(full), "ABCDEFGHIJKLMNOP");
}

TEST(MainWindowModes, EachModeShowsItsParts) {
  struct Row {
    int mode;
    Show location, debug, infrastructure;
    bool easy, recognise, default_hidden;
    int top_page;
    bool tabs;
  };
  // Mode 2 is the only one with the easy frame, the hidden default box and top page 1; modes 3 and
  // 4 show the page tabs.
  const Row rows[] = {
      {0, Show::hide, Show::keep, Show::hide, false, false, false, 0, false},
      {1, Show::hide, Show::keep, Show::hide, false, false, false, 0, false},
      {2, Show::show, Show::show, Show::keep, true, true, true, 1, false},
      {3, Show::keep, Show::show, Show::keep, false, false, false, 0, true},
      {4, Show::show, Show::show, Show::show, false, true, false, 0, true},
  };
  for (const Row &r : rows) {
    // The trace labels each failure with its mode.
    SCOPED_TRACE(r.mode);
    const ModeView v = mode_view(UsageMode(r.mode));
    EXPECT_EQ(v.database_location, r.location);
    EXPECT_EQ(v.debug_frame, r.debug);
    EXPECT_EQ(v.infrastructure, r.infrastructure);
    EXPECT_EQ(v.easy_frame, r.easy);
    EXPECT_EQ(v.recognise_terminal, r.recognise);
    EXPECT_EQ(v.default_box_hidden, r.default_hidden);
    EXPECT_EQ(v.top_page, r.top_page);
    EXPECT_EQ(v.page_tabs, r.tabs);
  }
}

}  // namespace
