#pragma once

#include "services/cloud/Task.h"
#include "services/cloud/Types.h"

#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace services::cloud {

class Backend;

/*
  One world's client of the hosted database and its sign-in. Reach it with
  Current() or Of(world); a Backend must serve it (Backend::Attach).
  Rule: every call answers with a task at once; the request goes out at the
  world's next Dispatch phase, where the task completes on the main thread,
  in the order the requests were made. A request carries the session that was
  current when it was made. With a data folder the session is kept in it, so a
  later run of the same client is still signed in; a sign-in there ends the
  session it replaces.
*/
class DatabaseClient {
public:
    DatabaseClient() = default;
    ~DatabaseClient();
    DatabaseClient(const DatabaseClient&) = delete;
    DatabaseClient& operator=(const DatabaseClient&) = delete;

    static DatabaseClient& Current();
    // The client of `world`, hooked into its frame on first use.
    static DatabaseClient& Of(engine::World& world);

    // Available once a backend serves this client; also restores a kept session.
    Task<DependencyStatus> CheckAndFixDependenciesAsync();

    const std::optional<AuthUser>& CurrentUser() const { return user; }
    Task<AuthUser> SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password);
    Task<AuthUser> CreateUserWithEmailAndPasswordAsync(const std::string& email, const std::string& password);
    // Signed out at once; requests made before still count for the account.
    void SignOut();

    Task<DataSnapshot> GetValueAsync(const std::string& path);
    // Sets the path to the text as a JSON string.
    Task<Written> SetValueAsync(const std::string& path, const std::string& text);
    // Sets the path to the parsed JSON; "null" removes it.
    Task<Written> SetRawJsonValueAsync(const std::string& path, const std::string& json);
    // Sets several children of one path to their texts in one write: all of
    // them are stored, or none (a refused child refuses the whole write).
    Task<Written> SetValuesAsync(const std::string& path, const std::map<std::string, std::string>& texts);
    // Runs a function of the service as the signed-in account; the answer text, or the refusal.
    Task<std::string> CallFunctionAsync(const std::string& function, const std::vector<std::string>& args);

private:
    friend class Backend;
    using Request = std::function<void(Backend*)>;

    void Dispatch();
    Task<AuthUser> StartSession(bool create, const std::string& email, const std::string& password);
    std::string SessionFile() const;
    // The session token kept in the data folder, if any.
    std::string KeptToken() const;
    void KeepSession() const;

    engine::World* world = nullptr;
    Backend* backend = nullptr;
    std::optional<AuthUser> user;
    std::string token;
    std::vector<Request> requests;
};

} // namespace services::cloud
