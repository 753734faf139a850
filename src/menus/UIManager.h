#pragma once

#include "data/PlayerDataStore.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <string>
#include <vector>

namespace zarn {

// The main menu screen. Until the menus are built no scene carries one, so
// callers that ask for it find none; what is here answers the overlay and the
// player data. The first menu to wake is the instance while it lives.
class UIManager : public engine::MonoBehaviour {
public:
    static UIManager* TryGetInstance() { return Statics().instance.get(); }

    // The menu's music plays on the audio source of the menu object.
    engine::Ref<engine::Canvas> canvas;            // the menu canvas, parent of the crate panel
    engine::Ref<engine::Transform> lobbyPlayer;    // the menu's character
    std::vector<engine::Ref<engine::Text>> coinTexts;
    // Shown and hidden by the connection and matchmaking steps.
    engine::Ref<engine::GameObject> connectingLoadingPanel;
    engine::Ref<engine::GameObject> findingMatchPanel;

    // Set when the menu is to play as soon as the connection is ready.
    static bool& playOnConnect() { return Statics().playOnConnect; }
    // The friend count the menu showed last; match scenes show it too.
    static int& lastFriendCount() { return Statics().lastFriendCount; }

    void Awake() override {
        if (!Statics().instance) Statics().instance = this;
    }

    // -1 reads the stored balance.
    void UpdateCoins(int knownCoins) {
        int coins = knownCoins == -1 ? PlayerDataStore::GetInt("coins", 0) : knownCoins;
        for (auto& t : coinTexts)
            if (t) t->text = std::to_string(coins);
    }
    void ForceSetGameMode(const std::string& /*x*/) {}
    // The page says the player's clan changed; the social panel will re-read it
    // once it exists.
    void OnClanDataChanged() {}
    // The party cards are refreshed here once the menu has them.
    void OnDisconnected() { HideFindingMatchPanel(); }
    void OnPartyUpdate() { HideFindingMatchPanel(); }
    // Opens the room browser; counted until the browser is built.
    void ShowServerFinderPanel() { ++serverFinderOpenings; }
    int serverFinderOpenings = 0;
    // A room named in the page address; joined by the menu once it is built.
    void OnCustomRoomRequested(const std::string& /*roomName*/) {}

    // A fresh guest display name; nothing is stored.
    static std::string GetNiceGuestName() {
        return "Guest" + std::to_string(engine::Random::Current().Range(1, 1000));
    }

private:
    struct MenuStatics {
        engine::Ref<UIManager> instance;
        bool playOnConnect = false;
        int lastFriendCount = 0;
    };
    void HideFindingMatchPanel() {
        if (findingMatchPanel) findingMatchPanel->SetActive(false);
    }
    static MenuStatics& Statics() { return engine::World::Require().Statics<MenuStatics>(); }
};

} // namespace zarn
