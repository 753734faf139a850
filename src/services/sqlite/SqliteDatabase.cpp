/*
 * Opens a database file and keeps it usable even when the file turns out to be damaged. The
 * constructor opens the connection, runs a quick check, then the caller's setup; if either reports
 * damage to a real file, it closes the connection, renames the file with its journals, opens a new
 * one and runs setup again. Other errors reach the caller after the connection is closed. Later
 * statements share the one connection, and their failures leave through Fail, which adds the label
 * and SQLite's code.
 */
#include "services/sqlite/SqliteDatabase.h"

#include "services/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace services::sqlite {

namespace {

namespace fs = std::filesystem;

std::string LocalStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The damaged file and its journals go aside together, under a name no earlier
// damage took.
std::string MoveAside(const std::string& path) {
    const std::string stamped = path + ".damaged-" + LocalStamp();
    std::string keptAs = stamped;
    // A second damage within the same second finds the stamped name taken and tries "-2", then
    // "-3", so an earlier kept file is not overwritten.
    for (int n = 2; fs::exists(keptAs); ++n) keptAs = stamped + "-" + std::to_string(n);
    fs::rename(path, keptAs);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, keptAs + suffix, ignored);
    }
    return keptAs;
}

bool IsFile(const std::string& path) { return !path.empty() && path != ":memory:"; }

} // namespace

bool SqliteError::IsDamage() const {
    // Extended result codes carry the primary code in their low byte: 267 & 0xFF is 11,
    // SQLITE_CORRUPT, so the variants count as damage too.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqliteDatabase::SqliteDatabase(const std::string& path, std::string label, bool serialized, const Setup& setup)
    : label(std::move(label)) {
    Open(path, serialized);
    std::string reason;
    try {
        Check(path);
        if (setup) setup(*this);
        return;
    } catch (const SqliteError& e) {
        // The destructor does not run when a constructor throws, so each failing path closes the
        // handle itself. Here it must also be closed before the file is renamed.
        Close();
        if (!e.IsDamage() || !IsFile(path)) throw;
        reason = e.what();
        // The message built below names the label itself, so the prefix is cut to keep it from
        // appearing twice.
        if (reason.starts_with(this->label + ": ")) reason.erase(0, this->label.size() + 2);
    } catch (...) {
        Close();
        throw;
    }
    const std::string keptAs = MoveAside(path);
    Open(path, serialized);
    try {
        if (setup) setup(*this);
    } catch (...) {
        Close();
        throw;
    }
    found = Damage{path, keptAs, reason,
                   "The " + this->label + " " + path + " was damaged (" + reason + "); it is kept as " + keptAs +
                       " and the " + this->label + " starts empty."};
}

SqliteDatabase::~SqliteDatabase() { Close(); }

void SqliteDatabase::Open(const std::string& path, bool serialized) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (serialized ? SQLITE_OPEN_FULLMUTEX : 0);
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Its message must be read
        // before Close releases it.
        std::string error = db ? sqlite3_errmsg(db) : "out of memory";
        Close();
        throw SqliteError(label + ": cannot open " + path + ": " + error, rc);
    }
    sqlite3_busy_timeout(db, 2000);
}

void SqliteDatabase::Close() {
    sqlite3_close(db);
    // Closing null does nothing, so a later Close, such as the destructor's, is harmless.
    db = nullptr;
}

// SQLite reads a file lazily: a damaged one shows only when its pages are read.
void SqliteDatabase::Check(const std::string& path) const {
    if (!IsFile(path)) return;
    SqliteStatement check(*this, "PRAGMA quick_check(1)");
    if (!check.Step()) return;
    const std::string verdict = check.Text(0);
    // The check reports problems as an ordinary row, not as an error code. Throwing SQLITE_CORRUPT
    // makes IsDamage true, which leads the constructor to move the file aside.
    if (verdict != "ok") throw SqliteError(label + ": " + verdict, SQLITE_CORRUPT);
}

void SqliteDatabase::Execute(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        Fail(text);
    }
}

int SqliteDatabase::Changes() const { return sqlite3_changes(db); }

void SqliteDatabase::Fail(const std::string& what) const {
    throw SqliteError(label + ": " + what, sqlite3_extended_errcode(db));
}

// The result is ignored so that InTransaction can rethrow the original failure, even when SQLite
// has already rolled back.
void SqliteDatabase::Rollback() const { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }

} // namespace services::sqlite
