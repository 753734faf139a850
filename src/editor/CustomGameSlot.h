/*
 * Turns a published map's id into the options for its room and the properties used to find that
 * room. GetRoomOptions takes its properties from GetMatchmakingFilter, which hashes the id through
 * HashStringToInt, so a room and a search for the same id carry equal values. Nothing is stored,
 * and an id over the length limit makes all three throw.
 */
#pragma once

#include "catalogue/RoomProperties.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zarn {

// The room a published map is played in: its properties, its options and the
// hash the lobby filters on. The menu shows no card for it.
class CustomGameSlot {
public:
    static constexpr int CUSTOM_GAME_MODE_VALUE = 1;
    static constexpr int MAX_MAP_ID_LENGTH = 20;
    static constexpr int PUBLISHED_MAP_PLAYERS = 8;
    static constexpr int PUBLISHED_MAP_MATCH_TIME = 600;

    // h = h * 31 + c over the UTF-16 code units, from 17, wrapping at 32 bits.
    // Throws std::invalid_argument for an id longer than 20 characters.
    static int HashStringToInt(const std::string& input) {
        // Length is counted in UTF-16 units, so a character outside the basic plane uses two of
        // the 20.
        std::u16string units = Utf16(input);
        if (units.size() > static_cast<std::size_t>(MAX_MAP_ID_LENGTH))
            throw std::invalid_argument("Input string length cannot be more than 20 characters.");
        // Unsigned arithmetic makes the wrap well defined, where signed overflow would not be. An
        // empty id gives 17, and "a" gives 17 * 31 + 97 = 624. Large results come out negative
        // after the cast.
        std::uint32_t h = 17;
        for (char16_t c : units) h = h * 31u + c;
        return static_cast<int>(h);
    }

    static services::realtime::Hashtable GetMatchmakingFilter(const std::string& mapId) {
        return {{NetworkManager::GAME_MODE_KEY, CUSTOM_GAME_MODE_VALUE},
                {NetworkManager::CUSTOM_MAP_ID_KEY, HashStringToInt(mapId)},
                {NetworkManager::CUSTOM_MAP_ID_KEY_FOR_INROOM, mapId},
                {NetworkManager::MATCH_TIME_KEY, PUBLISHED_MAP_MATCH_TIME},
                {NetworkManager::MAP_KEY, RoomProperties::PUBLISHED_MAP}};
    }

    static services::realtime::RoomOptions GetRoomOptions(const std::string& mapId) {
        services::realtime::RoomOptions options;
        options.maxPlayers = PUBLISHED_MAP_PLAYERS;
        options.broadcastPropsChangeToAll = true;
        options.isVisible = true;
        options.isOpen = true;
        options.customRoomProperties = GetMatchmakingFilter(mapId);
        options.customRoomPropertiesForLobby = RoomProperties::PublishedMapLobbyListing();
        return options;
    }

private:
    // Malformed bytes count as one unit each, so every text hashes.
    static std::u16string Utf16(const std::string& text) {
        std::u16string out;
        for (std::size_t i = 0; i < text.size();) {
            unsigned char lead = static_cast<unsigned char>(text[i]);
            // The lead byte's high bits tell how many bytes follow: 0xE2 starts with 1110, so two.
            // A stray continuation byte gives -1.
            int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
            std::uint32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
            // The sign is tested first, because -1 added to an unsigned index would wrap.
            bool ok = extra >= 0 && i + extra < text.size();
            for (int k = 1; ok && k <= extra; ++k) {
                unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next >> 6) != 0x2) ok = false;
                else code = (code << 6) | (next & 0x3F);
            }
            if (!ok) {
                // Only the lead byte is consumed, so the next byte is tried as a new start: 0xC3
                // followed by "a" yields two units.
                out.push_back(lead);
                ++i;
                continue;
            }
            if (code >= 0x10000) {
                // Splits the code into a surrogate pair: 0x1F600 leaves 0xF600, giving 0xD83D and
                // 0xDE00.
                code -= 0x10000;
                out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
            } else {
                out.push_back(static_cast<char16_t>(code));
            }
            i += extra + 1;
        }
        return out;
    }
};

} // namespace zarn
