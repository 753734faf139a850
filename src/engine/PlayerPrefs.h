#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// The local preference store of one client. Ints, floats and texts are separate
// kinds: a key written as an int reads as the default when asked for a text.
// With a file it loads at start and Save writes the whole store atomically.
class PlayerPrefs {
public:
    // Writes `text` as the whole content of `file`; returns why it could not,
    // empty when it did. The default one writes a sibling and renames it over.
    using Writer = std::function<std::string(const std::filesystem::path& file, const std::string& text)>;

    PlayerPrefs() = default; // in memory only
    explicit PlayerPrefs(std::filesystem::path file);

    void SetInt(const std::string& key, int value) { Put(key, value); }
    void SetFloat(const std::string& key, float value) { Put(key, value); }
    void SetString(const std::string& key, const std::string& value) { Put(key, value); }
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const { return values.count(key) != 0; }
    void DeleteKey(const std::string& key) { dirty = values.erase(key) != 0 || dirty; }
    void DeleteAll() {
        dirty = dirty || !values.empty();
        values.clear();
    }
    // Returns false (and keeps the old file) when the file could not be written;
    // SaveError then says why.
    bool Save();

    const std::filesystem::path& File() const { return file; }
    // Why loading the file failed; empty when it loaded or did not exist.
    const std::string& LoadError() const { return loadError; }
    // Where a file that could not be read was moved to; empty when none was.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy; }
    // Why the last Save failed; empty after one that worked.
    const std::string& SaveError() const { return saveError; }
    // Changed since it was loaded or last saved.
    bool Dirty() const { return dirty; }
    // The file layer's seam: how Save writes the file (an empty writer restores the default).
    void SetWriter(Writer w) { writer = std::move(w); }

    static PlayerPrefs& Current();

    using Value = std::variant<int, float, std::string>;
    // A key's value as it stands (none when absent), to put back with Restore.
    std::optional<Value> Get(const std::string& key) const {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Restore(const std::string& key, const std::optional<Value>& value) {
        if (value) Put(key, *value);
        else DeleteKey(key);
    }

private:
    void Put(const std::string& key, Value value) {
        values[key] = std::move(value);
        dirty = true;
    }
    void MoveDamagedFileAside();

    std::map<std::string, Value> values;
    std::filesystem::path file;
    std::string loadError;
    std::filesystem::path damagedCopy;
    bool damagedInPlace = false; // the unreadable file is still at `file`: never written over
    std::string saveError;
    bool dirty = false;
    Writer writer;
};

} // namespace engine
