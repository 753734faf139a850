#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace services::sqlite {

// A failure of SQLite, with its result code.
class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string& what, int code) : std::runtime_error(what), code(code) {}
    // True for a file that is not a database or whose pages do not hold together.
    bool IsDamage() const;

    int code;
};

// A store file found damaged at open: kept untouched under another name, and
// a fresh, empty store started in its place.
struct Damage {
    std::string path;   // the store's file, now fresh
    std::string keptAs; // "<path>.damaged-YYYYMMDD-HHMMSS", the damaged file as it was
    std::string reason; // SQLite's words
    std::string message; // what the player is told, and the log line
};

/*
  One SQLite database file (":memory:" for none) for the embedded stores.
  Every failure throws SqliteError with the store's label in front, so
  a caller sees which store failed. Writes that must land together go through
  InTransaction: all of them are committed, or none is.
  A file that SQLite finds damaged at open (not a database, or failing its
  quick check or the store's setup) stops nothing: it is moved aside, a fresh
  one is made, and damage() says so. Other failures to open still throw.
*/
class SqliteDatabase {
public:
    // Makes the store's tables in a database just opened.
    using Setup = std::function<void(SqliteDatabase&)>;

    // `serialized`: the connection may be used from several threads.
    SqliteDatabase(const std::string& path, std::string label, bool serialized = false, const Setup& setup = {});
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

    // Set when the file was found damaged at open and started fresh.
    const std::optional<Damage>& damage() const { return found; }

    sqlite3* handle() const { return db; }
    [[noreturn]] void Fail(const std::string& what) const;

private:
    void Open(const std::string& path, bool serialized);
    void Close();
    void Check(const std::string& path) const;
    void Rollback() const;

    sqlite3* db = nullptr;
    std::string label;
    std::optional<Damage> found;
};

} // namespace services::sqlite
