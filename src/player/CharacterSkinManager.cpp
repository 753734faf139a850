/*
 * Turns a requested skin and hat into the look of one character model. SetCharacterSkin gathers
 * the rules of the current room, lets Replace swap the choice, checks it against the catalogue and
 * records it as the newest request. It then switches bodies, gives them fresh materials and loads
 * pictures and meshes, either directly from built-in resources or through streaming callbacks.
 * Those callbacks may answer late, so they compare the skin, and for heads also the hat, with the
 * recorded request before touching the model.
 */
#include "player/CharacterSkinManager.h"

#include "catalogue/GameMode.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponCarrierData.h"
#include "editor/CustomMapLoader.h"
#include "editor/MapBuilder.h"
#include "engine/Debug.h"
#include "modes/SearchAndDestroyManager.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/PlatformDetector.h"
#include "shell/TextureLoader.h"

namespace zarn {

namespace {

// Passed to the texture loader as the mobile size, for body pictures and for attachment pictures
// alike; heads and hats use the smaller size below.
constexpr int kBodyPictureSize = 64;
constexpr int kHeadPictureSize = 32;
constexpr int kZoneSkin = 36;
constexpr int kModeTenSkin = 45;
constexpr int kModeElevenSkin = 53;
constexpr int kStrikeSkin = 40;
constexpr int kTeamTSkin = 40;
constexpr int kOtherTeamSkin = 41;

std::string BodyPicture(int s) { return "characters/textures/body/" + std::to_string(s); }
std::string HeadMesh(int s) { return "characters/meshes/head/" + std::to_string(s); }
std::string HeadPicture(int s) { return "characters/textures/head/" + std::to_string(s); }
std::string AttachmentMesh(int s) { return "characters/meshes/body-attachments/" + std::to_string(s); }
std::string AttachmentPicture(int s) { return "characters/textures/body-attachments/" + std::to_string(s); }

// Keys in the built-in table carry the root in front of the relative path, so head 7 is looked up
// as "move-assets/stream/characters/meshes/head/7". An absent entry gives null, which the callers
// pass on to the setters.
std::shared_ptr<engine::Mesh> ResourceMesh(const std::string& name) {
    auto& meshes = CharacterSkinManager::BuiltInResources().meshes;
    auto found = meshes.find(CharacterSkinManager::RESOURCE_ROOT + name);
    return found == meshes.end() ? nullptr : found->second;
}

std::shared_ptr<engine::Texture2D> ResourceTexture(const std::string& name) {
    auto& textures = CharacterSkinManager::BuiltInResources().textures;
    auto found = textures.find(CharacterSkinManager::RESOURCE_ROOT + name);
    if (found == textures.end()) return nullptr;
    // Sets the filter on the shared texture itself, so built-in pictures get the same point
    // filtering that GetPicture requests for streamed ones.
    found->second->filterMode = engine::FilterMode::Point;
    return found->second;
}

void GetPicture(const std::string& name, int sizeMobile, TextureLoader::TextureCallback then) {
    TextureLoader::GetTexture2DOf(true, name, std::move(then), engine::FilterMode::Point, TextureLoader::NO_SIZE,
                                  sizeMobile);
}

} // namespace

// Works only from its arguments, so the same request and rules give the same choice. Example: skin
// 5 with gameType ZarnZone and no bomb defuse becomes skin 36 with its own head, while skin 20 is
// not a default skin and stays as requested.
CharacterSkinManager::SkinChoice CharacterSkinManager::Replace(int skin, int hat, bool isMainMenuCharacter,
                                                               const SkinRules& rules) {
    SkinChoice choice{skin, hat};
    const bool requestedDefault = IsDefaultSkin(skin);
    // In a custom-map room the edition and mode swaps below are skipped even when no skin is
    // forced; a forced skin replaces non-default requests too.
    if (rules.customMapRoom) {
        if (rules.forcedSkin) choice = {*rules.forcedSkin, HAT_OWN_HEAD};
    } else if (requestedDefault) {
        // The first match wins, so the ZarnZone skin takes precedence over those of modes 10 and
        // 11. The mode skins need a room and never apply to the main menu character.
        if (rules.gameType == GameType::ZarnZone) {
            choice = {kZoneSkin, HAT_OWN_HEAD};
        } else if (rules.inRoom && !isMainMenuCharacter && rules.modeId == 10) {
            choice = {kModeTenSkin, HAT_OWN_HEAD};
        } else if (rules.inRoom && !isMainMenuCharacter && rules.modeId == 11) {
            choice = {kModeElevenSkin, HAT_OWN_HEAD};
        } else if (isMainMenuCharacter && rules.gameType == GameType::VozaDaruzi) {
            choice = {kStrikeSkin, HAT_NONE};
        }
    }
    // Runs last and overrides whatever was chosen above, a forced skin included. It tests the skin
    // as requested, not as swapped: a request for 3 that became 36 still ends as 40 or 41, whereas
    // a request for 20 is left alone.
    if (requestedDefault && rules.bombDefuse)
        choice = {rules.relevantPlayerOnTeamT ? kTeamTSkin : kOtherTeamSkin, HAT_NONE};
    return choice;
}

CharacterSkinManager::SkinRules CharacterSkinManager::ReadRules(bool isMainMenuCharacter,
                                                                const WeaponCarrierData* catalogue) const {
    using services::realtime::RealtimeClient;
    SkinRules rules;
    rules.customMapRoom = CustomMapLoader::inCustomRoom();
    // A forceSkin of -1 means nothing is forced. Other values are positions in
    // characterCustomSkins, not skin numbers; the entry's skinIndex is what Replace receives.
    if (const MapSettings* settings = MapBuilder::currentMapSettings();
        rules.customMapRoom && settings && settings->forceSkin != -1 && catalogue) {
        const auto& items = catalogue->characterCustomSkins;
        // A forced entry the catalogue lacks counts as an empty one.
        if (settings->forceSkin >= 0 && settings->forceSkin < static_cast<int>(items.size()) &&
            items[static_cast<size_t>(settings->forceSkin)])
            rules.forcedSkin = items[static_cast<size_t>(settings->forceSkin)]->skinIndex;
    }
    rules.gameType = SdkManager::CurrentGameType();
    RealtimeClient& client = RealtimeClient::Current();
    rules.inRoom = client.InRoom();
    // Without a current mode modeId keeps its default of -1, which matches none of the mode swaps.
    if (const GameModePtr& mode = NetworkManager::currentGameMode()) rules.modeId = mode->id;
    rules.bombDefuse = SearchAndDestroyManager::Instance() != nullptr;
    if (rules.bombDefuse) {
        std::optional<services::realtime::Team> team;
        // The main menu character follows the local player's team. Any other model follows the
        // owner of the network view above it, so another player's model is dressed for that
        // player's team rather than the viewer's.
        if (isMainMenuCharacter) {
            team = client.Teams().LocalTeam();
        } else if (const auto* view = GetComponentInParent<services::realtime::NetworkView>()) {
            if (const services::realtime::Player* owner = view->Owner()) team = client.Teams().TeamOf(*owner);
        }
        // No view, owner or team counts as not being on team T, which leads Replace to skin 41.
        rules.relevantPlayerOnTeamT = team && team->name == TeamMember::TEAM_T;
    }
    return rules;
}

// Creates the parts and wires them into the new component; no skin is chosen here. The male body
// starts as the visible one, and SetCharacterSkin later decides which of the two is active.
CharacterSkinManager& CharacterSkinManager::BuildRig(engine::GameObject& model) {
    auto child = [&model](const char* name) -> engine::GameObject& {
        engine::GameObject& object = model.world().CreateGameObject(name);
        object.transform().SetParent(&model.transform(), false);
        return object;
    };
    auto& skins = model.AddComponent<CharacterSkinManager>();
    engine::GameObject& male = child("Male");
    engine::GameObject& female = child("Female");
    skins.maleGO = &male;
    skins.femaleGO = &female;
    skins.bodyMeshRenderers = {&male.AddComponent<engine::SkinnedMeshRenderer>(),
                               &female.AddComponent<engine::SkinnedMeshRenderer>()};
    female.SetActive(false);
    engine::GameObject& head = child("Head");
    skins.headMeshFilter = &head.AddComponent<engine::MeshFilter>();
    skins.headMeshRenderer = &head.AddComponent<engine::MeshRenderer>();
    engine::GameObject& attachment = child("BodyAttachment");
    skins.bodyAttachmentMeshFilter = &attachment.AddComponent<engine::MeshFilter>();
    skins.bodyAttachmentMeshRenderer = &attachment.AddComponent<engine::MeshRenderer>();
    skins.defaultCharacterTexture = std::make_shared<engine::Texture2D>();
    return skins;
}

void CharacterSkinManager::SetCharacterSkin(int characterSkinIndex, int hatSkinIndex, bool isMainMenuCharacter) {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    const WeaponCarrierData* catalogue = carrier ? carrier->data.get() : nullptr;
    auto [s, h] = Replace(characterSkinIndex, hatSkinIndex, isMainMenuCharacter, ReadRules(isMainMenuCharacter, catalogue));
    // Leaves before any state or renderer is changed, so a skin beyond the catalogue, or a missing
    // catalogue, keeps the model in its previous look.
    if (!catalogue || s >= static_cast<int>(catalogue->characterSkinDatas.size())) {
        engine::Debug::LogWarning("Character skin index " + std::to_string(s) + " does not exist or could not be found");
        return;
    }
    if (s < 0) s = 0;
    // A hat the catalogue does not hold is drawn as the skin's own head.
    if (h >= static_cast<int>(catalogue->allHats.size()) || (h >= 0 && !catalogue->allHats[static_cast<size_t>(h)]))
        h = HAT_OWN_HEAD;

    // Must be recorded before any load starts, since the callbacks compare their own skin and hat
    // with these two fields.
    currentUpdatedInstantCharacterSkinIndex = s;
    currentUpdatedInstantHatIndex = h;
    const CharacterSkinData& d = catalogue->characterSkinDatas[static_cast<size_t>(s)];
    if (maleGO) maleGO->SetActive(!d.isFemale);
    if (femaleGO) femaleGO->SetActive(d.isFemale);
    // Each renderer gets its own copy of a template, so writing a picture to it leaves the
    // template unchanged. This has to come before the body texture is applied, because a new
    // material would discard a picture set earlier.
    for (auto& renderer : bodyMeshRenderers)
        if (renderer) SetMaterial(*renderer, d.useTransparentMaterial);

    // The built-in path finishes within this call and needs no check for late answers; the
    // streamed path does.
    if (PlatformDetector::isPureMobile()) {
        ApplyBodyTexture(ResourceTexture(BodyPicture(s)));
        LoadFromResources(s, h, *catalogue);
    } else {
        engine::Ref<CharacterSkinManager> self(this);
        GetPicture(BodyPicture(s), kBodyPictureSize, [self, s = s](std::shared_ptr<engine::Texture2D> texture) {
            // The reference guards against a component destroyed during the download. Only the
            // skin is compared, because a change of hat alone does not make the body picture
            // outdated.
            if (self && self->currentUpdatedInstantCharacterSkinIndex == s) self->ApplyBodyTexture(std::move(texture));
        });
        LoadStreamedHead(s, h, d.useHatIndex, *catalogue);
        // The attachment depends on the skin alone, so a change of hat keeps the one already
        // there.
        if (s != lastCharacterSkinIndex) LoadStreamedAttachment(s, d.useBodyAttachmentIndex);
    }
    // Stored last, because the attachment check above needs the skin of the previous call.
    lastHatSkinIndex = h;
    lastCharacterSkinIndex = s;
}

void CharacterSkinManager::ApplyBodyTexture(std::shared_ptr<engine::Texture2D> texture) {
    // A missing picture falls back to the default texture, so the body does not keep a null one.
    if (!texture) texture = defaultCharacterTexture;
    for (auto& renderer : bodyMeshRenderers) {
        if (!renderer || !renderer->material) return;
        renderer->material->mainTexture = texture;
    }
}

void CharacterSkinManager::LoadFromResources(int s, int h, const WeaponCarrierData& catalogue) {
    // Both negative hat values take this branch and use the head numbered like the skin. A hat of
    // 0 or more is safe to dereference because SetCharacterSkin has already replaced missing
    // entries with HAT_OWN_HEAD.
    if (h < 0) {
        SetHeadMesh(ResourceMesh(HeadMesh(s)));
        SetHeadTexture(ResourceTexture(HeadPicture(s)));
    } else {
        const Hat& hat = *catalogue.allHats[static_cast<size_t>(h)];
        SetHeadMesh(ResourceMesh(hat.meshPath));
        SetHeadTexture(ResourceTexture(hat.texturePath));
    }
    if (bodyAttachmentMeshFilter && bodyAttachmentMeshRenderer) {
        SetAttachment(ResourceMesh(AttachmentMesh(s)));
        SetAttachmentTexture(ResourceTexture(AttachmentPicture(s)));
    }
}

// A real hat takes the place of the head, mesh and picture both. With a negative hat the skin's
// useHatIndex decides: no head, its own head mesh, or the mesh of another number.
void CharacterSkinManager::LoadStreamedHead(int s, int h, int useHatIndex, const WeaponCarrierData& catalogue) {
    engine::Ref<CharacterSkinManager> self(this);
    if (h >= 0) {
        const Hat& hat = *catalogue.allHats[static_cast<size_t>(h)];
        TextureLoader::LoadAssetBundleMesh(hat.meshPath, [self, s, h](std::shared_ptr<engine::Mesh> mesh) {
            // If hat 3 is requested and then hat 5, a late answer for 3 fails the check and is
            // dropped. A null mesh is ignored too, so the head keeps the mesh it has.
            if (self && mesh && self->IsNewestRequest(s, h)) self->SetHeadMesh(std::move(mesh));
        });
        GetPicture(hat.texturePath, kHeadPictureSize, [self, s, h](std::shared_ptr<engine::Texture2D> texture) {
            if (self && self->IsNewestRequest(s, h)) self->SetHeadTexture(std::move(texture));
        });
        return;
    }
    if (useHatIndex == CharacterSkinData::NONE) {
        SetHeadMesh(nullptr);
        SetHeadTexture(nullptr);
        return;
    }
    // Only the mesh can be borrowed: skin 7 with a useHatIndex of 4 loads head mesh 4 but still
    // head picture 7.
    const int meshOf = useHatIndex == CharacterSkinData::OWN ? s : useHatIndex;
    TextureLoader::LoadAssetBundleMesh(HeadMesh(meshOf), [self, s, h](std::shared_ptr<engine::Mesh> mesh) {
        if (self && mesh && self->IsNewestRequest(s, h)) self->SetHeadMesh(std::move(mesh));
    });
    GetPicture(HeadPicture(s), kHeadPictureSize, [self, s, h](std::shared_ptr<engine::Texture2D> texture) {
        if (self && self->IsNewestRequest(s, h)) self->SetHeadTexture(std::move(texture));
    });
}

void CharacterSkinManager::LoadStreamedAttachment(int s, int useAttachmentIndex) {
    // Clears mesh and picture at once, so nothing of the previous skin's attachment remains.
    if (useAttachmentIndex == CharacterSkinData::NONE) {
        SetAttachment(nullptr);
        SetAttachmentTexture(nullptr);
        return;
    }
    engine::Ref<CharacterSkinManager> self(this);
    // As with heads, another number lends its mesh while the picture stays that of the skin
    // itself.
    const int meshOf = useAttachmentIndex == CharacterSkinData::OWN ? s : useAttachmentIndex;
    TextureLoader::LoadAssetBundleMesh(AttachmentMesh(meshOf), [self, s](std::shared_ptr<engine::Mesh> mesh) {
        if (self && self->currentUpdatedInstantCharacterSkinIndex == s) self->SetAttachment(std::move(mesh));
    });
    GetPicture(AttachmentPicture(s), kBodyPictureSize, [self, s = s](std::shared_ptr<engine::Texture2D> texture) {
        if (self && self->currentUpdatedInstantCharacterSkinIndex == s) self->SetAttachmentTexture(std::move(texture));
    });
}

std::optional<std::string> CharacterSkinManager::GetCurrentTexture(bool& isTransparent) const {
    isTransparent = false;
    // Still negative until a first skin has been applied, so there is no name to give.
    if (lastCharacterSkinIndex < 0) return std::nullopt;
    WeaponCarrier* carrier = WeaponCarrier::instance();
    const WeaponCarrierData* catalogue = carrier ? carrier->data.get() : nullptr;
    if (catalogue && lastCharacterSkinIndex < static_cast<int>(catalogue->characterSkinDatas.size()))
        isTransparent = catalogue->characterSkinDatas[static_cast<size_t>(lastCharacterSkinIndex)].useTransparentMaterial;
    return std::to_string(lastCharacterSkinIndex);
}

// The setters here skip parts that are not wired, so a model without a head or attachment can
// still be dressed. Passing null removes the mesh.
void CharacterSkinManager::SetHeadMesh(std::shared_ptr<engine::Mesh> m) {
    if (headMeshFilter) headMeshFilter->mesh = std::move(m);
}

void CharacterSkinManager::SetHeadTexture(std::shared_ptr<engine::Texture2D> texture) {
    if (headMeshRenderer && headMeshRenderer->material) headMeshRenderer->material->mainTexture = std::move(texture);
}

void CharacterSkinManager::SetAttachment(std::shared_ptr<engine::Mesh> mesh) {
    if (bodyAttachmentMeshFilter) bodyAttachmentMeshFilter->mesh = std::move(mesh);
}

void CharacterSkinManager::SetAttachmentTexture(std::shared_ptr<engine::Texture2D> texture) {
    if (bodyAttachmentMeshRenderer && bodyAttachmentMeshRenderer->material)
        bodyAttachmentMeshRenderer->material->mainTexture = std::move(texture);
}

} // namespace zarn
