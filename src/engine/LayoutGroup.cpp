/*
 * Runs layout rebuilds synchronously: the groups found have been counted before the call returns.
 */
#include "engine/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

void LayoutGroup::ForceRebuildLayoutImmediate(RectTransform& rect) {
    for (LayoutGroup* group : rect.gameObject().GetComponentsInChildren<LayoutGroup>()) group->Rebuild();
}

} // namespace engine
