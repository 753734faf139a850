#include "modes/SearchAndDestroyManager.h"

// The mode's screens are not built yet: what they would show is kept on the manager.

namespace zarn {

void SearchAndDestroyManager::ShowNotification(const std::string& text, engine::Color c) {
    notificationText = text;
    notificationColor = c;
}

void SearchAndDestroyManager::PlaySound(int soundIndex, float /*delay*/) {
    if (SearchAndDestroyManager* manager = Instance()) manager->InstancePlaySound(soundIndex);
}

void SearchAndDestroyManager::InstancePlaySound(int /*soundIndex*/) {}

void SearchAndDestroyManager::UpdateAlivePlayerImages(int, int, int) {}

void SearchAndDestroyManager::SetSaturation(bool, float) {}

void SearchAndDestroyManager::OnBombDefuseUpdate(bool isMine, float valueSoFar, float defuseTime) {
    if (isMine) defuseProgress = defuseTime > 0 ? valueSoFar / defuseTime : 0;
}

void SearchAndDestroyManager::OnStopDefuse() {}

void SearchAndDestroyManager::HideDefuseBar() { defuseProgress = 0; }

bool SearchAndDestroyManager::IsBuyMenuOpen() const { return buyMenuCanvas && buyMenuCanvas->activeSelf(); }

void SearchAndDestroyManager::TryCloseBuyMenu() {
    if (IsBuyMenuOpen()) buyMenuCanvas->SetActive(false);
}

void SearchAndDestroyManager::OpenBuyMenu() {
    if (buyMenuCanvas) buyMenuCanvas->SetActive(true);
}

void SearchAndDestroyManager::RequestToOpenBuyMenu() {
    if (SearchAndDestroyManager* manager = Instance()) manager->isRequestingToOpenBuyMenu = true;
}

void SearchAndDestroyManager::UpdateHud() {}

} // namespace zarn
