#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace zarn {

class CaseData;
class ShopPanel;

// The shop's crate showcase: one crate on show with its price, the next one
// beside it, never the same crate in both pictures.
class CaseGallery : public engine::MonoBehaviour {
public:
    static constexpr float COLOR_FACTOR = 0.3f;
    static constexpr float COLOR_SECONDS = 1.1f;
    static constexpr float GROW_SECONDS = 0.2f;
    static constexpr float SLIDE_SECONDS = 0.5f;

    engine::Ref<ShopPanel> shopPanel; // the open shop when unset
    engine::Ref<engine::Image> backgroundImg;
    engine::Ref<engine::Image> caseImage1;
    engine::Ref<engine::Image> caseImage2;
    engine::Ref<engine::Button> purhcaseButton;
    engine::Ref<engine::Text> purhcaseTxt;
    std::shared_ptr<const CaseData> current;
    std::shared_ptr<const CaseData> next; // shown beside the current one

    void SetNext(bool setCurrentAsNext);
    void SetNext() { SetNext(true); }
    void Swap();
    void CasePanelPressed();

    void Start() override;
    void OnEnable() override;
};

// The gallery's objects under `parent`: the two crate pictures, the price on
// the purchase button, a next button and the picture that opens the crate.
CaseGallery& BuildCaseGallery(engine::GameObject& parent, ShopPanel* shop = nullptr);

} // namespace zarn
