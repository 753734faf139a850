#pragma once

#include <string>

struct sqlite3;

namespace services::sqlite {

/*
  One SQLite database file (":memory:" for none) for the embedded stores.
  Every failure throws std::runtime_error with the store's label in front, so
  a caller sees which store failed. Writes that must land together go through
  InTransaction: all of them are committed, or none is.
*/
class SqliteDatabase {
public:
    // `serialized`: the connection may be used from several threads.
    SqliteDatabase(const std::string& path, std::string label, bool serialized = false);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Execute(const char* sql) const;
    template <typename Write>
    void InTransaction(Write&& write) {
        Execute("BEGIN IMMEDIATE");
        try {
            write();
            Execute("COMMIT");
        } catch (...) {
            Rollback();
            throw;
        }
    }
    // Rows changed by the last statement.
    int Changes() const;

    sqlite3* handle() const { return db; }
    [[noreturn]] void Fail(const std::string& what) const;

private:
    void Rollback() const;

    sqlite3* db = nullptr;
    std::string label;
};

} // namespace services::sqlite
