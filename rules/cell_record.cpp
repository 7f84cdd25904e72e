/*
 * Reads, searches, checks and inserts production cells in p_infr_cell through the query layer,
 * comparing names by trimmed lower case.
 */
#include "rules/cell_record.h"

#include "FetchIStream_common.h"

CellRecord::CellRecord(int id) : id(id) {
  if (!id) return;
  Query q("select name from p_infr_cell where id=?");
  q << id;
  q.FetchOne(name);
}

std::string cell_search_statement(bool typed) {
  return std::string("select id,name from p_infr_cell") +
         (typed ? " where trim(lower(name)) like trim(lower(?)) " : "") + " order by trim(lower(name))";
}

bool cell_name_taken(const std::string &typed) {
  Query q("select id from p_infr_cell where trim(lower(name))=trim(lower(?))");
  q << typed;
  Query_Row row;
  // The name is taken as soon as one matching row can be fetched.
  return (q >> row).good();
}

int insert_cell(const std::string &typed) {
  Query q("insert into p_infr_cell (name) values (trim(?))");
  q << typed;
  // The new row's id, narrowed to int.
  return q.LastInsertRowid();
}
