// The login and the display name of the account the program runs under.

#include "platform/user_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string command_output(const char *command) {
  std::string out;
  if (FILE *p = popen(command, "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(UserNames, LoginAndDisplayNameOfTheEffectiveUser) {
  const std::string login = command_output("id -un");
  ASSERT_FALSE(login.empty());
  EXPECT_EQ(user_login_name(), login);
  // The GECOS field as the passwd tool shows it, up to its first comma.
  std::string gecos = command_output("getent passwd \"$(id -u)\" | cut -d: -f5 | cut -d, -f1");
  EXPECT_EQ(user_display_name(), gecos.empty() ? login : gecos);
}

TEST(UserNames, DisplayNameIsTheGecosFullNameElseTheLogin) {
  struct Case { const char *gecos; std::string name; };
  for (const Case &c : std::vector<Case>{{"Anna Berg,Room 4,+49 30 1,,", "Anna Berg"},
                                         {"Anna Berg", "Anna Berg"},
                                         {"Jürgen Groß,,,", "Jürgen Groß"},
                                         {",Room 4", "anna"},
                                         {"", "anna"},
                                         {nullptr, "anna"}})
    EXPECT_EQ(display_name_from_gecos(c.gecos, "anna"), c.name) << (c.gecos ? c.gecos : "(null)");
}

}  // namespace
