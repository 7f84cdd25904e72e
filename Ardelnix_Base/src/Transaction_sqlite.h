#ifndef ARDELNIX_TRANSACTION_SQLITE_H
#define ARDELNIX_TRANSACTION_SQLITE_H

#include <string>
#include <vector>

// Scope guard of a transaction on db_connection: rolls back unless committed. Inside an open
// transaction a second guard is a bystander that neither commits nor rolls back.
//
//   Transaction_sqlite tr("", false);
//   tr.open_exclusive("");
//   ... statements ...
//   tr.commit();
class Transaction_sqlite {
public:
  // Only the default connection, the empty name, is supported.
  explicit Transaction_sqlite(const std::string &connection = "", bool open_now = false);
  // Closes when still owner; an error is written to standard error, never thrown.
  ~Transaction_sqlite();
  Transaction_sqlite(const Transaction_sqlite &) = delete;
  Transaction_sqlite &operator=(const Transaction_sqlite &) = delete;

  void open_exclusive(const std::string &connection = "");
  // For a store whose caller may hold a transaction already: takes part in it quietly (a
  // bystander, as a nested open is), else opens an exclusive one of its own.
  void join_or_open_exclusive(const std::string &connection = "");
  void open(const std::string &connection = "");
  void commit();
  // Commit when requested, else rollback; nothing when not owner.
  void close();

  bool owner() const { return owner_; }
  bool commit_requested() const { return commit_requested_; }

private:
  void begin(const std::string &connection, const char *statement, bool tell_nesting);
  void abandon() noexcept;

  bool owner_ = false;
  bool commit_requested_ = false;
  std::string connection_;
};

// Connection names with an open transaction, in the order they were begun.
extern std::vector<std::string> open_transactions;

#endif
