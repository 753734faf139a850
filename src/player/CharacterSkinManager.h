#pragma once

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Texture2D.h"
#include "engine/World.h"
#include "shell/SdkManager.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarn {

struct WeaponCarrierData;

/*
  Dresses one character model in a skin and a hat. Modes, editions and custom
  maps may swap a default skin first; then the body is picked and the pictures
  and meshes are loaded (streamed, or from the phone build's own resources).
  Rule: every answer is applied only while it is still for the newest request
  (the body and attachment for its skin, the head or hat for its skin and hat),
  so a late download never dresses the model in an older choice.
*/
class CharacterSkinManager : public engine::MonoBehaviour {
public:
    static constexpr int HAT_OWN_HEAD = -1;
    static constexpr int HAT_NONE = -2;
    static constexpr const char* RESOURCE_ROOT = "move-assets/stream/";

    // What the skin swaps depend on, read from the client when a skin is set.
    struct SkinRules {
        bool customMapRoom = false;
        // The forced skin's model index in a custom-map room; none: not forced or an empty entry.
        std::optional<int> forcedSkin;
        GameType gameType = GameType::Zarn;
        bool inRoom = false;
        int modeId = -1;
        bool bombDefuse = false;
        bool relevantPlayerOnTeamT = false;
    };
    struct SkinChoice {
        int skin;
        int hat;
        bool operator==(const SkinChoice&) const = default;
    };
    static bool IsDefaultSkin(int skinIndex) { return (skinIndex >= 0 && skinIndex <= 11) || skinIndex == 31; }
    static SkinChoice Replace(int skin, int hat, bool isMainMenuCharacter, const SkinRules& rules);

    // The phone build's own resources by path; absent when the client has none.
    struct Resources {
        std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
        std::map<std::string, std::shared_ptr<engine::Texture2D>> textures;
    };
    static Resources& BuiltInResources() { return engine::World::CurrentStatics<Resources>(); }

    std::shared_ptr<engine::Texture2D> defaultCharacterTexture;
    // The two material templates a body is given a copy of.
    std::shared_ptr<const engine::Material> defaultCharacterMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<const engine::Material> transparentCharacterMaterial = std::make_shared<engine::Material>();
    engine::Ref<engine::MeshFilter> headMeshFilter;
    engine::Ref<engine::MeshRenderer> headMeshRenderer;
    engine::Ref<engine::MeshFilter> bodyAttachmentMeshFilter;
    engine::Ref<engine::MeshRenderer> bodyAttachmentMeshRenderer;
    engine::Ref<engine::GameObject> maleGO;
    engine::Ref<engine::GameObject> femaleGO;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> bodyMeshRenderers;

    int lastCharacterSkinIndex = -1;
    int currentUpdatedInstantCharacterSkinIndex = -1;
    int lastHatSkinIndex = -99;

    // A character model's skin set-up: both bodies, the head and the body attachment under `model`.
    static CharacterSkinManager& BuildRig(engine::GameObject& model);

    void SetCharacterSkin(int characterSkinIndex, int hatSkinIndex, bool isMainMenuCharacter);
    // The last applied skin as decimal text, and whether it is drawn transparent.
    std::optional<std::string> GetCurrentTexture(bool& isTransparent) const;
    template <class Renderer>
    void SetMaterial(Renderer& renderer, bool isTransparent) const {
        renderer.material = std::make_shared<engine::Material>(
            isTransparent ? *transparentCharacterMaterial : *defaultCharacterMaterial);
    }
    void SetHeadMesh(std::shared_ptr<engine::Mesh> m);

private:
    // The hat of the newest request, beside currentUpdatedInstantCharacterSkinIndex.
    int currentUpdatedInstantHatIndex = -99;
    bool IsNewestRequest(int skin, int hat) const {
        return currentUpdatedInstantCharacterSkinIndex == skin && currentUpdatedInstantHatIndex == hat;
    }

    SkinRules ReadRules(bool isMainMenuCharacter, const WeaponCarrierData* catalogue) const;
    void ApplyBodyTexture(std::shared_ptr<engine::Texture2D> texture);
    void LoadFromResources(int skin, int hat, const WeaponCarrierData& catalogue);
    void LoadStreamedHead(int skin, int hat, int useHatIndex, const WeaponCarrierData& catalogue);
    void LoadStreamedAttachment(int skin, int useAttachmentIndex);
    void SetAttachment(std::shared_ptr<engine::Mesh> mesh);
    void SetAttachmentTexture(std::shared_ptr<engine::Texture2D> texture);
    void SetHeadTexture(std::shared_ptr<engine::Texture2D> texture);
};

} // namespace zarn
