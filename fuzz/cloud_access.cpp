// One signed-in account sends any path and value it likes; another account's
// record never changes and never reaches it, but for the public part.
#include "FuzzInput.h"
#include "engine/World.h"
#include "services/cloud/Backend.h"
#include "services/cloud/DatabaseClient.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace services::cloud;

namespace {

// Only in the other account's private keys; a leak is this text coming back.
constexpr const char* kPrivate = "bob-private-5e1f";

struct Accounts {
    Backend cloud{BackendSettings{":memory:", 1000}};
    engine::World annWorld, bobWorld;
    DatabaseClient* ann = nullptr;
    std::string annUid, bobUid, bobRecord, annRecord;

    Accounts() {
        annWorld.MakeCurrent();
        ann = &cloud.Attach(annWorld);
        bobWorld.MakeCurrent();
        DatabaseClient& bob = cloud.Attach(bobWorld);
        annUid = SignUp(*ann, annWorld, "ann@x.io");
        bobUid = SignUp(bob, bobWorld, "bob@x.io");
        bobWorld.MakeCurrent();
        auto written = bob.SetRawJsonValueAsync(
            "users/" + bobUid, std::string(R"({"uid":")") + kPrivate + R"(","coins":")" + kPrivate +
                                   R"(","clan":"","public":{"elo":"3500"}})");
        bobWorld.Step(1.0f / 60);
        FUZZ_CHECK(written.IsCompletedSuccessfully());
        bobRecord = cloud.Peek("users/" + bobUid).value_or("");
        FUZZ_CHECK(bobRecord.find(kPrivate) != std::string::npos);
        annRecord = cloud.Peek("users/" + annUid).value_or("{}");
    }
    // An earlier input may have put the text into ann's own record, which she
    // may read back: each input starts from her first record.
    void Reset() {
        if (cloud.Peek("users/" + annUid).value_or("{}") != annRecord) cloud.WriteAsService("users/" + annUid, annRecord);
    }
    static std::string SignUp(DatabaseClient& client, engine::World& world, const std::string& email) {
        world.MakeCurrent();
        auto task = client.CreateUserWithEmailAndPasswordAsync(email, "secret1");
        world.Step(1.0f / 60);
        FUZZ_CHECK(task.IsCompletedSuccessfully());
        return task.Result().uid;
    }
};

// "{a}" and "{b}" in the fuzz text stand for the two uids, so inputs reach both records.
std::string WithUids(std::string text, const Accounts& accounts) {
    for (const auto& [mark, uid] : {std::pair<std::string, std::string>{"{a}", accounts.annUid}, {"{b}", accounts.bobUid}})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), uid);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Accounts accounts;
    accounts.Reset();
    fuzz::Input in(data, size);
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const bool mayEcho = raw.find(kPrivate) != std::string::npos; // it wrote the text itself

    accounts.annWorld.MakeCurrent();
    DatabaseClient& ann = *accounts.ann;
    std::vector<Task<DataSnapshot>> reads;
    std::vector<Task<std::string>> calls;
    while (!in.empty()) {
        const std::uint8_t op = in.Byte();
        const std::string path = WithUids(in.Piece(), accounts);
        const std::string value = WithUids(in.Piece(), accounts);
        switch (op % 4) {
        case 0: reads.push_back(ann.GetValueAsync(path)); break;
        case 1: ann.SetRawJsonValueAsync(path, value); break;
        case 2: ann.SetValueAsync(path, value); break;
        default: calls.push_back(ann.CallFunctionAsync(path, {value, accounts.bobUid, accounts.annUid})); break;
        }
    }
    accounts.annWorld.Step(1.0f / 60);

    FUZZ_CHECK(accounts.cloud.Peek("users/" + accounts.bobUid).value_or("") == accounts.bobRecord);
    if (!mayEcho) {
        for (const auto& read : reads)
            if (read.IsCompletedSuccessfully()) FUZZ_CHECK(read.Result().GetRawJsonValue().find(kPrivate) == std::string::npos);
        for (const auto& call : calls)
            if (call.IsCompletedSuccessfully()) FUZZ_CHECK(call.Result().find(kPrivate) == std::string::npos);
    }
    return 0;
}
