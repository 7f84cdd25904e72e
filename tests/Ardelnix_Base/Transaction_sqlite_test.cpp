/*
 * Exercises Transaction_sqlite guards over a test database. The guard that opens a transaction
 * owns it. Guards opened inside it stay bystanders, and only the owner's commit, close or
 * destructor ends it. With sql_options.trace on, the statements that actually ran are captured
 * from standard error and compared. cli queries from a second process show the lock and what was
 * committed. The shared open_transactions must be empty again after each scenario.
 */
#include "Ardelnix_Base/sql_test_db.h"
#include "Misc/repeat_log.h"
#include "Transaction_sqlite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Each test starts with table t created and statement tracing switched on.
class TransactionTest : public SqlTestDb {
protected:
  void SetUp() override {
    SqlTestDb::SetUp();
    execute_statement("create table t (a integer)");
    sql_options.trace = true; // the trace shows exactly which statements ran
  }
  // Binds a to the insert's placeholder through operator<<.
  void insert(int a) {
    Query q("insert into t (a) values (?)");
    q << a;
  }
  // The query runs in another process, so it sees only committed rows. It gets "database is
  // locked" while an exclusive transaction is held.
  std::string count_seen_by_another_process() { return cli("select count(*) from t"); }
};

// Trace of a successful exclusive begin: the statement, then its result line.
const char *const begin_exclusive = "QUERY: BEGIN EXCLUSIVE TRANSACTION\nRESULT: 0:, 0x0\n";

} // namespace

TEST_F(TransactionTest, InnerGuardIsABystanderAndTheOuterCommitEndsAll) {
  // Capturing starts before outer opens, so its begin statement is compared.
  testing::internal::CaptureStderr();
  {
    Transaction_sqlite outer("", false);
    outer.open_exclusive("");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), begin_exclusive);
    EXPECT_TRUE(outer.owner());
    {
      Transaction_sqlite inner("", false);
      testing::internal::CaptureStderr();
      inner.open_exclusive("");
      // Opening inside an open transaction runs no statement. It writes the nesting message and
      // leaves inner without ownership.
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "open exclusive transaction within transaction\n");
      EXPECT_FALSE(inner.owner());
      // Tracing is off around the insert so its statements stay out of the captured text.
      sql_options.trace = false;
      insert(1);
      sql_options.trace = true;
      testing::internal::CaptureStderr();
      inner.commit();
    }
    // This capture began before inner.commit, so it covers inner's destructor as well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the inner commit and destructor run nothing";
    EXPECT_EQ(open_transactions.size(), 1u);
    // outer still holds the exclusive lock, so the other process cannot even read.
    EXPECT_THAT(count_seen_by_another_process(), testing::HasSubstr("database is locked"));
    testing::internal::CaptureStderr();
    outer.commit();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "QUERY: commit transaction\nRESULT: 0:, 0x0\n");
    EXPECT_FALSE(outer.owner());
    testing::internal::CaptureStderr();
  }
  // outer's commit left it without ownership, so its destructor has nothing to end.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a closed guard's destructor runs nothing";
  EXPECT_TRUE(open_transactions.empty());
  EXPECT_EQ(count_seen_by_another_process(), "1\n");
}

// A store that its caller may run inside a transaction joins it without the nesting message, and
// opens its own where none is open.
TEST_F(TransactionTest, AJoiningGuardTakesPartQuietlyOrOpensItsOwn) {
  testing::internal::CaptureStderr();
  {
    Transaction_sqlite outer;
    outer.open_exclusive();
    Transaction_sqlite joining;
    joining.join_or_open_exclusive();
    EXPECT_FALSE(joining.owner());
    // Discards everything written so far, so the next capture holds only what the joining commit
    // and the two destructors run.
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    joining.commit();
  }
  // joining.commit runs nothing. outer was never committed, so its destructor rolls back, and that
  // is the only statement traced.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "QUERY: rollback transaction\nRESULT: 0:, 0x0\n")
      << "only the outer guard ends the transaction";

  repeat_forget_all(program_budget());  // the trace tells the statements run before in full again
  testing::internal::CaptureStderr();
  Transaction_sqlite alone;
  alone.join_or_open_exclusive();
  // With nothing open, join_or_open_exclusive begins a transaction and owns it.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), begin_exclusive);
  EXPECT_TRUE(alone.owner());
  sql_options.trace = false;
  insert(1);
  alone.commit();
  EXPECT_EQ(count_seen_by_another_process(), "1\n");
}

// Dropping an owning guard without a commit rolls back, so the other process counts 0 rows.
TEST_F(TransactionTest, GuardDroppedWithoutCommitRollsBack) {
  testing::internal::CaptureStderr();
  {
    Transaction_sqlite tr;
    tr.open_exclusive();
    insert(1);
  }
  const std::string trace = testing::internal::GetCapturedStderr();
  // find is used instead of equality because the insert's own statements are traced too.
  EXPECT_NE(trace.find("QUERY: rollback transaction\n"), std::string::npos) << trace;
  EXPECT_EQ(count_seen_by_another_process(), "0\n");

  // The connection is free again: a new guard begins a fresh transaction.
  testing::internal::CaptureStderr();
  Transaction_sqlite again;
  again.open("");
  // open begins a plain transaction, not an exclusive one.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "QUERY: BEGIN TRANSACTION\nRESULT: 0:, 0x0\n");
  EXPECT_TRUE(again.owner());
  again.close();
}

// close and commit on a guard that never opened run no statement and register nothing.
TEST_F(TransactionTest, GuardNeverOpenedRunsNothing) {
  testing::internal::CaptureStderr();
  {
    Transaction_sqlite tr("", false);
    tr.close();
    tr.commit();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(open_transactions.empty());
}

// The outside "begin" makes the guard's own begin fail. open_exclusive throws and leaves the guard
// owning nothing. The test rolls the outside transaction back itself, so the connection is free
// afterwards.
TEST_F(TransactionTest, FailedBeginLeavesTheGuardIdle) {
  sql_options.trace = false;
  execute_statement("begin"); // a transaction the guard knows nothing of
  Transaction_sqlite tr;
  EXPECT_THROW(tr.open_exclusive(), SQLerror_sqlite);
  EXPECT_FALSE(tr.owner());
  EXPECT_TRUE(open_transactions.empty());
  execute_statement("rollback");
}

// A commit that fails is tried once more by the destructor; when that fails too, the transaction
// is rolled back and forgotten, so that later guards work again.
TEST_F(TransactionTest, CommitFailingTwiceIsRolledBackAndForgotten) {
  // The child row points at a parent 7 that does not exist. The foreign key is deferred, so the
  // check runs only at commit, which fails with code 19.
  sql_options.trace = false;
  execute_statement("pragma foreign_keys=on;"
                    "create table parent (id integer primary key);"
                    "create table child (p integer references parent (id) deferrable initially deferred)");
  {
    Transaction_sqlite tr;
    tr.open_exclusive();
    execute_statement("insert into child values (7)");
    try {
      tr.commit();
      FAIL() << "commit should fail";
    } catch (const SQLerror_sqlite &e) {
      EXPECT_EQ(e.Code(), 19);
    }
    // After the failed commit the guard still owns the transaction and remembers the commit
    // request, so its destructor tries again.
    EXPECT_TRUE(tr.owner());
    EXPECT_TRUE(tr.commit_requested());
    testing::internal::CaptureStderr();
  }
  // The destructor's second commit fails too. It writes the error as one line, rolls back and
  // drops the transaction from open_transactions.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "commit transaction: 19 FOREIGN KEY constraint failed\n");
  EXPECT_TRUE(open_transactions.empty());

  Transaction_sqlite next;
  next.open_exclusive();
  EXPECT_TRUE(next.owner());
  insert(2);
  next.commit();
  // next's insert into t was committed and the child row was rolled back, giving "1\n0\n".
  EXPECT_EQ(cli("select count(*) from t; select count(*) from child"), "1\n0\n");
}

// Opening a guard that already owns a transaction trips an assertion mentioning "!owner". A guard
// built with the name "other" trips one mentioning "connection".
TEST_F(TransactionTest, DeathOnOpeningAnOpenGuardOrANamedConnection) {
  sql_options.trace = false;
  EXPECT_DEATH(
      {
        Transaction_sqlite tr;
        tr.open_exclusive();
        tr.open_exclusive();
      },
      "!owner");
  EXPECT_DEATH(
      {
        Transaction_sqlite tr("other", false);
        tr.open_exclusive();
      },
      "connection");
}
