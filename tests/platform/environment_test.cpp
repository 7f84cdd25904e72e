// Environment variables for the process's life, and the switch of gettext's language.

#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// gettext's catalog counter; a rise in it makes gettext drop translations it has already looked
// up.
extern "C" int _nl_msg_cat_cntr;

namespace {

TEST(SetEnv, KeepsAnExistingValueOnlyWhenToldTo) {
  const char *name = "NORVANE_SET_ENV_TEST";
  struct Case { const char *before; bool replace; std::string after; };
  // With replace false, any existing value stays, even an empty one. An unset name always gets the
  // new value, and replace true overwrites.
  for (const Case &c : std::vector<Case>{{nullptr, false, "./gtk-2.0/"},
                                         {nullptr, true, "./gtk-2.0/"},
                                         {"/usr/lib/gtk-2.0", false, "/usr/lib/gtk-2.0"},
                                         {"", false, ""},
                                         {"/usr/lib/gtk-2.0", true, "./gtk-2.0/"}}) {
    if (c.before)
      setenv(name, c.before, 1);
    else
      unsetenv(name);
    set_env(name, "./gtk-2.0/", c.replace);
    const char *now = std::getenv(name);
    // An assertion, because comparing a null pointer with the expected string would read through
    // null.
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, c.after) << (c.before ? c.before : "(unset)") << " replace " << c.replace;
  }
  unsetenv(name);
}

TEST(SetEnv, UiLanguageSetsLanguageAndTellsGettext) {
  const char *old = std::getenv("LANGUAGE");
  const std::string saved = old ? old : "";
  const int before = _nl_msg_cat_cntr;
  set_ui_language("fr");
  EXPECT_STREQ(std::getenv("LANGUAGE"), "fr");
  // The counter must rise by exactly one for each change of language.
  EXPECT_EQ(_nl_msg_cat_cntr, before + 1) << "gettext would keep the translations it already looked up";
  // Puts LANGUAGE back as it was, so later tests see the process's own value.
  if (old)
    setenv("LANGUAGE", saved.c_str(), 1);
  else
    unsetenv("LANGUAGE");
}

}  // namespace
