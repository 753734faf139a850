#pragma once

#include "engine/MonoBehaviour.h"
#include "services/cloud/Task.h"
#include "services/cloud/Types.h"

#include <functional>
#include <map>
#include <string>

namespace services::cloud {
class DatabaseClient;
}

namespace zarn {

/*
  The component that talks to the hosted account database and its e-mail and
  password sign-in. When it wakes it checks the database client and restores a
  player who is still signed in; every read and write then runs as a database
  task that a routine of this component polls once a frame.
  Rule: the account id comes only from the auth client; the result of a sign-in
  is answered once, after the account record has been read or created.
*/
class CloudClient : public engine::MonoBehaviour {
public:
    using ResultCallback = std::function<void(const std::string&)>;

    static CloudClient* Instance();
    // The account of every users/<UID> read; kept after a sign-out.
    static std::string& UID();

    services::cloud::DependencyStatus dependencyStatus = services::cloud::DependencyStatus::UnavailableOther;
    // The auth and database client, once the dependency check found it available.
    services::cloud::DatabaseClient* auth = nullptr;

    void Awake() override;
    void Start() override;

    // `then` gets "Success" once the account record is read or made, or what failed.
    static void EmailPasswordLogin(const std::string& email, const std::string& password, ResultCallback then);
    // Makes the account, then signs in as EmailPasswordLogin does.
    static void EmailPasswordRegister(const std::string& email, const std::string& password, ResultCallback then);
    static void Logout();

    // `got` gets the raw JSON of users/<UID>, or the empty text when there is no
    // record; a failed read goes to `failed` with its error instead.
    static void GetUserData(ResultCallback got, ResultCallback failed);
    // Sets users/<UID> to `json`, then users/<UID>/public to `publicJson`; "Success" or "Failed".
    static void SetUserData(const std::string& json, const std::string& publicJson, ResultCallback c);
    // Sets users/<uid>/<key> to the text; `call` gets "Success" or "Failed". The
    // account id is passed in so a delayed write reaches the account it was
    // made for; the database refuses it for any other account. `failedBecause`
    // gets the database's reason before `call` gets "Failed".
    static void SetUserString(const std::string& uid, const std::string& key, const std::string& value,
                              ResultCallback call, ResultCallback failedBecause = {});

    // Sets several keys of users/<uid> in one write: all of them or none.
    static void SetUserStrings(const std::string& uid, const std::map<std::string, std::string>& values,
                               ResultCallback call, ResultCallback failedBecause = {});

private:
    static void StartSignIn(bool create, const std::string& email, const std::string& password, ResultCallback then);
    void OnDependencies(services::cloud::DependencyStatus status);
    template <class T>
    static void WhenDone(const services::cloud::Task<T>& task, std::function<void(const services::cloud::Task<T>&)> then);
    template <class T>
    static engine::Routine IenuWaitForTask(services::cloud::Task<T> task,
                                           std::function<void(const services::cloud::Task<T>&)> then);
};

} // namespace zarn
