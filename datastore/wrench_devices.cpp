/*
 * Records a connected wrench in `devices`: an unknown serial is inserted with its name as type,
 * and a known one gets the name only while its type is unset.
 */
#include "datastore/wrench_devices.h"

#include "FetchIStream_common.h"

bool record_wrench(uint32_t serial, const std::string &name) {
  // Bound as unsigned long: serials above 2^31 stay positive in the table.
  const unsigned long serno = serial;
  Query known("select coalesce(trim(type),'') from devices where serno=?");
  known << serno;
  if (known.Lines() > 0) {
    // A NULL, empty or blanks-only type reads as "" here, so only those are overwritten; a set
    // type stays.
    if (known.FetchOne<std::string>().empty()) {
      Query fill_type("update devices set type=? where serno=?");
      fill_type << name << serno;
    }
    return false;
  }
  Query insert("insert into devices (serno,type) values (?,?)");
  insert << serno << name;
  return true;
}
