/*
 * Records slots of process steps in p_infr_slot and reads them back: the step a slot runs, its
 * heading, its results and its stamp. insert_shown_slot inserts a slot only while its step still
 * reads as shown; finish_slot later stamps it. The heading and result readers use left joins, so a
 * step, cell, sequence or fastener that is gone reads as 0 or empty text.
 */
#include "datastore/slot_store.h"

#include "datastore/joint_setting_store.h"
#include "datastore/row_columns.h"

#include <utility>

namespace {

constexpr int text_type = 25;
// One per column of the select in slot_heading_values; the loop reads exactly this many.
constexpr std::size_t heading_columns = 9;

void bind_text_or_null(Query &q, const std::string &text) {
  // An empty serial or order number is stored as NULL, which read_columns turns back into empty
  // text.
  if (text.empty())
    q.add_null(text_type);
  else
    q << text;
}

}  // namespace

int64_t insert_slot(const NewSlot &slot) {
  Query q("insert into p_infr_slot (proc_id,serno,op_ident,terminal,state,serialnumber,ordernumber) values "
          "(?,?,?,?,?,?,?)");
  q << slot.step_id << (unsigned long)slot.wrench_serial << slot.operator_ident << slot.terminal << slot.state;
  bind_text_or_null(q, slot.object_serial);
  bind_text_or_null(q, slot.order_number);
  return q.LastInsertRowid();
}

bool operator==(const SlotStep &a, const SlotStep &b) {
  return a.id == b.id && a.step == b.step && a.sequence_id == b.sequence_id && a.sequence_name == b.sequence_name &&
         a.cell_id == b.cell_id && a.cell_name == b.cell_name;
}

std::optional<SlotStep> slot_step(int64_t id) {
  // Sequence and wrench are inner joins, so a step whose sequence or p_infr_wrench row is gone
  // reads as none; a missing cell reads as cell_id 0 and an empty name.
  Query q("select p.step,s.id,s.name,i.cell_id,c.name from p_infr_process_step p join sequence s on (s.id=p.seq_id) "
          "join p_infr_wrench i on (i.id=p.inf_id) left join p_infr_cell c on (c.id=i.cell_id) where p.id=?");
  q << id;
  Query_Row row;
  if (!(q >> row).good()) return std::nullopt;
  SlotStep step;
  step.id = id;
  row.read_or_default(step.step, std::string()).read_or_default(step.sequence_id, int64_t(0));
  row.read_or_default(step.sequence_name, std::string()).read_or_default(step.cell_id, int64_t(0));
  row.read_or_default(step.cell_name, std::string());
  return step;
}

StoredRow insert_shown_slot(const SlotStep &shown, NewSlot slot, int64_t &id) {
  slot.step_id = shown.id;
  // The slot is inserted, and `id` set, only while slot_step still equals `shown` by operator==;
  // `slot` is a copy, so setting step_id leaves the caller's.
  return act_on_listed_rows([&shown] { return stored_as_listed(slot_step(shown.id), shown); },
                            [&] { id = insert_slot(slot); });
}

void finish_slot(int64_t id, int state) {
  Query q("update p_infr_slot set state=?,finished=datetime('now','localtime') where id=? ");
  q << state << id;
}

int slot_result_count(int64_t id, uint32_t serial) {
  Query count("select count(slot_id) from joint_data where slot_id=? and serno=?");
  count << id << (unsigned long)serial;
  return count.FetchOne<int>();
}

std::vector<std::string> slot_heading_values(int64_t id) {
  Query q("select s.started,s.finished,proc.step,seq.name,c.name,gl.wert,s.op_ident,s.ordernumber,s.serialnumber "
          "from p_infr_slot s left join p_infr_process_step proc on (s.proc_id=proc.id) left join p_infr_wrench i on "
          "(i.id=proc.inf_id) left join p_infr_cell c on (c.id=i.cell_id) left join sequence seq on "
          "(proc.seq_id=seq.id) left join global_settings gl on (gl.userid=0 and gl.program=s.terminal and "
          "gl.name='terminal_name') where s.id=? limit 1");
  q << id;
  std::vector<std::string> values;
  Query_Row row;
  if ((q >> row).good()) {
    // No row leaves the vector empty; a row gives all nine values, NULLs as empty text.
    values.resize(heading_columns);
    for (std::string &v : values) read_columns(row, v);
  }
  return values;
}

std::vector<JointResultRecord> slot_results(int64_t id) {
  // Joining p_infr_slot on serno too keeps only the slot's own wrench's results; the left join
  // keeps a result whose fastener is gone, its settings empty.
  Query q("select jd.time,jd.max_torque,jd.max_angle,jd.serno,js.id,js.unit,js.method,js.tolerance_fun,js.torque,"
          "js.angle,js.tol_lower,js.tol_upper,js.attention,js.extension,js.name,js.joining_torque,"
          "js.tolerance_fun_angle,js.tol_lower_angle,js.tol_upper_angle from joint_data jd left join joint_setting js "
          "on (jd.settings_id=js.id) join p_infr_slot s on (s.id=jd.slot_id and s.serno=jd.serno) where jd.slot_id=? "
          "order by jd.time");
  q << id;
  std::vector<JointResultRecord> results;
  Query_Row row;
  while ((q >> row).good()) {
    JointResultRecord r;
    // Read in column order, then passed in read_result_values' order; the optionals outlive the
    // call, so the c_str pointers stay valid and a NULL passes as nullptr.
    const std::optional<std::string> time = next_cell(row), torque = next_cell(row), angle = next_cell(row),
                                      serno = next_cell(row);
    auto text = [](const std::optional<std::string> &cell) { return cell ? cell->c_str() : nullptr; };
    read_result_values(text(serno), text(time), text(torque), text(angle), r);
    int64_t setting_id = 0;
    read_columns(row, setting_id);
    // Reads the columns from js.unit on.
    r.joint_setting = joint_setting_from_columns(read_joint_setting_columns(row));
    r.joint_setting.id = setting_id;
    r.joint_setting.block.Position = uint8_t(setting_id);
    results.push_back(std::move(r));
  }
  return results;
}

SlotStamp slot_stamp(int64_t id) {
  // finished formatted as YYYYMMDD_HHMMSS; an unfinished slot reads empty.
  Query q("select serno,strftime('%Y%m%d_%H%M%S',finished) from p_infr_slot where id=?");
  q << id;
  Query_Row &row = q.FetchOne();
  SlotStamp stamp;
  read_columns(row, stamp.serno, stamp.finished);
  check_eol(row, "export_slot_csv");
  return stamp;
}
