#include "services/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

namespace services::sqlite {

SqliteDatabase::SqliteDatabase(const std::string& path, std::string label, bool serialized)
    : label(std::move(label)) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (serialized ? SQLITE_OPEN_FULLMUTEX : 0);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error(this->label + ": cannot open " + path + ": " + error);
    }
    sqlite3_busy_timeout(db, 2000);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db); }

void SqliteDatabase::Execute(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        Fail(text);
    }
}

int SqliteDatabase::Changes() const { return sqlite3_changes(db); }

void SqliteDatabase::Fail(const std::string& what) const { throw std::runtime_error(label + ": " + what); }

void SqliteDatabase::Rollback() const { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }

} // namespace services::sqlite
