#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

// The local preference store of one client. Ints, floats and texts are separate
// kinds: a key written as an int reads as the default when asked for a text.
// With a file it loads at start and Save writes the whole store atomically.
class PlayerPrefs {
public:
    PlayerPrefs() = default; // in memory only
    explicit PlayerPrefs(std::filesystem::path file);

    void SetInt(const std::string& key, int value) { values[key] = value; }
    void SetFloat(const std::string& key, float value) { values[key] = value; }
    void SetString(const std::string& key, const std::string& value) { values[key] = value; }
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const { return values.count(key) != 0; }
    void DeleteKey(const std::string& key) { values.erase(key); }
    void DeleteAll() { values.clear(); }
    // Returns false (and keeps the old file) when the file could not be written.
    bool Save() const;

    const std::filesystem::path& File() const { return file; }
    // Why loading the file failed; empty when it loaded or did not exist.
    const std::string& LoadError() const { return loadError; }

    static PlayerPrefs& Current();

private:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value> values;
    std::filesystem::path file;
    std::string loadError;
};

} // namespace engine
