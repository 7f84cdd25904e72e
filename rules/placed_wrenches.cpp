/*
 * Reads and writes the placed-wrench rows and builds the search statements over the devices table.
 * Each function opens its own Query and binds its values in the order of the placeholders. Loading
 * joins each wrench to its cell, so the cell name comes in the same row.
 */
#include "rules/placed_wrenches.h"

#include "FetchIStream_common.h"

std::vector<PlacedWrench> load_placed_wrenches(std::optional<uint32_t> connected_serial) {
  // The inner join drops wrenches whose cell row is gone; the serial filter is appended only when
  // a serial is bound in the next line.
  Query q(std::string("select w.id,wrench,serno,cell_id,c.name from p_infr_wrench w join p_infr_cell c on "
                      "(w.cell_id=c.id)") +
          (connected_serial ? " where serno=?" : ""));
  if (connected_serial) q << static_cast<unsigned long>(*connected_serial);
  std::vector<PlacedWrench> wrenches;
  Query_Row row;
  while ((q >> row).good()) {
    PlacedWrench w;
    // The serial is read into a plain unsigned first, then stored in the uint32_t field.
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
  // "where 1" lets each optional clause start with "and"; when both clauses are present the
  // pattern is bound before the type.
  return std::string("select serno from devices") + " where 1 " + (typed ? " and trim(serno) like trim(?) " : "") +
         (of_type ? " and trim(type)=trim(?) " : "") + " order by trim(serno)";
}

std::string device_type_of(uint32_t serial) {
  // coalesce turns a null type into "" rather than a null value.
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
