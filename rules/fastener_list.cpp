/*
 * Reads the fastener settings not marked deleted, with their usage counts, in one query; the range
 * clause and its bound values are added only while the range is active.
 */
#include "rules/fastener_list.h"

#include "FetchIStream_common.h"
#include "datastore/joint_setting_store.h"

const char *const fastener_range_condition =
    " and ((coalesce(torque,?) between ? and ? and coalesce(joining_torque,?) between ? and ? and (method&?)!=?) or "
    "  (coalesce(joining_torque,?) between ? and ? and method&?=?)  or   (coalesce(torque,?) between ? and ? and "
    "method&?=0) ) ";

void bind_fastener_range(ParamList &p, const ListRange &range) {
  const double lo = range.lo, hi = range.hi;
  // Values follow placeholder order. Each coalesce default is lo, so a NULL value falls within the
  // range. 12 masks method bits 2-3, and 4 is the value there that selects the angle-only clause.
  p << lo << lo << hi << lo << lo << hi << 12 << 4 << lo << lo << hi << 12 << 4 << lo << lo << hi << 12;
}

std::vector<JointSettingRecord> fastener_list_records(const ListRange &range) {
  // Each count by itself: a join of both tables would multiply them.
  std::string text =
      "select id,unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,extension,name,"
      "joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,"
      "(select count(*) from sequence_joints where joint=joint_setting.id),"
      "(select count(*) from joint_data where settings_id=joint_setting.id) "
      "from joint_setting where deleted='false'";
  ParamList p;
  if (range.active) {
    text += fastener_range_condition;
    bind_fastener_range(p, range);
  }
  text += " order by id";
  Query q(text);
  if (range.active) q << p;
  std::vector<JointSettingRecord> records;
  Query_Row row;
  while ((q >> row).good()) {
    int id = 0;
    // Columns are read in select order: the id, then the setting columns, then both counts; a
    // nameless row is dropped only after all of them are read.
    row >> id;
    JointSettingRecord record = joint_setting_from_columns(read_joint_setting_columns(row));
    row >> record.sequence_count >> record.result_count;
    if (record.name.empty()) continue;
    record.id = id;
    // Position takes only the id's low byte, while record.id keeps the whole id.
    record.block.Position = uint8_t(id);
    records.push_back(record);
  }
  return records;
}
