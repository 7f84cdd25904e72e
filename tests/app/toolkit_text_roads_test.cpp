// The roads by which the windows hand text to the toolkit, found in the sources rather than listed by
// hand: every call of a toolkit text setter or text-taking constructor in app/ and widgets/ takes a
// literal, a translation of one, a generated layout's text, or text made valid by toolkit_text.h;
// anything else goes through toolkit_text.h's helpers. A new label fed a stored name straight fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "source_scan.h"

namespace {

using source_scan::without_comments;

// The top-level arguments of the call whose "(" is at `open`, trimmed; empty when unbalanced.
std::vector<std::string> call_arguments(const std::string &code, size_t open) {
  std::vector<std::string> arguments;
  std::string current;
  int depth = 0;
  for (size_t i = open; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"' || c == '\'') {
      const size_t start = i;
      for (++i; i < code.size() && code[i] != c; ++i)
        if (code[i] == '\\') ++i;
      current += code.substr(start, i - start + 1);
      continue;
    }
    if (c == '(' || c == '{' || c == '[') {
      if (depth++ == 0) continue;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) {
        arguments.push_back(current);
        break;
      }
    } else if (c == ',' && depth == 1) {
      arguments.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  for (std::string &a : arguments) {
    a = std::regex_replace(a, std::regex("\\s+"), " ");
    a = std::regex_replace(a, std::regex("^ | $"), "");
  }
  if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
  return arguments;
}

// A text that can only be UTF-8, or is made so on its way. A generated layout (`layout`) translates
// the literals of its design, which its helpers take as parameters.
bool safe_text(const std::string &argument, bool layout) {
  static const std::string literal = "(\"([^\"\\\\]|\\\\.)*\" ?)+";
  static const std::regex safe("^(" + literal + "|(norvane_tr|widgets_tr|N_)\\( ?" + literal +
                               "\\)|layout_text\\(.*\\)|(toolkit_text|markup_text)\\(.*\\)|std::string\\(\\)|"
                               "Glib::ustring\\(\\)|Gtk::StockID\\(.*\\))$");
  static const std::regex translated("^(norvane_tr|widgets_tr)\\(\\w+\\)$");
  return std::regex_match(argument, safe) || (layout && std::regex_match(argument, translated));
}

// The setters and constructors that take a text, and which of their arguments is the text: the first,
// or the second (set_tip's, after the widget). The toolkit's set_title takes one argument (the tree
// lists' set_title(column, title) keeps a title that the tree view then shows through toolkit_text.h).
struct Road {
  const char *pattern;
  size_t text_argument;
  size_t only_with_arguments = 0;
};
const Road roads[] = {
    {"\\b(set_text|set_markup|set_label|append_text|prepend_text|set_current_name|set_secondary_text|"
     "set_tooltip_text|set_tooltip_markup|set_text_with_mnemonic|set_markup_with_mnemonic)\\s*\\(",
     0},
    {"\\bset_title\\s*\\(", 0, 1},
    {"\\b(set_tip|set_tooltip)\\s*\\(", 1},
    {"\\bGtk::(Label|MenuItem|CheckMenuItem|TreeViewColumn|Frame|Expander|Button|CheckButton)\\s*\\(", 0},
    {"\\bGtk::MessageDialog\\s*\\(", 0},
};

// Each call in `source` that hands the toolkit a text not known to be UTF-8: "line: call".
std::vector<std::string> unchecked_roads(const std::string &source, bool layout = false) {
  const std::string code = without_comments(source);
  std::vector<std::string> found;
  for (const Road &road : roads) {
    const std::regex pattern(road.pattern);
    for (auto m = std::sregex_iterator(code.begin(), code.end(), pattern); m != std::sregex_iterator(); ++m) {
      const size_t at = size_t(m->position());
      // A definition or declaration of a function of that name is no call.
      const std::string before = code.substr(at >= 40 ? at - 40 : 0, at >= 40 ? 40 : at);
      if (std::regex_search(before, std::regex("(::|\\b(void|bool|int|std::string|Glib::ustring)[ &*]*)$"))) continue;
      const std::vector<std::string> arguments = call_arguments(code, at + size_t(m->length()) - 1);
      if (arguments.empty() || (road.only_with_arguments && arguments.size() != road.only_with_arguments)) continue;
      size_t text = std::min(road.text_argument, arguments.size() - 1);
      // The box with a parent window: its text comes second.
      if (std::string(road.pattern).find("MessageDialog") != std::string::npos && arguments.size() == 6) text = 1;
      if (safe_text(arguments[text], layout)) continue;
      const auto line = 1 + std::count(code.begin(), code.begin() + long(at), '\n');
      found.push_back(std::to_string(line) + ": " + m->str() + arguments[text] + ")");
    }
  }
  return found;
}

TEST(ToolkitTextRoads, ACallThatHandsTheToolkitATextOfUnknownOriginIsFound) {
  const struct {
    const char *source;
    size_t found;
  } cases[] = {
      {"label->set_text(name);", 1},
      {"label.set_markup(\"<b>\" + name + \"</b>\");", 1},
      {"window->set_title(title);", 1},
      {"tips.set_tip(*button, path, \"\");", 1},
      {"auto *l = Gtk::manage(new Gtk::Label(stored));", 1},
      {"MyMessage::MyMessage(Gtk::Window &p, const std::string &t) : Gtk::MessageDialog(p, t, false, type, b, true) {}", 1},
      {"combo.append_text(entry.second);", 1},
      {"column->set_title(\n  store->header_text(p));", 1},
      {"label->set_markup(norvane_tr(stored));", 1},
      {"label->set_text(\"\");", 0},
      {"label->set_markup(norvane_tr(\"<b>Hello</b>\"));", 0},
      {"tips.set_tip(*button, norvane_tr(\"create\" \" new\"), \"\");", 0},
      {"label = make<Gtk::Label>(layout_text(text)); new Gtk::Label(layout_text(text));", 0},
      {"combo.append_text(toolkit_text(entry.second.raw()));", 0},
      {"// label->set_text(name);\n/* window->set_title(t); */", 0},
      {"void set_title(unsigned column, const std::string &title);", 0},
      {"void SimpleTree_Basic::set_title(unsigned column, const std::string &title) {}", 0},
      {"store->set_title(column, title);", 0},
      {"new Gtk::Button(Gtk::StockID(\"gtk-no\"));", 0},
      {"show_text(*label, name); show_markup(*label, markup);", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(unchecked_roads(c.source).size(), c.found) << c.source;
}

TEST(ToolkitTextRoads, EveryTextTheWindowsHandTheToolkitIsALiteralOrMadeValid) {
  const char *source_dir = std::getenv("NORVANE_SOURCE_DIR");
  ASSERT_NE(source_dir, nullptr);
  const std::filesystem::path root(source_dir);
  std::vector<std::string> unchecked;
  size_t files = 0;
  for (const char *folder : {"app", "widgets"})
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      const std::string relative = std::filesystem::relative(entry.path(), root).string();
      // The one place that makes the text valid.
      if (relative == "widgets/toolkit_text.cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream source;
      source << in.rdbuf();
      ++files;
      const bool layout = relative.rfind("app/generated/", 0) == 0 || relative.find("_glade.") != std::string::npos;
      for (const std::string &road : unchecked_roads(source.str(), layout)) unchecked.push_back(relative + ":" + road);
    }
  EXPECT_GT(files, 100u);
  EXPECT_EQ(unchecked, std::vector<std::string>{});
}

}  // namespace
