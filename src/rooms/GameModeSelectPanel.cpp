/*
 * Pairs the picker's opening and closing with a change of banners, and passes the chosen mode to
 * the overlay, with a question first for one of them.
 */
#include "rooms/GameModeSelectPanel.h"

#include "shell/AlltimeUIManager.h"
#include "shell/SdkManager.h"

#include <utility>

namespace zarn {

void GameModeSelectPanel::Show() {
    const SdkType sdk = SdkManager::CurrentSdkType();
    if (sdk == SdkType::Poki || sdk == SdkType::CrazyGames)
        for (auto& hidden : hideForPokiAndCg)
            if (hidden) hidden->SetActive(false);
    Popup::Show();
    SdkManager::SetBanners(BannerState::Bottom, BannerState::Hidden, BannerState::Hidden);
}

void GameModeSelectPanel::Close(std::function<void()> onfinish) {
    Popup::Close(std::move(onfinish));
    // Brings back the layout Show replaced, so the two calls belong in pairs.
    SdkManager::SetBannersToPreviousState();
}

void GameModeSelectPanel::OnChoseGameMode(const std::string& gameModeName) {
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    if (!overlay) return;
    if (gameModeName != "Battle Royale") return overlay->SetGameMode(gameModeName);
    // The overlay may be gone when the question is answered; declining sets no mode.
    engine::Ref<AlltimeUIManager> target(overlay);
    overlay->Dialog("Feature in Beta", "This mode is still in Beta. Continue?", [target, gameModeName] {
        if (target) target->SetGameMode(gameModeName);
    });
}

} // namespace zarn
