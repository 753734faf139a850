/*
 * Prepares a player object for the client it runs on, treating the owner's copy and other players'
 * copies differently. Awake settles isMine and the owner's HUD scale; Start relies on that flag to
 * pick a branch, then handles layers, trail, banners and smoke fists for both kinds. The sniper
 * scope has its own path: SniperScope checks a link and starts a fetch, OnScopePicture takes the
 * result, and ShowBuiltInScope switches between the two pictures. Land and KillSmokeFists are
 * later steps of the skydive that Start prepares.
 */
#include "player/Setup.h"

#include "data/PlayerDataStore.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Texture2D.h"
#include "engine/WaypointIndicator.h"
#include "engine/World.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/GameEndedPanel.h"
#include "player/DeadCamera.h"
#include "player/PictureLink.h"
#include "player/SpectateCamera.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/AlltimeUIManager.h"
#include "shell/CameraFacingBillboard.h"
#include "shell/DebugNew.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"

#include <memory>

namespace zarn {

namespace {

engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }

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
    // Without a network view in the parents, isMine keeps the value it already had.
    if (auto* view = GetComponentInParent<services::realtime::NetworkView>()) isMine = view->IsMine();
    if (!isMine) return;
    if (MapInfo* match = MapInfo::instance(); match && match->defaultCamera)
        match->defaultCamera->gameObject().SetActive(false);
    SetHUDScale();
}

// The reference resolution shrinks as the scale grows, which enlarges the HUD: a hudScale of 2
// gives g = 0.5 and 960 x 540, while 0.8 gives 1.25 and 2400 x 1350. The field keeps the stored
// value even when g falls back to 1.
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
    // With no stored quality the default of 1 applies, so the trail is destroyed; it survives from
    // preset 2 upwards.
    if (Prefs().GetInt("quality", 1) <= 1 && globalTrail) world().Destroy(*globalTrail);
    MapInfo* match = MapInfo::instance();
    if (match && !(match->gamePausedPanel && match->gamePausedPanel->activeSelf()))
        SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    bool skydiving = BattleRoyaleManager::GameIsRunning();
    // During a running battle royale the fists stay until KillSmokeFists is called; in other cases
    // they are removed at once.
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
        // A blank name becomes a guest name with the actor number, so actor 7 ends in "_7";
        // without a view the number is 0.
        if (TextHelpers::IsBlank(name))
            name = engine::Format("{0}_{1}", {NetworkManager::GUEST_NAME, std::to_string(view ? view->OwnerActorNr() : 0)});
        nickNameTxt->text = PlayerDataStore::RemoveTagsKeepColorAndVerify(name, NAME_LIMIT);
        PlayerDataStore::RunVerifiedCheck(nickNameTxt.get());
    }
    if (!levelTxt || !view) return;
    const auto& data = view->InstantiationData();
    // The level is the third instantiation value, so at least three are needed. Shorter data, or a
    // value that is not an int, leaves the label as the template has it.
    if (data.size() <= 2) return;
    const int* level = data[2].If<int>();
    if (!level) return;
    levelTxt->text = engine::Format("{0}", {std::to_string(*level)});
    StartCoroutine(RebuildLevelRow());
}

// Waits until the frame ends, so the new level text is in place before the row is measured. The
// group is checked after the wait because it can disappear in the meantime.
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
        // In a skydive the falling camera takes the view and the player's own camera stays off;
        // Land later passes that camera to it.
        if (BattleRoyaleManager::GameIsRunning()) {
            fallingCamera->gameObject().SetActive(true);
            if (myCamera) myCamera->gameObject().SetActive(false);
        } else {
            w.Destroy(fallingCamera->gameObject());
        }
    }
    if (gfxSmoothPosition) gfxSmoothPosition->SetEnabled(true);
    if (auto* indicator = w.FindObjectOfType<engine::WaypointIndicator>()) indicator->mainCamera = myCamera;
    // Undoes a time scale left over from before this spawn, unless the end-of-game panel exists.
    if (!GameEndedPanel::Instance()) w.time().timeScale = 1;
    auto& rooms = services::realtime::RealtimeClient::Current();
    for (SpectateCamera* spectator : w.FindObjectsOfType<SpectateCamera>()) {
        auto* view = spectator->GetComponentInParent<services::realtime::NetworkView>();
        // This client's own spectator is a networked object, so it is destroyed through the
        // realtime client; the dead cameras below are destroyed locally.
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
    // In parkour the other players' bodies lose their colliders, so they cannot block or carry the
    // local player.
    if (mode && mode->id == GameMode::PARKOUR_ID)
        for (const auto& collider : myColliders)
            if (collider) collider->SetEnabled(false);
    for (const auto& component : disableForOthers)
        if (component) component->SetEnabled(false);
    DestroyAll(destroyForOthersGO);
    if (rb) w.Destroy(*rb);
    gameObject().SetLayer(OTHERS_LAYER);
}

// Resizes only the live picture and stores nothing: OnScopePicture reads the scale from the
// "sniperScopeScale" preference when a new picture arrives.
void Setup::OnSniperScale(float knownScale) {
    sniperScopeScale = knownScale;
    if (engine::Transform* custom = ScopePicture(1)) custom->SetLocalScale({knownScale, knownScale, knownScale});
}

void Setup::SniperScope(const std::string& imageUrl) {
    sniperScopeLink = imageUrl;
    // The earlier fetch is stopped before anything else; otherwise a slow older picture could
    // arrive later and replace the newer choice.
    StopCoroutine(sniperScopeCoroutine);
    sniperScopeCoroutine = {};
    if (TextHelpers::IsBlank(imageUrl)) {
        ShowBuiltInScope(true);
        return;
    }
    std::string scheme = PictureLink::Scheme(imageUrl);
    // A link with no scheme leaves the current scope showing, while a scheme that is not fetched
    // goes back to the built-in one.
    if (scheme.empty()) {
        ErrorNotification("SCOPE URL NOT FORMED!");
        return;
    }
    if (!PictureLink::IsFetched(scheme)) {
        DebugNew::LogWarning("Setup: refused a scope picture from a " + scheme + " link");
        ShowBuiltInScope(true);
        return;
    }
    // The callback holds a bare this, so the fetch must run as this component's own coroutine.
    sniperScopeCoroutine = StartCoroutine(PictureLink::IenuFetch(
        imageUrl, [this](std::shared_ptr<engine::Texture2D> picture) { OnScopePicture(std::move(picture)); }));
}

engine::Transform* Setup::ScopePicture(int child) const {
    // Child 0 is the built-in picture and child 1 the custom one. A parent with a single child
    // yields null for index 1, which callers must check.
    if (!sniperScopeParent || sniperScopeParent->childCount() <= child) return nullptr;
    return sniperScopeParent->GetChild(child);
}

void Setup::ShowBuiltInScope(bool builtIn) {
    if (engine::Transform* picture = ScopePicture(0)) picture->gameObject().SetActive(builtIn);
    if (engine::Transform* picture = ScopePicture(1)) picture->gameObject().SetActive(!builtIn);
}

void Setup::OnScopePicture(std::shared_ptr<engine::Texture2D> picture) {
    engine::Transform* custom = ScopePicture(1);
    auto* image = custom ? custom->GetComponent<engine::RawImage>() : nullptr;
    // A null picture means the fetch failed. Overwriting the stored link keeps the next spawn from
    // requesting the same one again.
    if (!picture) {
        // A scope with an empty picture would leave the player nothing to aim through.
        if (image) image->texture.reset();
        ShowBuiltInScope(true);
        ErrorNotification("INVALID SCOPE URL!");
        Prefs().SetString("sniperScope", "");
        return;
    }
    ShowBuiltInScope(false);
    if (custom) {
        float scale = Prefs().GetFloat("sniperScopeScale", 1);
        custom->SetLocalScale({scale, scale, scale});
    }
    if (image) image->texture = std::move(picture);
}

void Setup::Land() {
    if (fallingCamera) fallingCamera->Land(myCamera.get());
}

void Setup::SetGfxSmoothPosition(bool enable) {
    if (!gfxSmoothPosition) return;
    gfxSmoothPosition->SetEnabled(enable);
    // With smoothing off nothing corrects the model's offset any more, so it is put back on its
    // parent's origin.
    if (!enable) gfxSmoothPosition->transform().SetLocalPosition(engine::Vector3::zero());
}

void Setup::KillSmokeFists() { DestroyAll(smokeFists); }

} // namespace zarn
