/*
 * Turns each call of the game into a closure in a queue and hands back its task at once. The hook
 * added in Of runs the queue once per Dispatch phase, passing the backend or null, and each
 * closure then completes its own task. The token and user members change in these closures and in
 * SignOut, while the session file follows the token through KeepSession. Data requests copy the
 * token when they are made, so later changes do not affect them.
 */
#include "services/cloud/DatabaseClient.h"

#include "engine/World.h"
#include "services/cloud/Backend.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace services::cloud {

namespace {
constexpr const char* NoDatabase = "The database is not reachable.";
constexpr const char* SessionFileName = "cloud-session";
} // namespace

DatabaseClient::~DatabaseClient() {
    // The destructor's body runs before the members are destroyed, so Forget still receives a
    // whole client.
    if (backend) backend->Forget(*this);
}

DatabaseClient& DatabaseClient::Current() { return Of(engine::World::Require()); }

DatabaseClient& DatabaseClient::Of(engine::World& world) {
    auto& client = world.Statics<DatabaseClient>();
    // An unset world marks the first use. Without this test every call would add another hook, and
    // Dispatch would run several times a frame. The hook holds a reference, so the client must
    // stay at one address while the hook can run.
    if (!client.world) {
        client.world = &world;
        world.AddHook(engine::World::Phase::Dispatch, [&client] { client.Dispatch(); });
    }
    return client;
}

void DatabaseClient::Dispatch() {
    // Requests made by continuations go out in the next frame.
    auto batch = std::move(requests);
    // The closures may push new requests while the batch runs. They land in this emptied member,
    // not in the vector being walked, whose iterators a push_back could invalidate. The clear is
    // needed because a moved-from vector has no guaranteed content.
    requests.clear();
    for (auto& request : batch) request(backend);
}

std::string DatabaseClient::SessionFile() const {
    const std::string& folder = world->application().persistentDataPath;
    // An empty result means there is no data folder; the session then lives only in memory, and
    // KeptToken and KeepSession do no file work.
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / SessionFileName).string();
}

std::string DatabaseClient::KeptToken() const {
    std::string file = SessionFile();
    std::string kept;
    // A missing file leaves the text empty, which callers read as no kept session. Reading stops
    // at white space, so a token must not contain any.
    if (!file.empty()) std::ifstream(file) >> kept;
    return kept;
}

void DatabaseClient::KeepSession() const {
    std::string file = SessionFile();
    if (file.empty()) return;
    std::error_code ignored;
    // The file mirrors the token member, so callers must update the member first. File system
    // errors go into the ignored code and do not throw: failing to keep a session does not fail
    // the sign-in.
    if (token.empty()) {
        std::filesystem::remove(file, ignored);
        return;
    }
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    std::ofstream(file, std::ios::trunc) << token;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 ignored);
}

Task<DependencyStatus> DatabaseClient::CheckAndFixDependenciesAsync() {
    Task<DependencyStatus> task;
    requests.push_back([this, task](Backend* server) {
        if (!server) return task.Succeed(DependencyStatus::UnavailableOther);
        // A kept token is tried only while nobody is signed in. If it cannot be resumed, the user
        // stays unset and the status is still Available, because that status speaks of the backend
        // and not of the account.
        if (!user) {
            std::string kept = KeptToken();
            if (auto resumed = kept.empty() ? std::nullopt : server->Resume(kept)) {
                token = kept;
                user = resumed;
            }
        }
        task.Succeed(DependencyStatus::Available);
    });
    return task;
}

Task<AuthUser> DatabaseClient::StartSession(bool create, const std::string& email, const std::string& password) {
    Task<AuthUser> task;
    requests.push_back([this, task, create, email, password](Backend* server) {
        if (!server) return task.Fail(NoDatabase);
        Task<Backend::Session> session;
        // This client's earlier session, kept or in use, ends with the new sign-in.
        const std::string replaced = token.empty() ? KeptToken() : token;
        if (create) server->SignUp(email, password, replaced, session);
        else server->SignIn(email, password, replaced, session);
        // SignUp and SignIn have to complete the session task before they return, since its
        // outcome is read right here. On failure the earlier token and user stay as they were.
        if (!session.IsCompletedSuccessfully()) return task.Fail(session.Exception());
        // The members are set before Succeed because continuations run inside that call and may
        // already ask for CurrentUser or make requests with the new token.
        token = session.Result().token;
        user = session.Result().user;
        KeepSession();
        task.Succeed(*user);
    });
    return task;
}

Task<AuthUser> DatabaseClient::SignInWithEmailAndPasswordAsync(const std::string& email,
                                                               const std::string& password) {
    return StartSession(false, email, password);
}

Task<AuthUser> DatabaseClient::CreateUserWithEmailAndPasswordAsync(const std::string& email,
                                                                   const std::string& password) {
    return StartSession(true, email, password);
}

void DatabaseClient::SignOut() {
    // The token is taken out first because the revocation still needs it, while KeepSession needs
    // the member empty to delete the file. Requests queued earlier carry their own copy and run
    // ahead of the revocation.
    std::string ended = std::move(token);
    token.clear();
    user.reset();
    KeepSession();
    if (!ended.empty())
        requests.push_back([ended](Backend* server) {
            if (server) server->Revoke(ended);
        });
}

Task<DataSnapshot> DatabaseClient::GetValueAsync(const std::string& path) {
    Task<DataSnapshot> task;
    // The token is copied now, not at dispatch. A read made in the same frame as a sign-in still
    // carries the earlier session, so wait for the sign-in task before reading as the new account.
    requests.push_back([task, path, session = token](Backend* server) {
        if (!server) return task.Fail(NoDatabase);
        server->Read(session, path, task);
    });
    return task;
}

Task<Written> DatabaseClient::SetValueAsync(const std::string& path, const std::string& text) {
    // Quoting the text here keeps it a string: the text null is stored as "null" and does not
    // remove the path. The replace handler swaps invalid UTF-8 for a replacement character, where
    // the default handler would throw.
    return SetRawJsonValueAsync(path, nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

Task<Written> DatabaseClient::SetRawJsonValueAsync(const std::string& path, const std::string& json) {
    Task<Written> task;
    requests.push_back([this, task, path, json, session = token](Backend* server) {
        if (!server) return task.Fail(NoDatabase);
        server->Write(*this, session, path, json, task);
    });
    return task;
}

Task<Written> DatabaseClient::SetValuesAsync(const std::string& path, const std::map<std::string, std::string>& texts) {
    Task<Written> task;
    requests.push_back([this, task, path, texts, session = token](Backend* server) {
        if (!server) return task.Fail(NoDatabase);
        server->WriteChildren(*this, session, path, texts, task);
    });
    return task;
}

Task<std::string> DatabaseClient::CallFunctionAsync(const std::string& function, const std::vector<std::string>& args) {
    Task<std::string> task;
    requests.push_back([task, function, args, session = token](Backend* server) {
        if (!server) return task.Fail(NoDatabase);
        server->Call(session, function, args, task);
    });
    return task;
}

} // namespace services::cloud
