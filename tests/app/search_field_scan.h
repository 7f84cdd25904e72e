// The search fields of the windows and every read of their values, found in the sources rather than
// listed by hand. A search field is a member of a window class whose type is the search combo
// (widgets/SearchCombo3.h, SearchComboContent3.h) or a chooser built around one (a class of app/ that
// hands out its search combo, as the cell chooser does). The functions of those classes that hand
// out a value (they return a member that a choice fills, or what such a function returns) are the
// value's accessors; an accessor is guarded when it asks shows_choice(), itself or through another
// guarded accessor. A read is a call of an accessor on a field in app/; the rows' value column read
// outside the search combo is a read that passes every accessor by.
#ifndef NORVANE_TESTS_APP_SEARCH_FIELD_SCAN_H
#define NORVANE_TESTS_APP_SEARCH_FIELD_SCAN_H

#include <algorithm>
#include <initializer_list>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "source_scan.h"

namespace search_scan {

using source_scan::closing_brace;

// A source as the scan reads it: its comments blanked.
struct SourceFile {
  std::string path;  // from the source tree's root
  std::string code;
};

inline std::vector<SourceFile> source_files(std::initializer_list<const char *> folders) {
  std::vector<SourceFile> files;
  for (const source_scan::SourceFile &file : source_scan::source_files(folders))
    files.push_back({file.relative, source_scan::without_comments(file.text)});
  return files;
}

inline size_t line_at(const std::string &code, size_t at) { return size_t(source_scan::line_of(code, at)); }


struct SearchField {
  std::string owner;   // the class that declares it
  std::string member;
  std::string type;    // the search combo or the chooser
  std::string name() const { return owner + "::" + member; }
};

struct Accessor {
  std::string owner;
  std::string name;
  std::string where;  // file:line
  bool guarded = false;
};

struct ValueRead {
  std::string where;     // file:line
  std::string field;     // the member it reads, or "" for a read of the value column
  std::string accessor;
  bool guarded = false;
};

struct Scan {
  std::vector<SearchField> fields;
  std::vector<Accessor> accessors;
  std::vector<ValueRead> reads;
};

struct ClassCode {
  std::string name;
  std::vector<std::string> bases;
  std::string body;  // between its braces
  std::string path;
  size_t body_line = 0;  // the line of its opening brace
};

struct FunctionCode {
  std::string owner;
  std::string name;
  std::string body;
  std::string where;
};

// The name a base or member type goes by: namespace and template arguments dropped.
inline std::string bare_name(std::string type) {
  const size_t angle = type.find('<');
  if (angle != std::string::npos) type.erase(angle);
  type = std::regex_replace(type, std::regex("^\\s+|\\s+$"), "");
  const size_t colons = type.rfind("::");
  return colons == std::string::npos ? type : type.substr(colons + 2);
}

// The code with every block inside it blanked, ending as a statement does: what is left at its own
// level, positions kept. A namespace's block belongs to the level around it.
inline std::string own_level(const std::string &code) {
  static const std::regex namespace_head("\\bnamespace\\s*\\w*\\s*$");
  std::string out = code;
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] == '{' && !std::regex_search(out.substr(i >= 60 ? i - 60 : 0, std::min<size_t>(i, 60)), namespace_head)) {
      const size_t end = std::min(closing_brace(out, i), out.size() - 1);
      std::fill(out.begin() + long(i), out.begin() + long(end), ' ');
      out[end] = ';';
      i = end;
    }
  return out;
}

inline std::vector<ClassCode> classes_of(const SourceFile &file) {
  std::vector<ClassCode> found;
  static const std::regex head("\\b(?:class|struct)\\s+(\\w+)\\s*(?:final\\s*)?(:[^;{()]*)?\\{");
  for (auto m = std::sregex_iterator(file.code.begin(), file.code.end(), head); m != std::sregex_iterator(); ++m) {
    ClassCode c;
    c.name = (*m)[1];
    c.path = file.path;
    const std::string bases = (*m)[2].matched ? std::string((*m)[2]).substr(1) : "";
    static const std::regex base("(?:public|protected|private)?\\s*([\\w:]+(?:<[^>]*>)?)");
    for (auto b = std::sregex_iterator(bases.begin(), bases.end(), base); b != std::sregex_iterator(); ++b)
      if (!std::string((*b)[1]).empty()) c.bases.push_back(bare_name((*b)[1]));
    const size_t open = size_t(m->position() + m->length() - 1);
    c.body = file.code.substr(open + 1, closing_brace(file.code, open) - open - 1);
    c.body_line = line_at(file.code, open);
    found.push_back(c);
  }
  return found;
}

// The function defined at `open_paren` (its name just before), when a body follows its parameters.
inline bool function_body_at(const std::string &code, size_t open_paren, std::string &body, size_t &body_at) {
  int depth = 0;
  size_t i = open_paren;
  for (; i < code.size(); ++i) {
    if (code[i] == '(') ++depth;
    if (code[i] == ')' && --depth == 0) break;
  }
  static const std::regex tail("^\\s*(?:(?:const|override|final|noexcept)\\s*)*\\{");
  std::smatch m;
  const std::string rest = code.substr(i + 1, 80);
  if (i >= code.size() || !std::regex_search(rest, m, tail)) return false;
  body_at = i + 1 + size_t(m.length()) - 1;
  body = code.substr(body_at + 1, closing_brace(code, body_at) - body_at - 1);
  return true;
}

// Each function `code` defines at its own level, named by `pattern`: its group 1 the name, or, with
// two groups, the class and the name (else the class is `owner`). `code` begins on `first_line` of `path`.
inline void definitions(const std::string &code, const std::string &path, size_t first_line, const std::regex &pattern,
                        const std::string &owner, std::vector<FunctionCode> &found) {
  static const std::set<std::string> not_names = {"if", "for", "while", "switch", "catch", "return", "sizeof"};
  const std::string level = own_level(code);
  for (auto m = std::sregex_iterator(level.begin(), level.end(), pattern); m != std::sregex_iterator(); ++m) {
    const bool qualified = m->size() == 3;
    const std::string name = (*m)[qualified ? 2 : 1];
    std::string body;
    size_t at = 0;
    if (not_names.count(name) || !function_body_at(code, size_t(m->position() + m->length() - 1), body, at)) continue;
    found.push_back({qualified ? std::string((*m)[1]) : owner, name, body,
                     path + ":" + std::to_string(first_line + line_at(code, at) - 1)});
  }
}

// The functions a class defines in its body and those a file defines as Class::name.
inline std::vector<FunctionCode> functions_of(const std::vector<SourceFile> &files, const std::vector<ClassCode> &classes) {
  static const std::regex in_class("\\b(~?\\w+)\\s*\\("), qualified("\\b(\\w+)::(~?\\w+)\\s*\\(");
  std::vector<FunctionCode> found;
  for (const ClassCode &c : classes) definitions(c.body, c.path, c.body_line, in_class, c.name, found);
  for (const SourceFile &file : files) definitions(file.code, file.path, 1, qualified, "", found);
  return found;
}

// The data members a class declares at its own level, by name, with their declarations.
inline std::map<std::string, std::string> data_members(const ClassCode &c) {
  std::map<std::string, std::string> members;
  std::string level = own_level(c.body);
  level = std::regex_replace(level, std::regex("\\b(public|protected|private)\\s*:(?!:)"), ";");
  size_t start = 0;
  for (size_t end = level.find(';'); end != std::string::npos; start = end + 1, end = level.find(';', start)) {
    std::string statement = level.substr(start, end - start);
    statement = statement.substr(0, statement.find('='));
    if (statement.find('(') != std::string::npos) continue;
    static const std::regex not_member("^\\s*(using|friend|typedef|class|struct|enum|template|static)\\b");
    if (std::regex_search(statement, not_member)) continue;
    std::smatch last;
    if (!std::regex_search(statement, last, std::regex("(\\w+)\\s*$"))) continue;
    members[last[1]] = statement;
  }
  return members;
}

inline bool calls_any(const std::string &code, const std::set<std::string> &names, const std::string &but = "") {
  static const std::regex call("\\b(\\w+)\\s*\\(");
  for (auto m = std::sregex_iterator(code.begin(), code.end(), call); m != std::sregex_iterator(); ++m)
    if ((*m)[1] != but && names.count((*m)[1])) return true;
  return false;
}

inline bool mentions_any(const std::string &code, const std::set<std::string> &words) {
  static const std::regex word("\\b\\w+\\b");
  for (auto m = std::sregex_iterator(code.begin(), code.end(), word); m != std::sregex_iterator(); ++m)
    if (words.count(m->str())) return true;
  return false;
}

// What `return` hands back in a function body, joined.
inline std::string returned(const std::string &body) {
  std::string out;
  static const std::regex statement("\\breturn\\b([^;]*);");
  for (auto m = std::sregex_iterator(body.begin(), body.end(), statement); m != std::sregex_iterator(); ++m)
    out += std::string((*m)[1]) + ";";
  return out;
}

// `widgets` holds the search combo's own files, `app` the windows.
inline Scan scan(const std::vector<SourceFile> &widgets, const std::vector<SourceFile> &app) {
  std::vector<SourceFile> all = widgets;
  all.insert(all.end(), app.begin(), app.end());
  std::vector<ClassCode> classes;
  for (const SourceFile &file : all)
    for (const ClassCode &c : classes_of(file)) classes.push_back(c);
  // A class and the classes it derives from.
  std::map<std::string, std::set<std::string>> families;
  const auto ancestors = [&classes, &families](const std::string &name) -> const std::set<std::string> & {
    auto known = families.find(name);
    if (known != families.end()) return known->second;
    std::set<std::string> family = {name};
    for (bool grew = true; grew;) {
      grew = false;
      for (const ClassCode &c : classes)
        if (family.count(c.name))
          for (const std::string &b : c.bases) grew |= family.insert(b).second;
    }
    return families[name] = family;
  };

  // The search combo and the choosers, with the classes they are built from.
  std::set<std::string> field_types = {"SearchCombo3", "SearchComboContent3"};
  std::set<std::string> field_classes = ancestors("SearchComboContent3");
  static const std::regex hands_out("\\b(?:SearchComboContent3\\s*<[^;{()]*>|SearchCombo3)\\s*&\\s*\\w+\\s*\\(\\s*\\)\\s*"
                                    "(?:const\\s*)?\\{\\s*return\\s+\\*?\\s*\\w+\\s*;");
  for (const ClassCode &c : classes)
    if (std::regex_search(c.body, hands_out)) {
      field_types.insert(c.name);
      for (const std::string &f : ancestors(c.name)) field_classes.insert(f);
    }

  Scan out;
  std::set<std::string> field_names;
  for (const ClassCode &c : classes) {
    for (const auto &[member, declaration] : data_members(c)) {
      static const std::regex word("\\b\\w+\\b");
      std::string found;
      for (auto w = std::sregex_iterator(declaration.begin(), declaration.end(), word); w != std::sregex_iterator(); ++w)
        if (w->str() != member && field_types.count(w->str())) found = w->str();
      if (found.empty()) continue;
      field_names.insert(member);
      // A chooser's own combo is read through the chooser's accessors: its fields are the windows'.
      if (!field_classes.count(c.name) && c.path.rfind("app/", 0) == 0) out.fields.push_back({c.name, member, found});
    }
  }

  // Value members and accessors, taken in turn until neither grows.
  const std::vector<FunctionCode> functions = functions_of(all, classes);
  std::map<std::string, std::set<std::string>> value_members;  // by class family
  std::set<std::string> accessor_names;
  const auto family_members = [&](const std::string &owner) {
    std::set<std::string> members;
    for (const std::string &f : ancestors(owner))
      for (const std::string &m : value_members[f]) members.insert(m);
    return members;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (const ClassCode &c : classes) {
      if (!field_classes.count(c.name)) continue;
      for (const auto &member : data_members(c)) {
        const std::regex assigned("\\b" + member.first + "\\s*=(?!=)\\s*([^;]*);");
        for (const FunctionCode &f : functions) {
          if (!ancestors(f.owner).count(c.name)) continue;
          for (auto a = std::sregex_iterator(f.body.begin(), f.body.end(), assigned); a != std::sregex_iterator(); ++a) {
            const std::string value = (*a)[1];
            if (value.find("cols_t.value") != std::string::npos || calls_any(value, accessor_names))
              grew |= value_members[c.name].insert(member.first).second;
          }
        }
      }
    }
    for (const FunctionCode &f : functions) {
      if (!field_classes.count(f.owner) || accessor_names.count(f.name)) continue;
      const std::string back = returned(f.body);
      if (mentions_any(back, family_members(f.owner)) || calls_any(back, accessor_names, f.name))
        grew |= accessor_names.insert(f.name).second;
    }
  }
  std::set<std::string> guarded = {"shows_choice"};
  for (bool grew = true; grew;) {
    grew = false;
    for (const FunctionCode &f : functions)
      if (accessor_names.count(f.name) && !guarded.count(f.name) && calls_any(f.body, guarded, f.name)) {
        // Every definition of the name must ask.
        bool all = true;
        for (const FunctionCode &g : functions)
          if (g.name == f.name && field_classes.count(g.owner)) all &= calls_any(g.body, guarded, g.name);
        if (all) grew |= guarded.insert(f.name).second;
      }
  }
  for (const FunctionCode &f : functions)
    if (field_classes.count(f.owner) && accessor_names.count(f.name))
      out.accessors.push_back({f.owner, f.name, f.where, guarded.count(f.name) > 0});

  static const std::regex call("\\b(\\w+)\\s*(?:->|\\.)\\s*(?:get_combo\\s*\\(\\s*\\)\\s*\\.\\s*)?(\\w+)\\s*\\(");
  static const std::regex column("\\bcols_t\\s*\\.\\s*value\\b");
  for (const SourceFile &file : app) {
    for (auto m = std::sregex_iterator(file.code.begin(), file.code.end(), call); m != std::sregex_iterator(); ++m)
      if (field_names.count((*m)[1]) && accessor_names.count((*m)[2]))
        out.reads.push_back({file.path + ":" + std::to_string(line_at(file.code, size_t(m->position()))), (*m)[1],
                             (*m)[2], guarded.count((*m)[2]) > 0});
    for (auto m = std::sregex_iterator(file.code.begin(), file.code.end(), column); m != std::sregex_iterator(); ++m)
      out.reads.push_back({file.path + ":" + std::to_string(line_at(file.code, size_t(m->position()))), "",
                           "the value column", false});
  }
  return out;
}

// The program's own sources.
inline Scan scan_sources() {
  return scan(source_files({"widgets"}), source_files({"app"}));
}

}  // namespace search_scan

#endif
