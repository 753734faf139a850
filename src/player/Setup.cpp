#include "player/Setup.h"

#include "data/PlayerDataStore.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Texture2D.h"
#include "engine/WebRequest.h"
#include "engine/World.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/GameEndedPanel.h"
#include "player/DeadCamera.h"
#include "player/SpectateCamera.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/AlltimeUIManager.h"
#include "shell/CameraFacingBillboard.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"

#include <memory>

namespace zarn {

namespace {

engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }

// An absolute address with a scheme and a host, as a picture request needs.
bool IsWellFormedAbsoluteUrl(const std::string& url) {
    std::size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0 || scheme + 3 >= url.size()) return false;
    for (std::size_t i = 0; i < scheme; ++i)
        if (!std::isalnum(static_cast<unsigned char>(url[i])) && url[i] != '+' && url[i] != '-' && url[i] != '.') return false;
    for (char c : url)
        if (std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

void ErrorNotification(const std::string& message) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message, true);
}

void DestroyAll(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    engine::World& world = engine::World::Require();
    for (const auto& object : objects)
        if (object) world.Destroy(*object);
}

} // namespace

void Setup::Awake() {
    if (auto* view = GetComponentInParent<services::realtime::NetworkView>()) isMine = view->IsMine();
    if (!isMine) return;
    if (MapInfo* match = MapInfo::instance(); match && match->defaultCamera)
        match->defaultCamera->gameObject().SetActive(false);
    SetHUDScale();
}

void Setup::SetHUDScale() {
    hudScale = Prefs().GetFloat("hudScale", 1);
    // A scale of zero or less would make the HUD infinitely large or mirrored.
    float g = hudScale > 0 ? 1 / hudScale : 1;
    for (const auto& scaler : hudCanvases)
        if (scaler) scaler->referenceResolution = {1920 * g, 1080 * g};
    if (MapInfo* match = MapInfo::instance()) match->SetHUD(g);
}

void Setup::Start() {
    SetUpLabels();
    if (isMine) SetUpOwnCopy();
    else SetUpOtherCopy();

    int layer = isMine ? OWN_LAYER : OTHERS_LAYER;
    for (const auto& object : layerable)
        if (object) object->SetLayer(layer);
    if (Prefs().GetInt("quality", 1) <= 1 && globalTrail) world().Destroy(*globalTrail);
    MapInfo* match = MapInfo::instance();
    if (match && !(match->gamePausedPanel && match->gamePausedPanel->activeSelf()))
        SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    bool skydiving = BattleRoyaleManager::GameIsRunning();
    for (const auto& fist : smokeFists) {
        if (!fist) continue;
        if (skydiving) fist->SetActive(true);
        else world().Destroy(*fist);
    }
}

void Setup::SetUpLabels() {
    auto* view = GetComponentInParent<services::realtime::NetworkView>();
    services::realtime::Player* owner = view ? view->Owner() : nullptr;
    if (nickNameTxt) {
        std::string name = owner ? owner->NickName() : std::string();
        if (TextHelpers::IsBlank(name))
            name = engine::Format("{0}_{1}", {NetworkManager::GUEST_NAME, std::to_string(view ? view->OwnerActorNr() : 0)});
        nickNameTxt->text = PlayerDataStore::RemoveTagsKeepColorAndVerify(name, NAME_LIMIT);
        PlayerDataStore::RunVerifiedCheck(nickNameTxt.get());
    }
    if (!levelTxt || !view) return;
    const auto& data = view->InstantiationData();
    if (data.size() <= 2) return;
    const int* level = data[2].If<int>();
    if (!level) return;
    levelTxt->text = engine::Format("{0}", {std::to_string(*level)});
    StartCoroutine(RebuildLevelRow());
}

engine::Routine Setup::RebuildLevelRow() {
    co_await engine::WaitForEndOfFrame{};
    if (!levelLayoutGroup) co_return;
    levelLayoutGroup->SetEnabled(false);
    levelLayoutGroup->Rebuild();
    if (auto* rect = levelLayoutGroup->GetComponent<engine::RectTransform>())
        engine::LayoutGroup::ForceRebuildLayoutImmediate(*rect);
    levelLayoutGroup->SetEnabled(true);
}

void Setup::SetUpOwnCopy() {
    engine::World& w = world();
    if (fallingCamera) {
        if (BattleRoyaleManager::GameIsRunning()) {
            fallingCamera->gameObject().SetActive(true);
            if (myCamera) myCamera->gameObject().SetActive(false);
        } else {
            w.Destroy(fallingCamera->gameObject());
        }
    }
    if (gfxSmoothPosition) gfxSmoothPosition->SetEnabled(true);
    if (!GameEndedPanel::Instance()) w.time().timeScale = 1;
    auto& rooms = services::realtime::RealtimeClient::Current();
    for (SpectateCamera* spectator : w.FindObjectsOfType<SpectateCamera>()) {
        auto* view = spectator->GetComponentInParent<services::realtime::NetworkView>();
        if (view && view->IsMine()) rooms.Destroy(*view);
    }
    CameraFacingBillboard::RenewAll(nullptr);
    if (MapInfo* match = MapInfo::instance(); match && match->defaultCamera)
        match->defaultCamera->gameObject().SetActive(false);
    for (DeadCamera* dead : w.FindObjectsOfType<DeadCamera>()) w.Destroy(dead->gameObject());
    DestroyAll(destroyForMeGO);
    for (const auto& hidden : hideForMeGO)
        if (hidden) hidden->SetLayerRecursively(OWN_LAYER);
    SniperScope(Prefs().GetString("sniperScope", ""));
    gameObject().SetLayer(OWN_LAYER);
}

void Setup::SetUpOtherCopy() {
    engine::World& w = world();
    if (fallingCamera) w.Destroy(fallingCamera->gameObject());
    if (gfxSmoothPosition) w.Destroy(*gfxSmoothPosition);
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (mode && mode->id == GameMode::PARKOUR_ID)
        for (const auto& collider : myColliders)
            if (collider) collider->SetEnabled(false);
    for (const auto& component : disableForOthers)
        if (component) component->SetEnabled(false);
    DestroyAll(destroyForOthersGO);
    if (rb) w.Destroy(*rb);
    gameObject().SetLayer(OTHERS_LAYER);
}

void Setup::OnSniperScale(float knownScale) {
    sniperScopeScale = knownScale;
    if (engine::Transform* custom = ScopePicture(1)) custom->SetLocalScale({knownScale, knownScale, knownScale});
}

void Setup::SniperScope(const std::string& imageUrl) {
    sniperScopeLink = imageUrl;
    if (sniperScopeCoroutine) StopCoroutine(sniperScopeCoroutine);
    sniperScopeCoroutine = StartCoroutine(IenuSniperScope(imageUrl));
}

engine::Transform* Setup::ScopePicture(int child) const {
    if (!sniperScopeParent || sniperScopeParent->childCount() <= child) return nullptr;
    return sniperScopeParent->GetChild(child);
}

engine::Routine Setup::IenuSniperScope(std::string url) {
    engine::Transform* builtIn = ScopePicture(0);
    engine::Transform* custom = ScopePicture(1);
    if (TextHelpers::IsBlank(url)) {
        if (builtIn) builtIn->gameObject().SetActive(true);
        if (custom) custom->gameObject().SetActive(false);
        co_return;
    }
    if (!IsWellFormedAbsoluteUrl(url)) {
        ErrorNotification("SCOPE URL NOT FORMED!");
        co_return;
    }
    engine::WebRequest request = engine::WebRequest::Get(url);
    co_await request.Send();
    // The scene may have changed its scope pictures meanwhile.
    builtIn = ScopePicture(0);
    custom = ScopePicture(1);
    if (builtIn) builtIn->gameObject().SetActive(false);
    if (custom) {
        float scale = Prefs().GetFloat("sniperScopeScale", 1);
        custom->SetLocalScale({scale, scale, scale});
        custom->gameObject().SetActive(true);
    }
    if (request.result() == engine::WebRequestResult::Success) {
        if (auto* image = custom ? custom->GetComponent<engine::RawImage>() : nullptr)
            image->texture = std::make_shared<engine::Texture2D>();
    } else {
        ErrorNotification("INVALID SCOPE URL!");
        Prefs().SetString("sniperScope", "");
    }
}

void Setup::Land() {
    if (fallingCamera) fallingCamera->Land(myCamera.get());
}

void Setup::SetGfxSmoothPosition(bool enable) {
    if (!gfxSmoothPosition) return;
    gfxSmoothPosition->SetEnabled(enable);
    if (!enable) gfxSmoothPosition->transform().SetLocalPosition(engine::Vector3::zero());
}

void Setup::KillSmokeFists() { DestroyAll(smokeFists); }

} // namespace zarn
