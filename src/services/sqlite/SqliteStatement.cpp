/*
 * Wraps one prepared statement from compiling to finalizing. Values are bound first, in parameter
 * order, then Step moves through the rows and the column readers take values from the current one.
 * Errors go through the database, which must outlive the statement.
 */
#include "services/sqlite/SqliteStatement.h"

#include "services/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

namespace services::sqlite {

SqliteStatement::SqliteStatement(const SqliteDatabase& database, const char* sql) : database(database) {
    if (sqlite3_prepare_v2(database.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK) Fail();
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt); }

SqliteStatement& SqliteStatement::Bind(const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be passed.
    // The counter is raised first because parameters count from 1, while columns count from 0.
    Check(sqlite3_bind_text(stmt, ++next, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(const std::string& bytes) {
    Check(sqlite3_bind_blob(stmt, ++next, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int64_t value) {
    Check(sqlite3_bind_int64(stmt, ++next, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(double value) {
    Check(sqlite3_bind_double(stmt, ++next, value));
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
}

std::string SqliteStatement::Text(int column) const {
    // Reading as a blob with its byte count keeps embedded zero bytes. NULL and empty values both
    // give an empty string.
    auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return bytes ? std::string(bytes, sqlite3_column_bytes(stmt, column)) : std::string();
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt, column); }

double SqliteStatement::Real(int column) const { return sqlite3_column_double(stmt, column); }

void SqliteStatement::Check(int rc) const {
    if (rc != SQLITE_OK) Fail();
}

void SqliteStatement::Fail() const { database.Fail(sqlite3_errmsg(database.handle())); }

} // namespace services::sqlite
