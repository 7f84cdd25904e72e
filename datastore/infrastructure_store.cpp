#include "datastore/infrastructure_store.h"

#include "FetchIStream_common.h"

// --- cells

std::optional<CellRecord> find_cell(int id) {
  if (!id) return CellRecord();
  Query q("select name from p_infr_cell where id=?");
  q << id;
  Query_Row row;
  if (!(q >> row).good()) return std::nullopt;
  CellRecord cell("", id);
  row >> cell.name;
  return cell;
}

std::string cell_search_statement(bool typed) {
  return std::string("select id,name from p_infr_cell") +
         (typed ? " where trim(lower(name)) like trim(lower(?)) " : "") + " order by trim(lower(name))";
}

bool cell_name_taken(const std::string &typed) {
  Query q("select id from p_infr_cell where trim(lower(name))=trim(lower(?))");
  q << typed;
  Query_Row row;
  return (q >> row).good();
}

int insert_cell(const std::string &typed) {
  Query q("insert into p_infr_cell (name) values (trim(?))");
  q << typed;
  return q.LastInsertRowid();
}

// --- wrenches placed in cells

std::vector<PlacedWrench> load_placed_wrenches(std::optional<uint32_t> connected_serial) {
  Query q(std::string("select w.id,wrench,serno,cell_id,c.name from p_infr_wrench w join p_infr_cell c on "
                      "(w.cell_id=c.id)") +
          (connected_serial ? " where serno=?" : ""));
  if (connected_serial) q << static_cast<unsigned long>(*connected_serial);
  std::vector<PlacedWrench> wrenches;
  Query_Row row;
  while ((q >> row).good()) {
    PlacedWrench w;
    unsigned serial = 0;
    row >> w.id >> w.type >> serial >> w.cell_id >> w.cell_name;
    w.serial = serial;
    wrenches.push_back(w);
  }
  return wrenches;
}

std::string device_type_search_statement(bool typed) {
  return std::string("select trim(type) from devices") + " where type is not null " +
         (typed ? " and trim(type) like trim(?) " : "") + " order by trim(type)";
}

std::string serial_search_statement(bool typed, bool of_type) {
  return std::string("select serno from devices") + " where 1 " + (typed ? " and trim(serno) like trim(?) " : "") +
         (of_type ? " and trim(type)=trim(?) " : "") + " order by trim(serno)";
}

std::string device_type_of(uint32_t serial) {
  Query q("select coalesce(trim(type),'') from devices where serno=?");
  q << static_cast<unsigned long>(serial);
  return q.FetchOne<std::string>();
}

void insert_placed_wrench(const std::string &type, uint32_t serial, int cell_id) {
  Query q("insert into p_infr_wrench (wrench,serno,cell_id) values (?,?,?)");
  q << type << static_cast<unsigned long>(serial) << cell_id;
}

void update_placed_wrench(int id, const std::string &type, uint32_t serial, int cell_id) {
  Query q("update p_infr_wrench set wrench=trim(?), serno=trim(?), cell_id=? where id=?");
  q << type << static_cast<unsigned long>(serial) << cell_id << id;
}

void delete_placed_wrench(int id) {
  Query q("delete from p_infr_wrench where id=?");
  q << id;
}

// --- process steps

std::vector<ProcessStep> load_process_steps() {
  Query q("select st.id,st.step,s.id,s.name,st.inf_id, i.cell_id from p_infr_process_step st left join  sequence s "
          "on (st.seq_id=s.id) join  p_infr_wrench i on (i.id=st.inf_id)");
  std::vector<ProcessStep> steps;
  Query_Row row;
  while ((q >> row).good()) {
    ProcessStep s;
    int cell_id = 0;
    row >> s.id >> s.step;
    row.read_or_default(s.sequence_id, 0).read_or_default(s.sequence_name, std::string());
    row >> s.wrench_id >> cell_id;
    Query cell("select name from p_infr_cell where id=?");
    cell << cell_id;
    cell.FetchOne(s.cell_name);
    steps.push_back(s);
  }
  return steps;
}

std::string step_search_statement(bool typed) {
  return std::string("select id,step from p_infr_process_step") +
         (typed ? " where trim(lower(step)) like trim(lower(?)) " : "") + " order by trim(lower(step))";
}

std::string sequence_search_statement(bool typed) {
  return std::string("select id,name from sequence where deleted='false'") +
         (typed ? " and trim(lower(name)) like trim(lower(?)) " : "") + " order by trim(lower(name))";
}

std::string wrench_choice_search_statement(bool typed) {
  return std::string("select i.id,c.name from p_infr_wrench i join p_infr_cell c on (i.cell_id=c.id) ") +
         (typed ? " where trim(lower(c.name)) like trim(lower(?)) " : "") + " order by c.name";
}

std::string slot_step_search_statement(bool of_cell, bool typed) {
  std::string text = "select p.id,p.step from p_infr_process_step p join p_infr_wrench i on (p.inf_id=i.id";
  if (of_cell) text += " and i.cell_id=?";
  text += ") join sequence s on (s.id=p.seq_id)";
  if (typed) text += " where trim(lower(p.step)) like trim(lower(?)) ";
  text += " order by p.step";
  return text;
}

int process_step_sequence(int id) {
  Query q("select seq_id from p_infr_process_step where id=?");
  q << id;
  return q.FetchOne<int>();
}

bool step_name_taken(const std::string &name) {
  Query q("select id from p_infr_process_step where trim(lower(step))=trim(lower(?))");
  q << name;
  Query_Row row;
  return (q >> row).good();
}

void insert_process_step(const std::string &name, int sequence_id, int wrench_id) {
  Query q("insert into p_infr_process_step (step,seq_id,inf_id) values (?,?,?)");
  q << name << sequence_id << wrench_id;
}

void update_process_step(int id, const std::string &name, int sequence_id, int wrench_id) {
  Query q("update p_infr_process_step set step=trim(?), seq_id=?, inf_id=? where id=?");
  q << name << sequence_id << wrench_id << id;
}

void delete_process_step(int id) {
  Query q("delete from p_infr_process_step where id=?");
  q << id;
}

std::vector<std::string> process_steps_of_sequence(int id) {
  std::vector<std::string> names;
  // The program never creates the infrastructure tables: a database without them has no step.
  Query table("select count(*) from sqlite_master where type='table' and name='p_infr_process_step'");
  if (table.FetchOne<int>() == 0) return names;
  Query q("select step from p_infr_process_step where seq_id=? order by trim(lower(step))");
  q << id;
  Query_Row row;
  while ((q >> row).good()) {
    std::string name;
    row >> name;
    names.push_back(name);
  }
  return names;
}
