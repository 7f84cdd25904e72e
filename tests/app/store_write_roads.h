// The roads to the data store's writes, found in the sources rather than listed by hand: every
// function of the store that runs a statement which inserts, updates, deletes or replaces rows (or
// saves a setting), itself or through another function of the store or of the window rules, and
// every function of the windows (app/) that calls one. A road is "<store function>@<window
// function>"; where the window function belongs to a widget that several layouts build (the cell
// chooser), one road per place it is built: "... in <layout>/<member>". The program's start
// (app/main.cpp) writes before any window or list exists, and is no road to a list.
#ifndef NORVANE_TESTS_APP_STORE_WRITE_ROADS_H
#define NORVANE_TESTS_APP_STORE_WRITE_ROADS_H

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "read_file.h"
#include "source_scan.h"

namespace store_roads {

// A function defined in a source, with its body.
struct Definition {
  std::string file;
  // As written, qualified with its class where it is defined inside one: "infrastructur_config::load_terminals".
  std::string name;
  // The class it belongs to; empty for a free function.
  std::string owner;
  // The body without comments, literals kept; and with them blanked.
  std::string body, structure;
  // Every name the body mentions; those it calls as free functions ("f(" or "::f(", not "x.f(" or
  // "X::f("); those it calls as "::f(".
  std::set<std::string> names, free_calls, global_calls;
};

inline bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The names of `d`'s structure, and its calls.
inline void read_names(Definition &d) {
  const std::string &code = d.structure;
  for (size_t i = 0; i < code.size();) {
    if (!name_char(code[i]) || std::isdigit(static_cast<unsigned char>(code[i]))) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < code.size() && name_char(code[i])) ++i;
    const std::string name = code.substr(start, i - start);
    d.names.insert(name);
    static const std::set<std::string> keywords = {"if", "for", "while", "switch", "catch", "return", "sizeof",
                                                   "decltype", "alignof", "static_assert", "throw"};
    if (keywords.count(name)) continue;
    size_t after = i;
    while (after < code.size() && (code[after] == ' ' || code[after] == '\n' || code[after] == '\t')) ++after;
    if (after >= code.size() || code[after] != '(') continue;
    size_t before = start;
    while (before > 0 && (code[before - 1] == ' ' || code[before - 1] == '\n' || code[before - 1] == '\t')) --before;
    if (before >= 1 && code[before - 1] == '.') continue;
    if (before >= 2 && code.compare(before - 2, 2, "->") == 0) continue;
    if (before >= 2 && code.compare(before - 2, 2, "::") == 0) {
      const size_t qualifier = before - 2;
      if (qualifier > 0 && (name_char(code[qualifier - 1]) || code[qualifier - 1] == '>')) continue;
      d.global_calls.insert(name);
    }
    d.free_calls.insert(name);
  }
}

inline std::string trimmed(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

// The position of the bracket that closes the one at `open` in `code`, or npos.
inline size_t closing(const std::string &code, size_t open) {
  const char o = code[open];
  const char c = o == '{' ? '}' : o == '(' ? ')' : o == '[' ? ']' : '>';
  int depth = 0;
  for (size_t i = open; i < code.size(); ++i) {
    if (code[i] == o) ++depth;
    if (code[i] == c && --depth == 0) return i;
  }
  return std::string::npos;
}

// The name of the function whose declarator is `header` (what stands before its body's "{"), or
// empty when the header declares no function (a class, a namespace, an initializer).
inline std::string function_name(std::string header) {
  static const std::regex access("^(public|private|protected)\\s*:");
  header = std::regex_replace(header, access, "");
  // A constructor's initializer list: from the first lone ":" after the parameters.
  int depth = 0;
  bool parameters_seen = false;
  for (size_t i = 0; i < header.size(); ++i) {
    const char c = header[i];
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) parameters_seen = true;
    if (c == ':' && depth == 0 && parameters_seen) {
      if (i + 1 < header.size() && header[i + 1] == ':') {
        ++i;
        continue;
      }
      header = header.substr(0, i);
      break;
    }
  }
  header = trimmed(header);
  static const std::regex qualifiers("(\\s*(const|override|final|noexcept|volatile|&&|&)\\s*|\\s*->[^()]*)$");
  for (std::string before; before != header;) {
    before = header;
    header = std::regex_replace(header, qualifiers, "");
  }
  if (header.empty() || header.back() != ')') return "";
  depth = 0;
  size_t open = std::string::npos;
  for (size_t i = header.size(); i-- > 0;) {
    if (header[i] == ')') ++depth;
    if (header[i] == '(' && --depth == 0) {
      open = i;
      break;
    }
  }
  if (open == std::string::npos) return "";
  const std::string before = header.substr(0, open);
  // An initializer ("x = f()") or a control statement is no declarator.
  if (before.find('=') != std::string::npos && before.find("operator") == std::string::npos) return "";
  static const std::regex declarator("((\\w+::)*(~?\\w+|operator\\s*\\S+))\\s*$");
  std::smatch m;
  if (!std::regex_search(before, m, declarator)) return "";
  const std::string name = m[1].str();
  static const std::set<std::string> statements = {"if", "for", "while", "switch", "catch", "return", "sizeof"};
  return statements.count(name) ? "" : name;
}

// Every function defined in `source` (free, member, inline in a class), lambdas inside a body
// belonging to the body.
inline std::vector<Definition> definitions(const std::string &file, const std::string &source) {
  const std::string code = source_scan::without_comments(source);
  const std::string skeleton = source_scan::structure_of(code);
  std::vector<Definition> found;
  // The classes around the current position (empty for a namespace).
  std::vector<std::string> scopes;
  size_t start = 0;
  for (size_t i = 0; i < skeleton.size(); ++i) {
    const char c = skeleton[i];
    if (c == ';') {
      start = i + 1;
    } else if (c == '}') {
      if (!scopes.empty()) scopes.pop_back();
      start = i + 1;
    } else if (c == '{') {
      const std::string header = trimmed(skeleton.substr(start, i - start));
      static const std::regex namespace_header("\\bnamespace\\b|^extern\\b");
      static const std::regex class_header("^(template\\s*<.*>\\s*)?(class|struct|union)\\b\\s*(\\w*)");
      static const std::regex member_braces("\\)\\s*:[^:].*\\w$");
      std::smatch m;
      if (std::regex_search(header, namespace_header)) {
        scopes.push_back("");
        start = i + 1;
        continue;
      }
      if (std::regex_search(header, m, class_header) &&
          header.find('(') == std::string::npos) {
        scopes.push_back(m[3].str());
        start = i + 1;
        continue;
      }
      const size_t end = closing(skeleton, i);
      if (end == std::string::npos) break;
      // A member initialized with braces in a constructor's initializer list belongs to the header.
      if (std::regex_search(header, member_braces)) {
        i = end;
        continue;
      }
      const std::string name = function_name(header);
      if (!name.empty()) {
        Definition d;
        d.file = file;
        d.owner = !scopes.empty() && !scopes.back().empty() ? scopes.back() : "";
        const size_t qualifier = name.rfind("::");
        if (qualifier != std::string::npos) d.owner = name.substr(0, qualifier);
        d.name = d.owner.empty() || qualifier != std::string::npos ? name : d.owner + "::" + name;
        d.body = code.substr(i, end - i + 1);
        d.structure = skeleton.substr(i, end - i + 1);
        read_names(d);
        found.push_back(d);
      }
      i = end;
      start = i + 1;
    }
  }
  return found;
}

// Whether `literal` begins a statement that writes rows.
inline bool write_statement(const std::string &literal) {
  static const std::regex write(
      "^\\s*(insert\\s+(or\\s+\\w+\\s+)?into\\b|replace\\s+into\\b|delete\\s+from\\b|update\\s+(\\w+\\s+set\\b|$))",
      std::regex::icase);
  return std::regex_search(literal, write);
}

// What a writer is called by: a free function by its name, a member by its class (built or used).
struct Writer {
  std::string name;  // the function's, or the class's
  bool by_class;
  bool operator<(const Writer &o) const { return std::tie(name, by_class) < std::tie(o.name, o.by_class); }
};

inline bool calls(const Definition &d, const Writer &w) {
  return w.by_class ? d.names.count(w.name) != 0 : d.free_calls.count(w.name) != 0;
}

inline Writer writer_of(const Definition &d) {
  if (d.owner.empty()) return {d.name.substr(d.name.rfind(':') == std::string::npos ? 0 : d.name.rfind(':') + 1), false};
  return {d.owner, true};
}

// The sources the scan reads: file path to text.
using Sources = std::map<std::string, std::string>;

struct Scan {
  // The store's functions that write, with the writers of the rules they reach the windows through.
  std::set<Writer> writers;
  // "<writer>@<window function>[ in <layout>/<member>]".
  std::set<std::string> roads;
};

inline bool store_side(const std::string &file) {
  return file.rfind("datastore/", 0) == 0 || file.rfind("rules/", 0) == 0;
}

// Each member of a layout that builds a widget of class `owner` ("<layout>/<member>").
inline std::vector<std::string> holders_of(const std::string &owner, const Sources &sources) {
  std::vector<std::string> holders;
  const std::regex built("(\\w+)\\s*[(=]\\s*(std::make_unique\\s*<\\s*" + owner +
                         "\\s*>|(Gtk::manage\\s*\\(\\s*)?new\\s+" + owner + "\\b)");
  for (const auto &[file, text] : sources) {
    if (file.rfind("app/", 0) != 0 || text.find(owner) == std::string::npos) continue;
    const std::string code = source_scan::structure_of(source_scan::without_comments(text));
    const std::string layout = std::filesystem::path(file).stem().string();
    for (auto m = std::sregex_iterator(code.begin(), code.end(), built); m != std::sregex_iterator(); ++m)
      holders.push_back(layout + "/" + (*m)[1].str());
  }
  return holders;
}

inline Scan scan(const Sources &sources) {
  std::vector<Definition> all;
  // Names a file gives its write statements ("const char insert_text[] = \"insert into ...").
  std::map<std::string, std::set<std::string>> statement_names;
  // The free functions each file defines: its own come first for a call of that name.
  std::map<std::string, std::set<std::string>> own_functions;
  static const std::regex named_statement("(\\w+)\\s*(\\[\\s*\\])?\\s*=\\s*$");
  for (const auto &[file, text] : sources) {
    const std::vector<Definition> defined = definitions(file, text);
    all.insert(all.end(), defined.begin(), defined.end());
    for (const Definition &d : defined)
      if (d.owner.empty()) own_functions[file].insert(writer_of(d).name);
    if (!store_side(file)) continue;
    const std::string code = source_scan::without_comments(text);
    for (const source_scan::Literal &l : source_scan::literals_of(code)) {
      if (!write_statement(l.text)) continue;
      std::smatch m;
      const std::string before = code.substr(l.at >= 120 ? l.at - 120 : 0, l.at >= 120 ? 120 : l.at);
      if (std::regex_search(before, m, named_statement)) statement_names[file].insert(m[1].str());
    }
  }
  std::vector<bool> writing(all.size(), false);
  static const std::regex settings_save("\\bGlobal_Settings\\s*::\\s*save_value\\s*\\(");
  for (size_t i = 0; i < all.size(); ++i) {
    const Definition &d = all[i];
    if (!store_side(d.file)) continue;
    bool direct = d.names.count("save_value") && std::regex_search(d.structure, settings_save);
    for (const source_scan::Literal &l : source_scan::literals_of(d.body)) direct = direct || write_statement(l.text);
    // A named statement run on the database, not merely named (in an error's text, say).
    for (const std::string &name : statement_names[d.file])
      direct = direct || (d.names.count(name) &&
                          std::regex_search(d.structure, std::regex("\\b(Query|execute_statement|sqlite3_prepare\\w*|"
                                                                    "sqlite3_exec)\\b[^;]*\\b" + name + "\\b")));
    writing[i] = direct;
  }
  // Through each other, within the store and the rules.
  for (bool more = true; more;) {
    more = false;
    for (size_t i = 0; i < all.size(); ++i) {
      const Definition &d = all[i];
      if (!store_side(d.file) || writing[i]) continue;
      for (size_t j = 0; j < all.size() && !writing[i]; ++j) {
        if (!writing[j] || j == i) continue;
        const Writer called = writer_of(all[j]);
        // A call of a name the caller's file defines itself is its own function's.
        if (!called.by_class && all[j].file != d.file && own_functions[d.file].count(called.name)) continue;
        if (calls(d, called)) writing[i] = more = true;
      }
    }
  }
  Scan result;
  for (size_t i = 0; i < all.size(); ++i)
    if (writing[i]) result.writers.insert(writer_of(all[i]));
  // The windows' calls.
  std::map<std::string, std::vector<std::string>> holders;
  for (const Definition &d : all) {
    if (d.file.rfind("app/", 0) != 0 || d.file == "app/main.cpp") continue;
    for (const Writer &w : result.writers) {
      if (!calls(d, w)) continue;
      // Inside a class with a member of the writer's name, only "::name(" calls the store's.
      const bool shadowed = !w.by_class && !d.owner.empty() && std::any_of(all.begin(), all.end(), [&](const Definition &o) {
        return o.owner == d.owner && o.name == d.owner + "::" + w.name;
      });
      if (shadowed && !d.global_calls.count(w.name)) continue;
      if (!d.owner.empty() && !holders.count(d.owner)) holders[d.owner] = holders_of(d.owner, sources);
      const std::vector<std::string> &built = d.owner.empty() ? std::vector<std::string>() : holders[d.owner];
      const std::string road = w.name + "@" + d.name;
      if (built.size() < 2)
        result.roads.insert(road);
      else
        for (const std::string &holder : built) result.roads.insert(road + " in " + holder);
    }
  }
  return result;
}

// The scan of the program's sources: the store, the rules and the windows.
inline Scan scan_sources() {
  Sources sources;
  for (const char *folder : {"datastore", "rules", "app"})
    for (const std::string &file : source_scan::source_files(folder))
      sources[file] = read_file((source_scan::source_root() / file).string());
  return scan(sources);
}

}  // namespace store_roads

#endif
