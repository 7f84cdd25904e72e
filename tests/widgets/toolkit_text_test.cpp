// What the toolkit is handed of a stored text: each byte that is no UTF-8 one "?", in plain text and
// inside markup alike, a stray lead byte at the very end included.

#include "widgets/toolkit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ToolkitText, EachByteThatIsNoUtf8IsOneMarkAndMarkupIsEscapedAfter) {
  const struct {
    std::string stored, shown, in_markup;
  } cases[] = {
      {"Espa\xF1ol", "Espa?ol", "Espa?ol"},
      {"Folge\x80\xE4\xDF", "Folge???", "Folge???"},
      {"<M8 & \xC3\xA4>", "<M8 & \xC3\xA4>", "&lt;M8 &amp; \xC3\xA4&gt;"},
      {"Ende\xF0", "Ende?", "Ende?"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(toolkit_text(c.stored).raw(), c.shown) << c.shown;
    EXPECT_EQ(markup_text(c.stored), c.in_markup) << c.shown;
  }
}

}  // namespace
