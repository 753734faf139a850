#include "engine/PlayerPrefs.h"

#include "engine/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <fstream>
#include <unistd.h>

namespace engine {

using nlohmann::json;

namespace {

// A number written by hand or by another build may not fit the type it is read
// as; it is clamped to the type's range instead of overflowing.
int StoredInt(const json& v) {
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) return static_cast<int>(std::min<std::uint64_t>(v.get<std::uint64_t>(), highest));
    if (v.is_number_integer()) return static_cast<int>(std::clamp<std::int64_t>(v.get<std::int64_t>(), lowest, highest));
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isnan(d)) return 0;
        return static_cast<int>(std::clamp<double>(d, lowest, highest));
    }
    return v.get<int>(); // anything else is a damaged file: this throws
}

float StoredFloat(const json& v) {
    constexpr double highest = std::numeric_limits<float>::max();
    const double d = v.get<double>();
    return std::isnan(d) ? static_cast<float>(d) : static_cast<float>(std::clamp(d, -highest, highest));
}

} // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path f) : file(std::move(f)) {
    std::ifstream in(file);
    if (!in) return;
    try {
        json doc = json::parse(in);
        for (auto& [key, entry] : doc.items()) {
            const std::string& kind = entry.at("t").get_ref<const std::string&>();
            if (kind == "i") values[key] = StoredInt(entry.at("v"));
            else if (kind == "f") values[key] = StoredFloat(entry.at("v"));
            else if (kind == "s") values[key] = entry.at("v").get<std::string>();
        }
    } catch (const std::exception& e) {
        // A damaged file must not stop the client; start empty and say why.
        values.clear();
        loadError = file.string() + ": " + e.what();
    }
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    auto p = std::get_if<int>(&it->second);
    return p ? *p : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    auto p = std::get_if<float>(&it->second);
    return p ? *p : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    auto p = std::get_if<std::string>(&it->second);
    return p ? *p : defaultValue;
}

bool PlayerPrefs::Save() const {
    if (file.empty()) return true;
    json doc = json::object();
    for (auto& [key, value] : values) {
        if (auto i = std::get_if<int>(&value)) doc[key] = {{"t", "i"}, {"v", *i}};
        else if (auto f = std::get_if<float>(&value)) doc[key] = {{"t", "f"}, {"v", *f}};
        else doc[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Write a sibling file, flush it to disk, then rename over the old one, so a
    // crash leaves either the old store or the new one, never half a file.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    if (!out) return false;
    std::string text = doc.dump(1, '\t', false, json::error_handler_t::replace);
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

PlayerPrefs& PlayerPrefs::Current() { return World::Require().prefs(); }

} // namespace engine
