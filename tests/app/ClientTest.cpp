#include "app/Client.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "services/realtime/Backend.h"
#include "shell/AlltimeUIManager.h"
#include "shell/AudioManager.h"
#include "shell/NotificationContainer.h"
#include "shell/SdkManager.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

Client::Options Named(const char* name) {
    Client::Options o;
    o.name = name;
    return o;
}

} // namespace

TEST(Client, MenuSceneStartsTheOverlayChannelAndSounds) {
    Client client(Named("a"));
    test::Harness h;
    h.Add(client.world());
    h.RunFor(1.0f);
    ASSERT_NE(AlltimeUIManager::instance(), nullptr);
    EXPECT_EQ(AlltimeUIManager::instance()->gameObject().name(), "AlltimeUIManager");
    EXPECT_EQ(SdkManager::CurrentSdkType(), SdkType::Android);
    ASSERT_NE(AudioManager::instance(), nullptr);
    for (auto& sound : AudioManager::instance()->sounds) EXPECT_TRUE(sound.source) << sound.name;
}

TEST(Client, SettingsCommandsStoreTheirKeysInTheClientsOwnPreferences) {
    Client a(Named("a")), b(Named("b"));
    auto result = a.RunConsoleLine("master-volume 0.5", 1.0f / 60);
    EXPECT_TRUE(result.success) << result.output;
    EXPECT_FLOAT_EQ(a.world().prefs().GetFloat("volume", -1), 0.5f);
    EXPECT_FALSE(b.world().prefs().HasKey("volume"));
}

TEST(Client, ConnectsToTheEmbeddedRoomsServiceAndShowsTheBannersAgain) {
    services::realtime::Backend rooms;
    Client::Options options = Named("a");
    options.rooms = &rooms;
    Client client(options);
    EXPECT_EQ(client.RunConsoleLine("getbannerstate", 1.0f / 60).output,
              "728x90: Hidden, 300x250: Hidden, 300x600: Hidden")
        << "banners are hidden while connecting";
    test::Harness h;
    h.Add(client.world());
    h.RunFor(0.5f);
    EXPECT_EQ(client.RunConsoleLine("getRegion", 1.0f / 60).output, "us");
    EXPECT_EQ(client.RunConsoleLine("getbannerstate", 1.0f / 60).output,
              "728x90: Bottom, 300x250: Right, 300x600: Hidden");
}

TEST(Client, NotificationsShowOnTheOverlayAndHideAfterSixSeconds) {
    Client client(Named("a"));
    test::Harness h;
    h.Add(client.world());
    h.RunFor(0.5f);
    client.world().MakeCurrent();
    AlltimeUIManager::instance()->ShowErrorNotification("Room is full!", true);
    auto shown = [] {
        int n = 0;
        for (auto& slot : AlltimeUIManager::instance()->errorNotifications)
            if (slot->gameObject().activeSelf() && slot->messageTxt->text == "Room is full!") ++n;
        return n;
    };
    h.RunFor(1.0f);
    EXPECT_EQ(shown(), 1);
    h.RunFor(6.0f);
    EXPECT_EQ(shown(), 0);
}
