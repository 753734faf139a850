#pragma once

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "shell/AlltimeUIManager.h"
#include "shell/Popup.h"
#include "shell/UiTemplate.h"

#include <string>
#include <utility>
#include <vector>

namespace zarn {

// The profile card as the match scene opens it. It draws nothing: it keeps what
// Init hands it, so what the card would show can be read back, and the objects
// that the match scene's fill touches directly.
class ProfilePanel : public Popup {
public:
    static constexpr const char* TEMPLATE_NAME = "ProfilePanel";
    static constexpr const char* YOUR_ACCOUNT_TEXT = "Your Account";

    // What the last Init was given.
    struct Card {
        std::string uid;
        std::string usernameRaw;
        bool banned = false;
        bool isOther = false;
        int elo = 0;
        int gamesPlayed = 0;
        int profileBackgroundIndex = 0;
        int profileImageIndex = 0;
        // The picture address and background colour of the two indices.
        std::string profilePicturePath;
        engine::Color profileBackgroundColor = engine::Color::white();
        float levelFill = 0;
        std::string levelInfoText;
        std::string usernameText;
        std::string accountCreatedText;
        std::vector<std::string> stats;
    };

    engine::Ref<engine::GameObject> loadingPanel; // covers the card while another account loads
    engine::Ref<engine::Button> addFriendButton;
    engine::Ref<engine::Button> kickButton;
    engine::Ref<engine::Text> topText;
    engine::Ref<engine::Text> usernameTxt;
    Card card;

    // The signed-in player's own card: it draws nothing, so there is nothing to fill.
    void SelfInit() {}

    // Keeps the values, shows the name line, and starts both account buttons hidden (the
    // caller's later answers show them); the add-friend button is handed back through `addFriend`.
    void Init(const std::string& uid, const std::string& usernameRaw, engine::Ref<engine::Button>& addFriend,
              bool banned, bool isOther, int elo, int gamesPlayed, int profileBackgroundIndex, int profileImageIndex,
              float levelFill, const std::string& levelInfoText, const std::string& usernameText,
              const std::string& accountCreatedText, std::vector<std::string> stats) {
        card = Card{uid, usernameRaw, banned, isOther, elo, gamesPlayed, profileBackgroundIndex, profileImageIndex,
                    "", engine::Color::white(), levelFill, levelInfoText, usernameText, accountCreatedText,
                    std::move(stats)};
        if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
            card.profilePicturePath = overlay->GetProfilePictureOnIndex(profileImageIndex, profileBackgroundIndex,
                                                                        card.profileBackgroundColor);
        if (addFriendButton) addFriendButton->gameObject().SetActive(false);
        addFriend = addFriendButton;
        if (kickButton) kickButton->gameObject().SetActive(false);
        if (topText) topText->text = YOUR_ACCOUNT_TEXT;
        if (usernameTxt) usernameTxt->text = usernameText;
    }

    // The card's template, with the objects above.
    static void RegisterTemplate(engine::TemplateRegistry& templates) {
        if (templates.Has(TEMPLATE_NAME)) return;
        templates.Register(TEMPLATE_NAME, [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>().sizeDelta = {1200, 800};
            auto& panel = root.AddComponent<ProfilePanel>();
            panel.canvasGroup = &root.AddComponent<engine::CanvasGroup>();
            panel.rectTransform = root.GetComponent<engine::RectTransform>();
            panel.topText = &ui::Label(root, "TopText");
            panel.usernameTxt = &ui::Label(root, "UsernameTxt");
            panel.addFriendButton = &ui::Child(root, "AddFriendButton").AddComponent<engine::Button>();
            panel.kickButton = &ui::Child(root, "KickButton").AddComponent<engine::Button>();
            panel.addFriendButton->gameObject().SetActive(false);
            panel.kickButton->gameObject().SetActive(false);
            engine::GameObject& loading = ui::Child(root, "LoadingPanel");
            loading.SetActive(false);
            panel.loadingPanel = &loading;
            root.SetActive(false);
        });
    }
};

} // namespace zarn
