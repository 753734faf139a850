/*
 * Keeps typed preferences in a map, loaded from a JSON file on construction and written back whole
 * by Save. Each entry is stored with a kind mark beside its value, so an int, a float and a text
 * come back as what they were. A file that cannot be read leaves the store empty and is moved
 * aside; if that fails, Save refuses to write over it. Failures are kept as texts in loadError and
 * saveError, not thrown.
 */
#include "engine/PlayerPrefs.h"

#include "engine/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace engine {

using nlohmann::json;

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Writes a sibling file, flushes it to disk, then renames it over the old one,
// so a crash leaves either the old store or the new one, never half a file.
std::string WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    // The result is not looked at: if the folder is really lacking, opening the file below fails
    // and gives the reason.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    // Falls back to EIO when errno is unset, since a failure must never return the empty text that
    // stands for success.
    if (!out) return Reason(errno ? errno : EIO);
    int failure = 0;
    // Keeps the first error only. The steps after it still run, so the file is closed in every
    // case.
    auto failed = [&failure] {
        if (!failure) failure = errno ? errno : EIO;
    };
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) failed();
    if (std::fflush(out) != 0) failed();
    // Must follow fflush: that hands the buffered bytes to the system, and only then can fsync put
    // them on disk before the rename.
    if (::fsync(fileno(out)) != 0) failed();
    if (std::fclose(out) != 0) failed();
    if (failure) {
        std::filesystem::remove(tmp, ec);
        return Reason(failure);
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        // A separate code, so that removing the sibling does not overwrite the rename's error,
        // which is returned.
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return ec.message();
    }
    return "";
}

// A number written by hand or by another build may not fit the type it is read
// as; it is clamped to the type's range instead of overflowing.
int StoredInt(const json& v) {
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    // Tested first because the library counts unsigned numbers as integers too, and one above the
    // signed 64-bit range would turn negative below. 3000000000 becomes 2147483647.
    if (v.is_number_unsigned()) return static_cast<int>(std::min<std::uint64_t>(v.get<std::uint64_t>(), highest));
    if (v.is_number_integer()) return static_cast<int>(std::clamp<std::int64_t>(v.get<std::int64_t>(), lowest, highest));
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Clamping leaves NaN as it is, and converting that to int is undefined. Other fractions
        // are cut towards zero: 2.9 gives 2.
        if (std::isnan(d)) return 0;
        return static_cast<int>(std::clamp<double>(d, lowest, highest));
    }
    return v.get<int>(); // anything else is a damaged file: this throws
}

float StoredFloat(const json& v) {
    constexpr double highest = std::numeric_limits<float>::max();
    const double d = v.get<double>();
    // 1e39 is stored as the largest float, about 3.4e38. A value that is no number makes get
    // throw, and the constructor then treats the file as damaged.
    return std::isnan(d) ? static_cast<float>(d) : static_cast<float>(std::clamp(d, -highest, highest));
}

} // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path f) : file(std::move(f)) {
    std::ifstream in(file);
    // A file that cannot be opened, as on a first start, leaves an empty store and no load error.
    if (!in) return;
    try {
        json doc = json::parse(in);
        if (!doc.is_object()) throw std::runtime_error("the file is not a JSON object");
        for (auto& [key, entry] : doc.items()) {
            // A missing mark or value throws and gives up the whole file, while an unknown kind is
            // just skipped.
            const std::string& kind = entry.at("t").get_ref<const std::string&>();
            if (kind == "i") values[key] = StoredInt(entry.at("v"));
            else if (kind == "f") values[key] = StoredFloat(entry.at("v"));
            else if (kind == "s") values[key] = entry.at("v").get<std::string>();
        }
    } catch (const std::exception& e) {
        // A damaged file must not stop the client: start empty, say why, and
        // keep the file beside for whoever can mend it.
        values.clear();
        loadError = file.string() + ": " + e.what();
        in.close();
        MoveDamagedFileAside();
    }
}

void PlayerPrefs::MoveDamagedFileAside() {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file;
        aside += n == 1 ? ".damaged" : ".damaged-" + std::to_string(n);
        // A name is tried only when it is surely free, so earlier damaged copies are kept: first
        // .damaged, then .damaged-2 and so on up to .damaged-999.
        if (std::filesystem::exists(aside, ec) || ec) continue;
        std::filesystem::rename(file, aside, ec);
        if (!ec) {
            damagedCopy = aside;
            loadError += "; kept as " + aside.filename().string();
            return;
        }
        // A failed rename ends the search, and ec still holds its reason for the text below. If
        // every name was taken, ec is clear.
        break;
    }
    damagedInPlace = true;
    loadError += "; it could not be moved aside (" + (ec ? ec.message() : std::string("no free name")) +
                 ") and is left as it is";
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // get_if gives null for another kind and converts nothing, so a key holding the float 3 reads
    // as the default here.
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

bool PlayerPrefs::Save() {
    // A store without a file has nothing to write and counts as saved.
    if (file.empty()) {
        dirty = false;
        return true;
    }
    if (damagedInPlace) {
        saveError = "the unreadable " + file.filename().string() + " is kept, not written over";
        return false;
    }
    json doc = json::object();
    for (auto& [key, value] : values) {
        // A score of 5 becomes {"t": "i", "v": 5}; the marks must match those the constructor
        // reads.
        if (auto i = std::get_if<int>(&value)) doc[key] = {{"t", "i"}, {"v", *i}};
        else if (auto f = std::get_if<float>(&value)) doc[key] = {{"t", "f"}, {"v", *f}};
        else doc[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
    }
    // Bytes that are not valid UTF-8 are replaced, where the default handling would throw out of
    // Save.
    std::string text = doc.dump(1, '\t', false, json::error_handler_t::replace);
    saveError = writer ? writer(file, text) : WriteAtomically(file, text);
    // dirty stays set on failure, so the changes still count as unsaved and Save can be called
    // again.
    if (!saveError.empty()) return false;
    dirty = false;
    return true;
}

PlayerPrefs& PlayerPrefs::Current() { return World::Require().prefs(); }

} // namespace engine
