/*
 * Wraps one SQLite connection and its prepared statements, turning failures into DatabaseError and
 * releasing handles in destructors. A caller prepares a statement, binds its parameters, steps to
 * a row and reads that row's columns. InTransaction groups several such statements under one write
 * lock.
 */
#include "devserver/ServiceDatabase.h"

#include <utility>

namespace devserver {

namespace {

// Takes SQLite's message at once, before another call on the connection replaces it.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw DatabaseError("service database: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

// The source gives up its handle, so it is finalized once.
ServiceDatabase::Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  other.stmt_ = nullptr;
}

ServiceDatabase::Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

// Throws for an index the SQL lacks, and for a statement that was stepped but not Reset.
ServiceDatabase::Statement& ServiceDatabase::Statement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

ServiceDatabase::Statement& ServiceDatabase::Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be passed.
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    Fail(db_, "bind");
  return *this;
}

ServiceDatabase::Statement& ServiceDatabase::Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

bool ServiceDatabase::Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // A lock still held after the busy timeout ends here too.
  Fail(db_, std::string("step of \"") + sqlite3_sql(stmt_) + "\"");
}

void ServiceDatabase::Statement::Run() {
  while (Step()) {
  }
}

void ServiceDatabase::Statement::Reset() { sqlite3_reset(stmt_); }

// Columns count from 0, unlike parameters; NULL reads as 0.
std::int64_t ServiceDatabase::Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

// NULL reads as "", so use IsNull to tell them apart.
std::string ServiceDatabase::Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  if (!text) return "";
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool ServiceDatabase::Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

ServiceDatabase::ServiceDatabase(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
      SQLITE_OK) {
    std::string message = "service database: cannot open " + file.string() + ": " +
                          (db_ ? sqlite3_errmsg(db_) : "out of memory");
    // A failed open can still leave a handle to close. The message is copied first because it
    // belongs to that handle.
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError(message);
  }
  sqlite3_busy_timeout(db_, 2000);
  // SQLite leaves foreign keys unenforced unless each connection asks.
  Exec("PRAGMA foreign_keys = ON;");
}

// Statements must be gone by now: sqlite3_close refuses while one is unfinalized.
ServiceDatabase::~ServiceDatabase() { sqlite3_close(db_); }

void ServiceDatabase::Exec(const char* fixedSql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, fixedSql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = std::string("service database: ") + (error ? error : "exec failed");
    sqlite3_free(error);
    throw DatabaseError(message);
  }
}

ServiceDatabase::Statement ServiceDatabase::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail(db_, std::string("prepare \"") + sql + "\"");
  return Statement(db_, stmt);
}

std::int64_t ServiceDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int ServiceDatabase::Changes() const { return sqlite3_changes(db_); }

// The write lock is taken up front, so what fn reads still holds when it writes. A plain return
// from fn commits. Calls cannot nest, as SQLite rejects a second BEGIN.
void ServiceDatabase::InTransaction(const std::function<void()>& fn) {
  Exec("BEGIN IMMEDIATE;");
  try {
    fn();
  } catch (...) {
    // Bypasses Exec so that a failed rollback cannot replace the original exception.
    sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    throw;
  }
  Exec("COMMIT;");
}

}  // namespace devserver
