/*
 * Requests the picture at texturePath on start and, when it arrives, sets it as the main texture
 * of the object's mesh renderer.
 */
#include "shell/LoadMyMaterialTexture.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "shell/TextureLoader.h"

namespace zarn {

void LoadMyMaterialTexture::Start() {
    // The answer may come after this component is destroyed, so the callback holds a checked
    // reference instead of a bare this.
    engine::Ref<LoadMyMaterialTexture> self(this);
    TextureLoader::GetTexture2DOf(
        false, texturePath,
        [self](std::shared_ptr<engine::Texture2D> texture) {
            if (!self || !texture) return;
            // The renderer may have gone while the picture loaded.
            if (auto* renderer = self->GetComponent<engine::MeshRenderer>(); renderer && renderer->material)
                renderer->material->mainTexture = std::move(texture);
        },
        engine::FilterMode::Point, TextureLoader::NO_SIZE, TextureLoader::NO_SIZE);
}

} // namespace zarn
