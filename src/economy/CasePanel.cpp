/*
 * Runs one crate opening from display to prize. Init takes the crate, fills the contents list and
 * the reel, and so settles the prize before anything moves. A prepaid crate is granted and stored
 * at once, while an unpaid one waits for Open, its dialog and a second look at the balance. Both
 * paths pass through GiveItem and Store, and ForceOpen follows a successful write. From then on
 * Update ticks the tiles past and ends the screen through End, which hands the prize to the
 * overlay. The grant state and the spinning, ended and closing flags keep late callbacks and
 * repeated clicks from acting twice.
 */
#include "economy/CasePanel.h"

#include "catalogue/CaseItemSorter.h"
#include "catalogue/CharacterSkin.h"
#include "catalogue/Emote.h"
#include "catalogue/Hat.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponCarrierData.h"
#include "catalogue/WeaponSkin.h"
#include "catalogue/XP.h"
#include "catalogue/ZP.h"
#include "data/PlayerDataStore.h"
#include "economy/ShopPanel.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "menus/InboxManager.h"
#include "menus/UIManager.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/SdkManager.h"
#include "shell/TextureLoader.h"

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

using services::tween::Ease;
using services::tween::Tweens;

constexpr int PREVIEW_LAYER = 14;
constexpr float LAND_SOUND_DELAY = 0.17f;
constexpr float OPEN_SOUND_DELAY = 1;
constexpr float GROW_SECONDS = 0.5f;
// The screen stays this long after a finished opening while the overlay already shows the prize;
// leaving with Escape uses 0 instead.
constexpr float DIE_DESTROY_DELAY = 0.6f;
constexpr float CLOSE_FADE_SECONDS = 0.3f;
constexpr float FADE_BACK_SECONDS = 0.25f;

// An override on the entry wins over the item's own rarity, and an entry with neither counts as
// Uncommon.
engine::Color EntryColor(const CaseItemData& entry) {
    if (entry.overrideRarity != CaseItemData::OWN_RARITY) return RarityColor(static_cast<ItemRarity>(entry.overrideRarity));
    return RarityColor(entry.item ? entry.item->rarity : ItemRarity::Uncommon);
}

// A missing child and a child without an Image both give null, so callers need one test.
engine::Image* ImageOfChild(engine::Transform& parent, int index) {
    engine::Transform* child = parent.GetChild(index);
    return child ? child->GetComponent<engine::Image>() : nullptr;
}

// The amounts an entry grants; nonsense from the crate's data is mended with a log line.
std::pair<int, int> Amounts(const CaseItemData& entry, bool log) {
    int low = entry.amountMin;
    int high = entry.amountMax;
    // Negatives are mended before the order is compared, so (-3, 5) becomes (0, 5), and (4, -1)
    // first becomes (4, 0) and then (4, 4) below.
    if (low < 0 || high < 0) {
        if (log) engine::Debug::LogError(engine::Format("Crate entry amounts below 0 ({0}, {1}) count as 0", {low, high}));
        low = std::max(low, 0);
        high = std::max(high, 0);
    }
    if (high < low) {
        if (log) engine::Debug::LogError(engine::Format("Crate entry amountMax {1} is below amountMin {0}; granting {0}", {low, high}));
        high = low;
    }
    return {low, high};
}

// Compares addresses, not contents: an equal copy of a catalogue crate does not count as the
// catalogue's own.
bool IsPointer(const std::shared_ptr<const CaseData>& candidate, const CaseData& crate) {
    return candidate && candidate.get() == &crate;
}

} // namespace

std::shared_ptr<const CaseData> CasePanel::CatalogueCrate(const CaseData& crate) {
    // The catalogue's own crate outlives this screen, so the inspection may keep it.
    if (WeaponCarrier* carrier = WeaponCarrier::instance(); carrier && carrier->data) {
        const WeaponCarrierData& data = *carrier->data;
        if (IsPointer(data.dailyCaseData, crate)) return data.dailyCaseData;
        for (const auto& known : data.caseDatas)
            if (IsPointer(known, crate)) return known;
    }
    return nullptr;
}

void CasePanel::Init(const CaseData& withCaseData, bool wasPurchasedAlready, PlayerValueWrites with,
                     std::function<void(bool written)> done) {
    // A screen that is ending or closing already has its destruction under way, so reusing it
    // would lose the new crate. The values and the callback move on to the fresh screen, and done
    // hears false if none could be made.
    if (ended || closing) {
        // This screen is on its way out (the overlay still holds it): a fresh one takes the crate.
        engine::GameObject* fresh = engine::TemplateRegistry::Current().Instantiate(kTemplateName, transform().parent());
        if (CasePanel* next = fresh ? fresh->GetComponent<CasePanel>() : nullptr)
            next->Init(withCaseData, wasPurchasedAlready, std::move(with), std::move(done));
        else if (done)
            done(false);
        return;
    }
    // A reel still running from an earlier Init would go on moving the strip under the new tiles.
    // The strip goes back to where that spin began, so the next one starts from the same place.
    reel.Kill();
    if (spinning && movingInAnim) movingInAnim->anchoredPosition.x = reelStartX;
    caseData = CatalogueCrate(withCaseData);
    // Any other crate is copied; the inspection must not keep this screen's copy.
    inCatalogue = caseData != nullptr;
    if (!caseData) caseData = std::make_shared<CaseData>(withCaseData);
    const CaseData& crate = *caseData;
    // FillReel sets the prize only when a draw succeeds, so an old one must be cleared here or it
    // could be granted again.
    landedOnItem.reset();
    customTitle.clear();
    grant = Grant::None;
    spinWhenWritten = spinning = ended = closing = false;
    canFastLeave = false;

    if (renderImg) {
        if (SdkManager::CurrentGameType() == GameType::VozaDaruzi) renderImg->texture = vozadaruziRenderImg;
        if (SdkManager::CurrentGameType() == GameType::ZarnZone) renderImg->texture = zarnzoneRenderImg;
    }
    // End and Close both restore the earlier banner state, so each way out undoes this.
    SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);

    isPrePaid = wasPurchasedAlready;
    if (backgroundImage) backgroundImage->color = RarityColor(crate.rarity);
    if (closeButton) closeButton->SetActive(!isPrePaid);
    if (purchaseButtonText)
        purchaseButtonText->text = isPrePaid ? "Unlock Crate" : engine::Format("{0} ZP", {crate.price});
    if (caseNameTxt) caseNameTxt->text = "Unlock <b><color=white>" + crate.name;
    if (landAudioSource) landAudioSource->PlayDelayed(LAND_SOUND_DELAY);

    PlaceModel();
    // The order matters: the list and the reel both work from the sorted contents, and tileEntries
    // keeps raw pointers from the draws. Sorting or refilling contents after FillReel would leave
    // those pointers showing the wrong entries or none.
    contents = crate.items;
    CaseItemSorter::SortByRarity(contents);
    ShowContents(CaseData::TotalWeight(contents));
    FillReel();
    if (!landedOnItem) engine::Debug::LogError(NO_PRIZE);
    Show();

    // An unpaid crate stops here with its prize drawn but nothing granted; with and done serve the
    // prepaid path, and Open takes over from here.
    if (!isPrePaid) return;
    if (!landedOnItem) {
        // Nothing to grant: what the caller would have paid is not stored either.
        if (done) done(false);
        Close();
        return;
    }
    // The first unlock is kept per crate under its index, so index 7 uses everUnlocked_7. A
    // negative index gets no key, because all such crates would share one flag.
    const int crateIndex = WeaponCarrier::RealIndexOfItem(&crate);
    const std::string unlockedKey = engine::Format("everUnlocked_{0}", {crateIndex});
    const bool firstUnlock = crateIndex >= 0 && with.GetInt(unlockedKey, 0) != 1;
    if (crateIndex < 0) engine::Debug::LogWarning("Crate " + crate.name + " is not among the crates; no first unlock kept");
    if (firstUnlock) with.SetInt(unlockedKey, 1);
    // The prize joins the caller's payment and the unlock flag in the same set of writes, before
    // any spin, so leaving during the animation cannot change what was won.
    GiveItem(*landedOnItem, with);
    engine::Ref<CasePanel> self(this);
    // Copied because the screen, and the crate copy it may own, can be gone when the write reports
    // back.
    const std::string name = crate.name;
    Store(std::move(with), [self, done, firstUnlock, name](bool written) {
        if (written && firstUnlock)
            InboxManager::Add("<color=#e6b029>" + name +
                                  ":</color> Today, was the day that you unlocked this crate for the first time.",
                              InboxManager::RewardType::None, 0, 1, InboxManager::kAddGuard);
        // The caller is told the result even when the screen no longer exists; what follows needs
        // the screen, hence the test after it.
        if (done) done(written);
        if (!self) return;
        if (!written) {
            self->Close();
            return;
        }
        // Open was pressed while the write was still running, so the spin it asked for starts now.
        if (self->spinWhenWritten) self->ForceOpen();
    });
}

// Sends the writes as one and tracks them in grant. The state is set to Written or Failed before
// then runs, so the callback and anything it calls see the final state. The menu's coins are
// refreshed even if this screen is gone.
void CasePanel::Store(PlayerValueWrites writes, std::function<void(bool)> then) {
    grant = Grant::Writing;
    engine::Ref<CasePanel> self(this);
    PlayerDataStore::WriteTogether(writes, [self, then](const std::string& result) {
        const bool written = result == PlayerDataStore::SUCCESS;
        if (self) self->grant = written ? Grant::Written : Grant::Failed;
        if (written) {
            if (UIManager* menu = UIManager::TryGetInstance()) menu->UpdateCoins(-1);
        } else if (self) {
            // The title names an amount that was not granted, so it must not survive a failed
            // write.
            self->customTitle.clear();
        }
        then(written);
    });
}

void CasePanel::PlaceModel() {
    if (!caseParent || caseData->prefabName.empty()) return;
    // Removed at once, not at the end of the frame, so that two models never share the name this
    // lookup relies on.
    if (engine::Transform* old = caseParent->Find("weapon_case")) world().DestroyImmediate(old->gameObject());
    engine::GameObject* model = engine::TemplateRegistry::Current().Instantiate(caseData->prefabName, caseParent.get());
    if (!model) {
        engine::Debug::LogWarning("No crate model " + caseData->prefabName);
        return;
    }
    model->SetName("weapon_case");
    if (animator) animator->Rebind();
    model->SetLayerRecursively(PREVIEW_LAYER);

    auto rendererOf = [](engine::Transform* t) { return t ? t->GetComponent<engine::MeshRenderer>() : nullptr; };
    engine::Transform& root = model->transform();
    engine::Transform* first = root.GetChild(0);
    engine::Transform* second = root.GetChild(1);
    std::vector<engine::Ref<engine::MeshRenderer>> targets;
    // Two model layouts are accepted: renderers on the first two children, as in the Crate
    // template, or on the first child of each. Both parts must be found, otherwise the model keeps
    // its own material.
    if (rendererOf(first) && rendererOf(second)) {
        targets = {rendererOf(first), rendererOf(second)};
    } else {
        auto* a = rendererOf(first ? first->GetChild(0) : nullptr);
        auto* b = rendererOf(second ? second->GetChild(0) : nullptr);
        if (a && b) targets = {a, b};
    }
    if (targets.empty() || caseData->caseTexturePath.empty()) return;
    // The callback holds the renderers and not the panel, and tests each one, so a model replaced
    // before the texture arrives is skipped.
    TextureLoader::GetTexture2DOf(
        false, caseData->caseTexturePath,
        [targets](std::shared_ptr<engine::Texture2D> texture) {
            if (!texture) return;
            for (const auto& target : targets)
                if (target) target->material->mainTexture = texture;
        },
        engine::FilterMode::Point);
}

// Fills one row per entry and hides the rows left over. Children are found by position, so the
// row's build order (background, icon, text, rarity) must stay as the template has it.
void CasePanel::ShowContents(float total) {
    engine::Ref<CasePanel> self(this);
    for (size_t i = 0; i < itemPreviews.size(); ++i) {
        engine::GameObject* row = itemPreviews[i].get();
        if (!row) continue;
        row->SetActive(i < contents.size());
        if (i >= contents.size()) continue;
        const CaseItemData& entry = contents[i];
        const std::shared_ptr<const Item> item = entry.item;
        if (auto* button = row->GetComponent<engine::Button>()) {
            // Init can run again on the same screen; without clearing, one click would inspect the
            // earlier crate's items too.
            button->onClick.Clear();
            // The item is held by shared pointer and not through the entry, so the click does not
            // depend on contents staying in place.
            button->onClick.Add([self, item] {
                if (!self || !item) return;
                if (self->caseRawImage) self->caseRawImage->gameObject().SetActive(false);
                auto fadeBack = [self] {
                    if (self) self->CaseRawImageFadeBack();
                };
                if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
                    overlay->InspectItem(*item, "", fadeBack, fadeBack);
            });
        }
        engine::Transform& t = row->transform();
        if (engine::Image* icon = ImageOfChild(t, 1); icon && item) item->SetImageToMySprite(icon);
        std::string text = item ? item->name : std::string();
        if (std::dynamic_pointer_cast<const ZP>(item)) {
            // Mended amounts are not logged here; GiveItem logs them when the entry is granted, so
            // showing the list does not repeat the message.
            const auto [low, high] = Amounts(entry, false);
            text = low == high ? engine::Format("{0} {1}", {low, item->name})
                               : engine::Format("{0}-{1} {2}", {low, high, item->name});
        }
        // The share of the total weight in percent: a counted weight of 5 in a total of 200 reads
        // 2.5000%. A total of 0 gives 0 and avoids the division.
        const float chance = total > 0 ? CaseData::CountedWeight(entry) / total * 100 : 0.0f;
        text += engine::Format(" <size=80%><alpha=#60>({0:F4}%)", {chance});
        if (engine::Transform* label = t.GetChild(2))
            if (auto* txt = label->GetComponent<engine::Text>()) txt->text = text;
        if (engine::Image* rarity = ImageOfChild(t, 3)) rarity->color = EntryColor(entry);
    }
}

// Each tile gets its own draw from the same weighted contents, so the tiles around the prize are
// for show. The prize needs at least 69 tiles; with fewer, landedOnItem stays empty and Init
// reports it.
void CasePanel::FillReel() {
    tileEntries.assign(lineItems.size(), nullptr);
    for (size_t i = 0; i < lineItems.size(); ++i) {
        const CaseItemData* drawn = CaseData::GenerateRandomItem(contents);
        tileEntries[i] = drawn;
        // Taken as a copy, and before the tile object is tested, so the prize does not depend on
        // tile 68 having something to draw on.
        if (i == PRIZE_TILE && drawn) landedOnItem = *drawn;
        engine::GameObject* tile = lineItems[i].get();
        if (!tile || !drawn) continue;
        engine::Transform& t = tile->transform();
        if (engine::Image* icon = ImageOfChild(t, 0)) drawn->item->SetImageToMySprite(icon);
        if (engine::Transform* frame = t.GetChild(1)) {
            if (auto* image = frame->GetComponent<engine::Image>()) image->color = EntryColor(*drawn);
            if (engine::Image* inner = ImageOfChild(*frame, 0)) inner->color = EntryColor(*drawn);
        }
    }
}

// Changes only the given writes and the title; nothing is granted until Store sends them. Skins,
// hats and emotes count once whatever the entry's amounts say, while ZP and XP use the drawn
// amount.
void CasePanel::GiveItem(const CaseItemData& caseItemData, PlayerValueWrites& writes) {
    const std::shared_ptr<const Item>& item = caseItemData.item;
    if (!item) {
        engine::Debug::LogError("GiveItem: an entry without an item grants nothing");
        return;
    }
    DebugNew::LogError("GiveItem: " + item->name);
    const auto [low, high] = Amounts(caseItemData, true);
    // Range leaves out its upper end, so amounts of 10 to 20 are drawn as Range(10, 21).
    const int amount = low == high ? low : engine::Random::Current().Range(low, high + 1);
    if (dynamic_cast<const Hat*>(item.get()) || dynamic_cast<const CharacterSkin*>(item.get()) ||
        dynamic_cast<const WeaponSkin*>(item.get()) || dynamic_cast<const Emote*>(item.get())) {
        item->HaveOneMore(writes);
    } else if (dynamic_cast<const ZP*>(item.get())) {
        // Adds to the coins read through writes, where the purchase path has already put the
        // lowered balance: 500 less a price of 100, plus a prize of 30, stores 430.
        writes.SetInt("coins", writes.GetInt("coins", 0) + amount);
        customTitle = engine::Format("{0} ZP", {amount});
    } else if (dynamic_cast<const XP*>(item.get())) {
        writes.SetInt("totalScore", writes.GetInt("totalScore", 0) + amount);
        customTitle = engine::Format("{0} XP", {amount});
    }
}

// A prepaid crate either spins at once or notes the wish until its write is done. An unpaid one
// asks first and is charged in the dialog's callback.
void CasePanel::Open() {
    if (spinning || ended || closing || grant == Grant::Failed) return;
    if (isPrePaid) {
        if (grant == Grant::Written) ForceOpen();
        else if (grant == Grant::Writing) spinWhenWritten = true;
        return;
    }
    if (!landedOnItem || grant != Grant::None) return; // nothing to win, or the purchase is on its way
    const CaseData& crate = *caseData;
    if (!ShopPanel::BalanceToCharge(crate, "CasePanel")) {
        if (crate.price >= 0) Close(); // too little ZP; a crate not for sale stays on show
        return;
    }
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    if (!overlay) return;
    engine::Ref<CasePanel> self(this);
    overlay->Dialog("Purchase " + crate.name, "Are you sure you want to purchase " + crate.name + "?", [self] {
        // Everything is tested again because the screen may have changed while the dialog was
        // open. The grant test also keeps a second confirmation from charging twice.
        if (!self || self->grant != Grant::None || self->closing || !self->landedOnItem) return;
        // Read again: the balance may have changed while the dialog was open.
        const int price = self->caseData->price;
        const std::optional<int> now = ShopPanel::CoinsCovering(price);
        if (!now) {
            self->Close();
            return;
        }
        PlayerValueWrites writes;
        // The lowered balance must be in the writes before GiveItem runs, since a ZP prize is
        // added on top of it.
        writes.SetInt("coins", *now - price);
        self->GiveItem(*self->landedOnItem, writes);
        self->Store(std::move(writes), [self](bool written) {
            if (!self) return;
            if (!written) {
                self->Close();
                return;
            }
            self->ForceOpen();
        });
    });
}

// Every caller comes here after the write succeeded, so this part is animation only and decides
// nothing about the prize.
void CasePanel::ForceOpen() {
    if (spinning || ended) return;
    spinning = true;
    if (engine::RectTransform* rect = renderImg ? renderImg->GetComponent<engine::RectTransform>() : nullptr) {
        // The backdrop grows to fill its parent.
        engine::Ref<engine::RectTransform> r(rect);
        for (auto [field, end] : {std::pair{&engine::RectTransform::anchorMin, engine::Vector2{0, 0}},
                                  std::pair{&engine::RectTransform::anchorMax, engine::Vector2{1, 1}},
                                  std::pair{&engine::RectTransform::anchoredPosition, engine::Vector2{0, 0}},
                                  std::pair{&engine::RectTransform::sizeDelta, engine::Vector2{0, 0}}}) {
            Tweens::To([r, field = field] { return r ? (*r).*field : engine::Vector2{}; },
                       [r, field = field](engine::Vector2 v) {
                           if (r) (*r).*field = v;
                       },
                       end, GROW_SECONDS)
                .SetTarget(*rect);
        }
    }
    if (closeButton) closeButton->SetActive(false);
    // From here Update does its work and End is allowed; before the spin both return at once.
    canFastLeave = true;
    openTime = world().time().time;
    if (animator) {
        animator->Play(OPEN_STATE);
        // A clip length of 0 or less would end the opening on the next Update, so the fixed length
        // stands in.
        const float clip = animator->ClipLength(OPEN_STATE);
        openLength = clip > 0 ? clip : OPEN_SECONDS;
    }
    // A whole number from 0 to 381 that shifts where in tile 68 the pointer comes to rest.
    slightMove = static_cast<float>(engine::Random::Current().Range(0, SLIGHT_MOVE_VALUES));
    if (slightMoveTransform) slightMoveTransform->anchoredPosition = {slightMove, 0};
    if (openInstantAudioSource) openInstantAudioSource->Play();
    if (openAudioSource) openAudioSource->PlayDelayed(OPEN_SOUND_DELAY);
    ticked = 0;
    if (movingInAnim) {
        // Read before the tween moves the strip: TilesPassed measures from it and Init puts the
        // strip back to it.
        reelStartX = movingInAnim->anchoredPosition.x;
        engine::Ref<engine::RectTransform> strip(movingInAnim);
        reel = Tweens::To([strip] { return strip ? strip->anchoredPosition.x : 0.0f; },
                          [strip](float x) { if (strip) strip->anchoredPosition.x = x; }, REEL_END_X, REEL_SECONDS)
                   .SetEase(Ease::OutQuad)
                   .SetTarget(*movingInAnim);
    }
}

// Tile edges that have passed the pointer since the spin began.
int CasePanel::TilesPassed() const {
    if (!movingInAnim || tileWidth <= 0) return 0;
    // With a start at 0, tiles 400 wide and the strip at -19089, 47.7 is floored to 47. At the
    // reel's end, -25452, it is 63.
    return static_cast<int>(std::floor((reelStartX - movingInAnim->anchoredPosition.x) / tileWidth));
}

void CasePanel::OnPrizeTick() {
    if (!tickAudioSource) return;
    const float elapsed = world().time().time - openTime;
    // Pitch climbs slowly with time, from 1 at the start to 1.05 after 5 seconds and 1.1 after 10.
    tickAudioSource->pitch = 1 + 0.1f * (elapsed / 10);
    // Whole seconds only, so the early ticks play at once.
    const float delay = std::trunc((elapsed / 10) * 2 * std::fabs(slightMove) * 0.00476f);
    tickAudioSource->PlayDelayed(delay);
}

void CasePanel::OnStartDie() { End(DIE_DESTROY_DELAY); }

void CasePanel::End(float destroyAfter) {
    if (!canFastLeave || ended) return;
    canFastLeave = false;
    ended = true;
    spinning = false;
    // The crate is passed along only when it belongs to the catalogue, because a copy is freed
    // together with this screen.
    if (landedOnItem && landedOnItem->item)
        if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
            overlay->InspectItem(*landedOnItem->item, customTitle, {}, {}, inCatalogue ? caseData.get() : nullptr);
    SdkManager::SetBannersToPreviousState();
    world().Destroy(gameObject(), destroyAfter);
}

// Leaves without showing a prize, fading out first when there is a canvas group. A repeated call
// returns at once and its onfinish is not run.
void CasePanel::Close(std::function<void()> onfinish) {
    if (closing || ended) return;
    closing = true;
    canFastLeave = false;
    // The animator goes first, so no clip plays on while the group fades.
    if (animator) animator->gameObject().RemoveComponent(*animator);
    engine::Ref<CasePanel> self(this);
    auto finish = [self, onfinish] {
        SdkManager::SetBannersToPreviousState();
        if (onfinish) onfinish();
        if (self) self->world().Destroy(self->gameObject());
    };
    if (!canvasGroup) {
        finish();
        return;
    }
    engine::Ref<engine::CanvasGroup> group(canvasGroup);
    Tweens::To([group] { return group ? group->alpha : 0.0f; }, [group](float a) { if (group) group->alpha = a; }, 0.0f,
               CLOSE_FADE_SECONDS)
        .SetTarget(*this)
        .OnComplete(finish);
}

void CasePanel::CaseRawImageFadeBack() {
    if (!caseRawImage) return;
    // Made transparent before it is switched on, so the view does not flash at full strength ahead
    // of the fade.
    caseRawImage->color = engine::Color{0, 0, 0, 0};
    caseRawImage->gameObject().SetActive(true);
    engine::Ref<engine::RawImage> view(caseRawImage);
    Tweens::To([view] { return view ? view->color : engine::Color{}; }, [view](engine::Color c) { if (view) view->color = c; },
               engine::Color{1, 1, 1, 1}, FADE_BACK_SECONDS)
        .SetTarget(*caseRawImage);
}

void CasePanel::OnEnable() {
    if (coinTxt) coinTxt->text = engine::Format("{0:n0}", {PlayerDataStore::GetInt("coins", 0)});
}

void CasePanel::Update() {
    if (!canFastLeave) return;
    if (engine::Input::Current().GetKeyDown(engine::KeyCode::Escape)) {
        End(0);
        return;
    }
    // The opening: a tick as each tile passes the pointer, the end when the clip is over.
    const int passed = TilesPassed();
    // Several tiles passed within one frame give a single tick: going from 3 to 6 sounds once and
    // continues from 6.
    if (passed > ticked) {
        ticked = passed;
        OnPrizeTick();
    }
    // In the template's timing the reel stops at 10 seconds and the clip ends at 10.5, so the
    // prize rests under the pointer for half a second.
    if (world().time().time - openTime >= openLength) OnStartDie();
}

} // namespace zarn
