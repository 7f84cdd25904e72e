#include "datastore/user_record.h"

#include "FetchIStream_common.h"
#include "datastore/md5_digest.h"
#include "platform/user_names.h"

#include <cstdint>

int64_t current_user_id = -1;

int login_user_id(const std::string &login) {
  const std::string digest = md5_digest(login);
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(digest[i]);
  return static_cast<std::int32_t>(word);
}

int alternative_login_user_id(const std::string &login) { return login_user_id(login + std::string(1, '\0')); }

int64_t get_current_user_id() {
  if (current_user_id == -1) current_user_id = login_user_id(user_login_name());
  return current_user_id;
}

void set_current_user_id(int64_t id) { current_user_id = id; }

namespace {

bool users_table_exists() {
  Query q("select count(*) from sqlite_master where type='table' and name=?");
  q << "users";
  return q.FetchOne<int>() > 0;
}

// The single uid of a result; more than one row is an error (FetchOne throws).
bool single_uid(Query &q, int64_t &uid) {
  if (q.Lines() == 0) return false;
  uid = q.FetchOne<int64_t>();
  return true;
}

}  // namespace

UserRecord record_user() {
  try {
    if (!users_table_exists()) return UserRecord::no_users_table;
    const std::string login = user_login_name();
    int64_t uid = 0;
    Query by_login("select uid from users where system=?");
    by_login << login;
    if (single_uid(by_login, uid)) {
      set_current_user_id(uid);
      return UserRecord::settled;
    }
    // A row made before logins were recorded: under the digest id whatever its system, under the
    // alternative id only while no login claims it ("and" binds first).
    Query by_id("select uid from users where uid=? or uid=? and system is null");
    by_id << get_current_user_id() << alternative_login_user_id(login);
    if (single_uid(by_id, uid)) {
      Query take_over("update users set system=? where uid=?");
      take_over << login << uid;
      set_current_user_id(uid);
      return UserRecord::settled;
    }
    Query insert("insert into users (uid,name,level,system) values (?,?,null,?)");
    insert.add_null(23) << user_display_name() << login;
    set_current_user_id(insert.LastInsertRowid());
    return UserRecord::settled;
  } catch (...) {
    return UserRecord::abandoned;
  }
}
