#pragma once

#include <map>
#include <string>

namespace zarn {

class PlayerDataStore;

// Player values stored together, such as a purchase's balance and its prize
// (PlayerDataStore::WriteTogether). Reads see the batch's own values first, so
// several grants of one key add up.
class PlayerValueWrites {
public:
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    bool empty() const { return entries.empty(); }

private:
    friend class PlayerDataStore;
    struct Entry {
        bool isInt = false;
        int number = 0;
        std::string text;
    };
    std::map<std::string, Entry> entries;
};

} // namespace zarn
