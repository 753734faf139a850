/*
 * Reads typed fields out of one JSON object and throws an Error that starts with the field's full
 * path when a value does not fit. The String and Vector overloads without a fallback refuse an
 * absent key and then hand over to the overload with one, which does the type check.
 */
#include "services/content/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace services::content {

namespace {

const nlohmann::json& EmptyArray() {
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}

} // namespace

JsonFieldReader::JsonFieldReader(const nlohmann::json& value, std::string path, const std::string& label)
    : object(value), path(std::move(path)) {
    // this->path is needed here: the parameter of the same name has already been moved from.
    if (!object.is_object()) throw Error((this->path.empty() ? label : this->path) + ": expected an object");
}

// With path "scenes[0]" and key "name" this gives "scenes[0].name"; at the root it is just "name".
std::string JsonFieldReader::FieldPath(const char* key) const { return path.empty() ? key : path + "." + key; }

std::string JsonFieldReader::ItemPath(const std::string& arrayPath, size_t index) {
    return arrayPath + "[" + std::to_string(index) + "]";
}

void JsonFieldReader::Refuse(const char* key, const std::string& why) const { throw Error(FieldPath(key) + ": " + why); }

void JsonFieldReader::AllowOnly(std::initializer_list<const char*> keys) const {
    for (auto& [key, value] : object.items()) {
        const std::string& name = key; // clang 14's lambdas do not capture a structured binding
        bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return name == k; });
        if (!known) Refuse(key.c_str(), "unknown field");
    }
}

std::string JsonFieldReader::String(const char* key) const {
    if (!Has(key)) Refuse(key, "missing");
    return String(key, {});
}

std::string JsonFieldReader::String(const char* key, std::string fallback) const {
    if (!Has(key)) return fallback;
    // The Has test above must come first, because operator[] on a const JSON object is undefined
    // for an absent key.
    const auto& v = object[key];
    if (!v.is_string()) Refuse(key, "expected a string");
    return v.get<std::string>();
}

engine::Vector3 JsonFieldReader::Vector(const char* key) const {
    if (!Has(key)) Refuse(key, "missing");
    return Vector(key, {});
}

engine::Vector3 JsonFieldReader::Vector(const char* key, engine::Vector3 fallback) const {
    if (!Has(key)) return fallback;
    const auto& v = object[key];
    // Whole numbers count as numbers too, so [1, 2.5, 0] is good, while [1e39, 0, 0] is refused
    // for being beyond the float range.
    bool good = v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const nlohmann::json& n) {
                    // a float must hold it: wider values would overflow on conversion
                    return n.is_number() && std::abs(n.get<double>()) <= std::numeric_limits<float>::max();
                });
    if (!good) Refuse(key, "expected an array of 3 numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// An absent key returns the fallback as it is, without holding it to min and max.
int JsonFieldReader::Integer(const char* key, int min, int max, int fallback) const {
    if (!Has(key)) return fallback;
    const auto& v = object[key];
    // 3.0 is refused because JSON stores it as a float. The range is compared as long long, so
    // 3000000000 is refused before the conversion to int could cut it.
    bool good = v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() <= max;
    if (!good) Refuse(key, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return v.get<int>();
}

// An absent field reads as an empty array, so callers can loop without a test; checking the items
// is left to them.
const nlohmann::json& JsonFieldReader::Array(const char* key) const {
    if (!Has(key)) return EmptyArray();
    const auto& v = object[key];
    if (!v.is_array()) Refuse(key, "expected an array");
    return v;
}

} // namespace services::content
