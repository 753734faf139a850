/*
 * Keeps the web API's data in SQLite, with one fixed statement for most calls. Opening the store
 * creates the tables and adds the one column that older files lack, before any other call can run.
 * The methods below then take the same mutex first, since they share one connection: writes go
 * through a transaction, reads step a query and copy the columns out. Repeated keys are settled by
 * the tables' primary keys together with the conflict clauses. Map rows share one column list and
 * one reader, which must change together.
 */
#include "services/webapi/WebApiStore.h"

#include "services/sqlite/SqliteStatement.h"

namespace services::webapi {

namespace {

using Statement = services::sqlite::SqliteStatement;

// This runs at each opening, so IF NOT EXISTS must stay on each table. It also means that a column
// added here does not reach a table already in a file; that takes its own step in the constructor,
// as for owner. The two-column keys on stats and votes are the targets of the ON CONFLICT clauses
// below.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS stats (uid TEXT NOT NULL, stat TEXT NOT NULL, value REAL NOT NULL,
                                  PRIMARY KEY (uid, stat));
CREATE TABLE IF NOT EXISTS blacklist (uid TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS events (name TEXT PRIMARY KEY, count INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS maps (id TEXT PRIMARY KEY, title TEXT NOT NULL, description TEXT NOT NULL,
                                 created_by TEXT NOT NULL, is_public INTEGER NOT NULL, play_count INTEGER NOT NULL,
                                 map_file TEXT NOT NULL, thumbnail BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS votes (map_id TEXT NOT NULL, uid TEXT NOT NULL, up INTEGER NOT NULL,
                                  PRIMARY KEY (map_id, uid));
CREATE TABLE IF NOT EXISTS map_configs (token TEXT PRIMARY KEY, config TEXT NOT NULL, owner TEXT);
)sql";

// ReadMap reads these columns by position, so a new one belongs after the vote counts. Votes are
// counted from their table on each read, so no stored total can drift. The trailing space lets
// callers append a WHERE clause.
constexpr const char* MapColumns =
    "SELECT id, title, description, created_by, is_public, play_count, "
    "(SELECT COUNT(*) FROM votes WHERE map_id = maps.id AND up = 1), "
    "(SELECT COUNT(*) FROM votes WHERE map_id = maps.id AND up = 0) FROM maps ";

} // namespace

WebApiStore::WebApiStore(const std::string& path)
    : db(path, "web API store", true, [](services::sqlite::SqliteDatabase& fresh) {
          // The schema goes first so that map_configs exists when its columns are looked up. A new
          // table already has owner and skips the ALTER, which SQLite would refuse for a column
          // that is there.
          fresh.Execute(Schema);
          // Stores from before owners were kept: their configurations stay, owned by nobody.
          if (!Statement(fresh, "SELECT 1 FROM pragma_table_info('map_configs') WHERE name = 'owner'").Step())
              fresh.Execute("ALTER TABLE map_configs ADD COLUMN owner TEXT");
      }) {}

void WebApiStore::SetStat(const std::string& uid, const std::string& stat, double value) {
    std::lock_guard lock(mutex);
    db.InTransaction([&] {
        // The last value wins, not the highest: 50 followed by 30 leaves 30.
        Statement(db, "INSERT INTO stats (uid, stat, value) VALUES (?, ?, ?) "
                      "ON CONFLICT (uid, stat) DO UPDATE SET value = excluded.value")
            .Bind(uid)
            .Bind(stat)
            .Bind(value)
            .Run();
    });
}

std::vector<WebApiStore::LeaderboardRow> WebApiStore::Leaderboard(const std::string& stat, int limit) const {
    std::lock_guard lock(mutex);
    // The blacklist is applied on reading, so the account's stats rows stay stored. Equal values
    // are ordered by uid to keep the order steady. SQLite takes a negative LIMIT as no limit, so
    // callers must bound it.
    Statement query(db, "SELECT uid, value FROM stats WHERE stat = ? AND uid NOT IN (SELECT uid FROM blacklist) "
                        "ORDER BY value DESC, uid LIMIT ?");
    query.Bind(stat).Bind(int64_t{limit});
    std::vector<LeaderboardRow> rows;
    while (query.Step()) rows.emplace_back(query.Text(0), query.Real(1));
    return rows;
}

void WebApiStore::AddToBlacklist(const std::string& uid) {
    std::lock_guard lock(mutex);
    // Adding an account twice leaves one row and raises no error.
    db.InTransaction([&] { Statement(db, "INSERT OR IGNORE INTO blacklist (uid) VALUES (?)").Bind(uid).Run(); });
}

bool WebApiStore::IsBlacklisted(const std::string& uid) const {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT 1 FROM blacklist WHERE uid = ?");
    return query.Bind(uid).Step();
}

void WebApiStore::AddMessage(const std::string& text) {
    std::lock_guard lock(mutex);
    db.InTransaction([&] { Statement(db, "INSERT INTO messages (text) VALUES (?)").Bind(text).Run(); });
}

std::vector<std::string> WebApiStore::Messages() const {
    std::lock_guard lock(mutex);
    // AUTOINCREMENT never hands out an id again, so id order is the order of arrival.
    Statement query(db, "SELECT text FROM messages ORDER BY id");
    std::vector<std::string> texts;
    while (query.Step()) texts.push_back(query.Text(0));
    return texts;
}

void WebApiStore::CountEvent(const std::string& name) {
    std::lock_guard lock(mutex);
    db.InTransaction([&] {
        // The first call inserts 1, and each later one adds to the stored row: three calls leave
        // 3.
        Statement(db, "INSERT INTO events (name, count) VALUES (?, 1) "
                      "ON CONFLICT (name) DO UPDATE SET count = count + 1")
            .Bind(name)
            .Run();
    });
}

int64_t WebApiStore::EventCount(const std::string& name) const {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT count FROM events WHERE name = ?");
    return query.Bind(name).Step() ? query.Int(0) : 0;
}

void WebApiStore::AddMap(const MapRecord& map, const std::string& mapFile, const std::string& thumbnail) {
    std::lock_guard lock(mutex);
    db.InTransaction([&] {
        // The play count starts at 0 whatever the record says, and its thumb counts are not
        // stored. An id already in the table breaks the primary key rather than replacing that
        // map.
        Statement(db, "INSERT INTO maps (id, title, description, created_by, is_public, play_count, map_file, "
                      "thumbnail) VALUES (?, ?, ?, ?, ?, 0, ?, ?)")
            .Bind(map.id)
            .Bind(map.title)
            .Bind(map.description)
            .Bind(map.createdBy)
            .Bind(int64_t{map.isPublic})
            .Bind(mapFile)
            .BindBlob(thumbnail)
            .Run();
    });
}

namespace {

// The numbers follow MapColumns while their order here follows MapRecord's fields, which is why 6
// and 7 come before 5 and 4. The query must be standing on a row.
template <typename Query>
WebApiStore::MapRecord ReadMap(const Query& row) {
    return {row.Text(0),
            row.Text(1),
            row.Text(2),
            row.Text(3),
            static_cast<int>(row.Int(6)),
            static_cast<int>(row.Int(7)),
            static_cast<int>(row.Int(5)),
            row.Int(4) != 0};
}

} // namespace

std::optional<WebApiStore::MapRecord> WebApiStore::FindMap(const std::string& id) const {
    std::lock_guard lock(mutex);
    Statement query(db, (std::string(MapColumns) + "WHERE id = ?").c_str());
    if (!query.Bind(id).Step()) return std::nullopt;
    return ReadMap(query);
}

std::vector<WebApiStore::MapRecord> WebApiStore::PopularMaps(bool isPublic, int start, int end) const {
    std::lock_guard lock(mutex);
    // Rows 20 to 30 become LIMIT 10 OFFSET 20. The id breaks ties, so maps with equal plays don't
    // swap between pages. The end must not lie before the start, as a negative LIMIT lifts the
    // limit.
    Statement query(db, (std::string(MapColumns) + "WHERE is_public = ? ORDER BY play_count DESC, id LIMIT ? OFFSET ?")
                            .c_str());
    query.Bind(int64_t{isPublic}).Bind(int64_t{end - start}).Bind(int64_t{start});
    std::vector<MapRecord> maps;
    while (query.Step()) maps.push_back(ReadMap(query));
    return maps;
}

std::optional<std::string> WebApiStore::MapFile(const std::string& id) const {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT map_file FROM maps WHERE id = ?");
    if (!query.Bind(id).Step()) return std::nullopt;
    return query.Text(0);
}

bool WebApiStore::CountPlay(const std::string& id) {
    std::lock_guard lock(mutex);
    bool found = false;
    db.InTransaction([&] {
        Statement(db, "UPDATE maps SET play_count = play_count + 1 WHERE id = ?").Bind(id).Run();
        // Read straight after the update and under the same lock, before another statement can
        // change the count.
        found = db.Changes() > 0;
    });
    return found;
}

bool WebApiStore::Approve(const std::string& id) {
    std::lock_guard lock(mutex);
    bool found = false;
    db.InTransaction([&] {
        Statement(db, "UPDATE maps SET is_public = 1 WHERE id = ?").Bind(id).Run();
        // SQLite counts matched rows even when the value stays the same, so approving a public map
        // again still returns true.
        found = db.Changes() > 0;
    });
    return found;
}

bool WebApiStore::Vote(const std::string& mapId, const std::string& uid, bool up) {
    std::lock_guard lock(mutex);
    bool found = false;
    db.InTransaction([&] {
        found = Statement(db, "SELECT 1 FROM maps WHERE id = ?").Bind(mapId).Step();
        // The votes table has no foreign key, so this check is what keeps out votes for unknown
        // maps. It leaves just the lambda, and the method then returns false.
        if (!found) return;
        // An up vote changed to a down vote rewrites the one row, so the likes drop by one and the
        // dislikes rise by one.
        Statement(db, "INSERT INTO votes (map_id, uid, up) VALUES (?, ?, ?) "
                      "ON CONFLICT (map_id, uid) DO UPDATE SET up = excluded.up")
            .Bind(mapId)
            .Bind(uid)
            .Bind(int64_t{up})
            .Run();
    });
    return found;
}

bool WebApiStore::SetMapConfig(const std::string& token, const std::string& owner, const std::string& config) {
    std::lock_guard lock(mutex);
    bool saved = false;
    db.InTransaction([&] {
        Statement(db, "INSERT INTO map_configs (token, config, owner) VALUES (?, ?, ?) ON CONFLICT (token) DO NOTHING")
            .Bind(token)
            .Bind(config)
            .Bind(owner)
            .Run();
        // DO NOTHING leaves the change count at 0 for a taken token, even when the same owner
        // sends it again.
        saved = db.Changes() > 0;
    });
    return saved;
}

std::optional<std::string> WebApiStore::MapConfigOwner(const std::string& token) const {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT owner FROM map_configs WHERE token = ?");
    if (!query.Bind(token).Step()) return std::nullopt;
    return query.Text(0);
}

std::optional<std::string> WebApiStore::MapConfig(const std::string& token) const {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT config FROM map_configs WHERE token = ?");
    if (!query.Bind(token).Step()) return std::nullopt;
    return query.Text(0);
}

} // namespace services::webapi
