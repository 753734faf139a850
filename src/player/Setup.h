#pragma once

#include "engine/Camera.h"
#include "engine/CanvasScaler.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PositionSmoother.h"
#include "engine/Rigidbody.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "player/FallingCamera.h"

#include <memory>
#include <string>
#include <vector>

namespace zarn {

/*
  Turns a freshly spawned player object into the owner's copy or another
  client's copy when it starts: strips what that kind of copy must not have,
  puts its parts on the right rendering layers and fills the floating labels.
  It also serves the owner's HUD scale and custom sniper scope.
  Rule: the owner's copy draws itself on layer 7, which its own cameras skip;
  every other copy is on layer 8.
*/
class Setup : public engine::MonoBehaviour {
public:
    static constexpr int OWN_LAYER = 7;
    static constexpr int OTHERS_LAYER = 8;
    static constexpr int NAME_LIMIT = 65;

    // Owned by this client; taken from the object's network view when it wakes.
    bool isMine = false;

    // Template wiring.
    std::vector<engine::Ref<engine::GameObject>> smokeFists; // skydive smoke trails
    engine::Ref<engine::PositionSmoother> gfxSmoothPosition;
    std::vector<engine::Ref<engine::CanvasScaler>> hudCanvases;
    std::vector<engine::Ref<engine::Collider>> myColliders;
    engine::Ref<FallingCamera> fallingCamera;
    engine::Ref<engine::Camera> myCamera;
    engine::Ref<engine::GameObject> globalTrail;
    engine::Ref<engine::Text> nickNameTxt;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::LayoutGroup> levelLayoutGroup;
    engine::Ref<engine::Rigidbody> rb;
    std::vector<engine::Ref<engine::MonoBehaviour>> disableForOthers;
    std::vector<engine::Ref<engine::GameObject>> layerable;
    std::vector<engine::Ref<engine::GameObject>> destroyForOthersGO;
    std::vector<engine::Ref<engine::GameObject>> destroyForMeGO;
    std::vector<engine::Ref<engine::GameObject>> hideForMeGO;
    // Child 0: the built-in scope picture; child 1: the custom one, with a raw image.
    engine::Ref<engine::Transform> sniperScopeParent;

    // What the settings last asked for.
    float hudScale = 1;
    float sniperScopeScale = 1;
    std::string sniperScopeLink;
    // Cleared when the umbrella opens (StopSmokeFists).
    bool smokeFistsPlaying = true;

    void Awake() override;
    void Start() override;

    // Reads "hudScale" and scales every HUD canvas by its inverse.
    void SetHUDScale();
    void OnSniperScale(float knownScale);
    void SniperScope(const std::string& imageUrl);
    void Land();
    void SetGfxSmoothPosition(bool enable);
    void StopSmokeFists() { smokeFistsPlaying = false; }
    void KillSmokeFists();

private:
    void SetUpLabels();
    void SetUpOwnCopy();
    void SetUpOtherCopy();
    engine::Routine RebuildLevelRow();
    engine::Transform* ScopePicture(int child) const;
    void ShowBuiltInScope(bool builtIn);
    void OnScopePicture(std::shared_ptr<engine::Texture2D> picture);

    engine::RoutineHandle sniperScopeCoroutine;
};

} // namespace zarn
