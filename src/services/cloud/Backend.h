#pragma once

#include "engine/Event.h"
#include "services/cloud/CloudStore.h"
#include "services/cloud/PasswordHasher.h"
#include "services/cloud/Task.h"
#include "services/cloud/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace services::cloud {

class DatabaseClient;

struct BackendSettings {
    std::string storePath = ":memory:";
    // PBKDF2 rounds of new password hashes; tests lower it to stay fast.
    int passwordIterations = PasswordHasher::DefaultIterations;
    // The most a write's value may hold: levels of nested arrays and objects, and bytes of JSON.
    // The game's own writes are flat records of texts, a few kilobytes.
    int maxValueDepth = 64;
    std::size_t maxValueBytes = 1 << 20;
    // A session ends this long after its sign-in, or after the last start of a
    // client that kept it.
    std::chrono::seconds sessionLifetime = std::chrono::days(30);
    // The database's "now"; null is the system clock.
    std::function<std::chrono::system_clock::time_point()> clock = nullptr;
};

/*
  The hosted JSON database with e-mail and password sign-in, one per process.
  Worlds reach it through their DatabaseClient (Attach); their requests are
  handled at their own Dispatch phase.
  Rule (access): only a signed-in account reads or writes, and only inside
  users/<its uid>; every signed-in account also reads users/<any uid>/public.
  The keys ServiceOwnedKeys of a record are the service's: the account's
  writes to them are refused too, and a whole record the account writes keeps
  the stored ones. Everything else is refused with "Permission denied". A request carries the
  session it was made under, so a write queued before a sign-out still counts
  for the account that made it.
  Sessions: a sign-in opens one for the signing client and ends the one that
  client held before; other clients of the same account keep theirs. A session
  not resumed for BackendSettings::sessionLifetime ends.
*/
class Backend {
public:
    static constexpr const char* ProductName = "Zarn Cloud";
    static constexpr const char* PermissionDenied = "Permission denied";
    static constexpr const char* WrongCredentials = "Wrong email or password.";
    static constexpr const char* EmailInUse = "The email address is already in use by another account.";
    static constexpr const char* WeakPassword = "The password must be 6 characters long or more.";
    static constexpr const char* BadEmail = "The email address is badly formatted.";

    // Set only through the admin screen: the ban and the badges.
    static constexpr const char* ServiceOwnedKeys[] = {"banned", "verified", "verifiedyellow", "verifiedgreen", "cc"};

    // The hosting page's clan function that runs here: (tag, member uid, new leader uid).
    static constexpr const char* RemovePlayerFromClan = "removePlayerFromClan";

    enum class Operation { SignIn, SignUp, Read, Write };

    // The embedded default's store file under folder, which is created.
    static std::string StoreFileIn(const std::filesystem::path& folder);

    // Throws std::runtime_error when the store cannot be opened. A damaged store
    // file is kept aside and the database starts empty: StoreDamage() tells it,
    // and so does the log of every world attached.
    explicit Backend(BackendSettings settings = {});
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The client of `world`, now served here (and no longer by another backend).
    DatabaseClient& Attach(engine::World& world);
    // Requests the client has not sent yet then fail.
    void Detach(DatabaseClient& client);

    // Set when the store file was found damaged at start and the database started empty.
    const std::optional<services::sqlite::Damage>& StoreDamage() const { return store.damage(); }

    // Test controls.
    // The next request of that kind fails with `message` (the store is not touched).
    void FailNext(Operation operation, std::string message);
    // The raw JSON at `path`, read past the access rules; none when absent.
    std::optional<std::string> Peek(const std::string& path) const;
    // The account a session token signs in, for services that take the
    // acting account from it.
    std::optional<std::string> SessionUid(const std::string& token) const;
    // The admin screen's (or the page's) write of a record path ("users/..." or
    // "clans/..."), past the access rules; throws on any other path or a value
    // that is not JSON.
    void WriteAsService(const std::string& path, const std::string& rawJson);
    // Password hashes made and checked so far.
    int PasswordHashes() const { return hasher.Derivations(); }
    // Raised after each committed write with its path and raw JSON.
    engine::Event<const std::string&, const std::string&>& OnWritten() { return written; }

private:
    friend class DatabaseClient;
    struct Session {
        std::string token;
        AuthUser user;
    };

    void Forget(DatabaseClient& client);
    // `replaced`: the session the signing client held, which ends once the new one is open.
    void SignUp(const std::string& email, const std::string& password, const std::string& replaced,
                const Task<Session>& task);
    void SignIn(const std::string& email, const std::string& password, const std::string& replaced,
                const Task<Session>& task);
    std::optional<AuthUser> Resume(const std::string& token);
    void Revoke(const std::string& token);
    void Read(const std::string& token, const std::string& path, const Task<DataSnapshot>& task);
    void Write(const DatabaseClient& from, const std::string& token, const std::string& path,
               const std::string& rawJson, const Task<Written>& task);
    // Texts under `path`, each child checked as its own write, committed as one.
    void WriteChildren(const DatabaseClient& from, const std::string& token, const std::string& path,
                       const std::map<std::string, std::string>& texts, const Task<Written>& task);
    void Call(const std::string& token, const std::string& function, const std::vector<std::string>& args,
              const Task<std::string>& task);
    void RemoveFromClan(const std::string& acting, const std::string& tag, const std::string& member,
                        const std::string& newLeader, const Task<std::string>& task);

    // Puts `value` at the checked record path; an account's whole-record write keeps the service's keys.
    void Commit(const std::vector<std::string>& segments, nlohmann::ordered_json value, bool byAccount);
    bool Injected(Operation operation, std::string& message);
    // Why a value may not be written, if it may not.
    std::optional<std::string> Refusal(const std::string& path, const std::string& rawJson) const;
    Session OpenSession(const CloudStore::Account& account, const std::string& replaced);
    int64_t Now() const;
    int64_t ExpiryFrom(int64_t now) const;

    BackendSettings settings;
    PasswordHasher hasher;
    CloudStore store;
    std::set<DatabaseClient*> clients;
    std::map<Operation, std::deque<std::string>> failures;
    engine::Event<const std::string&, const std::string&> written;
};

} // namespace services::cloud
