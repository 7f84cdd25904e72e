// The schema check over fixture databases of every kind it may meet. The digests of the files it
// leaves are computed apart from the program by tests/datastore/schema_digest.py (Python's hashlib).

#include "datastore/db_schema.h"

#include "FetchIStream_common.h"
#include "SQLerror_sqlite.h"
#include "Hooks/dialog_hook.h"
#include "dbconnect_shared.h"
#include "read_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The digest of a current, version-7 schema; it also ends all_digests.
const char *const v7_digest = "6bb241e567d52d18f4430f2dda605f35";

// Runs the Python oracle and returns the first line of its output without the newline. A missing
// variable or a failed popen returns a message instead, which then shows in the failing
// comparison.
std::string oracle_digest(const std::string &path) {
  const char *top = std::getenv("NORVANE_SOURCE_DIR");
  if (!top) return "NORVANE_SOURCE_DIR is not set";
  std::string cmd = std::string(NORVANE_PYTHON) + " '" + top + "/tests/datastore/schema_digest.py' '" + path + "'";
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return "popen failed";
  char buf[128] = {};
  std::string out = fgets(buf, sizeof buf, p) ? buf : "";
  pclose(p);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Runs statements on a file through the program's own connection, as an older program version would have.
void with_db(const std::string &path, const std::function<void()> &work) {
  // A throw from work skips the close, leaving the connection open for the next test.
  dbconnect(ConnParams("", path));
  work();
  dbclose("");
}

// The base script is version 1; each further version applies one more upgrade step. Version 3, for
// example, runs the base script, then steps[0] and steps[1].
void build_version(const std::string &path, int version) {
  static void (*const steps[])() = {upgrade_schema_1_to_2, upgrade_schema_2_to_3, upgrade_schema_3_to_4,
                                    upgrade_schema_4_to_5, upgrade_schema_5_to_6, upgrade_schema_6_to_7};
  with_db(path, [&] {
    execute_statement(base_schema_script);
    for (int v = 1; v < version; ++v) steps[v - 1]();
  });
}

struct Outcome {
  bool result = false;
  std::string status;
  std::vector<std::string> md5_lines;  // the 32 hex digits of each line
  std::vector<std::string> labels;
  std::vector<std::string> boxes;  // "question:<text>", "error:<text>", "info:<text>"
};

// Questions are answered yes or no from answer_yes; every other box is acknowledged. Stdout is
// captured around check_schema because the digests only appear in its printed lines. The
// 18-character "md5 calculated to:" prefix is cut off to leave the digest. The answerer is removed
// again so later tests see no recorder.
Outcome run_check(const std::string &path, bool answer_yes) {
  Outcome out;
  set_dialog_answerer([&](const DialogRequest &r) {
    if (r.kind == DialogRequest::question) {
      out.boxes.push_back("question:" + r.text);
      return answer_yes ? int(dialog_yes) : int(dialog_no);
    }
    out.boxes.push_back(std::string(r.type == dialog_info ? "info:" : "error:") + r.text);
    return int(dialog_ok);
  });
  dbconnect(ConnParams("", path));
  testing::internal::CaptureStdout();
  out.result = check_schema(out.status, nullptr, [&](const std::string &id) { out.labels.push_back(id); });
  std::istringstream lines(testing::internal::GetCapturedStdout());
  dbclose("");
  set_dialog_answerer(nullptr);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("md5 calculated to:", 0) == 0) out.md5_lines.push_back(line.substr(18));
  return out;
}

// Each test gets a fresh temporary folder holding norvane.db.
class SchemaFile : public testing::Test {
 protected:
  const TempDir temp;
  const std::string dir = temp.path, path = temp.file("norvane.db");
};

// Digests in the order the check meets them: index 0 for an empty file, then index v for schema
// version v, up to 7.
const std::vector<std::string> all_digests = {
    "d41d8cd98f00b204e9800998ecf8427e", "b15025651629ab745c221b5737f39f3d", "d57a459af0479a3ebecf30a75e0fba8a",
    "1d03ec13fb31b42fa9f2a1f9d434d163", "4ffe8579732aec96fa96252df7169c05", "570cc80b06107d210575b1bd6ef28dc9",
    "4e8348ea3bff60537f7e84a7bfbc1313", v7_digest};

const char *const restart = "info:Please restart the program due to changed database";
const char *const empty_msg = "Database is empty - no operations possible.";

// What a version-v file prints: its own digest, then one per upgrade up to version 7.
std::vector<std::string> tail_from(std::size_t first) {
  return std::vector<std::string>(all_digests.begin() + first, all_digests.end());
}

// The first eight hex digits of each digest, as the labels callback receives them.
std::vector<std::string> shorts(const std::vector<std::string> &digests) {
  std::vector<std::string> s;
  for (const std::string &d : digests) s.push_back(d.substr(0, 8));
  return s;
}

struct SchemaCase {
  const char *name;
  std::function<void(const std::string &)> build;
  bool answer_yes;
  bool result;
  std::string status;
  std::vector<std::string> md5_lines;
  std::vector<std::string> boxes;
  std::string digest_after;  // of the file afterwards, by the oracle
};

// Tables named p_infr_ in either case, their index, their row and the statistics ANALYZE writes.
// The case using this expects the file to be treated as empty all the same.
void only_infrastructure(const std::string &path) {
  with_db(path, [] {
    execute_statement("CREATE TABLE p_infr_cell (id integer primary key, name text)");
    execute_statement("CREATE TABLE P_INFR_X (a integer)");
    execute_statement("CREATE INDEX p_infr_cell_name on p_infr_cell(name)");
    execute_statement("insert into p_infr_cell (name) values ('a')");
    execute_statement("ANALYZE");
  });
}

// gtest names a failing case by this text instead of dumping the struct.
void PrintTo(const SchemaCase &c, std::ostream *os) { *os << c.name; }

std::vector<SchemaCase> schema_cases() {
  std::vector<SchemaCase> cases;
  // Declining creation leaves the file empty and returns false, with the empty message as status;
  // only the empty digest is printed.
  cases.push_back({"EmptyDeclined", [](const std::string &) {}, false, false, empty_msg, {all_digests[0]},
                   {std::string("error:") + empty_msg, "question:Do you want to create default database now ?"},
                   all_digests[0]});
  // Accepting creates version 1 and upgrades to 7, so all eight digests appear, followed by the
  // restart box.
  cases.push_back({"EmptyAccepted", [](const std::string &) {}, true, true, "", all_digests,
                   {std::string("error:") + empty_msg, "question:Do you want to create default database now ?", restart},
                   v7_digest});
  for (int v = 1; v <= 6; ++v) {
    static const char *const names[] = {"Version1", "Version2", "Version3", "Version4", "Version5", "Version6"};
    // An old schema is upgraded without a question, and the restart box follows.
    cases.push_back({names[v - 1], [v](const std::string &p) { build_version(p, v); }, false, true, "", tail_from(v),
                     {restart}, v7_digest});
  }
  cases.push_back({"Version7", [](const std::string &p) { build_version(p, 7); }, false, true, "", {v7_digest}, {},
                   v7_digest});
  // The warning names the first eight digits of the unrecognised digest expected below.
  const std::string warning =
      "Database schema cb4b5ca9 not supported by program.\nYou may experience problems during operation.";
  // One extra index makes an unknown schema. The check still returns true, warns, and changes
  // nothing.
  cases.push_back({"Version7WithIndex",
                   [](const std::string &p) {
                     build_version(p, 7);
                     with_db(p, [] { execute_statement("CREATE INDEX ix on joint_data(serno)"); });
                   },
                   false, true, warning, {"cb4b5ca915e61b91ab92fba3e6f2c840"}, {"error:" + warning},
                   "cb4b5ca915e61b91ab92fba3e6f2c840"});
  // Statistics left by ANALYZE after the index is dropped do not change the digest, so the file
  // counts as version 7.
  cases.push_back({"Version7Analyzed",
                   [](const std::string &p) {
                     build_version(p, 7);
                     with_db(p, [] {
                       execute_statement("CREATE INDEX ix on joint_data(serno)");
                       execute_statement("insert into joint_data (serno) values (1)");
                       execute_statement("ANALYZE");
                       execute_statement("DROP INDEX ix");
                     });
                   },
                   false, true, "", {v7_digest}, {}, v7_digest});
  cases.push_back({"OnlyInfrastructureTables", only_infrastructure, true, true, "", all_digests,
                   {std::string("error:") + empty_msg, "question:Do you want to create default database now ?", restart},
                   v7_digest});
  return cases;
}

class SchemaCheck : public SchemaFile, public testing::WithParamInterface<SchemaCase> {};

TEST_P(SchemaCheck, RecognisesCreatesAndUpgrades) {
  const SchemaCase &c = GetParam();
  c.build(path);
  Outcome out = run_check(path, c.answer_yes);
  EXPECT_EQ(out.result, c.result);
  EXPECT_EQ(out.status, c.status);
  EXPECT_EQ(out.md5_lines, c.md5_lines);
  EXPECT_EQ(out.boxes, c.boxes);
  std::vector<std::string> labels = shorts(c.md5_lines);
  // The labels follow the printed digests. When the file started empty, "empty" is reported right
  // after the first one.
  if (!c.md5_lines.empty() && c.md5_lines[0] == all_digests[0]) labels.insert(labels.begin() + 1, "empty");
  EXPECT_EQ(out.labels, labels);
  // The file's final state is checked by the separate Python oracle rather than only by the
  // program's own digest.
  EXPECT_EQ(oracle_digest(path), c.digest_after);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SchemaCheck, testing::ValuesIn(schema_cases()),
                         [](const testing::TestParamInfo<SchemaCase> &i) { return std::string(i.param.name); });

TEST_F(SchemaFile, DeclinedCreationLeavesTheFileAsItWas) {
  // Only a connect and close happen before the snapshot, so the check alone must leave the bytes
  // unchanged.
  with_db(path, [] {});
  std::string before = read_file(path);
  Outcome out = run_check(path, false);
  EXPECT_FALSE(out.result);
  EXPECT_EQ(read_file(path), before);
}

// A database another process holds exclusively, and a file that is not a database at all: the
// error box, false, and not one byte changed.
TEST_F(SchemaFile, LockedFileGivesTheDatabaseErrorBox) {
  build_version(path, 7);
  std::string before = read_file(path);
  // ready lets the parent wait until the child holds the lock. Closing release's write end lets
  // the child go.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child drops its copy of the write end, so its read returns end-of-file as soon as the
    // parent closes the only one left.
    close(release[1]);
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    char c = rc == SQLITE_OK ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(2);
    read(release[0], &c, 1);
    // _exit leaves the child without running the test framework's exit handlers.
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // Anything but 'y' means the child could not take the exclusive lock, and the test would not
  // test locking.
  ASSERT_EQ(c, 'y');
  Outcome out = run_check(path, true);
  close(release[1]);
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(out.result);
  EXPECT_EQ(out.status, "");
  EXPECT_TRUE(out.md5_lines.empty());
  ASSERT_EQ(out.boxes.size(), 1u);
  // 5 is SQLite's busy code: the exclusive lock blocks every read.
  EXPECT_EQ(out.boxes[0].rfind("error:DB-Error Code:5\n", 0), 0u) << out.boxes[0];
  EXPECT_EQ(read_file(path), before);
}

TEST_F(SchemaFile, NotADatabaseStaysByteIdentical) {
  std::string junk;
  unsigned x = 12345;
  // Fixed-seed pseudo-random bytes from the high byte of a linear congruential sequence, so the
  // junk is the same on every run.
  for (int i = 0; i < 4096; ++i) junk += char((x = x * 1103515245u + 12345u) >> 24);
  std::ofstream(path, std::ios::binary) << junk;
  Outcome out = run_check(path, true);
  EXPECT_FALSE(out.result);
  EXPECT_TRUE(out.md5_lines.empty());
  ASSERT_EQ(out.boxes.size(), 1u);
  // 26 is SQLite's code for a file that is not a database.
  EXPECT_EQ(out.boxes[0].rfind("error:DB-Error Code:26\n", 0), 0u) << out.boxes[0];
  EXPECT_EQ(read_file(path), junk);
}

std::string sqlite_cli(const std::string &path, const std::string &sql) {
  // The SQL is wrapped in single quotes for the shell, so it must not contain any; the test writes
  // its string literal with double quotes instead.
  const std::string cmd = "sqlite3 '" + path + "' '" + sql + "'";
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return "popen failed";
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// Names of the rows not flagged deleted, comma-joined in id order. ifnull gives "" when there are
// none.
std::string listed_names(const char *table) {
  Query q(std::string("select ifnull(group_concat(name,','),'') from (select name from ") + table +
          " where deleted='false' order by id)");
  return q.FetchOne<std::string>();
}

// Rows an older version wrote (before the deleted columns existed, or taking SQLite's integer 0
// from the column default) are listed by the lists' deleted='false' selects after the first check.
// The mending is remembered in the file's user_version, outside the digest: a later check no longer
// scans the tables, which the rows written with 0 behind its back show.
struct OlderDatabase {
  const char *name;
  int version;
};

class DeletedFlags : public SchemaFile, public testing::WithParamInterface<OlderDatabase> {};

TEST_P(DeletedFlags, MendedOnFirstStartOnly) {
  build_version(path, GetParam().version);
  with_db(path, [] {
    // None of these inserts gives the deleted columns a value: version 1 has no such columns, and
    // version 7 fills in its default.
    execute_statement("insert into joint_setting (name) values ('old fastener')");
    execute_statement("insert into sequence (name) values ('old sequence')");
    execute_statement("insert into joint_data (serno) values (7)");
  });
  if (GetParam().version == 7) {
    EXPECT_EQ(sqlite_cli(path, "select deleted from joint_setting"), "0\n");
  }
  // user_version still 0 marks an unmended file; the first check must set it to 1.
  EXPECT_EQ(sqlite_cli(path, "PRAGMA user_version"), "0\n");
  ASSERT_TRUE(run_check(path, false).result);
  EXPECT_EQ(sqlite_cli(path, "PRAGMA user_version"), "1\n");
  // The mending leaves the digest at version 7's, because user_version is not part of it.
  EXPECT_EQ(oracle_digest(path), v7_digest);
  with_db(path, [] {
    EXPECT_EQ(listed_names("joint_setting"), "old fastener");
    EXPECT_EQ(listed_names("sequence"), "old sequence");
    EXPECT_EQ(Query("select count(*) from joint_data where deleted='false'").FetchOne<int>(), 1);
    // Written after the mending: 'defaulted' gets the column default 0, which the second check
    // must leave as it is.
    execute_statement("insert into joint_setting (name) values ('defaulted')");
    execute_statement("insert into joint_setting (name,deleted) values ('named','false')");
    execute_statement("insert into joint_setting (name,deleted) values ('gone','true')");
  });

  const Outcome second = run_check(path, false);
  EXPECT_TRUE(second.result);
  EXPECT_TRUE(second.boxes.empty());
  // The second check does not scan again: 'defaulted' keeps its 0 while the earlier row stays
  // 'false'.
  EXPECT_EQ(sqlite_cli(path, "select name||\":\"||deleted from joint_setting order by id"),
            "old fastener:false\ndefaulted:0\nnamed:false\ngone:true\n");
  EXPECT_EQ(sqlite_cli(path, "PRAGMA user_version"), "1\n");
  EXPECT_EQ(oracle_digest(path), v7_digest);
}

INSTANTIATE_TEST_SUITE_P(Versions, DeletedFlags,
                         testing::Values(OlderDatabase{"Version1", 1}, OlderDatabase{"Version7", 7}),
                         [](const testing::TestParamInfo<OlderDatabase> &i) { return std::string(i.param.name); });

TEST(SchemaText, BaseScriptIsVersionOne) {
  EXPECT_EQ(base_schema_script.size(), 794u);
  // The explicit length keeps the leading NUL byte. Each byte becomes two lowercase hex digits,
  // and an empty input gives an empty string.
  EXPECT_EQ(bytes_to_hex(std::string("\x00\x7f\x80\xff", 4)), "007f80ff");
  EXPECT_EQ(bytes_to_hex(""), "");
}

}  // namespace
