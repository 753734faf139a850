/*
 * Signs users in and out and reads and writes their records in the cloud database. Awake starts a
 * dependency check, and OnDependencies sets auth once it passes; until then sign-ins and data
 * calls only report failure to their callbacks. A sign-in stores the user id in the shared UID,
 * from which GetUserData and SetUserData build their path. Database calls finish through WhenDone,
 * a coroutine on the current instance, while sign-ins use the task's own main-thread continuation.
 */
#include "data/CloudClient.h"

#include "data/PlayerDataStore.h"
#include "data/User.h"
#include "engine/World.h"
#include "services/cloud/Backend.h"
#include "services/cloud/DatabaseClient.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"

namespace zarn {

namespace {

using services::cloud::DatabaseClient;
using services::cloud::DependencyStatus;
using services::cloud::Task;

// Kept with the current world, so the static functions reach the client and the user id without
// being handed either.
struct CloudClientStatics {
    engine::Ref<CloudClient> Instance;
    std::string UID;
};

void ShowError(const std::string& message) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message);
}

User FromAuth(const services::cloud::AuthUser& user) { return {user.displayName, user.email, user.photoUrl, user.uid}; }

std::string UserPath(const std::string& uid) { return std::string(PlayerDataStore::USERS_ROOT) + "/" + uid; }

} // namespace

CloudClient* CloudClient::Instance() { return engine::World::CurrentStatics<CloudClientStatics>().Instance.get(); }
std::string& CloudClient::UID() { return engine::World::CurrentStatics<CloudClientStatics>().UID; }

void CloudClient::Awake() {
    auto& s = engine::World::CurrentStatics<CloudClientStatics>();
    // Takes the place only if it is free, so that calls find a client before any Start has run.
    // Start then takes it without asking, so among several clients the one started last serves the
    // calls.
    if (!s.Instance) s.Instance = this;
    // The check may finish after this component is gone, so the callback holds a Ref and tests it.
    engine::Ref<CloudClient> self(this);
    DatabaseClient::Of(world()).CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [self](const Task<DependencyStatus>& task) {
            if (self) self->OnDependencies(task.Result());
        });
}

void CloudClient::Start() { engine::World::CurrentStatics<CloudClientStatics>().Instance = this; }

void CloudClient::OnDependencies(DependencyStatus status) {
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        std::string message = std::string(services::cloud::Backend::ProductName) +
                              " initialization failed with dependency status: " +
                              services::cloud::DependencyStatusName(status);
        DebugNew::LogError(message);
        ShowError(message);
        ShowError(message);
        return;
    }
    // The only place that sets auth, which is why the other methods read a null auth as "not
    // ready".
    auth = &DatabaseClient::Of(world());
    // A user may already be signed in when the check ends. That user goes the same way as after a
    // fresh sign-in, with UID set first so that database calls made from there use the right path.
    if (const auto& user = auth->CurrentUser()) {
        UID() = user->uid;
        PlayerDataStore::OnLoggedInGoogle(FromAuth(*user));
    }
}

// Task and callback are taken by value because the coroutine runs on after its caller returns. The
// callback runs on success, failure and cancellation alike, so it has to look at the task itself.
template <class T>
engine::Routine CloudClient::IenuWaitForTask(Task<T> task, std::function<void(const Task<T>&)> then) {
    // A named awaitable: the compiler may destroy a temporary one twice.
    engine::WaitUntil completed([task] { return task.IsCompleted(); });
    co_await completed;
    then(task);
}

template <class T>
void CloudClient::WhenDone(const Task<T>& task, std::function<void(const Task<T>&)> then) {
    // Uses the instance without a check, so callers must have made sure there is one.
    Instance()->StartCoroutine(IenuWaitForTask(task, std::move(then)));
}

void CloudClient::EmailPasswordLogin(const std::string& email, const std::string& password, ResultCallback then) {
    StartSignIn(false, email, password, std::move(then));
}

void CloudClient::EmailPasswordRegister(const std::string& email, const std::string& password, ResultCallback then) {
    StartSignIn(true, email, password, std::move(then));
}

void CloudClient::StartSignIn(bool create, const std::string& email, const std::string& password,
                              ResultCallback then) {
    DebugNew::Log((create ? "Signing up " : "Signing in ") + email);
    CloudClient* client = Instance();
    if (!client || !client->auth) {
        for (int i = 0; i < 3; ++i) DebugNew::LogError("Sign-in is not possible: the auth client is missing.");
        // Callbacks are optional throughout, and calling an empty std::function would throw, hence
        // the test before each call.
        if (then) then("Failed - the auth client is missing");
        return;
    }
    // Debounced writes belong to the account signed in until now.
    PlayerDataStore::FlushPendingWrites();
    // Both calls give the same type of task, so one continuation serves registering and signing
    // in.
    auto task = create ? client->auth->CreateUserWithEmailAndPasswordAsync(email, password)
                       : client->auth->SignInWithEmailAndPasswordAsync(email, password);
    // Cancellation and failure are ruled out before Result is read. The caller can tell them
    // apart: a cancellation gives FAILED, an error gives its text after "Error: ".
    task.ContinueWithOnMainThread([then = std::move(then)](const Task<services::cloud::AuthUser>& done) {
        if (done.IsCanceled()) {
            DebugNew::LogError("The sign-in was canceled.");
            ShowError("task was canceled.");
            if (then) then(PlayerDataStore::FAILED);
            return;
        }
        if (done.IsFaulted()) {
            DebugNew::LogError("The sign-in encountered an error: " + done.Exception());
            ShowError(done.Exception());
            if (then) then("Error: " + done.Exception());
            return;
        }
        UID() = done.Result().uid;
        // The callback is handed on rather than called here, so success is answered by
        // PlayerDataStore.
        PlayerDataStore::OnLoggedInGoogle(FromAuth(done.Result()), then);
    });
}

// The store is told of the logout even when there is no client to sign out.
void CloudClient::Logout() {
    CloudClient* client = Instance();
    if (client && client->auth) client->auth->SignOut();
    DebugNew::Log("User signed out successfully.");
    PlayerDataStore::OnLoggedOutGoogle();
}

void CloudClient::GetUserData(ResultCallback got, ResultCallback failed) {
    CloudClient* client = Instance();
    if (!client || !client->auth) {
        if (failed) failed("the database client is missing");
        return;
    }
    WhenDone<services::cloud::DataSnapshot>(
        client->auth->GetValueAsync(UserPath(UID())), [got, failed](const Task<services::cloud::DataSnapshot>& task) {
            if (!task.IsCompletedSuccessfully()) {
                // A canceled task is given its own word, as the exception text describes failures.
                if (failed) failed(task.IsCanceled() ? "canceled" : task.Exception());
            } else if (got) {
                // A user without a record is a success with an empty string, so callers must
                // handle "" as "no data yet", apart from the failed callback.
                got(task.Result().Exists() ? task.Result().GetRawJsonValue() : "");
            }
        });
}

// Makes two writes one after the other: the whole record, then its public part. The order matters
// because the public part lies below the path the whole record is written to. If the second write
// fails, the caller gets FAILED although the first is already stored.
void CloudClient::SetUserData(const std::string& json, const std::string& publicJson, ResultCallback c) {
    CloudClient* client = Instance();
    auto fail = [c](const std::string& error) {
        DebugNew::LogError("Failed to set user data: " + error);
        if (c) c(PlayerDataStore::FAILED);
    };
    if (!client || !client->auth) return fail("the database client is missing");
    // Built once and captured, so both writes go to the same user even if UID changes between
    // them.
    std::string path = UserPath(UID());
    WhenDone<services::cloud::Written>(
        client->auth->SetRawJsonValueAsync(path, json),
        [path, publicJson, c, fail](const Task<services::cloud::Written>& whole) {
            if (!whole.IsCompletedSuccessfully()) return fail(whole.Exception());
            // Looked up again because the client may have gone while the first write was running.
            CloudClient* client = Instance();
            if (!client || !client->auth) return fail("the database client is missing");
            WhenDone<services::cloud::Written>(client->auth->SetRawJsonValueAsync(path + "/public", publicJson),
                                               [c, fail](const Task<services::cloud::Written>& pub) {
                                                   if (!pub.IsCompletedSuccessfully()) return fail(pub.Exception());
                                                   if (c) c(PlayerDataStore::SUCCESS);
                                               });
        });
}

// Writes for the uid it is given, not for the shared UID. On failure both callbacks run, first
// failedBecause with the reason and then call with FAILED, so a caller that needs only the outcome
// can pass just call.
void CloudClient::SetUserString(const std::string& uid, const std::string& key, const std::string& value,
                                ResultCallback call, ResultCallback failedBecause) {
    CloudClient* client = Instance();
    if (!client || !client->auth) {
        if (failedBecause) failedBecause("the database client is missing");
        if (call) call(PlayerDataStore::FAILED);
        return;
    }
    WhenDone<services::cloud::Written>(client->auth->SetValueAsync(UserPath(uid) + "/" + key, value),
                                       [call, failedBecause](const Task<services::cloud::Written>& task) {
                                           const bool written = task.IsCompletedSuccessfully();
                                           if (!written && failedBecause)
                                               failedBecause(task.IsCanceled() ? "canceled" : task.Exception());
                                           if (call) call(written ? PlayerDataStore::SUCCESS : PlayerDataStore::FAILED);
                                       });
}

void CloudClient::SetUserStrings(const std::string& uid, const std::map<std::string, std::string>& values,
                                 ResultCallback call, ResultCallback failedBecause) {
    CloudClient* client = Instance();
    if (!client || !client->auth) {
        if (failedBecause) failedBecause("the database client is missing");
        if (call) call(PlayerDataStore::FAILED);
        return;
    }
    // Hands all keys over in one request below the user's path, so there is a single answer for
    // the whole set instead of one per key.
    WhenDone<services::cloud::Written>(client->auth->SetValuesAsync(UserPath(uid), values),
                                       [call, failedBecause](const Task<services::cloud::Written>& task) {
                                           const bool written = task.IsCompletedSuccessfully();
                                           if (!written && failedBecause)
                                               failedBecause(task.IsCanceled() ? "canceled" : task.Exception());
                                           if (call) call(written ? PlayerDataStore::SUCCESS : PlayerDataStore::FAILED);
                                       });
}

} // namespace zarn
