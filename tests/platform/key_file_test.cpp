// The strict key file reader: what counts as the value, and every form that makes it unreadable.

#include "platform/key_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty result covers a missing key, an empty value and a refused file alike, so a caller
// cannot tell them apart.
TEST(KeyFileValue, ValueOfOneKeyOrNothing) {
  struct Case { const char *what; std::string text, value; };
  // Built by concatenation, because a string literal read through const char* would end at the NUL
  // byte.
  const std::string nul_file = std::string("[Norvane]\ndatabase=/a") + '\0' + "/b\n";
  for (const Case &c : std::vector<Case>{
           {"plain", "[Norvane]\ndatabase=/srv/norvane.db\n", "/srv/norvane.db"},
           {"no final line end", "[Norvane]\ndatabase=/a", "/a"},
           {"blanks around", "  [Norvane]  \n\t database \t=  /srv/n.db\n", "/srv/n.db"},
           {"blanks at the end of a value stay", "[Norvane]\ndatabase=/a \n", "/a "},
           {"CR LF lines", "[Norvane]\r\ndatabase=/a\r\n", "/a"},
           {"comments, blank lines, other groups and keys",
            "# machine settings\n\n[Other]\ndatabase=/x\n[Norvane]\nname=y\n  # database=/c\ndatabase=/a\n", "/a"},
           {"an \"=\" in the value", "[Norvane]\ndatabase=/a=b\n", "/a=b"},
           {"later key wins, also in a reopened group",
            "[Norvane]\ndatabase=/a\n[Other]\nx=1\n[Norvane]\ndatabase=/b\n", "/b"},
           {"escapes", "[Norvane]\ndatabase=\\s/my\\sfiles\\\\n.db\\t\n", " /my files\\n.db\t"},
           {"empty value", "[Norvane]\ndatabase=\n", ""},
           {"key in another group only", "[Other]\ndatabase=/a\n", ""},
           {"key missing", "[Norvane]\nname=/a\n", ""},
           {"empty file", "", ""},
           {"names are case-sensitive", "[norvane]\ndatabase=/a\n[Norvane]\nDatabase=/b\n", ""},
           {"a localized key is another key", "[Norvane]\ndatabase[de]=/a\n", ""},
           // Strict: the whole file is refused, even where the key itself looks fine.
           {"unknown escape", "[Norvane]\ndatabase=/a\\x\n", ""},
           {"lone backslash at the end", "[Norvane]\ndatabase=/a\\\n", ""},
           {"line without \"=\"", "[Norvane]\ndatabase=/a\ngarbage\n", ""},
           {"key before any group", "database=/a\n[Norvane]\n", ""},
           {"unclosed group", "[Norvane\ndatabase=/a\n", ""},
           {"text after the group", "[Norvane] x\ndatabase=/a\n", ""},
           {"empty group name", "[]\n[Norvane]\ndatabase=/a\n", ""},
           {"bracket inside the group name", "[Nor[vane]\ndatabase=/a\n", ""},
           {"empty key", "[Norvane]\n=/b\ndatabase=/a\n", ""},
           {"NUL byte", nul_file, ""}})
    EXPECT_EQ(key_file_value(c.text, "Norvane", "database"), c.value) << c.what;
}

// Neither a path that does not exist nor a folder ("/") can be read as a file, so both give
// nothing.
TEST(KeyFileValue, UnreadableFileGivesNothing) {
  EXPECT_EQ(key_file_value_of("/nonexistent/Tessvold/Norvane.conf", "Norvane", "database"), "");
  EXPECT_EQ(key_file_value_of("/", "Norvane", "database"), "");
}

}  // namespace
