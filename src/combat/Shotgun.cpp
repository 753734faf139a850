/*
 * Adds aftershot sounds to the base weapon's shot and replaces its reload with one timed shell by
 * shell. Reload marks the weapon as reloading, picks an animation from the rounds left and starts
 * a coroutine, which makes one pass for each shell GetTotalReloads asks for and ends through the
 * base's IenuSequence.
 */
#include "combat/Shotgun.h"

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>

namespace zarn {

namespace {

constexpr const char* kShellCountModel = "XM1014";

// The XM1014 animates each shell it still has to load.
const char* ShellCountState(int ammoLeft) {
    // Tests run from fullest to emptiest, two rounds a step: 7 rounds fail 10 and 8 but pass 6,
    // giving Reload3Shell.
    if (ammoLeft >= 10) return "Reload1Shell";
    if (ammoLeft >= 8) return "Reload2Shell";
    if (ammoLeft >= 6) return "Reload3Shell";
    if (ammoLeft >= 4) return "Reload4Shell";
    if (ammoLeft >= 2) return "Reload5Shell";
    return "Reload6Shell";
}

} // namespace

void Shotgun::Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
                    engine::Vector3 camForward, bool is2DSound, bool isMine) {
    Weapon::Shoot(targetPoses, normalDirs, camForward, is2DSound, isMine);
    StartAftershots(aftershots, aftershotSource, intialAftershotDelay, is2DSound);
}

int Shotgun::GetTotalReloads(int currentlyHave) const {
    if (currentlyHave >= maxAmmo) return 0;
    // An authored increment below one would never fill the magazine.
    const int perShell = std::max(1, reloadIncreament);
    // Rounds up, so a partly needed shell still counts: from 3 of 8 at 2 per shell, (5 + 1) / 2
    // gives 3.
    return (maxAmmo - currentlyHave + perShell - 1) / perShell;
}

void Shotgun::Reload(int ammoLeft) {
    isReloading = true;
    if (engine::Animator* anim = animator()) {
        const std::string upper = TextHelpers::ToUpper(name());
        const char* state = upper.find(kShellCountModel) != std::string::npos ? ShellCountState(ammoLeft)
                            : ammoLeft == 1                                    ? "Reload2"
                                                                               : "Reload";
        anim->Play(state, 0, 0);
    }
    if (gameObject().activeInHierarchy()) StartCoroutine(IenuReloadSequences(isLocal, ammoLeft));
}

engine::Routine Shotgun::IenuReloadSequences(bool is2DSound, int ammoLeft) {
    co_await engine::WaitForSecondsRealtime(intialReloadSoundDelay);
    const int shells = GetTotalReloads(ammoLeft);
    const int perShell = std::max(1, reloadIncreament);
    for (int shell = 0; shell < shells; ++shell) {
        // Tested on each pass, so a death midway silences the remaining shells unless the step
        // allows it.
        if (!reloadSequences.empty() && reloadSource && (!isDiePending || reloadSequences.front().playEvenIfDiePending))
            PlayStep(reloadSequences.front(), *reloadSource, is2DSound);
        // The pause is the extra reload time of the shell's first missing round.
        const size_t round = static_cast<size_t>(shell * perShell);
        // At 2 rounds per shell the passes read entries 0, 2 and 4; an index past the table waits
        // 0 seconds.
        const float pause = round < bulletAddReloadTimes.size() ? bulletAddReloadTimes[round] : 0.f;
        co_await engine::WaitForSecondsRealtime(pause);
    }
    co_await IenuSequence(playOnEndOfReload, reloadSource, 0, is2DSound);
}

} // namespace zarn
