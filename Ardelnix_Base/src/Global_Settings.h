#ifndef ARDELNIX_GLOBAL_SETTINGS_H
#define ARDELNIX_GLOBAL_SETTINGS_H

#include <cstdint>
#include <string>

// A named text value per user and program, kept in table global_settings (userid, program, name,
// wert) of the open database; while no database is open the hooks only print on standard output.
// User id 0 is shared by every user, -1 is the row whose userid is NULL.
class Global_Settings {
public:
  typedef std::string (*load_hook)(std::int64_t userid, const std::string &program, const std::string &name);
  typedef void (*save_hook)(std::int64_t userid, const std::string &program, const std::string &name,
                            const std::string &value);

  // Loads the value through the load hook.
  Global_Settings(std::int64_t userid, const std::string &program, const std::string &name);

  const std::string &value() const { return value_; }
  // Saves through the save hook, then keeps the value; unchanged when the save throws.
  void set_value(const std::string &value);
  static void save_value(std::int64_t userid, const std::string &program, const std::string &name,
                         const std::string &value);

  // A null hook leaves that hook as it is.
  static void set_hooks(load_hook load, save_hook save);
  // true: the database hooks; false: the printing hooks.
  static void use_database(bool on);

  static std::string print_load(std::int64_t userid, const std::string &program, const std::string &name);
  static void print_save(std::int64_t userid, const std::string &program, const std::string &name,
                         const std::string &value);
  // Never throws: a failed read gives "" (and a warning line when SQLite reported an error).
  static std::string db_load(std::int64_t userid, const std::string &program, const std::string &name);
  // Updates, and inserts when no row changed; SQL errors propagate.
  static void db_save(std::int64_t userid, const std::string &program, const std::string &name,
                      const std::string &value);

private:
  std::int64_t userid_;
  std::string program_;
  std::string name_;
  std::string value_;
};

#endif
