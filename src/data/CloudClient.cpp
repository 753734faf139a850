#include "data/CloudClient.h"

#include "data/PlayerDataStore.h"

#include "engine/World.h"

namespace zarn {

namespace {
struct CloudClientStatics {
    std::shared_ptr<CloudClient::Backend> backend;
};
CloudClientStatics& Statics() { return engine::World::Require().Statics<CloudClientStatics>(); }
} // namespace

void CloudClient::SetBackend(std::shared_ptr<Backend> backend) { Statics().backend = std::move(backend); }

void CloudClient::SetUserString(const std::string& uid, const std::string& key, const std::string& value,
                                ResultCallback call) {
    auto& backend = Statics().backend;
    if (!backend) {
        if (call) call(PlayerDataStore::FAILED);
        return;
    }
    std::string path = std::string(PlayerDataStore::USERS_ROOT) + "/" + uid + "/" + key;
    backend->SetPath(path, value, [call = std::move(call)](bool stored) {
        if (call) call(stored ? PlayerDataStore::SUCCESS : PlayerDataStore::FAILED);
    });
}

} // namespace zarn
