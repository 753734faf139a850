#pragma once

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"

#include <string>
#include <vector>

namespace zarn {

// The match chat. There is no chat panel: every client has one that only keeps
// the lines it is given, so arrivals and departures can be read back.
class ChatManager {
public:
    std::vector<std::string> lines;

    static ChatManager* Instance() { return &engine::World::CurrentStatics<ChatManager>(); }

    // The chat's input field; typing in it stops the player's keys.
    engine::Ref<engine::GameObject> chatInputField;

    // The UI's selection is the chat's input field; false without one.
    static bool IsChatInputFieldFocused() {
        const auto& field = Instance()->chatInputField;
        return field && engine::EventSystem::Current().currentSelectedGameObject() == field.get();
    }

    // Where the rows would be redrawn with the last `forceLimit` lines (-1: as
    // many as the pause menu shows); there are no rows, so nothing is drawn.
    void RefreshChatUI(int /*forceLimit*/) {}
    // Gives the keys back to the player; the input is left as it is.
    static void ClearChatAndUnfocus() {
        if (IsChatInputFieldFocused()) engine::EventSystem::Current().SetSelectedGameObject(nullptr);
    }

    // Each line with its weapon icon and team colouring.
    struct Entry {
        std::string message;
        int weaponIndex = -1;
        bool flipColors = false;
    };
    std::vector<Entry> entries;

    void AddMessage(const std::string& message, int weaponIndex, bool flipColors) {
        lines.push_back(message);
        entries.push_back({message, weaponIndex, flipColors});
    }

    // A line for the whole match. It is not sent to the room: it is kept here,
    // in `sent` and as any other line.
    std::vector<std::string> sent;
    void ClientSendMessage(const std::string& fullMessage, int withWeaponIndex, bool flipTeams) {
        sent.push_back(fullMessage);
        AddMessage(fullMessage, withWeaponIndex, flipTeams);
    }
};

} // namespace zarn
