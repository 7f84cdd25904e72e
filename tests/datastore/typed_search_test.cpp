// What a user types into a search field is matched as typed: a "%" or "_" in it is no wildcard of
// the statement's `like`, nor is the escape character or a backslash anything but itself. Every
// `like` of the stores' SQL, found in the sources, either has a pattern the program wrote itself or
// names the escape character the bound pattern (prefix_pattern) is escaped with, and every use of a
// store's search statement in the windows binds the typed text as that pattern; each search of the
// stores, found by its name in their headers, lists for a table of typed texts the rows that begin
// with the text as typed, trimmed and in any case where the search says so. The device type search
// lists each type once.

#include "datastore/infrastructure_store.h"
#include "datastore/search_rows.h"

#include "datastore/infrastructure_test_db.h"
#include "source_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The string literals of a source (comments blanked), with their C++ escapes read, and the line each
// begins on.
struct SqlLiteral {
  std::string text;
  long line;
};

std::vector<SqlLiteral> string_literals(const std::string &code) {
  std::vector<SqlLiteral> found;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '\'') {  // a character literal: passed over
      for (++i; i < code.size() && code[i] != '\''; ++i)
        if (code[i] == '\\') ++i;
      continue;
    }
    if (code[i] != '"') continue;
    const long line = source_scan::line_of(code, i);
    std::string text;
    if (i > 0 && code[i - 1] == 'R') {  // R"delimiter( ... )delimiter"
      const size_t open = code.find('(', i);
      const std::string close = ")" + code.substr(i + 1, open - i - 1) + "\"";
      const size_t end = code.find(close, open);
      text = code.substr(open + 1, end - open - 1);
      i = end + close.size() - 1;
    } else {
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\\' && i + 1 < code.size()) {
          const char c = code[++i];
          text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
          text += code[i];
        }
      }
    }
    found.push_back({text, line});
  }
  return found;
}

// A `like` found in a literal: where, its literal, and whether its pattern is safe from typed text:
// a text the statement writes itself ('...'), or one that names the bound pattern's escape character
// in the same literal.
struct LikeFound {
  std::string where;
  std::string literal;
  bool safe;
};

std::vector<LikeFound> likes_in(const std::vector<source_scan::SourceFile> &files) {
  static const std::regex like("\\blike\\b", std::regex::icase);
  static const std::regex fixed_pattern("^\\s*'([^']|'')*'", std::regex::icase);
  static const std::regex escape_clause("\\bescape\\s*'(.)'", std::regex::icase);
  std::vector<LikeFound> found;
  for (const source_scan::SourceFile &file : files)
    for (const SqlLiteral &literal : string_literals(source_scan::without_comments(file.text)))
      for (auto m = std::sregex_iterator(literal.text.begin(), literal.text.end(), like); m != std::sregex_iterator();
           ++m) {
        const std::string rest = literal.text.substr(size_t(m->position() + m->length()));
        std::smatch escape;
        const bool escaped = std::regex_search(rest, escape, escape_clause) && escape[1] == std::string(1, like_escape);
        found.push_back({file.relative + ":" + std::to_string(literal.line), literal.text,
                         std::regex_search(rest, fixed_pattern) || escaped});
      }
  return found;
}

std::vector<std::string> unsafe(const std::vector<LikeFound> &likes) {
  std::vector<std::string> out;
  for (const LikeFound &l : likes)
    if (!l.safe) out.push_back(l.where + ": " + l.literal);
  return out;
}

TEST(TypedTextLikes, TheScanTellsAPatternTypedTextReachesWithoutTheEscapeFromOneThatIsSafe) {
  const std::vector<source_scan::SourceFile> files = {{"datastore/searches.cpp", R"(
// "where name like ?" in a comment is no statement
std::string a(bool typed) { return std::string("select id from t") + (typed ? " where name like trim(?) " : ""); }
std::string b() { return "select id from t where trim(lower(name)) LIKE trim(lower(?)) ESCAPE '!' order by id"; }
std::string c() { return "select id from t where name like ? escape '\\'"; }
std::string d() { return "select sql from sqlite_master where tbl_name not like 'p_infr_%' and x=?"; }
std::string e() { return std::string(" where name like ") + pattern_of(typed); }
const char f = '"';
std::string g() { return R"sql(select id from t where name like ?)sql"; }
)"}};
  const std::vector<LikeFound> likes = likes_in(files);
  EXPECT_EQ(likes.size(), 6u);
  EXPECT_EQ(unsafe(likes), (std::vector<std::string>{
                               "datastore/searches.cpp:3:  where name like trim(?) ",
                               "datastore/searches.cpp:5: select id from t where name like ? escape '\\'",
                               "datastore/searches.cpp:7:  where name like ",
                               "datastore/searches.cpp:9: select id from t where name like ?",
                           }));
}

// The program's statements are in the stores and the framework's query layer beneath them.
TEST(TypedTextLikes, EveryLikeOfTheStoresSqlTakesTypedTextOnlyEscaped) {
  const std::vector<LikeFound> likes = likes_in(source_scan::source_files({"datastore", "Ardelnix_Base"}));
  // What the stores hold today, for a reader of a failure: the seven searches and the schema's digest.
  EXPECT_GE(likes.size(), 8u);
  EXPECT_EQ(unsafe(likes), std::vector<std::string>{});
}

// Each use of a store's search statement in the sources whose typed text may be bound otherwise than
// as its pattern: the statement stands neither within open_search's arguments nor in a block that
// binds prefix_pattern.
std::vector<std::string> searches_bound_unescaped(const std::vector<source_scan::SourceFile> &files) {
  static const std::regex use("\\b(\\w+_search_statement)\\s*\\(");
  std::vector<std::string> found;
  for (const source_scan::SourceFile &file : files) {
    const std::string code = source_scan::without_literals(source_scan::without_comments(file.text));
    for (auto m = std::sregex_iterator(code.begin(), code.end(), use); m != std::sregex_iterator(); ++m) {
      const size_t at = size_t(m->position());
      // The calls the statement stands in the arguments of, and the block around them.
      bool in_open_search = false;
      size_t block = std::string::npos;
      int parens = 0, braces = 0;
      for (size_t i = at; i-- > 0 && block == std::string::npos;) {
        const char c = code[i];
        if (c == ')') ++parens;
        if (c == '(' && parens-- == 0) {
          parens = 0;
          in_open_search |= std::regex_search(code.substr(0, i), std::regex("\\bopen_search\\s*$"));
        }
        if (c == '}') ++braces;
        if (c == '{' && braces-- == 0) block = i;
      }
      if (in_open_search) continue;
      if (block != std::string::npos &&
          code.substr(block, source_scan::closing_brace(code, block) - block).find("prefix_pattern(") !=
              std::string::npos)
        continue;
      found.push_back(file.relative + ":" + std::to_string(source_scan::line_of(code, at)) + " " + m->str(1));
    }
  }
  return found;
}

TEST(TypedTextLikes, TheScanFindsASearchWhoseTypedTextIsBoundOtherwiseThanAsItsPattern) {
  const std::vector<source_scan::SourceFile> files = {{"app/fields.cpp", R"(
auto a(bool typed) { return open_search(cell_search_statement(typed), typed, combo->entry_text()); }
auto b(bool typed) {
  auto q = std::make_unique<SearchRows>(slot_step_search_statement(true, typed));
  if (typed) *q << prefix_pattern(combo->entry_text());
  return q;
}
auto c(bool typed) {
  auto q = std::make_unique<SearchRows>(step_search_statement(typed));
  if (typed) *q << combo->entry_text() + "%";  // prefix_pattern( in a comment binds nothing
  return q;
}
auto d(bool typed) { return open_search(std::string(step_search_statement(typed)) + " limit 9", typed, text); }
)"}};
  EXPECT_EQ(searches_bound_unescaped(files), std::vector<std::string>{"app/fields.cpp:9 step_search_statement"});
}

// The windows bind typed text only as its escaped pattern.
TEST(TypedTextLikes, EveryWindowBindsTheTypedTextAsItsEscapedPattern) {
  const std::vector<source_scan::SourceFile> files = source_scan::source_files({"app", "rules", "widgets"});
  std::vector<std::string> uses;
  for (const source_scan::SourceFile &file : files)
    if (file.text.find("_search_statement(") != std::string::npos) uses.push_back(file.relative);
  EXPECT_FALSE(uses.empty());
  EXPECT_EQ(searches_bound_unescaped(files), std::vector<std::string>{});
}

// The names every search of names finds in its table; a device of one type is known twice.
const std::vector<std::string> typed_search_names = {"X_1", "XY1", "50% torque", "500 Nm", "a!b", "a\\b", "ab", "xylo"};

class TypedSearch : public InfrastructureTablesDb {
 protected:
  void SetUp() override {
    InfrastructureTablesDb::SetUp();
    std::string rows;
    for (size_t i = 0; i < typed_search_names.size(); ++i) {
      const std::string id = std::to_string(i + 1), name = "'" + typed_search_names[i] + "'";
      rows += "insert into p_infr_cell (id,name) values (" + id + "," + name + ");" +
              "insert into p_infr_wrench (id,wrench,serno,cell_id) values (" + id + ",'Q87'," + id + "," + id + ");" +
              "insert into sequence (id,name,deleted) values (" + id + "," + name + ",'false');" +
              "insert into p_infr_process_step (id,step,seq_id,inf_id) values (" + id + "," + name + ",1,1);" +
              "insert into devices (serno,date,type) values (" + std::to_string(204512 + i) + ",'2026-01-05'," + name +
              ");";
    }
    execute_statement(rows + "insert into devices (serno,date,type) values (304512,'2026-01-05','X_1');");
  }
};

// The text column of each row a search lists, the row read as the field reads it.
template <class... Columns>
std::vector<std::string> read_texts(SearchRows &rows) {
  std::vector<std::string> texts;
  std::tuple<Columns...> row;
  while (std::apply([&rows](auto &...c) { return rows.next(c...); }, row)) texts.push_back(std::get<std::string>(row));
  return texts;
}

// Each search of the stores: what it lists for a typed text, as the field offers it, sorted.
struct NamedSearch {
  const char *statement;  // the store's function that makes it
  bool of_serials;
  std::vector<std::string> (*listed)(const std::string &typed);
};

std::vector<std::string> sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

const std::vector<NamedSearch> &named_searches() {
  static const std::vector<NamedSearch> searches = {
      {"cell_search_statement", false,
       [](const std::string &typed) {
         return read_texts<int64_t, std::string>(*open_search(cell_search_statement(true), true, typed));
       }},
      {"device_type_search_statement", false,
       [](const std::string &typed) {
         return read_texts<std::string>(*open_search(device_type_search_statement(true), true, typed));
       }},
      {"serial_search_statement", true,
       [](const std::string &typed) {
         std::unique_ptr<SearchRows> rows = open_search(serial_search_statement(true, false), true, typed);
         std::vector<std::string> texts;
         for (unsigned serial = 0; rows->next(serial);) texts.push_back(std::to_string(serial));
         return texts;
       }},
      {"step_search_statement", false,
       [](const std::string &typed) {
         return read_texts<int64_t, std::string>(*open_search(step_search_statement(true), true, typed));
       }},
      {"sequence_search_statement", false,
       [](const std::string &typed) {
         return read_texts<int64_t, std::string>(*open_search(sequence_search_statement(true), true, typed));
       }},
      {"wrench_choice_search_statement", false,
       [](const std::string &typed) {
         return read_texts<int64_t, std::string, unsigned>(
             *open_search(wrench_choice_search_statement(true), true, typed));
       }},
      // The slot binds its cell before the typed text.
      {"slot_step_search_statement", false,
       [](const std::string &typed) {
         SearchRows rows(slot_step_search_statement(true, true));
         rows << int64_t(1) << prefix_pattern(typed);
         return read_texts<int64_t, std::string>(rows);
       }},
  };
  return searches;
}

// Every search the stores' headers declare has its row above.
TEST(TypedTextLikes, TheTableHoldsEverySearchOfTheStores) {
  std::set<std::string> declared, rows;
  static const std::regex declaration("\\bstd::string\\s+(\\w+_search_statement)\\s*\\(");
  for (const source_scan::SourceFile &file : source_scan::source_files({"datastore"})) {
    const std::string code = source_scan::without_comments(file.text);
    for (auto m = std::sregex_iterator(code.begin(), code.end(), declaration); m != std::sregex_iterator(); ++m)
      declared.insert((*m)[1]);
  }
  for (const NamedSearch &s : named_searches()) rows.insert(s.statement);
  EXPECT_FALSE(declared.empty());
  EXPECT_EQ(rows, declared);
}

TEST_F(TypedSearch, EachSearchListsWhatBeginsWithTheTextAsTyped) {
  const std::vector<std::string> names = sorted(typed_search_names);
  const std::vector<std::string> serials = {"204512", "204513", "204514", "204515", "204516",
                                            "204517", "204518", "204519", "304512"};
  const std::map<bool, std::vector<std::pair<std::string, std::vector<std::string>>>> typed_rows = {
      {false,
       {
           {"", names},
           {"x", {"XY1", "X_1", "xylo"}},
           {"  X", {"XY1", "X_1", "xylo"}},  // leading blanks go with the pattern's trim
           {"X_", {"X_1"}},
           {"x_1", {"X_1"}},
           {"_", {}},
           {"50", {"50% torque", "500 Nm"}},
           {"50%", {"50% torque"}},
           {"%", {}},
           {"%torque", {}},
           {"a!", {"a!b"}},
           {"a!b", {"a!b"}},
           {"!", {}},
           {"a\\", {"a\\b"}},
           {"a\\b", {"a\\b"}},
           {"a", {"a!b", "a\\b", "ab"}},
           {"zz", {}},
       }},
      {true,
       {
           {"", serials},
           {"20451", {"204512", "204513", "204514", "204515", "204516", "204517", "204518", "204519"}},
           {"20451_", {}},
           {"2045%", {}},
           {"%", {}},
           {"3", {"304512"}},
       }},
  };
  for (const NamedSearch &search : named_searches())
    for (const auto &[typed, listed] : typed_rows.at(search.of_serials))
      EXPECT_EQ(sorted(search.listed(typed)), listed) << search.statement << " typed [" << typed << "]";
  // A parameter bound after the typed pattern is still the statement's: its escape clause hides no
  // placeholder from the query layer.
  std::unique_ptr<SearchRows> of_type = open_search(serial_search_statement(true, true), true, "2045");
  *of_type << std::string("X_1");
  unsigned serial = 0;
  ASSERT_TRUE(of_type->next(serial));
  EXPECT_EQ(serial, 204512u);
  EXPECT_FALSE(of_type->next(serial));
}

// The field offers types: a type of several known wrenches is one choice, in the whole list too.
TEST_F(TypedSearch, TheDeviceTypeSearchListsEachTypeOnce) {
  EXPECT_EQ(read_texts<std::string>(*open_search(device_type_search_statement(false), false, "")),
            (std::vector<std::string>{"50% torque", "500 Nm", "XY1", "X_1", "a!b", "a\\b", "ab", "xylo"}));
  EXPECT_EQ(read_texts<std::string>(*open_search(device_type_search_statement(true), true, "X_")),
            std::vector<std::string>{"X_1"});
}

}  // namespace
