/*
 * Runs the crate showcase: picks crates from the carrier's data, fills the two pictures, and keeps
 * the price, background colour and purchase button on the crate in `current`. Start makes the
 * first pick; the next button calls SetNext, which moves `current` on at once, and half a second
 * later Swap brings the big picture in line. BuildCaseGallery creates the objects and connects the
 * buttons.
 */
#include "economy/CaseGallery.h"

#include "catalogue/CaseData.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponCarrierData.h"
#include "economy/ShopItemSlot.h"
#include "economy/ShopPanel.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/UiTemplate.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zarn {

namespace {

using services::tween::Ease;
using services::tween::Tweens;

// Points into the carrier's own list, or is null without carrier or data. Callers ask again each
// time instead of keeping it.
const std::vector<std::shared_ptr<const CaseData>>* Crates() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    return carrier && carrier->data ? &carrier->data->caseDatas : nullptr;
}

// Compares addresses, not contents: a copy of a crate is not found and gives -1.
int IndexOf(const std::vector<std::shared_ptr<const CaseData>>& crates, const CaseData* crate) {
    for (size_t i = 0; i < crates.size(); ++i)
        if (crates[i].get() == crate) return static_cast<int>(i);
    return -1;
}

void Grow(const engine::Ref<engine::Image>& image) {
    if (!image) return;
    engine::Transform& t = image->transform();
    // Set to zero first, so that each enabling grows the picture from nothing, whatever scale it
    // had.
    t.SetLocalScale({0, 0, 0});
    Tweens::Scale(t, 1.0f, CaseGallery::GROW_SECONDS).SetEase(Ease::OutQuad);
}

} // namespace

void CaseGallery::Start() { SetNext(false); }

void CaseGallery::OnEnable() {
    Grow(caseImage1);
    Grow(caseImage2);
}

void CaseGallery::SetNext(bool setCurrentAsNext) {
    const auto* crates = Crates();
    if (!crates || crates->empty()) {
        engine::Debug::LogWarning("The crate gallery has no crates to show");
        return;
    }
    const int count = static_cast<int>(crates->size());
    int currentIndex = IndexOf(*crates, current.get());
    // Happens on the first call, when `current` is still null, and when the data no longer holds
    // that crate.
    if (currentIndex < 0) {
        currentIndex = engine::Random::Current().Range(0, count);
        current = (*crates)[currentIndex];
    }
    if (purhcaseButton) {
        // SetNext runs on each change of crate; without clearing, the handlers would pile up and
        // one press would reach the shop several times.
        purhcaseButton->onClick.Clear();
        engine::Ref<CaseGallery> self(this);
        // The crate is looked up at the press: the one whose price the button shows.
        purhcaseButton->onClick.Add([self] {
            const auto* all = Crates();
            if (!self || !all) return;
            const int index = IndexOf(*all, self->current.get());
            if (index < 0) return;
            ShopPanel* shop = self->shopPanel.get();
            // A set shopPanel is used as it is; otherwise TryGetInstance fills `shop` with the
            // open one.
            if (shop || ShopPanel::TryGetInstance(shop)) shop->OnCrateButtonPressed(index);
        });
    }
    // Drawn among the others, so it always differs; with one crate there is no next.
    next = nullptr;
    if (count >= 2) {
        // Draws from one fewer and steps over the current index, which keeps the odds even. With 5
        // crates and current 2 the draw is 0 to 3: 0 and 1 stay, 2 and 3 become 3 and 4.
        int nextIndex = engine::Random::Current().Range(0, count - 1);
        if (nextIndex >= currentIndex) ++nextIndex;
        next = (*crates)[nextIndex];
    }
    if (caseImage1) current->SetImageToMySprite(caseImage1.get());
    if (caseImage2) {
        if (next) next->SetImageToMySprite(caseImage2.get());
        else caseImage2->sprite = nullptr;
    }
    // The order matters: the pictures above still show the old pair, while the price and colour
    // below belong to the new crate. Going from A to B, the big picture holds A and the small one
    // B until Swap exchanges them.
    if (setCurrentAsNext && next) std::swap(current, next);
    if (purhcaseTxt) purhcaseTxt->text = engine::Format("{0} ZP", {current->price});
    if (backgroundImg) {
        engine::Ref<engine::Image> background(backgroundImg);
        // The fade lasts COLOR_SECONDS, so both functions check the reference in case the picture
        // goes in the meantime.
        Tweens::To([background] { return background ? background->color : engine::Color{}; },
                   [background](engine::Color c) { if (background) background->color = c; },
                   ShopItemSlot::GetAdjustedColor(RarityColor(current->rarity), COLOR_FACTOR), COLOR_SECONDS)
            .SetTarget(*backgroundImg);
    }
}

// Exchanges only the sprites; `current` and `next` have already changed places in SetNext.
void CaseGallery::Swap() {
    if (!caseImage1 || !caseImage2) return;
    std::swap(caseImage1->sprite, caseImage2->sprite);
}

// Inspects `current`, which during the slide is already the incoming crate.
void CaseGallery::CasePanelPressed() {
    if (!current) return;
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->InspectItem(*current, "");
}

CaseGallery& BuildCaseGallery(engine::GameObject& parent, ShopPanel* shop) {
    engine::GameObject& root = ui::Child(parent, "CaseGallery", {}, {900, 500});
    auto& gallery = root.AddComponent<CaseGallery>();
    gallery.shopPanel = shop;
    gallery.backgroundImg = root.AddComponent<engine::Image>();
    engine::Ref<CaseGallery> self(gallery);
    auto& open = ui::ImageButton(root, "CaseImage1", {-150, 40}, {360, 360}, [self] {
        if (self) self->CasePanelPressed();
    });
    // The big picture is the button's own image, so pressing it inspects the crate; the small one
    // has no button.
    gallery.caseImage1 = open.GetComponent<engine::Image>();
    engine::GameObject& second = ui::Child(root, "CaseImage2", {300, 40}, {200, 200});
    gallery.caseImage2 = second.AddComponent<engine::Image>();
    auto& purchase = ui::TextButton(root, "PurchaseButton", "", {});
    purchase.transform().gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {-150, -200};
    gallery.purhcaseButton = purchase;
    // Relies on TextButton naming its label "Text"; the result of Find is used unchecked. The
    // label stays empty until SetNext writes the price.
    gallery.purhcaseTxt = purchase.transform().Find("Text")->GetComponent<engine::Text>();
    // The slide to the next crate: it comes in on the small picture, then the
    // pictures change places so the big one shows the crate on offer.
    ui::ImageButton(root, "NextButton", {400, -200}, {80, 80}, [self] {
        if (!self) return;
        self->SetNext();
        // The gallery may be gone when the delay ends, hence the second check of `self`.
        Tweens::DelayedCall(CaseGallery::SLIDE_SECONDS, [self] {
            if (self) self->Swap();
        }).SetTarget(*self);
    });
    return gallery;
}

} // namespace zarn
