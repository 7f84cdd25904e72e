/*
 * Recognises the main database's schema by hashing its stored SQL text and moves it forward to the
 * current version. schema_digest joins the CREATE texts in name order and hashes them;
 * check_schema loops inside one transaction, hashing again on each pass. An empty schema gets the
 * base script after asking, a digest found in the upgrade table runs that step and loops, and the
 * current digest gets its deleted flags mended and commits. An unknown digest is reported,
 * committed and still accepted, so any change to a statement text here alters which digests are
 * recognised.
 */
#include "datastore/db_schema.h"

#include "Misc/program_output.h"
#include "FetchIStream_common.h"
#include "Misc/TextComposition.h"
#include "SQLerror_sqlite.h"
#include "Transaction_sqlite.h"
#include "Hooks/dialog_hook.h"
#include "datastore/md5_digest.h"
#include "Hooks/i18n.h"

#include <string>

const std::string base_schema_script =
    "CREATE TABLE global_settings (\n  userid integer NOT NULL,\n  program text NOT NULL,\n  name text NOT NULL,\n"
    "  wert text\n);"
    "CREATE TABLE joint_data\n(\n  id integer primary key,\n  serno integer,\n  time integer,\n"
    "  max_torque integer,\n  max_angle integer,\n  sequence_id integer,\n  settings_id integer\n);"
    "CREATE TABLE joint_setting\n( id integer primary key,\n  unit integer,\n  method integer,\n"
    "  tolerance_fun integer,\n  torque real,\n  angle real,\n  tol_lower real,\n  tol_upper real,\n"
    "  attention real,\n  extension real,\n  name text\n, joining_torque integer, tolerance_fun_angle integer, "
    "tol_lower_angle real, tol_upper_angle real);"
    "CREATE TABLE sequence\n( id integer primary key,\n  name text\n);"
    "CREATE TABLE sequence_joints\n(\n  sequence integer not null,\n  _order integer not null,\n"
    "  joint integer not null\n);";

void upgrade_schema_1_to_2() {
  execute_statement("ALTER TABLE joint_setting ADD COLUMN deleted bool not null default false");
  execute_statement("ALTER TABLE sequence ADD COLUMN deleted bool not null default false");
}

void upgrade_schema_2_to_3() {
  execute_statement("CREATE TABLE users\n(\n  uid integer primary key,\n  name text,\n  level integer,\n"
                    "  password blob,\n  system text\n)");
}

void upgrade_schema_3_to_4() {
  execute_statement("CREATE TABLE devices\n(\n  serno integer primary key,\n"
                    "  date date not null default (date('now'))\n)");
}

void upgrade_schema_4_to_5() {
  execute_statement("ALTER TABLE joint_data ADD COLUMN deleted bool not null default false");
  execute_statement("CREATE TABLE assembly_object (id integer primary key, ident text not null unique)");
  execute_statement("ALTER TABLE joint_data ADD COLUMN assembly_object int");
}

void upgrade_schema_5_to_6() { execute_statement("ALTER TABLE devices add type text"); }

void upgrade_schema_6_to_7() { execute_statement("ALTER TABLE joint_data add slot_id int references p_infr_slot (id)"); }

// Each byte gives its high nibble then its low one: byte 0xA7 becomes "a7", so 16 bytes give 32
// characters.
std::string bytes_to_hex(const std::string &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

std::string schema_digest() {
  static const std::string analyze_table = "CREATE TABLE sqlite_stat";
  // Ordering by name keeps the text independent of creation order, and the appended ';' separates
  // the joined statements; infrastructure tables are left out, so adding them leaves the digest
  // unchanged.
  Query q("select sql||';' from sqlite_master where sql is not null and tbl_name not like 'p_infr_%' order by name");
  std::string schema;
  Query_Row row;
  while ((q >> row).good()) {
    std::string sql;
    row >> sql;
    // Skips the tables ANALYZE creates (sqlite_stat followed by more text), so running ANALYZE
    // does not make the schema unrecognised.
    if (sql.size() > analyze_table.size() && sql.compare(0, analyze_table.size(), analyze_table) == 0) continue;
    schema += sql;
  }
  const std::string bytes = md5_digest(schema);
  program_line(repeat_stream::output) << "md5 calculated to:" << bytes_to_hex(bytes);
  return bytes;
}

namespace {
const char *const empty_digest = "d41d8cd98f00b204e9800998ecf8427e";
// Reaching this digest ends the loop.
const char *const current_digest = "6bb241e567d52d18f4430f2dda605f35";

struct UpgradeStep {
  const char *digest;
  void (*step)();
};
// Matched by exact digest: a hit runs that step and the schema is hashed again on the next pass.
const UpgradeStep upgrade_steps[] = {
    {"b15025651629ab745c221b5737f39f3d", upgrade_schema_1_to_2},
    {"d57a459af0479a3ebecf30a75e0fba8a", upgrade_schema_2_to_3},
    {"1d03ec13fb31b42fa9f2a1f9d434d163", upgrade_schema_3_to_4},
    {"4ffe8579732aec96fa96252df7169c05", upgrade_schema_4_to_5},
    {"570cc80b06107d210575b1bd6ef28dc9", upgrade_schema_5_to_6},
    {"4e8348ea3bff60537f7e84a7bfbc1313", upgrade_schema_6_to_7},
};

// SQLite 3.40 stores `default false` as the integer 0, while every query compares deleted with the
// text 'false'. The schema text must not change, so the rows are mended instead; this changes no
// digest. The program's own inserts name the text, so only rows an older version wrote need it:
// the mending runs once per database, and the file's user_version (outside the schema text the
// digest reads) remembers that it ran. Mending scans every table, which at a million results is
// felt at every start.
const int deleted_flags_repaired = 1;

void repair_deleted_flags() {
  // A file never marked reads 0 here, so it gets the three updates once and the marker afterwards.
  if (Query("PRAGMA user_version").FetchOne<int>() >= deleted_flags_repaired) return;
  execute_statement("update joint_setting set deleted='false' where deleted=0");
  execute_statement("update sequence set deleted='false' where deleted=0");
  execute_statement("update joint_data set deleted='false' where deleted=0");
  execute_statement("PRAGMA user_version=" + std::to_string(deleted_flags_repaired));
}
}  // namespace

bool check_schema(std::string &status_text, void *window,
                  const std::function<void(const std::string &)> &show_schema_id) {
  try {
    // The one transaction spans every pass, so a base script, the upgrades and the mending are
    // committed together at the end.
    Transaction_sqlite transaction("", false);
    transaction.open_exclusive("");
    // Set only by an upgrade step: creating the base schema alone does not ask for a restart.
    bool changed = false;
    for (;;) {
      // Hashed on each pass because a create or an upgrade step has just changed the schema text.
      std::string digest = bytes_to_hex(schema_digest());
      show_schema_id(digest.substr(0, 8));
      if (digest == empty_digest) {
        status_text = norvane_tr("Database is empty - no operations possible.");
        show_error_box(status_text);
        show_schema_id(norvane_tr("empty"));
        if (!ask_question(window, norvane_tr("Do you want to create default database now ?"))) {
          // Declining ends without commit and reports the database as unusable.
          transaction.close();
          return false;
        }
        // Loops so the fresh schema is recognised like any other database; the empty-database
        // message is cleared because it no longer applies.
        execute_statement(base_schema_script);
        status_text.clear();
        continue;
      }
      if (digest == current_digest) {
        repair_deleted_flags();
        transaction.commit();
        if (changed)
          show_message(window, norvane_tr("Please restart the program due to changed database"), dialog_info);
        return true;
      }
      const UpgradeStep *step = nullptr;
      // A linear scan; if two entries matched, the later one would win.
      for (const UpgradeStep &s : upgrade_steps)
        if (digest == s.digest) step = &s;
      if (step) {
        step->step();
        changed = true;
        continue;
      }
      // Appended, not assigned, so text the caller put into status_text stays in front.
      status_text += TextComposition(norvane_tr("Database schema %1 not supported by program.\n"
                                                "You may experience problems during operation."))
                         .arg(digest.substr(0, 8))
                         .str();
      show_error_box(status_text);
      // Commits any upgrades that ran before this unknown digest appeared, and the program goes on
      // with the database.
      transaction.commit();
      return true;
    }
  } catch (const SQLerror_sqlite &e) {
    // Any SQL error, whether from hashing, an upgrade step, the mending or the commit, ends the
    // check as unusable.
    show_db_error_box(e);
    return false;
  }
}
