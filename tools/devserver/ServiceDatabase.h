#pragma once
// The service stand-in's SQLite database: one file, statements prepared with bound
// parameters only (no text from a request is ever part of an SQL text). Not thread-safe on
// its own: the service router runs one operation at a time.
//
//   ServiceDatabase::Statement q = db.Prepare("SELECT total FROM accounts WHERE id = ?1");
//   q.Bind(1, accountId);
//   if (q.Step()) total = q.Int(0);

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace devserver {

// Any SQLite failure: the message names the statement's purpose and SQLite's error text.
class DatabaseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class ServiceDatabase {
public:
  class Statement {
  public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1 (?1, ?2 ...).
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindNull(int index);
    // Runs to the next row: true while there is one, false once done.
    bool Step();
    // Runs a statement that returns no rows (or ignores them).
    void Run();
    void Reset();  // for another run; bindings stay
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

  private:
    friend class ServiceDatabase;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    sqlite3* db_;
    sqlite3_stmt* stmt_;
  };

  // Opens (creating) the file; ":memory:" for a database that lives with the object.
  explicit ServiceDatabase(const std::filesystem::path& file);
  ~ServiceDatabase();
  ServiceDatabase(const ServiceDatabase&) = delete;
  ServiceDatabase& operator=(const ServiceDatabase&) = delete;

  // Fixed SQL of the program itself (schema), several statements allowed.
  void Exec(const char* fixedSql);
  Statement Prepare(const char* sql);
  std::int64_t LastInsertId() const;
  int Changes() const;  // rows changed by the last statement
  // Runs fn inside BEGIN IMMEDIATE ... COMMIT; rolls back and rethrows when it throws.
  void InTransaction(const std::function<void()>& fn);

private:
  sqlite3* db_ = nullptr;
};

}  // namespace devserver
