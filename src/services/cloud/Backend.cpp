/*
 * Serves sign-in, reads and writes over a CloudStore that keeps one JSON text per account or clan.
 * For a read or write, CloudPath splits the path, SessionUid turns the token into a uid, and the
 * access helpers judge the two together before Find or Put works on the parsed record. A change is
 * stored as the whole record again, and the written event is raised only after the store has taken
 * it. Client requests answer through the Task they are given, while WriteAsService throws.
 */
#include "services/cloud/Backend.h"

#include "services/cloud/CloudPath.h"
#include "services/cloud/DatabaseClient.h"

#include "engine/World.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace services::cloud {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t MinPasswordLength = 6;
constexpr std::size_t MaxPasswordLength = 1024;
constexpr std::size_t MaxEmailLength = 254;

// Sessions are stored and looked up under this hash, so the store is never handed the token
// itself. A SHA-256 digest has 32 bytes and gives 64 digits, high half first: byte 0x3c becomes
// "3c".
std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0xF];
    }
    return hex;
}

// Checks the shape only: one '@' with something on both sides, and no spaces or control
// characters. "a@b" passes; "@b", "a@" and "a@b@c" do not.
bool IsEmail(const std::string& email) {
    if (email.empty() || email.size() > MaxEmailLength) return false;
    std::size_t at = email.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == email.size() || email.find('@', at + 1) != std::string::npos)
        return false;
    // The unsigned parameter matters: as signed chars, the bytes of non-ASCII UTF-8 text would be
    // negative and count as control characters.
    return std::none_of(email.begin(), email.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

AuthUser UserOf(const CloudStore::Account& account) {
    return {account.uid, account.email, account.displayName, account.photoUrl};
}

// The record's part below users/<uid>; the path is already checked.
const Json* Find(const Json& record, const std::vector<std::string>& segments) {
    const Json* node = &record;
    // Segments 0 and 1 name the record itself, so the walk starts at 2: users/u1/public/name
    // visits "public", then "name", and users/u1 returns the whole record.
    for (std::size_t i = 2; i < segments.size(); ++i) {
        // A plain value or an array on the way has no named children, so the path counts as
        // absent.
        if (!node->is_object()) return nullptr;
        auto it = node->find(segments[i]);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

// Sets (or with null removes) the value below the record; missing or plain
// parents become objects.
void Put(Json& record, const std::vector<std::string>& segments, Json value) {
    // With null this leaves the whole record null, which Commit takes as a record that is gone.
    if (segments.size() == 2) {
        record = std::move(value);
        return;
    }
    Json* node = &record;
    for (std::size_t i = 2; i + 1 < segments.size(); ++i) {
        if (!node->is_object()) *node = Json::object();
        // For a missing key, operator[] inserts null, which the next round or the check after the
        // loop turns into an object.
        node = &(*node)[segments[i]];
    }
    if (!node->is_object()) *node = Json::object();
    // Only the last key goes; a parent left without keys stays as an empty object.
    if (value.is_null()) node->erase(segments.back());
    else (*node)[segments.back()] = std::move(value);
}

bool IsRecordPath(const std::vector<std::string>& segments) {
    return segments.size() >= 2 && segments[0] == "users";
}

bool IsClanPath(const std::vector<std::string>& segments) {
    return segments.size() >= 2 && segments[0] == "clans";
}

// Where the store keeps the record of the path: an account's under its uid,
// a clan's under "clans/" + tag, which no uid can be.
std::string StoreKey(const std::vector<std::string>& segments) {
    // Reads segments[1], so callers first make sure that the path has at least two segments.
    return IsClanPath(segments) ? "clans/" + segments[1] : segments[1];
}

// Another account's record is readable from its "public" part down, but not as a whole. Clan paths
// fail the first test, so an account's Read never reaches them.
bool MayRead(const std::string& uid, const std::vector<std::string>& segments) {
    if (!IsRecordPath(segments)) return false;
    return segments[1] == uid || (segments.size() >= 3 && segments[2] == "public");
}

// Keys of a record, and of its "public" part, that the admin screen sets
// through the service: the ban and the badges. The account's own writes never
// reach them.
bool IsServiceOwned(const std::string& key) {
    for (const char* owned : Backend::ServiceOwnedKeys)
        if (key == owned) return true;
    return false;
}

// Covers both levels and everything below them: users/u1/banned, users/u1/banned/x and
// users/u1/public/cc match, users/u1/stats/cc does not. A write of the whole record or of all of
// "public" passes here, and Commit then merges the stored keys back in.
bool IsServiceOwnedPath(const std::vector<std::string>& segments) {
    return (segments.size() >= 3 && IsServiceOwned(segments[2])) ||
           (segments.size() >= 4 && segments[2] == "public" && IsServiceOwned(segments[3]));
}

bool MayWrite(const std::string& uid, const std::vector<std::string>& segments) {
    return IsRecordPath(segments) && segments[1] == uid && !IsServiceOwnedPath(segments);
}

// An object level the account writes whole keeps the stored service-owned
// values and none of its own.
void KeepServiceOwned(const Json* stored, Json& written) {
    // Erased before the stored values are copied, so an owned key that the store does not have
    // cannot come in with the account's value.
    if (written.is_object())
        for (const char* owned : Backend::ServiceOwnedKeys) written.erase(owned);
    if (!stored || !stored->is_object()) return;
    for (const char* owned : Backend::ServiceOwnedKeys) {
        auto it = stored->find(owned);
        if (it == stored->end()) continue;
        // A null or plain value becomes an object only when there is something to keep: stored
        // {"name":"x","banned":true} with null written gives {"banned":true}, while without
        // "banned" it stays null and the removal goes through.
        if (!written.is_object()) written = Json::object();
        written[owned] = *it;
    }
}

// The deepest nesting of arrays and objects in JSON text, counted without
// parsing (the serializer recurses once per level); counting stops past `limit`.
int NestingDepth(const std::string& json, int limit) {
    // With limit 2, "[[[[" stops at the third bracket and returns 3, which is enough for the
    // caller to see that the limit is passed. Brackets inside strings do not count.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size() && deepest <= limit; ++i) {
        const char c = json[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Null when there is no such part, which KeepServiceOwned takes as nothing stored.
const Json* PublicPart(const Json& record) {
    if (!record.is_object()) return nullptr;
    auto it = record.find("public");
    return it == record.end() ? nullptr : &*it;
}

} // namespace

std::string DependencyStatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

std::string Backend::StoreFileIn(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return (folder / "cloud.sqlite3").string();
}

// The parameter hides the member of the same name and has been moved from by the time hasher and
// store are built, hence this->settings. This relies on settings being declared before both.
Backend::Backend(BackendSettings settings)
    : settings(std::move(settings)), hasher(this->settings.passwordIterations), store(this->settings.storePath) {}

// A client may outlive the backend, so its pointer is cleared here rather than left dangling.
Backend::~Backend() {
    for (DatabaseClient* client : clients) client->backend = nullptr;
}

DatabaseClient& Backend::Attach(engine::World& world) {
    DatabaseClient& client = DatabaseClient::Of(world);
    if (client.backend == this) return client;
    // The earlier backend must drop the client, or its destructor would later clear the pointer
    // that now leads here.
    if (client.backend) client.backend->Forget(client);
    if (store.damage()) world.log().Write(engine::LogLevel::Warning, store.damage()->message);
    client.backend = this;
    clients.insert(&client);
    return client;
}

void Backend::Detach(DatabaseClient& client) {
    if (client.backend != this) return;
    Forget(client);
    client.backend = nullptr;
}

void Backend::Forget(DatabaseClient& client) { clients.erase(&client); }

void Backend::FailNext(Operation operation, std::string message) { failures[operation].push_back(std::move(message)); }

// Takes one queued failure for each request of that kind; Write and WriteChildren draw from the
// same queue. When none is queued, message is left untouched.
bool Backend::Injected(Operation operation, std::string& message) {
    auto& queue = failures[operation];
    if (queue.empty()) return false;
    message = std::move(queue.front());
    queue.pop_front();
    return true;
}

std::optional<std::string> Backend::Peek(const std::string& path) const {
    std::string error;
    auto segments = CloudPath::Split(path, error);
    if (!segments || !(IsRecordPath(*segments) || IsClanPath(*segments))) return std::nullopt;
    auto text = store.Record(StoreKey(*segments));
    if (!text) return std::nullopt;
    Json record = Json::parse(*text);
    const Json* node = Find(record, *segments);
    if (!node) return std::nullopt;
    return node->dump();
}

int64_t Backend::Now() const {
    auto now = settings.clock ? settings.clock() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

// Times are whole seconds since the epoch. With the default 30 days, which is 2,592,000 seconds, a
// session opened at 1,000 ends at 2,593,000.
int64_t Backend::ExpiryFrom(int64_t now) const { return now + settings.sessionLifetime.count(); }

Backend::Session Backend::OpenSession(const CloudStore::Account& account, const std::string& replaced) {
    Session session{PasswordHasher::RandomHex(32), UserOf(account)};
    const int64_t now = Now();
    store.AddSession(Sha256Hex(session.token), account.uid, now, ExpiryFrom(now));
    // Ended only after the new session is stored: if AddSession throws, the client still has its
    // old one.
    Revoke(replaced);
    return session;
}

std::optional<std::string> Backend::SessionUid(const std::string& token) const {
    if (token.empty()) return std::nullopt;
    return store.SessionUid(Sha256Hex(token), Now());
}

std::optional<std::string> Backend::Refusal(const std::string& path, const std::string& rawJson) const {
    // Size comes first, so the nesting scan only runs over text of bounded length. A value exactly
    // at either limit passes.
    if (rawJson.size() > settings.maxValueBytes)
        return "Value for " + path + " is larger than " + std::to_string(settings.maxValueBytes) + " bytes";
    if (NestingDepth(rawJson, settings.maxValueDepth) > settings.maxValueDepth)
        return "Value for " + path + " is nested deeper than " + std::to_string(settings.maxValueDepth) + " levels";
    return std::nullopt;
}

void Backend::SignUp(const std::string& email, const std::string& password, const std::string& replaced,
                     const Task<Session>& task) {
    std::string error;
    if (Injected(Operation::SignUp, error)) return task.Fail(error);
    if (!IsEmail(email)) return task.Fail(BadEmail);
    // The cheap checks and the lookup all come before the hashing below, which is slow by design.
    // Lengths are counted in bytes, not characters.
    if (password.size() < MinPasswordLength || password.size() > MaxPasswordLength) return task.Fail(WeakPassword);
    if (store.FindAccountByEmail(email)) return task.Fail(EmailInUse);
    CloudStore::Account account{PasswordHasher::RandomHex(14), email, "", "", hasher.Hash(password)};
    try {
        store.AddAccount(account);
        task.Succeed(OpenSession(account, replaced));
    } catch (const std::exception& e) {
        task.Fail(e.what());
    }
}

void Backend::SignIn(const std::string& email, const std::string& password, const std::string& replaced,
                     const Task<Session>& task) {
    std::string error;
    if (Injected(Operation::SignIn, error)) return task.Fail(error);
    if (!IsEmail(email)) return task.Fail(BadEmail);
    // SignUp takes no password of this length, so none can match, and hashing is spared. A short
    // one gets no special answer here and simply fails to match.
    if (password.size() > MaxPasswordLength) return task.Fail(WrongCredentials);
    // The same answer, after the same work, for an unknown address and a wrong password.
    auto account = store.FindAccountByEmail(email);
    const bool matches = hasher.Matches(password, account ? account->passwordHash : hasher.Unmatchable());
    if (!account || !matches) return task.Fail(WrongCredentials);
    try {
        task.Succeed(OpenSession(*account, replaced));
    } catch (const std::exception& e) {
        task.Fail(e.what());
    }
}

std::optional<AuthUser> Backend::Resume(const std::string& token) {
    auto uid = SessionUid(token);
    if (!uid) return std::nullopt;
    auto account = store.FindAccount(*uid);
    if (!account) return std::nullopt;
    const int64_t now = Now();
    // The new end counts from now, not from the old end: with 30 days, a session opened on day 0
    // and resumed on day 20 runs to day 50.
    store.ExtendSession(Sha256Hex(token), now, ExpiryFrom(now));
    return UserOf(*account);
}

void Backend::Revoke(const std::string& token) {
    // An empty token means that there is no session, so OpenSession can pass on whatever the
    // client held.
    if (!token.empty()) store.RemoveSession(Sha256Hex(token));
}

void Backend::Read(const std::string& token, const std::string& path, const Task<DataSnapshot>& task) {
    std::string error;
    if (Injected(Operation::Read, error)) return task.Fail(error);
    auto segments = CloudPath::Split(path, error);
    if (!segments) return task.Fail(error);
    auto uid = SessionUid(token);
    // An ended session and a forbidden path get the same answer.
    if (!uid || !MayRead(*uid, *segments)) return task.Fail(PermissionDenied);
    try {
        // MayRead has let only users/ paths through, so segment 1 is the key that StoreKey would
        // give.
        auto text = store.Record((*segments)[1]);
        // Absent data is a success with a default snapshot, not a failure; the same goes for a
        // missing value inside the record below.
        if (!text) return task.Succeed({});
        Json record = Json::parse(*text);
        const Json* node = Find(record, *segments);
        if (!node) return task.Succeed({});
        task.Succeed({true, node->dump()});
    } catch (const std::exception& e) {
        task.Fail(e.what());
    }
}

void Backend::Write(const DatabaseClient& from, const std::string& token, const std::string& path,
                    const std::string& rawJson, const Task<Written>& task) {
    std::string error;
    if (Injected(Operation::Write, error)) return task.Fail(error);
    auto segments = CloudPath::Split(path, error);
    if (!segments) return task.Fail(error);
    auto uid = SessionUid(token);
    if (!uid || !MayWrite(*uid, *segments)) return task.Fail(PermissionDenied);
    // Must come before the parse: the limits keep a huge or very deep value from being parsed and
    // later serialized, which recurses once per level.
    if (auto refused = Refusal(path, rawJson)) {
        if (from.world) from.world->log().Write(engine::LogLevel::Warning, std::string(ProductName) + ": " + *refused);
        return task.Fail(*refused);
    }
    // The false turns exceptions off, so bad JSON comes back as a discarded value and is answered
    // as a failed task.
    Json value = Json::parse(rawJson, nullptr, false);
    if (value.is_discarded()) return task.Fail("Invalid JSON value for " + path);
    try {
        Commit(*segments, std::move(value), true);
    } catch (const std::exception& e) {
        return task.Fail(e.what());
    }
    // Outside the try block, so an exception from a listener is not reported as a failed write.
    // Listeners get the text as it was sent, without any service-owned keys that Commit kept.
    written.Invoke(path, rawJson);
    task.Succeed({});
}

void Backend::WriteChildren(const DatabaseClient& from, const std::string& token, const std::string& path,
                            const std::map<std::string, std::string>& texts, const Task<Written>& task) {
    std::string error;
    if (Injected(Operation::Write, error)) return task.Fail(error);
    auto base = CloudPath::Split(path, error);
    if (!base) return task.Fail(error);
    // Every child lands in the record the path names, so the writes commit as one.
    if (!IsRecordPath(*base)) return task.Fail(PermissionDenied);
    auto uid = SessionUid(token);
    if (!uid) return task.Fail(PermissionDenied);
    const std::string key = StoreKey(*base);
    // The record is read once, changed in memory and stored once at the end. If the third of three
    // texts is refused, the first two are not stored either and no event is raised.
    auto text = store.Record(key);
    Json record = text ? Json::parse(*text) : Json::object();
    std::vector<std::pair<std::string, std::string>> committed;
    for (const auto& [child, value] : texts) {
        const std::string childPath = path + "/" + child;
        auto segments = CloudPath::Split(childPath, error);
        if (!segments) return task.Fail(error);
        // A child name may itself hold slashes, so its full path is judged again: it must go
        // deeper than the base, stay in the same record and pass MayWrite. One service-owned key
        // therefore refuses the whole batch.
        if (segments->size() <= base->size() || StoreKey(*segments) != key || !MayWrite(*uid, *segments))
            return task.Fail(PermissionDenied);
        Json json = value;
        // The text becomes a JSON string. The replace handler keeps this dump from throwing on
        // invalid UTF-8; record.dump() below is strict, and its exception becomes a failed task.
        std::string rawJson = json.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (auto refused = Refusal(childPath, rawJson)) {
            if (from.world) from.world->log().Write(engine::LogLevel::Warning, std::string(ProductName) + ": " + *refused);
            return task.Fail(*refused);
        }
        Put(record, *segments, std::move(json));
        committed.emplace_back(childPath, std::move(rawJson));
    }
    try {
        store.SetRecord(key, record.dump());
    } catch (const std::exception& e) {
        return task.Fail(e.what());
    }
    // Raised only once the store has taken all the children, in the key order of the map.
    for (const auto& [childPath, rawJson] : committed) written.Invoke(childPath, rawJson);
    task.Succeed({});
}

void Backend::Commit(const std::vector<std::string>& segments, Json value, bool byAccount) {
    const std::string key = StoreKey(segments);
    auto text = store.Record(key);
    Json record = text ? Json::parse(*text) : Json::object();
    // Only writes of the whole record or of all of "public" need merging; MayWrite has already
    // refused an account's deeper paths to service-owned keys.
    if (byAccount && segments.size() == 2) {
        KeepServiceOwned(&record, value);
        if (value.is_object() && value.contains("public")) KeepServiceOwned(PublicPart(record), value["public"]);
        else {
            // The account left "public" out, but the stored one may hold service-owned keys.
            // Stored {"public":{"name":"a","verified":true}} with {"name":"b"} written gives
            // {"name":"b","public":{"verified":true}}. With nothing to keep, kept stays null and
            // no "public" is added.
            Json kept;
            KeepServiceOwned(PublicPart(record), kept);
            if (!kept.is_null()) value["public"] = std::move(kept);
        }
    } else if (byAccount && segments.size() == 3 && segments[2] == "public") {
        // Writing null here still keeps the owned keys; if there are none, the value stays null
        // and Put removes the part.
        KeepServiceOwned(PublicPart(record), value);
    }
    Put(record, segments, std::move(value));
    // A record without keys is stored as none, not as "{}": removing "name" from {"name":"a"}
    // leaves nothing, so Peek then finds no record.
    bool gone = record.is_null() || (record.is_object() && record.empty());
    store.SetRecord(key, gone ? std::nullopt : std::optional<std::string>(record.dump()));
}

void Backend::WriteAsService(const std::string& path, const std::string& rawJson) {
    std::string error;
    auto segments = CloudPath::Split(path, error);
    if (!segments || !(IsRecordPath(*segments) || IsClanPath(*segments)))
        throw std::invalid_argument("Not a record path: " + path);
    // The service gets past the access rules but not the limits on size and depth.
    if (auto refused = Refusal(path, rawJson)) throw std::invalid_argument(*refused);
    Json value = Json::parse(rawJson);
    // With false, service-owned keys are taken exactly as given, which is how they get set,
    // changed or removed.
    Commit(*segments, std::move(value), false);
    written.Invoke(path, rawJson);
}

void Backend::Call(const std::string& token, const std::string& function, const std::vector<std::string>& args,
                   const Task<std::string>& task) {
    auto uid = SessionUid(token);
    if (!uid) return task.Fail(PermissionDenied);
    if (function != RemovePlayerFromClan) return task.Fail("No function named " + function);
    // The three arguments are indexed below, so fewer are refused; further ones are ignored.
    if (args.size() < 3) return task.Fail("removePlayerFromClan takes a clan, a member and a new leader");
    try {
        RemoveFromClan(*uid, args[0], args[1], args[2], task);
    } catch (const std::exception& e) {
        task.Fail(e.what());
    }
}

// The acting account is the session's, never one named in the arguments: the
// leader removes anyone and may hand the lead on, a member removes only itself.
void Backend::RemoveFromClan(const std::string& acting, const std::string& tag, const std::string& member,
                             const std::string& newLeader, const Task<std::string>& task) {
    std::string error;
    auto segments = CloudPath::Split("clans/" + tag, error);
    // The tag comes from the caller. One with a slash, such as "a/b", would give three segments
    // and point inside another clan's record.
    if (!segments || segments->size() != 2) return task.Fail(error.empty() ? "Invalid clan " + tag : error);
    auto text = store.Record(StoreKey(*segments));
    Json clan = text ? Json::parse(*text) : Json();
    if (!clan.is_object()) return task.Fail("No clan " + tag);
    auto leader = clan.find("leader");
    // The type is tested before get, which throws on a value that is not a string.
    const bool leads = leader != clan.end() && leader->is_string() && leader->get<std::string>() == acting;
    if (!leads && member != acting) return task.Fail(PermissionDenied);
    auto members = clan.find("members");
    const bool listed = members != clan.end() && members->is_object();
    // Goes before the lead is handed on, so the member being removed no longer counts as a
    // possible new leader. Removing someone who is not listed changes nothing and still succeeds.
    if (listed) members->erase(member);
    // leads implies that the iterator is valid, and the erase above touched only the nested
    // object. A new leader who is neither the caller nor a remaining member is ignored, and the
    // lead stays where it was.
    if (leads && (newLeader == acting || (listed && members->contains(newLeader)))) *leader = newLeader;
    // clan is passed as a copy, because the event below still needs it: listeners get the whole
    // clan, not just the part that changed.
    Commit(*segments, clan, false);
    written.Invoke("clans/" + tag, clan.dump());
    task.Succeed("Success");
}

} // namespace services::cloud
