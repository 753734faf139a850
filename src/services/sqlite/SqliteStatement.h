#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace services::sqlite {

class SqliteDatabase;

// One prepared statement; parameters bind from 1 in order, never pasted into the text.
class SqliteStatement {
public:
    SqliteStatement(const SqliteDatabase& database, const char* sql);
    SqliteStatement(const SqliteDatabase& database, const std::string& sql) : SqliteStatement(database, sql.c_str()) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(const std::string& text);
    SqliteStatement& BindBlob(const std::string& bytes);
    SqliteStatement& Bind(int64_t value);
    SqliteStatement& Bind(double value);
    // True while a row is there.
    bool Step();
    void Run() { Step(); }
    std::string Text(int column) const;
    int64_t Int(int column) const;
    double Real(int column) const;

private:
    void Check(int rc) const;
    [[noreturn]] void Fail() const;

    const SqliteDatabase& database;
    sqlite3_stmt* stmt = nullptr;
    int next = 0;
};

} // namespace services::sqlite
