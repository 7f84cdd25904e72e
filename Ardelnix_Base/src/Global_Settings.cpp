/*
 * Stores one text setting per user id, program and name through two swappable function pointers,
 * one loading and one saving. The pointers start on the printing hooks and use_database switches
 * both to the table-backed hooks. A Global_Settings object loads its value once, when it is built,
 * through whichever load hook is current at that moment; set_value and save_value write through
 * the current save hook.
 */
#include "Global_Settings.h"

#include "Misc/program_output.h"
#include "FetchIStream_common.h"


// File-wide state shared by every object; a hook switch affects only objects built afterwards.
static Global_Settings::load_hook current_load = &Global_Settings::print_load;
static Global_Settings::save_hook current_save = &Global_Settings::print_save;

Global_Settings::Global_Settings(std::int64_t userid, const std::string &program, const std::string &name)
    : userid_(userid), program_(program), name_(name), value_(current_load(userid, program, name)) {}

void Global_Settings::set_value(const std::string &value) {
  current_save(userid_, program_, name_, value);
  // Assigned only after the save returns, so a throwing save keeps the old value.
  value_ = value;
}

void Global_Settings::save_value(std::int64_t userid, const std::string &program, const std::string &name,
                                 const std::string &value) {
  current_save(userid, program, name, value);
}

void Global_Settings::set_hooks(load_hook load, save_hook save) {
  if (load)
    current_load = load;
  if (save)
    current_save = save;
}

void Global_Settings::use_database(bool on) {
  if (on)
    set_hooks(&db_load, &db_save);
  else
    set_hooks(&print_load, &print_save);
}

std::string Global_Settings::print_load(std::int64_t userid, const std::string &program, const std::string &name) {
  program_line(repeat_stream::output) << "Global_Settings: [" << userid << "," << program << "," << name << "]";
  // The printing load always gives the empty text.
  return "";
}

void Global_Settings::print_save(std::int64_t userid, const std::string &program, const std::string &name,
                                 const std::string &value) {
  program_line(repeat_stream::output, "Global_Settings: [" + std::to_string(userid) + "," + program + "," + name + "]=")
      << "Global_Settings: [" << userid << "," << program << "," << name << "]=" << value;
}

// The one value of a lookup; NULL gives "" and more than one row counts as not found (-2).
static std::string fetch_wert(Query &q) {
  std::string wert;
  Query_Row &row = q.FetchOne();
  // A NULL wert is read as the empty text instead of throwing.
  row.read_or_default(wert, std::string());
  return wert;
}

std::string Global_Settings::db_load(std::int64_t userid, const std::string &program, const std::string &name) {
  // User -1 skips the personal lookup and reads only the row whose userid is NULL.
  if (userid != -1) {
    try {
      Query q("select wert from global_settings where userid=? and program=? and name=?");
      q << userid << program << name;
      return fetch_wert(q);
    } catch (const SQLerror_sqlite &e) {
      // Only "not found" (100) falls through to the shared row; any other code warns and gives "".
      if (e.Code() != 100) {
        SQLerror_sqlite::warn("Global_Settings_db:44", 0);
        return "";
      }
    }
  }
  try {
    Query q("select wert from global_settings where userid is null and program=? and name=?");
    q << program << name;
    return fetch_wert(q);
  } catch (const SQLerror_sqlite &) {
    SQLerror_sqlite::warn("Global_Settings_db:54", 100);
  }
  return "";
}

void Global_Settings::db_save(std::int64_t userid, const std::string &program, const std::string &name,
                              const std::string &value) {
  if (userid == -1) {
    Query q("update global_settings set wert=? where userid is null and program=? and name=?");
    q << value << program << name;
    // Code 100 means the update changed no row, the only case that goes on to the insert; for
    // example, the first save of a name inserts it.
    if (q.Code() != 100)
      return;
  } else {
    Query q("update global_settings set wert=? where userid=? and program=? and name=?");
    q << value << userid << program << name;
    if (q.Code() != 100)
      return;
  }
  Query ins("insert into global_settings (userid,program,name,wert) values (?,?,?,?)");
  if (userid == -1)
    ins << ParamList::null(23);
  else
    ins << userid;
  ins << program << name << value;
}
