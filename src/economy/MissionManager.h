#pragma once

namespace zarn {

// The mission service of a scene; no scene carries one yet.
class MissionManager {
public:
    static MissionManager* instance() { return nullptr; }
    void OnPlaytimeUpdate(int /*playtimeAdded*/) {}
};

} // namespace zarn
