#pragma once

#include "catalogue/CaseData.h"
#include "data/PlayerValueWrites.h"
#include "engine/Object.h"
#include "services/tween/Tween.h"
#include "shell/CaseOpener.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Text;
class Texture2D;
class Transform;
} // namespace engine

namespace zarn {

/*
  The crate screen, built from the template "CasePanel": the crate's contents
  with their chances, a reel of drawn tiles and the open button. One screen
  serves one opening and is destroyed at its end.
  Rule: the prize is the entry drawn for reel tile 68, drawn once; the prize
  and its payment (the lowered balance, or what the caller passed as `with`)
  are stored in one write, and nothing spins unless that write went through.
*/
class CasePanel : public CaseOpener {
public:
    using Popup::Close;
    using Popup::Show;

    static constexpr int PRIZE_TILE = 68;
    static constexpr float REEL_END_X = -25452;
    static constexpr float REEL_SECONDS = 10;
    static constexpr int SLIGHT_MOVE_VALUES = 382;
    // The opening (its "Open" clip) when the animation controller names no clip "Open".
    static constexpr float OPEN_SECONDS = 10.5f;
    static constexpr const char* OPEN_STATE = "Open";
    static constexpr const char* NO_PRIZE = "FAILED FINDING A CASE ITEM RESULT! x000222";

    // Set by the template.
    engine::Ref<engine::Text> coinTxt;
    std::shared_ptr<engine::Texture2D> vozadaruziRenderImg;
    std::shared_ptr<engine::Texture2D> zarnzoneRenderImg;
    engine::Ref<engine::RawImage> renderImg;
    engine::Ref<engine::RectTransform> movingInAnim;
    engine::Ref<engine::RawImage> caseRawImage;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::Transform> caseParent;
    engine::Ref<engine::Text> purchaseButtonText;
    engine::Ref<engine::Text> caseNameTxt;
    engine::Ref<engine::AudioSource> tickAudioSource;
    engine::Ref<engine::AudioSource> openInstantAudioSource;
    engine::Ref<engine::AudioSource> openAudioSource;
    engine::Ref<engine::AudioSource> landAudioSource;
    engine::Ref<engine::RectTransform> slightMoveTransform;
    std::vector<engine::Ref<engine::GameObject>> itemPreviews;
    std::vector<engine::Ref<engine::GameObject>> lineItems;
    engine::Ref<engine::Animator> animator;
    // How far the reel moves from one tile to the next.
    float tileWidth = 400;

    // State.
    std::shared_ptr<const CaseData> caseData;
    std::vector<CaseItemData> contents; // the crate's entries in rarity order, drawn from
    std::optional<CaseItemData> landedOnItem;
    bool isPrePaid = false;
    bool canFastLeave = false;
    std::string customTitle;
    float openTime = 0;
    float slightMove = 0;
    // What each reel tile shows, by tile.
    std::vector<const CaseItemData*> tileEntries;

    void Init(const CaseData& withCaseData, bool wasPurchasedAlready, PlayerValueWrites with = {},
              std::function<void(bool written)> done = {}) override;
    void Open();
    void Close(std::function<void()> onfinish) override;
    void OnPrizeTick();
    void OnStartDie();
    // Adds the grant of one entry to `writes`; a crate as prize grants nothing.
    void GiveItem(const CaseItemData& caseItemData, PlayerValueWrites& writes);
    void CaseRawImageFadeBack();

    void OnEnable() override;
    void Update() override;

private:
    enum class Grant { None, Writing, Written, Failed };

    void ForceOpen();
    void Store(PlayerValueWrites writes, std::function<void(bool)> then);
    void ShowContents(float total);
    void FillReel();
    void PlaceModel();
    void End(float destroyAfter);
    int TilesPassed() const;
    static std::shared_ptr<const CaseData> CatalogueCrate(const CaseData& crate);

    Grant grant = Grant::None;
    bool spinWhenWritten = false;
    bool spinning = false;
    bool ended = false;
    bool closing = false;
    bool inCatalogue = false;
    float reelStartX = 0;
    int ticked = 0;
    float openLength = OPEN_SECONDS;
    services::tween::Tween reel;
};

} // namespace zarn
