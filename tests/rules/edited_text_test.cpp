// A stored text in an entry: shown with "?" for the bytes that are no UTF-8, given back as stored
// while the entry still shows that.

#include "rules/edited_text.h"

#include <gtest/gtest.h>

namespace {

// Windows-1252 as other programs of the line write it: the euro sign and "ä".
const std::string cp1252_name = "Zelle 3 \x80\xE4";
// A name of 1 MB, longer than an entry holds: an entry shows its first 65,534 bytes, whole characters.
const std::string long_name = std::string(300000, 'N') + std::string(400000, '\xE4') + "\xC3\xA4";
const std::string long_shown = std::string(65534, 'N');

TEST(EditedText, EachByteThatIsNoUtf8ShowsAsOneQuestionMark) {
  const struct {
    const char *what;
    std::string stored, shown;
  } cases[] = {
      {"code page bytes", cp1252_name, "Zelle 3 ??"},
      {"valid accented text", "M8-Mutter \u00e4 \u20ac", "M8-Mutter \u00e4 \u20ac"},
      {"empty", "", ""},
      {"a character cut in half at the end", "Gr\xC3", "Gr?"},
      {"a lead byte before valid text", "\xE4M8 \u00f6", "?M8 \u00f6"},
      {"an overlong form", "a\xC0\xAF", "a??"},
      {"a surrogate", "\xED\xA0\x80z", "???z"},
      {"question marks of its own", "M8 ??", "M8 ??"},
      {"a name longer than an entry holds", long_name, long_shown},
      {"a character the bound cuts goes whole", std::string(65533, 'N') + "\u00e4", std::string(65533, 'N')},
      {"code page bytes within the bound", std::string(65533, '\xE4') + "x", std::string(65533, '?') + "x"},
  };
  for (const auto &c : cases) EXPECT_EQ(shown_text(c.stored), c.shown) << c.what;
}

TEST(EditedText, TheStoredBytesStayWhileTheEntryShowsThemElseTheEntryCounts) {
  const struct {
    const char *what;
    std::string stored, entry, saved;
  } cases[] = {
      {"code page name left alone", cp1252_name, "Zelle 3 ??", cp1252_name},
      {"code page name typed after", cp1252_name, "Zelle 3 ??x", "Zelle 3 ??x"},
      {"a mark deleted", cp1252_name, "Zelle 3 ?", "Zelle 3 ?"},
      {"renamed", cp1252_name, "Zelle 4", "Zelle 4"},
      {"renamed with an umlaut", cp1252_name, "Zelle 3 \u00e4", "Zelle 3 \u00e4"},
      {"emptied", cp1252_name, "", ""},
      {"valid accented name left alone", "M8-Mutter \u00e4", "M8-Mutter \u00e4", "M8-Mutter \u00e4"},
      {"valid accented name edited", "M8-Mutter \u00e4", "M8-Mutter \u00e4x", "M8-Mutter \u00e4x"},
      {"empty left alone", "", "", ""},
      {"empty filled", "", "M8", "M8"},
      {"cut character left alone", "Gr\xC3", "Gr?", "Gr\xC3"},
      {"a name longer than an entry holds left alone", long_name, long_shown, long_name},
      {"a name longer than an entry holds edited", long_name, long_shown + "x", long_shown + "x"},
  };
  for (const auto &c : cases) EXPECT_EQ(edited_text(c.stored, c.entry), c.saved) << c.what;
}

}  // namespace
