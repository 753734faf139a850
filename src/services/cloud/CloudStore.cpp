/*
 * Stores accounts, sessions and JSON records through prepared SQLite statements. The constructor's
 * callback brings the tables to the current shape, and the methods after it rely on that. Lookups
 * step a statement once and answer with nothing when no row matches, while the writing methods run
 * inside InTransaction. No clock is read here: callers pass the time, and a session is live only
 * while its expiry is greater than that time.
 */
#include "services/cloud/CloudStore.h"

#include "services/sqlite/SqliteStatement.h"

#include <cctype>

namespace services::cloud {

namespace {

using Statement = services::sqlite::SqliteStatement;

// The UNIQUE on email_key is what refuses a second account whose address differs only in letter
// case; the email column keeps the spelling as given.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (uid TEXT PRIMARY KEY, email TEXT NOT NULL, email_key TEXT NOT NULL UNIQUE,
                                     display_name TEXT NOT NULL,
                                     photo_url TEXT NOT NULL, password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL,
                                     expires_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS records (uid TEXT PRIMARY KEY, json TEXT NOT NULL);
)sql";

// Addresses compare without letter case, as mail addresses do.
std::string EmailKey(std::string email) {
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF, which a signed char gives for bytes above 0x7F.
    for (char& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return email;
}

// ReadAccount picks these columns by position, so both must change together. The trailing space
// separates the table name from the WHERE that the callers append.
constexpr const char* AccountColumns = "SELECT uid, email, display_name, photo_url, password_hash FROM accounts ";

} // namespace

// The web API's thread asks for sessions too, so the connection is serialized.
CloudStore::CloudStore(const std::string& path)
    : db(path, "cloud store", true, [](services::sqlite::SqliteDatabase& fresh) {
          // SQLite keeps this setting per connection and not in the file, so it has to be set
          // again each time the store is opened.
          fresh.Execute("PRAGMA synchronous = FULL");
          // This must run before the column test below. CREATE TABLE IF NOT EXISTS leaves an older
          // sessions table as it is, so only the ALTER can add the column there; a table created
          // just now already has it.
          fresh.Execute(Schema);
          // A store from before sessions expired: the sessions it kept count as ended.
          if (!Statement(fresh, "SELECT 1 FROM pragma_table_info('sessions') WHERE name = 'expires_at'").Step())
              fresh.Execute("ALTER TABLE sessions ADD COLUMN expires_at INTEGER NOT NULL DEFAULT 0");
      }) {}

namespace {
// Takes a query that is already bound but not yet stepped. One step is enough, since both callers
// filter on a unique column.
template <class Row>
std::optional<CloudStore::Account> ReadAccount(Row& query) {
    if (!query.Step()) return std::nullopt;
    return CloudStore::Account{query.Text(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4)};
}
} // namespace

std::optional<CloudStore::Account> CloudStore::FindAccountByEmail(const std::string& email) const {
    Statement query(db, (std::string(AccountColumns) + "WHERE email_key = ?").c_str());
    query.Bind(EmailKey(email));
    return ReadAccount(query);
}

std::optional<CloudStore::Account> CloudStore::FindAccount(const std::string& uid) const {
    Statement query(db, (std::string(AccountColumns) + "WHERE uid = ?").c_str());
    query.Bind(uid);
    return ReadAccount(query);
}

void CloudStore::AddAccount(const Account& account) {
    db.InTransaction([&] {
        Statement(db, "INSERT INTO accounts (uid, email, email_key, display_name, photo_url, password_hash) "
                      "VALUES (?, ?, ?, ?, ?, ?)")
            .Bind(account.uid)
            .Bind(account.email)
            .Bind(EmailKey(account.email))
            .Bind(account.displayName)
            .Bind(account.photoUrl)
            .Bind(account.passwordHash)
            .Run();
    });
}

void CloudStore::AddSession(const std::string& tokenHash, const std::string& uid, int64_t now, int64_t expiresAt) {
    db.InTransaction([&] {
        // The exact complement of the test in SessionUid: with now at 100, a session that expires
        // at 100 is deleted here and would not be found there either.
        Statement(db, "DELETE FROM sessions WHERE expires_at <= ?").Bind(now).Run();
        Statement(db, "INSERT INTO sessions (token_hash, uid, expires_at) VALUES (?, ?, ?)")
            .Bind(tokenHash)
            .Bind(uid)
            .Bind(expiresAt)
            .Run();
    });
}

std::optional<std::string> CloudStore::SessionUid(const std::string& tokenHash, int64_t now) const {
    Statement query(db, "SELECT uid FROM sessions WHERE token_hash = ? AND expires_at > ?");
    query.Bind(tokenHash).Bind(now);
    if (!query.Step()) return std::nullopt;
    return query.Text(0);
}

void CloudStore::ExtendSession(const std::string& tokenHash, int64_t now, int64_t expiresAt) {
    db.InTransaction([&] {
        // The expiry condition keeps an ended session from coming back to life. For an expired or
        // unknown token the update touches no row and reports nothing to the caller.
        Statement(db, "UPDATE sessions SET expires_at = ? WHERE token_hash = ? AND expires_at > ?")
            .Bind(expiresAt)
            .Bind(tokenHash)
            .Bind(now)
            .Run();
    });
}

void CloudStore::RemoveSession(const std::string& tokenHash) {
    db.InTransaction([&] { Statement(db, "DELETE FROM sessions WHERE token_hash = ?").Bind(tokenHash).Run(); });
}

std::optional<std::string> CloudStore::Record(const std::string& uid) const {
    Statement query(db, "SELECT json FROM records WHERE uid = ?");
    query.Bind(uid);
    if (!query.Step()) return std::nullopt;
    return query.Text(0);
}

void CloudStore::SetRecord(const std::string& uid, const std::optional<std::string>& json) {
    db.InTransaction([&] {
        // A record is replaced as a whole, not merged with the text stored before. Removing a
        // record that does not exist deletes no row and is not an error.
        if (json)
            Statement(db, "INSERT INTO records (uid, json) VALUES (?, ?) ON CONFLICT (uid) DO UPDATE SET json = excluded.json")
                .Bind(uid)
                .Bind(*json)
                .Run();
        else
            Statement(db, "DELETE FROM records WHERE uid = ?").Bind(uid).Run();
    });
}

} // namespace services::cloud
