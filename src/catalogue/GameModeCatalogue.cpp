/*
 * Turns the modes file into a list of shared GameMode records. Load gives RecordReader::ReadFile a
 * callback that checks the top object, has ReadMode build a record from an entry of the list, and
 * then compares ids across the finished list. That last check needs all the modes at once, so it
 * cannot be made inside ReadMode.
 */
#include "catalogue/GameModeCatalogue.h"

#include "catalogue/RecordReader.h"
#include "services/content/ContentHost.h"

#include <limits>
#include <memory>
#include <string>

namespace zarn {

namespace {

using services::content::ParseResult;

constexpr int LAST_BUILD_INDEX = 1000;
constexpr int MAX_ROOM_PLAYERS = 255;      // the service keeps the limit in a byte
constexpr int MAX_MATCH_SECONDS = 86400;
constexpr float MAX_WEIGHT = 1000000;

GameModePtr ReadMode(const RecordReader& r) {
    // This list and the reads below have to change together: a field that is read but not named
    // here could not be stated in the file.
    r.AllowOnly({"name",
                 "id",
                 "chanceWeight",
                 "mobileChanceWeight",
                 "vozadaruziChanceWeight",
                 "zarnzoneChanceWeight",
                 "canChangeTimerOnPrivateMatches",
                 "canChangeMaxPlayersOnPrivateMatches",
                 "forcesMap",
                 "_description",
                 "_maxPlayers",
                 "_teamSize",
                 "matchTimeInSeconds",
                 "sprite",
                 "weaponList",
                 "forcePrivate",
                 "excludeFromPubs",
                 "excludeFromPubsVozadaruzi",
                 "excludeFromPubsZarnZone"});
    auto mode = std::make_shared<GameMode>();
    mode->name = r.Name("name");
    // Ids need not follow the list order or be without gaps; a negative one is out of range, and
    // Load compares them for duplicates.
    mode->id = r.Int("id", 0, std::numeric_limits<int>::max());
    mode->chanceWeight = r.Float("chanceWeight", 0, MAX_WEIGHT);
    mode->mobileChanceWeight = r.Float("mobileChanceWeight", 0, MAX_WEIGHT);
    mode->vozadaruziChanceWeight = r.Float("vozadaruziChanceWeight", 0, MAX_WEIGHT);
    mode->zarnzoneChanceWeight = r.Float("zarnzoneChanceWeight", 0, MAX_WEIGHT);
    mode->canChangeTimerOnPrivateMatches = r.Bool("canChangeTimerOnPrivateMatches");
    mode->canChangeMaxPlayersOnPrivateMatches = r.Bool("canChangeMaxPlayersOnPrivateMatches");
    mode->forcesMap = r.IntArray("forcesMap", 1, LAST_BUILD_INDEX);
    mode->_description = r.String("_description");
    mode->_maxPlayers = r.Int("_maxPlayers", 1, MAX_ROOM_PLAYERS);
    // _maxPlayers has to be read first, as it is the upper bound here: with 10 players a team size
    // of 5 is accepted and 11 is not. Zero is allowed and makes IsTeamMode false.
    mode->_teamSize = r.Int("_teamSize", 0, mode->_maxPlayers);
    mode->matchTimeInSeconds = r.Int("matchTimeInSeconds", 1, MAX_MATCH_SECONDS);
    std::string sprite = r.String("sprite");
    // An empty name leaves the pointer null, so code that uses a mode's sprite has to test it.
    // Otherwise only the sprite's name is filled in here.
    if (!sprite.empty()) {
        mode->sprite = std::make_shared<engine::Sprite>();
        mode->sprite->name = sprite;
    }
    // The names stay plain text; they are not matched against the weapon catalogue at this point.
    mode->weaponList = r.StringArray("weaponList");
    mode->forcePrivate = r.Bool("forcePrivate");
    mode->excludeFromPubs = r.Bool("excludeFromPubs");
    mode->excludeFromPubsVozadaruzi = r.Bool("excludeFromPubsVozadaruzi");
    mode->excludeFromPubsZarnZone = r.Bool("excludeFromPubsZarnZone");
    // The result converts to a pointer to const, so holders of a GameModePtr cannot change the
    // mode through it.
    return mode;
}

} // namespace

ParseResult<std::vector<GameModePtr>> GameModeCatalogue::Load(const std::filesystem::path& file) {
    return RecordReader::ReadFile<std::vector<GameModePtr>>(file, [](const RecordReader& top) {
        top.AllowOnly({"modes"});
        if (top.Count("modes") == 0) top.Refuse("modes", "expected at least one mode");
        // The pairs are checked after this with the later mode as the culprit: for ids 0, 3, 0 the
        // error is placed on item 2 and names modes[0] as the earlier holder.
        std::vector<GameModePtr> modes = top.List("modes", ReadMode);
        // the mode of a room is looked up by id, so two modes may not share one
        for (size_t i = 0; i < modes.size(); ++i)
            for (size_t earlier = 0; earlier < i; ++earlier)
                if (modes[earlier]->id == modes[i]->id)
                    throw RecordReader::Error(services::content::JsonFieldReader::ItemPath("modes", i) +
                                              ".id: already the id of modes[" + std::to_string(earlier) + "]");
        return modes;
    });
}

ParseResult<std::vector<GameModePtr>> GameModeCatalogue::LoadDefault() {
    return Load(services::content::ContentHost::DefaultFolder() / FILE_NAME);
}

} // namespace zarn
