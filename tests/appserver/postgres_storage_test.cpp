// The storage interface's PostgreSQL side: parameters rewritten, targets told
// apart, the money functions, conflicts run again or refused, migrations of
// servers starting at once, a connection the server dropped.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "data/money.h"
#include "methods/method_support.h"
#include "methods/server_clock.h"
#include "storage/database.h"
#include "storage/database_target.h"
#include "storage/migrations.h"
#include "storage/placeholders.h"
#include "storage/statement.h"
#include "storage/storage.h"
#include "test_support.h"

namespace {

TEST(PostgresPlaceholders, AreRewrittenOutsideQuotesAndComments) {
  struct Case {
    const char* sql;
    const char* expected;
    int parameters;
  } cases[] = {
      {"SELECT ?1, ?2 WHERE A = ?1", "SELECT $1, $2 WHERE A = $1", 2},
      {"VALUES (?, ?, ?)", "VALUES ($1, $2, $3)", 3},
      {"VALUES (?3, ?)", "VALUES ($3, $4)", 4},
      {"WHERE A = '?1' AND B = ?12", "WHERE A = '?1' AND B = $12", 12},
      {"WHERE 'it''s ?1' = ?2", "WHERE 'it''s ?1' = $2", 2},
      {"SELECT \"?1\" FROM T WHERE X = ?1", "SELECT \"?1\" FROM T WHERE X = $1", 1},
      {"SELECT 1 -- ?1 is not here\n, ?1", "SELECT 1 -- ?1 is not here\n, $1", 1},
      {"SELECT 1", "SELECT 1", 0},
  };
  for (const Case& c : cases) {
    const storage::PostgresText out = storage::ToPostgresPlaceholders(c.sql);
    EXPECT_EQ(out.sql, c.expected) << c.sql;
    EXPECT_EQ(out.parameters, c.parameters) << c.sql;
  }
}

TEST(DatabaseTargets, PostgresByUriOrKeywordsAndNeverShowingThePassword) {
  struct Case {
    const char* target;
    bool postgres;
    const char* shown;
  } cases[] = {
      {"var/demo.db", false, "var/demo.db"},
      {"/srv/a=b/demo.db", false, "/srv/a=b/demo.db"},
      {"postgresql://dx:segredo@db.local/distrato", true, "postgresql://dx:***@db.local/distrato"},
      {"postgres://db.local/distrato?password=segredo&sslmode=require", true,
       "postgres://db.local/distrato?password=***&sslmode=require"},
      {"host=db.local dbname=distrato password=segredo user=dx", true, "host=db.local dbname=distrato password=*** user=dx"},
      {"dbname=distrato password='se gredo'", true, "dbname=distrato password=***"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storage::IsPostgresTarget(c.target), c.postgres) << c.target;
    EXPECT_EQ(storage::RedactedTarget(c.target), c.shown) << c.target;
  }
}

// The server's today and now, bound into queries instead of SQLite's date
// functions, are what those functions said.
TEST(ServerClock, AgreesWithTheDateFunctionsItReplaces) {
  ScratchDir dir;
  Database db(dir.file("clock.db"));
  Statement st = db.prepare(
      "SELECT julianday('now', 'localtime', 'start of day') - julianday('1899-12-30'),"
      "       strftime('%Y-%m-%d %H:%M:%S', 'now')");
  const double before = TodayDays();
  const std::string nowBefore = UtcTimestampText();
  ASSERT_TRUE(st.step());
  const double after = TodayDays();
  const std::string nowAfter = UtcTimestampText();
  EXPECT_TRUE(st.real(0) == before || st.real(0) == after) << st.real(0) << " vs " << before;
  EXPECT_TRUE(st.text(1) >= nowBefore && st.text(1) <= nowAfter) << st.text(1) << " vs " << nowBefore;
}

// A PostgreSQL database at the latest schema with one branch.
class PostgresStorage : public ::testing::Test {
 protected:
  PostgresStorage() : target_(FreshPostgresDatabase()), storage_(target_) {
    Database db(target_);
    db.exec("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0001', 'Centro')");
  }
  std::string One(const std::string& sql) {
    Database db(target_);
    Statement st = db.prepare(sql);
    return st.step() ? st.text(0) : "";
  }
  // Reads the branch, lets another connection change it, then changes it
  // too: the database must abort one of the two.
  void ChangeAfterAnotherServer(Database& db, const std::string& theirs) {
    Statement read = db.prepare("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = ?1");
    read.bind(1, "0001").step();
    Database other(target_);
    other.prepare("UPDATE FILIAL SET NMFILIAL = ?1 WHERE CDFILIAL = '0001'").bind(1, theirs).run();
    db.prepare("UPDATE FILIAL SET NMFILIAL = NMFILIAL || '+' WHERE CDFILIAL = '0001'").run();
  }

  std::string target_;
  Storage storage_;
};

TEST_F(PostgresStorage, TheMoneyFunctionsFollowTheMoneyRule) {
  Database db(target_);
  for (double amount : {0.0, 1.005, -1.005, 33.33, 1234567.005, 0.015, 99999999999.99, -0.004}) {
    Statement st = db.prepare("SELECT CENTS(CAST(?1 AS DOUBLE PRECISION)), AMOUNT(CENTS(CAST(?1 AS DOUBLE PRECISION)))");
    st.bind(1, amount).step();
    EXPECT_EQ(st.integer(0), *ToCents(amount)) << amount;
    EXPECT_EQ(st.real(1), FromCents(*ToCents(amount))) << amount;
  }
  EXPECT_THROW(db.exec("SELECT CENTS(1e15)"), std::runtime_error) << "beyond any amount";
  EXPECT_THROW(db.exec("SELECT CENTS('NaN')"), std::runtime_error);
}

// Cancelling a budget's receivables changes their state in place: each new
// version stays on its page and no index gets an entry for it, or a large
// rescission spends its time in the indexes.
TEST(PostgresReceivables, CancellingReceivablesTouchesNoIndex) {
  const std::string target = FreshPostgresDatabase();
  WriteDemoDatabase(target, 0);
  Database db(target);
  Transaction tx(db, true);
  db.exec("UPDATE CONTARECEBER SET IDSTATREC = 'C', IDSTATRECDISTRATO = IDSTATREC WHERE IDSTATREC IN ('A', 'P')");
  Statement st = db.prepare(
      "SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_xact_user_tables WHERE relname = 'contareceber'");
  ASSERT_TRUE(st.step());
  EXPECT_GT(st.integer(0), 0);
  EXPECT_EQ(st.integer(1), st.integer(0)) << "receivables whose cancelling wrote index entries";
}

// A new demo database is planned on its real rows from the first call, not
// on guesses until autovacuum passes (and replans everything when it does).
TEST(PostgresDemo, StartsWithEveryTablesStatistics) {
  const std::string target = FreshPostgresDatabase();
  WriteDemoDatabase(target, 40);
  Database db(target);
  Statement st = db.prepare(
      "SELECT COUNT(*) FILTER (WHERE c.reltuples < 0), MAX(c.reltuples) FILTER (WHERE c.relname = 'contareceber') "
      "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      "WHERE n.nspname = current_schema() AND c.relkind = 'r'");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.integer(0), 0) << "tables never analyzed";
  EXPECT_GT(st.integer(1), 400) << "receivables counted";
}

TEST_F(PostgresStorage, AConflictRunsTheMethodAgainWithNothingOfTheFirstRun) {
  int attempts = 0;
  Variant answer = InTransaction(storage_, true, [&](Database& db) -> Variant {
    db.prepare("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0009', 'Só uma vez')").run();
    if (++attempts == 1) ChangeAfterAnotherServer(db, "Alterada");
    return attempts;
  });
  EXPECT_EQ(answer.asInt(), 2);
  EXPECT_EQ(One("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '0001'"), "Alterada") << "the other change holds";
  EXPECT_EQ(One("SELECT COUNT(*) FROM FILIAL WHERE CDFILIAL = '0009'"), "1");
}

TEST_F(PostgresStorage, ConflictsThatKeepComingAreRefusedWithNothingWritten) {
  int attempts = 0;
  try {
    InTransaction(storage_, true, [&](Database& db) -> Variant {
      db.prepare("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0009', 'Nunca')").run();
      ChangeAfterAnotherServer(db, "Vez " + std::to_string(++attempts));
      return true;
    });
    ADD_FAILURE() << "not refused";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), kDatabaseBusyMessage);
  }
  EXPECT_EQ(attempts, 8);
  EXPECT_EQ(One("SELECT COUNT(*) FROM FILIAL WHERE CDFILIAL = '0009'"), "0");
  EXPECT_EQ(One("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '0001'"), "Vez 8");
}

TEST_F(PostgresStorage, AConnectionTheServerDroppedIsOpenedAgain) {
  Database& mine = storage_.connection();
  Statement pid = mine.prepare("SELECT pg_backend_pid()");
  ASSERT_TRUE(pid.step());
  Database admin(target_);
  admin.prepare("SELECT pg_terminate_backend(CAST(?1 AS INTEGER))").bind(1, pid.integer(0)).run();
  Variant branches = InTransaction(storage_, false, [](Database& db) -> Variant {
    Statement st = db.prepare("SELECT COUNT(*) FROM FILIAL");
    return st.step() ? static_cast<int>(st.integer(0)) : -1;
  });
  EXPECT_EQ(branches.asInt(), 1);
}

TEST_F(PostgresStorage, WarmingUpASessionReachesEveryTableAndLeavesItServing) {
  Database db(target_);
  db.exec("CREATE TABLE \"Tabela do site\" (X INTEGER)");  // a name only quoting reaches
  db.warmUp();
  Statement branches = db.prepare("SELECT COUNT(*) FROM FILIAL");
  ASSERT_TRUE(branches.step());
  EXPECT_EQ(branches.integer(0), 1);
}

TEST_F(PostgresStorage, WritersOfOneBudgetQueueAndEachSeesTheCommitBeforeIt) {
  // Each writer reads the branch's name and writes it back longer, from its
  // own connection (its own thread) and with a pause in between: unqueued,
  // they would read the same name and all but one would be aborted.
  constexpr int kWriters = 6;
  const std::uint64_t rerunsBefore = TransactionConflictCounts().reruns;
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i)
    writers.emplace_back([this] {
      InWritingTransaction(storage_, {BudgetLock("1", "101"), LaunchNumbersLock("0001")}, nullptr, [](Database& db) {
        Statement read = db.prepare("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '0001'");
        read.step();
        const std::string name = read.text(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        db.prepare("UPDATE FILIAL SET NMFILIAL = ?1 WHERE CDFILIAL = '0001'").bind(1, name + "+").run();
        return Variant();
      });
    });
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(One("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '0001'"), "Centro" + std::string(kWriters, '+'));
  EXPECT_EQ(TransactionConflictCounts().reruns - rerunsBefore, 0u) << "they waited instead of colliding";
}

TEST_F(PostgresStorage, WritersOfOtherBudgetsDoNotWaitForEachOther) {
  std::atomic<bool> holding{false}, release{false};
  std::thread holder([&] {
    InWritingTransaction(storage_, {BudgetLock("0001", "0000000101")}, nullptr, [&](Database&) {
      holding = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return Variant();
    });
  });
  while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::atomic<bool> otherDone{false};
  std::thread other([&] {
    InWritingTransaction(storage_, {BudgetLock("0001", "0000000102")}, nullptr, [](Database&) { return Variant(); });
    otherDone = true;
  });
  for (int i = 0; i < 2000 && !otherDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(otherDone) << "another budget's writer was held up";
  release = true;
  holder.join();
  other.join();
}

TEST_F(PostgresStorage, AReadOfABudgetWaitsForItsWriterAndSeesItsCommit) {
  std::atomic<bool> holding{false}, release{false};
  std::thread writer([&] {
    InWritingTransaction(storage_, {BudgetLock("0001", "0000000101")}, nullptr, [&](Database& db) {
      db.prepare("UPDATE FILIAL SET NMFILIAL = 'Escrito' WHERE CDFILIAL = '0001'").run();
      holding = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return Variant();
    });
  });
  while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  struct Reader {
    const char* budget;
    std::atomic<bool> done{false};
    std::string seen;
    std::thread thread;
  } readers[] = {{"101", {}, {}, {}}, {"0000000102", {}, {}, {}}};  // the writer's budget, another
  for (Reader& r : readers)
    r.thread = std::thread([this, &r] {
      r.seen = InReadingTransaction(storage_, BudgetLock("1", r.budget), [](Database& db) -> Variant {
                 Statement st = db.prepare("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '0001'");
                 return st.step() ? st.text(0) : "";
               }).asText();
      r.done = true;
    });
  for (int i = 0; i < 1000 && !readers[1].done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(readers[1].done) << "another budget's read was held up";
  EXPECT_EQ(readers[1].seen, "Centro");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(readers[0].done) << "the budget's read did not wait for its writer";
  release = true;
  writer.join();
  for (Reader& r : readers) r.thread.join();
  EXPECT_EQ(readers[0].seen, "Escrito") << "the read saw the writer's commit";
}

// Writes inside a transaction are sent without waiting for their answers:
// what they change is seen by the next read, their failures still reach the
// method before its commit returns, and the connection serves the next call.
TEST_F(PostgresStorage, WritesSentWithoutWaitingAreSeenAndTheirFailuresStillStopTheCommit) {
  const auto insert = [](Database& db, const char* code) {
    db.prepare("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES (?1, 'Nova')").bind(1, code).run();
  };
  struct Case {
    const char* what;
    std::function<void(Database&)> work;
    const char* error;  // in the refusal, or nullptr when it commits
    const char* branches;
  } cases[] = {
      {"a write, then a read in the same transaction",
       [&](Database& db) {
         insert(db, "0002");
         db.prepare("UPDATE FILIAL SET NMFILIAL = NMFILIAL || '!'").run();
         EXPECT_EQ(db.changes(), 2);
         Statement read = db.prepare("SELECT COUNT(*) FROM FILIAL WHERE NMFILIAL LIKE '%!'");
         ASSERT_TRUE(read.step());
         EXPECT_EQ(read.integer(0), 2);
       },
       nullptr, "2"},
      {"a key already taken", [&](Database& db) { insert(db, "0001"); }, "duplicate key", "2"},
      {"a statement that cannot be prepared, then more writes",
       [&](Database& db) {
         db.prepare("UPDATE FILIAL SET NOSUCHCOLUMN = 1").run();
         insert(db, "0003");
       },
       "NOSUCHCOLUMN", "2"},
      {"the same failing statement again", [&](Database& db) { db.prepare("UPDATE FILIAL SET NOSUCHCOLUMN = 1").run(); },
       "NOSUCHCOLUMN", "2"},
      {"the connection still serves a writer", [&](Database& db) { insert(db, "0004"); }, nullptr, "3"},
  };
  for (const Case& c : cases) {
    try {
      InWritingTransaction(storage_, {BudgetLock("0001", "1")}, nullptr, [&](Database& db) {
        c.work(db);
        return Variant();
      });
      EXPECT_EQ(c.error, nullptr) << c.what << ": committed";
    } catch (const std::runtime_error& e) {
      ASSERT_NE(c.error, nullptr) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM FILIAL"), c.branches) << c.what;
  }
}

TEST(PostgresMigrations, ServersStartingAtOnceMigrateOnce) {
  const std::string target = FreshPostgresDatabase();
  std::atomic<int> failures{0};
  std::vector<std::thread> servers;
  for (int i = 0; i < 4; ++i)
    servers.emplace_back([&] {
      try {
        Storage storage(target);
      } catch (const std::exception&) {
        ++failures;
      }
    });
  for (std::thread& t : servers) t.join();
  EXPECT_EQ(failures.load(), 0);
  Database db(target);
  EXPECT_EQ(db.userVersion(), Migrations(storage::Dialect::kPostgres).back().version);
  Statement rows = db.prepare("SELECT COUNT(*) FROM VERSAOESQUEMA");
  ASSERT_TRUE(rows.step());
  EXPECT_EQ(rows.integer(0), Migrations(storage::Dialect::kPostgres).back().version) << "each step once";
}

}  // namespace
