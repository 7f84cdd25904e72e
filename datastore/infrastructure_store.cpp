#include "datastore/infrastructure_store.h"

#include "datastore/listed_row.h"
#include "datastore/row_columns.h"

namespace {

// The update a form's save makes to a listed row: only the columns whose new value differs from
// what the list showed. A value the program cannot show as stored (a text with a zero byte, a serial
// beyond 32 bits, a blob) reads as the list shows it; a field left so keeps it as stored, and a save
// that changed nothing writes nothing.
class ChangedColumns {
 public:
  template <class T>
  ChangedColumns &set(const std::string &assignment, const T &now, const T &listed) {
    if (now == listed) return *this;
    assignments_ += (assignments_.empty() ? "" : ",") + assignment;
    values_ << now;
    return *this;
  }
  void update(const std::string &table, int64_t id) const {
    if (assignments_.empty()) return;
    Query q("update " + table + " set " + assignments_ + " where id=?");
    q << values_ << id;
  }

 private:
  std::string assignments_;
  ParamList values_;
};

}  // namespace

// --- cells

std::optional<CellRecord> find_cell(int64_t id) {
  if (!id) return CellRecord();
  Query q("select name from p_infr_cell where id=?");
  q << id;
  Query_Row row;
  if (!(q >> row).good()) return std::nullopt;
  CellRecord cell("", id);
  read_columns(row, cell.name);
  return cell;
}

std::string cell_search_statement(bool typed) {
  return std::string("select id,name from p_infr_cell") +
         (typed ? " where trim(lower(name)) like trim(lower(?)) escape '!' " : "") + " order by trim(lower(name))";
}

bool cell_name_taken(const std::string &typed) {
  Query q("select id from p_infr_cell where trim(lower(name))=trim(lower(?))");
  q << typed;
  Query_Row row;
  return (q >> row).good();
}

CellRecord insert_cell(const std::string &typed) {
  Query q("insert into p_infr_cell (name) values (trim(?))");
  q << typed;
  const int64_t id = q.LastInsertRowid();
  // Read back rather than trimmed here: the database's trim is the one the comparisons meet.
  return find_cell(id).value_or(CellRecord("", id));
}

StoredRow cell_as_shown(const CellRecord &shown) {
  return stored_as_listed(find_cell(shown.id), shown,
                          [](const CellRecord &a, const CellRecord &b) { return a.id == b.id && a.name == b.name; });
}

// --- wrenches placed in cells

namespace {

// The wrench list's statement, narrowed by `where`.
Query placed_wrench_query(const std::string &where) {
  return Query(
      "select w.id,wrench,serno,cell_id,c.name from p_infr_wrench w left join p_infr_cell c on (w.cell_id=c.id)" +
      where);
}

std::vector<PlacedWrench> read_placed_wrenches(Query &q) {
  std::vector<PlacedWrench> wrenches;
  Query_Row row;
  while ((q >> row).good()) {
    PlacedWrench w;
    read_columns(row, w.id, w.type);
    const std::optional<uint32_t> serial = read_serial(row);
    w.serial = serial.value_or(0);
    w.serial_shown = serial.has_value();
    read_columns(row, w.cell_id, w.cell_name);
    wrenches.push_back(w);
  }
  return wrenches;
}

std::optional<PlacedWrench> listed_placed_wrench(int64_t id) {
  Query q = placed_wrench_query(" where w.id=?");
  q << id;
  return row_read_again(read_placed_wrenches(q));
}

StoredRow placed_wrench_as_listed(const PlacedWrench &listed) {
  return stored_as_listed(listed_placed_wrench(listed.id), listed);
}

}  // namespace

bool operator==(const PlacedWrench &a, const PlacedWrench &b) {
  return a.id == b.id && a.type == b.type && a.serial == b.serial && a.serial_shown == b.serial_shown &&
         a.cell_id == b.cell_id &&
         a.cell_name == b.cell_name;
}

std::vector<PlacedWrench> load_placed_wrenches(std::optional<uint32_t> connected_serial) {
  Query q = placed_wrench_query(connected_serial ? " where serno=?" : "");
  if (connected_serial) q << static_cast<unsigned long>(*connected_serial);
  return read_placed_wrenches(q);
}

// Each type once, however many wrenches of it are known: the field offers types, not wrenches.
std::string device_type_search_statement(bool typed) {
  return std::string("select distinct trim(type) from devices") + " where type is not null " +
         (typed ? " and trim(type) like trim(?) escape '!' " : "") + " order by trim(type)";
}

std::string serial_search_statement(bool typed, bool of_type) {
  return std::string("select serno from devices") + " where 1 " +
         (typed ? " and trim(serno) like trim(?) escape '!' " : "") + (of_type ? " and trim(type)=trim(?) " : "") +
         " order by trim(serno)";
}

std::string device_type_of(uint32_t serial) {
  Query q("select coalesce(trim(type),'') from devices where serno=?");
  q << static_cast<unsigned long>(serial);
  return q.FetchOne<std::string>();
}

StoredRow insert_placed_wrench(const std::string &type, uint32_t serial, const CellRecord &cell) {
  return act_on_listed_rows([&cell] { return cell_as_shown(cell); }, [&] {
    Query q("insert into p_infr_wrench (wrench,serno,cell_id) values (?,?,?)");
    q << type << static_cast<unsigned long>(serial) << cell.id;
  });
}

StoredRow update_placed_wrench(const PlacedWrench &listed, const std::string &type, uint32_t serial,
                               const CellRecord &cell) {
  // A cell left as listed was compared with the row; one whose row is gone stays as stored.
  const auto check = [&] {
    const StoredRow found = placed_wrench_as_listed(listed);
    return found == StoredRow::as_loaded && cell.id != listed.cell_id ? cell_as_shown(cell) : found;
  };
  return act_on_listed_rows(check, [&] {
    ChangedColumns()
        .set("wrench=trim(?)", type, listed.type)
        .set("serno=trim(?)", static_cast<unsigned long>(serial), static_cast<unsigned long>(listed.serial))
        .set("cell_id=?", cell.id, listed.cell_id)
        .update("p_infr_wrench", listed.id);
  });
}

StoredRow delete_placed_wrench(const PlacedWrench &listed) {
  return act_on_listed_rows([&listed] { return placed_wrench_as_listed(listed); }, [&listed] {
    Query q("delete from p_infr_wrench where id=?");
    q << listed.id;
  });
}

// --- process steps

namespace {

// The step list's statement, narrowed by `where`. A sequence, wrench or cell that is gone reads as
// id 0 and no name.
Query process_step_query(const std::string &where) {
  return Query("select st.id,st.step,s.id,s.name,i.id,c.name from p_infr_process_step st left join sequence s "
               "on (st.seq_id=s.id) left join p_infr_wrench i on (i.id=st.inf_id) left join p_infr_cell c on "
               "(c.id=i.cell_id)" +
               where);
}

std::vector<ProcessStep> read_process_steps(Query &q) {
  std::vector<ProcessStep> steps;
  Query_Row row;
  while ((q >> row).good()) {
    ProcessStep s;
    read_columns(row, s.id, s.step, s.sequence_id, s.sequence_name, s.wrench_id, s.cell_name);
    steps.push_back(s);
  }
  return steps;
}

std::optional<ProcessStep> listed_process_step(int64_t id) {
  Query q = process_step_query(" where st.id=?");
  q << id;
  return row_read_again(read_process_steps(q));
}

// The step as listed (none for a new one), and its sequence and wrench as their fields showed them:
// an id another copy gave to a new row meanwhile would have the step run what the user never saw.
StoredRow step_as_listed(const ProcessStep *listed, const ShownStepSequence *sequence, const ShownStepWrench *wrench) {
  if (listed) {
    const StoredRow found = stored_as_listed(listed_process_step(listed->id), *listed);
    if (found != StoredRow::as_loaded) return found;
  }
  if (sequence) {
    // A step keeps the sequence it had whatever became of it; one newly given must be one the field
    // offers, not one marked deleted.
    const bool kept = listed && sequence->id == listed->sequence_id;
    const StoredRow found = step_sequence_as_shown(*sequence, !kept);
    if (found != StoredRow::as_loaded) return found;
  }
  return wrench ? step_wrench_as_shown(*wrench) : StoredRow::as_loaded;
}

}  // namespace

bool operator==(const ProcessStep &a, const ProcessStep &b) {
  return a.id == b.id && a.step == b.step && a.sequence_id == b.sequence_id && a.sequence_name == b.sequence_name &&
         a.wrench_id == b.wrench_id && a.cell_name == b.cell_name;
}

std::vector<ProcessStep> load_process_steps() {
  Query q = process_step_query("");
  return read_process_steps(q);
}

std::string step_search_statement(bool typed) {
  return std::string("select id,step from p_infr_process_step") +
         (typed ? " where trim(lower(step)) like trim(lower(?)) escape '!' " : "") + " order by trim(lower(step))";
}

std::string sequence_search_statement(bool typed) {
  return std::string("select id,name from sequence where deleted='false'") +
         (typed ? " and trim(lower(name)) like trim(lower(?)) escape '!' " : "") + " order by trim(lower(name))";
}

std::string wrench_choice_search_statement(bool typed) {
  return std::string("select i.id,c.name,i.serno from p_infr_wrench i join p_infr_cell c on (i.cell_id=c.id) ") +
         (typed ? " where trim(lower(c.name)) like trim(lower(?)) escape '!' " : "") + " order by c.name";
}

std::string slot_step_search_statement(bool of_cell, bool typed) {
  std::string text = "select p.id,p.step from p_infr_process_step p join p_infr_wrench i on (p.inf_id=i.id";
  if (of_cell) text += " and i.cell_id=?";
  text += ") join sequence s on (s.id=p.seq_id)";
  if (typed) text += " where trim(lower(p.step)) like trim(lower(?)) escape '!' ";
  text += " order by p.step";
  return text;
}

bool operator==(const ShownStepSequence &a, const ShownStepSequence &b) { return a.id == b.id && a.name == b.name; }

bool operator==(const ShownStepWrench &a, const ShownStepWrench &b) {
  return a.id == b.id && a.cell_name == b.cell_name && a.serial == b.serial;
}

ShownStepWrench shown_step_wrench(const PlacedWrench &listed) {
  return ShownStepWrench{listed.id, listed.cell_name, listed.serial};
}

StoredRow step_sequence_as_shown(const ShownStepSequence &shown, bool offered) {
  Query q(std::string("select name from sequence where id=?") + (offered ? " and deleted='false'" : ""));
  q << shown.id;
  Query_Row row;
  std::optional<ShownStepSequence> now;
  if ((q >> row).good()) {
    now = ShownStepSequence{shown.id, ""};
    row.read_or_default(now->name, std::string());
  }
  return stored_as_listed(now, shown);
}

StoredRow step_wrench_as_shown(const ShownStepWrench &shown) {
  std::optional<ShownStepWrench> now;
  if (const std::optional<PlacedWrench> wrench = listed_placed_wrench(shown.id)) {
    now = shown_step_wrench(*wrench);
    // A field that never read the serial number did not show it.
    if (!shown.serial) now->serial.reset();
  }
  return stored_as_listed(now, shown);
}

bool step_name_taken(const std::string &name) {
  Query q("select id from p_infr_process_step where trim(lower(step))=trim(lower(?))");
  q << name;
  Query_Row row;
  return (q >> row).good();
}

StoredRow insert_process_step(const std::string &name, const ShownStepSequence &sequence,
                              const ShownStepWrench &wrench) {
  return act_on_listed_rows([&] { return step_as_listed(nullptr, &sequence, &wrench); }, [&] {
    Query q("insert into p_infr_process_step (step,seq_id,inf_id) values (?,?,?)");
    q << name << sequence.id << wrench.id;
  });
}

StoredRow update_process_step(const ProcessStep &listed, const std::string &name, const ShownStepSequence &sequence,
                              const ShownStepWrench &wrench) {
  return act_on_listed_rows([&] { return step_as_listed(&listed, &sequence, &wrench); }, [&] {
    ChangedColumns()
        .set("step=trim(?)", name, listed.step)
        .set("seq_id=?", sequence.id, listed.sequence_id)
        .set("inf_id=?", wrench.id, listed.wrench_id)
        .update("p_infr_process_step", listed.id);
  });
}

StoredRow delete_process_step(const ProcessStep &listed) {
  return act_on_listed_rows([&listed] { return step_as_listed(&listed, nullptr, nullptr); }, [&listed] {
    Query q("delete from p_infr_process_step where id=?");
    q << listed.id;
  });
}

std::vector<std::string> process_steps_of_sequence(int64_t id) {
  std::vector<std::string> names;
  // The program never creates the infrastructure tables: a database without them has no step.
  Query table("select count(*) from sqlite_master where type='table' and name='p_infr_process_step'");
  if (table.FetchOne<int>() == 0) return names;
  Query q("select step from p_infr_process_step where seq_id=? order by trim(lower(step))");
  q << id;
  Query_Row row;
  while ((q >> row).good()) {
    std::string name;
    read_columns(row, name);
    names.push_back(name);
  }
  return names;
}
