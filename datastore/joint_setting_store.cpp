/*
 * Converts fastener records to and from rows of joint_setting and runs the fastener page's lookup,
 * insert, update, list and delete statements. columns_from_joint_setting scales the wrench block's
 * integers into stored units, and row_values binds them with one of two rules for which zeros
 * become NULL. store_joint_setting finds an equal row with conditions that let a zero match NULL,
 * and inserts only when none is found. Update and delete open an exclusive transaction and use
 * stored_fastener to check the row again before writing, and fastener_usage decides whether
 * results hold the row's values fixed.
 */
#include "datastore/joint_setting_store.h"

#include "FetchIStream_common.h"
#include "datastore/row_columns.h"
#include "Transaction_sqlite.h"
#include "Hooks/i18n.h"
#include "Misc/Check.h"
#include "records/device_text.h"
#include "win32_utf8.h"

#include <climits>
#include <iterator>

namespace {

// Type codes that add_null is given for a NULL real and a NULL integer.
constexpr int real_type = 700;
constexpr int int_type = 23;

// Which zero values go into the row as NULL: the dialog leaves five columns empty, the import
// every column but name, unit and method.
enum class NullRule { dialog, import };

// A zero under the NULL rule becomes a NULL of the real type; -0.0 compares equal to 0 and goes
// the same way.
void bind_real(ParamList &p, double value, bool null_when_zero) {
  if (null_when_zero && value == 0)
    p.add_null(real_type);
  else
    p << value;
}

void bind_int(ParamList &p, int value, bool null_when_zero) {
  if (null_when_zero && value == 0)
    p.add_null(int_type);
  else
    p << value;
}

// The 14 values of the insert and update statements, in their column order.
ParamList row_values(const JointSettingRecord &record, NullRule rule) {
  // Under the dialog rule a torque of 0 is stored as 0, and under the import rule as NULL. Angle,
  // attention, extension and both torque tolerances become NULL on zero under either rule, and
  // name, unit and method are always bound as values.
  const JointSettingColumns c = columns_from_joint_setting(record);
  const bool all = rule == NullRule::import;
  ParamList p;
  p << c.name;
  bind_real(p, c.angle, true);
  bind_int(p, int(c.attention), true);
  bind_real(p, c.extension, true);
  bind_real(p, c.tol_lower, true);
  bind_real(p, c.tol_upper, true);
  p << c.unit << c.method;
  bind_int(p, c.tolerance_fun, all);
  bind_real(p, c.torque, all);
  bind_real(p, c.joining_torque, all);
  bind_int(p, c.tolerance_fun_angle, all);
  bind_real(p, c.tol_lower_angle, all);
  bind_real(p, c.tol_upper_angle, all);
  return p;
}

// New rows name `deleted`: the column's default would store the integer 0 on current SQLite,
// which the lists' deleted='false' never matches.
const char *const insert_text =
    "insert into joint_setting (name,angle,attention,extension, tol_lower,tol_upper,unit,method, "
    "tolerance_fun,torque, joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,deleted) "
    "values (?,?,?,?, ?,?,?, ?,?,?, ?,?,?,?,'false')";

// Returns the rowid that SQLite gave the new row.
int64_t insert_row(const JointSettingRecord &record, NullRule rule) {
  Query q(insert_text);
  q << row_values(record, rule);
  return q.LastInsertRowid();
}

// One lookup condition: a zero matches a stored NULL as well.
template <class T> void add_condition(std::string &text, ParamList &p, const char *column, T value) {
  // Angle 0 adds "and (angle is null or angle=?) " and still binds the 0, so the one placeholder
  // has its value.
  if (value == 0)
    text += std::string("and (") + column + " is null or " + column + "=?) ";
  else
    text += std::string("and ") + column + "=? ";
  // Bound in both branches, so the placeholders and the values stay in step.
  p << value;
}

// The row's next real column, as every list reads one (stored_real).
double real_column(Query_Row &row) {
  // A NULL cell is passed on as a null pointer rather than as text.
  const std::optional<std::string> cell = next_cell(row);
  return stored_real(cell ? cell->c_str() : nullptr);
}

// An integer column that fills bits of the wrench's bytes, from the whole number (stored_code): the
// int reader takes only the leading digits, so a REAL 1e300 (which an integer column keeps as REAL)
// read as the unit 1, and an infinity or a text that is no number as 0, both units the wrench knows.
int whole_int_column(Query_Row &row) { return stored_code(real_column(row)); }

}  // namespace

// Worked numbers: Torque_Set_Point 12500 gives 12.5 and Angle_Set_Point 900 gives 90.0. Angle
// tolerances use k, so 16384 gives 50 %.
JointSettingColumns columns_from_joint_setting(const JointSettingRecord &record) {
  const JointSettingBlock &b = record.block;
  constexpr float k = 0.0030517578125f;  // 100 % / 32768
  JointSettingColumns c;
  c.name = record.name;
  c.unit = b.Unit();
  c.method = b.Measuring_method();
  c.tolerance_fun = b.Tolerance_Function_Torque();
  c.tolerance_fun_angle = b.Tolerance_Function_Angle();
  // Kept in a variable because the tolerance conversion below needs it too, scaled by the unit's
  // factor.
  const float torque = float(b.Torque_Set_Point) * 0.001f;
  c.torque = torque;
  c.joining_torque = float(b.Joining_Torque) * 0.001f;
  c.angle = float(b.Angle_Set_Point) * 0.1f;
  c.extension = float(b.Extension) * 0.1f;
  c.attention = b.Attention;
  const std::pair<float, float> tol =
      tolerance_from_device(c.tolerance_fun, b.Lower_Tolerance_Limit_Torque, b.Upper_Tolerance_Limit_Torque,
                            unit_factor(c.unit) * torque);
  c.tol_lower = tol.first;
  c.tol_upper = tol.second;
  c.tol_lower_angle = float(b.Lower_Tolerance_Limit_Angle) * k;
  c.tol_upper_angle = float(b.Upper_Tolerance_Limit_Angle) * k;
  return c;
}

// Each reader takes the next cell, so the order of these calls must follow the select list;
// swapping two lines swaps their values.
JointSettingColumns read_joint_setting_columns(Query_Row &row) {
  JointSettingColumns c;
  c.unit = whole_int_column(row);
  c.method = whole_int_column(row);
  c.tolerance_fun = whole_int_column(row);
  c.torque = real_column(row);
  c.angle = real_column(row);
  c.tol_lower = real_column(row);
  c.tol_upper = real_column(row);
  c.attention = real_column(row);
  c.extension = real_column(row);
  row.read_or_default(c.name, std::string());
  c.joining_torque = real_column(row);
  c.tolerance_fun_angle = whole_int_column(row);
  c.tol_lower_angle = real_column(row);
  c.tol_upper_angle = real_column(row);
  return c;
}

JointSettingRecord load_joint_setting(int64_t id) {
  Query q("select unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,extension,name,"
          "joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle from joint_setting where id=?");
  q << id;
  Query_Row &row = q.FetchOne();
  JointSettingRecord record = joint_setting_from_columns(read_joint_setting_columns(row));
  check_eol(row, "load_joint_setting");
  // Only the low 8 bits fit in Position: id 300 gives Position 44.
  record.block.Position = uint8_t(id);
  record.id = id;
  return record;
}

int64_t store_joint_setting(const JointSettingRecord &record, bool lookup_only,
                            const std::function<void()> &keep_alive) {
  if (keep_alive) keep_alive();
  const JointSettingColumns c = columns_from_joint_setting(record);
  // Name, unit and method must match exactly, while the other columns go through add_condition.
  // min(id) picks the first match and yields NULL when nothing matches, which is read as 0.
  std::string text = "select min(id) from joint_setting where name=? and unit=? and method=? ";
  ParamList p;
  p << c.name << c.unit << c.method;
  add_condition(text, p, "angle", c.angle);
  // Cast to int as row_values binds it, so the lookup compares the same value that an insert would
  // store.
  add_condition(text, p, "attention", int(c.attention));
  add_condition(text, p, "extension", c.extension);
  add_condition(text, p, "tol_lower", c.tol_lower);
  add_condition(text, p, "tol_upper", c.tol_upper);
  add_condition(text, p, "tolerance_fun", c.tolerance_fun);
  add_condition(text, p, "torque", c.torque);
  add_condition(text, p, "joining_torque", c.joining_torque);
  add_condition(text, p, "tol_lower_angle", c.tol_lower_angle);
  add_condition(text, p, "tol_upper_angle", c.tol_upper_angle);
  add_condition(text, p, "tolerance_fun_angle", c.tolerance_fun_angle);
  Query q(text);
  q << p;
  int64_t id = 0;
  Query_Row &row = q.FetchOne();
  row.read_or_default(id, int64_t(0));
  if (id != 0 || lookup_only) return id;
  // Inserted under the import rule, so its zeros become the NULLs that the lookup above matches.
  return insert_row(record, NullRule::import);
}

int64_t insert_joint_setting(const JointSettingRecord &record) { return insert_row(record, NullRule::dialog); }

StoredRow stored_fastener(const JointSettingRecord &loaded) {
  // A row that is missing or marked deleted counts 0 and is reported as gone before any reload is
  // tried.
  Query live("select count(*) from joint_setting where id=? and deleted='false'");
  live << loaded.id;
  if (live.FetchOne<int>() == 0) return StoredRow::gone;
  const JointSettingRecord now = load_joint_setting(loaded.id);
  // The name and the whole block are compared; any other difference reports changed.
  return now.name == loaded.name && now.block == loaded.block ? StoredRow::as_loaded : StoredRow::changed;
}

StoredRow load_listed_fastener(const JointSettingRecord &listed, JointSettingRecord &stored) {
  return read_listed_rows([&listed] { return stored_fastener(listed); },
                          [&listed, &stored] { stored = load_joint_setting(listed.id); });
}

FastenerSave update_joint_setting(const JointSettingRecord &stored, const JointSettingRecord &record) {
  // In the order of row_values.
  static const char *const columns[] = {"name",          "angle",  "attention",      "extension",
                                        "tol_lower",     "tol_upper", "unit",        "method",
                                        "tolerance_fun", "torque", "joining_torque", "tolerance_fun_angle",
                                        "tol_lower_angle", "tol_upper_angle"};
  constexpr std::size_t name_column = 0;
  // Both sides use the dialog rule and are compared by null-ness and by the text each value is
  // bound with, so only real edits produce an index in differing.
  const ParamList was = row_values(stored, NullRule::dialog), now = row_values(record, NullRule::dialog);
  ADN_CHECK(now.size() == std::size(columns));
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < now.size(); ++i)
    if (was.IsNull(i) != now.IsNull(i) || was.Text(i) != now.Text(i)) differing.push_back(i);

  Transaction_sqlite tr("", false);
  // The re-check, the usage count and the update all run under the same exclusive lock, so nothing
  // can change the row between them.
  tr.open_exclusive("");
  switch (stored_fastener(stored)) {
    case StoredRow::as_loaded: break;
    // Returns before commit, so nothing is written.
    case StoredRow::gone: return FastenerSave::gone;
    case StoredRow::changed: return FastenerSave::changed;
  }
  FastenerSave outcome = FastenerSave::saved;
  if (fastener_usage(stored.id).results != 0) {
    // The indexes are in ascending order, so a last index other than 0 means a value column
    // differs. Examples: {0,9} gives values_kept and is reduced to {0}; {9} gives values_kept and
    // is cleared; {0} gives saved and is kept.
    const bool values_differ = !differing.empty() && differing.back() != name_column;
    if (values_differ) outcome = FastenerSave::values_kept;
    if (differing.empty() || differing.front() != name_column)
      differing.clear();
    else
      differing.resize(1);
  }
  if (!differing.empty()) {
    std::string text;
    ParamList p;
    for (std::size_t i : differing) {
      // Builds for example "name=?, torque=?", with one placeholder for each differing column.
      text += std::string(text.empty() ? "" : ", ") + columns[i] + "=?";
      // Each value is bound again with its own type code, and NULL stays NULL.
      if (now.IsNull(i))
        p.add_null(now.TypeCode(i));
      else
        p.add(now.Text(i), now.TypeCode(i));
    }
    // The id is bound last, for the where clause.
    p << stored.id;
    Query q("update joint_setting set " + text + " where id=?");
    q << p;
  }
  tr.commit();
  return outcome;
}

std::vector<JointSettingRecord> fastener_list_records(const ListBounds &bounds) {
  // Each count by itself: a join of both tables would multiply them.
  std::string text =
      "select id,unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,extension,name,"
      "joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,"
      "(select count(*) from sequence_joints where joint=joint_setting.id),"
      "(select count(*) from joint_data where settings_id=joint_setting.id) "
      "from joint_setting where deleted='false'";
  ParamList p;
  if (bounds.connected) {
    text += fastener_bounds_condition;
    bind_fastener_bounds(p, bounds);
  }
  text += " order by id";
  Query q(text);
  // Only bound when connected, because the text has no bound placeholders otherwise.
  if (bounds.connected) q << p;
  std::vector<JointSettingRecord> records;
  Query_Row row;
  while ((q >> row).good()) {
    int64_t id = 0;
    // Reads the id, then the 14 setting columns, then the two counts, which is the select's order.
    read_columns(row, id);
    JointSettingRecord record = joint_setting_from_columns(read_joint_setting_columns(row));
    read_columns(row, record.sequence_count, record.result_count);
    // Skipped only after the whole row has been read; a NULL name reads as empty and is skipped
    // too.
    if (record.name.empty()) continue;
    record.id = id;
    record.block.Position = uint8_t(id);
    records.push_back(record);
  }
  return records;
}

std::string copied_fastener_name(const std::string &stored) {
  // A name in another program's code page: the copy takes what the entry shows of it, so its bytes are
  // text and are cut by whole characters.
  const std::string name = valid_utf8(stored);
  const std::string suffix = std::string(" ") + norvane_tr("(COPY)");
  // The wrench counts the name's bytes in its own character set; whole characters go until it fits.
  auto fitted = [](std::string text) {
    while (utf8_to_device(text).size() > fastener_name_room) utf8_drop_last(text);
    return text;
  };
  const std::string copy = fitted(name + suffix);
  // A name that already takes all 36 bytes loses the whole suffix here and comes back unchanged,
  // which is why the code goes on below.
  if (copy != name) return copy;
  // A name filling the room would be proposed as it stands, and the copy be taken for the original:
  // the name gives way to the suffix.
  std::string head = name;
  while (!head.empty() && utf8_to_device(head + suffix).size() > fastener_name_room) utf8_drop_last(head);
  // Fitted once more in case the suffix alone is too long even after the name is used up.
  return fitted(head + suffix);
}

FastenerUsage fastener_usage(int64_t id) {
  Query q("select (select count(*) from sequence_joints where joint=?), "
          "(select count(*) from joint_data where settings_id=?)");
  q << id << id;
  FastenerUsage usage;
  Query_Row &row = q.FetchOne();
  // One row holds both counts, the steps first.
  row >> usage.steps >> usage.results;
  return usage;
}

std::string affected_sequence_name(int64_t id) {
  // With no step using the fastener, min() is NULL, no sequence matches and the name stays empty.
  Query q("select name from sequence where id in (select min(sequence) from sequence_joints where joint=?)");
  q << id;
  std::string name;
  Query_Row row;
  if ((q >> row).good()) read_columns(row, name);
  return name;
}

DeletedFastener delete_joint_setting(const JointSettingRecord &listed) {
  const int64_t id = listed.id;
  Transaction_sqlite tr("", false);
  tr.open_exclusive("");
  DeletedFastener deleted;
  deleted.row = stored_fastener(listed);
  // Returns without writing and with the usage left at zero.
  if (deleted.row != StoredRow::as_loaded) return deleted;
  const FastenerUsage usage = fastener_usage(id);
  if (usage.results == 0) {
    Query q("delete from joint_setting where id=?");
    q << id;
  } else {
    Query q("update joint_setting set deleted='true' where id=?");
    q << id;
  }
  // Steps are removed in both cases, so no sequence goes on using a deleted fastener.
  if (usage.steps != 0) {
    Query q("delete from sequence_joints where joint=?");
    q << id;
  }
  tr.commit();
  deleted.usage = usage;
  return deleted;
}
