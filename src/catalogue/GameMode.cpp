/*
 * Picks, from a mode's per-edition settings, the one that applies to the running game type. The
 * Zarn case breaks out to the last return, which also serves a value outside the enum.
 */
#include "catalogue/GameMode.h"

#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"

namespace zarn {

float GameMode::ChanceWeight() const {
    switch (SdkManager::CurrentGameType()) {
    case GameType::VozaDaruzi: return vozadaruziChanceWeight;
    case GameType::ZarnZone: return zarnzoneChanceWeight;
    case GameType::Zarn: break;
    }
    // Only here does the platform matter; the other two editions use one weight on mobile and
    // desktop.
    return PlatformDetector::isMobile() ? mobileChanceWeight : chanceWeight;
}

bool GameMode::ExcludedFromPubs() const {
    switch (SdkManager::CurrentGameType()) {
    case GameType::VozaDaruzi: return excludeFromPubsVozadaruzi;
    case GameType::ZarnZone: return excludeFromPubsZarnZone;
    case GameType::Zarn: break;
    }
    return excludeFromPubs;
}

} // namespace zarn
