/*
 * Requests the mesh named myMeshName on start and hands it over in a callback, which does nothing
 * if the component has gone or no mesh came.
 */
#include "shell/LoadMyMesh.h"

#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/Object.h"
#include "engine/SkinnedMeshRenderer.h"
#include "shell/TextureLoader.h"

namespace zarn {

void LoadMyMesh::Start() {
    engine::Ref<LoadMyMesh> self(this);
    TextureLoader::LoadAssetBundleMesh(myMeshName, [self](std::shared_ptr<engine::Mesh> mesh) {
        if (!self || !mesh) return;
        // A mesh filter takes precedence; the skinned renderer is used only without one.
        if (auto* filter = self->GetComponent<engine::MeshFilter>()) filter->mesh = std::move(mesh);
        else if (auto* skinned = self->GetComponent<engine::SkinnedMeshRenderer>()) skinned->sharedMesh = std::move(mesh);
    });
}

} // namespace zarn
