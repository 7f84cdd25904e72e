#ifndef NORVANE_DATASTORE_USER_RECORD_H
#define NORVANE_DATASTORE_USER_RECORD_H

// The user the program runs for: the id every per-user setting is stored under.

#include <cstdint>
#include <string>

// The id of the user in table `users`; -1 until it is known.
extern int64_t current_user_id;

// The id of a login: the first four MD5 bytes of its UTF-8 bytes as a little-endian signed integer.
int login_user_id(const std::string &login);
// The same of the login followed by one zero byte, the form older rows were written under.
int alternative_login_user_id(const std::string &login);

// current_user_id; while it is -1 it first becomes the id of the login.
int64_t get_current_user_id();
void set_current_user_id(int64_t id);

// What record_user found.
enum class UserRecord {
  settled,        // the user's row was found, taken over or inserted: current_user_id is its uid
  no_users_table, // the database has no schema yet: nothing done, current_user_id unchanged
  abandoned,      // any error (two rows of one login among them): current_user_id unchanged
};

// Finds, takes over or inserts the row of this login in `users` on the open database and makes its
// uid the current user id. Never throws: start-up goes on whatever happens here. Safe to call again
// (after the schema has been created, for one): a recorded user is found by the login and nothing is
// written.
UserRecord record_user();

#endif
