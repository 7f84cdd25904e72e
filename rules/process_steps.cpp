/*
 * Lists, searches and edits process steps. The list joins each step to its sequence and placed
 * wrench, then looks up the wrench's cell name with one further query per row. The search
 * statements leave their pattern placeholder to the caller. wrench_choice_text composes what a
 * wrench choice shows from the id and cell name those rows give.
 */
#include "rules/process_steps.h"

#include "FetchIStream_common.h"
#include "auto_conversion.h"

std::vector<ProcessStep> load_process_steps() {
  // Inner joins: a step whose sequence or wrench row is gone is not listed.
  Query q("select st.id,st.step,s.id,s.name,st.inf_id, i.cell_id from p_infr_process_step st join  sequence s on "
          "(st.seq_id=s.id) join  p_infr_wrench i on (i.id=st.inf_id)");
  std::vector<ProcessStep> steps;
  Query_Row row;
  while ((q >> row).good()) {
    ProcessStep s;
    int cell_id = 0;
    row >> s.id >> s.step >> s.sequence_id >> s.sequence_name >> s.wrench_id >> cell_id;
    // A separate query runs for each step; FetchOne fails when the cell row is absent, and that
    // ends the whole load.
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

std::string wrench_choice_text(int wrench_id, const std::string &cell_name) {
  // Example: wrench 7 in cell "Line A" reads "7:Line A".
  return int_text(wrench_id) + ":" + cell_name;
}

bool step_name_taken(const std::string &name) {
  Query q("select id from p_infr_process_step where trim(lower(step))=trim(lower(?))");
  q << name;
  Query_Row row;
  // True as soon as one row matches, however many there are.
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
