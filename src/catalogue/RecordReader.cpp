/*
 * Loads a JSON file and hands out its fields as checked C++ values. ParseFile reports failure by
 * returning false with a message, while the getters throw through Refuse; ReadFile in the header
 * runs the two in turn and folds both into one result. Getters reach a value through Field, or
 * through ArrayField for lists, so absence is refused before type and range are tested.
 */
#include "catalogue/RecordReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace zarn {

namespace {

std::string Range(double min, double max) {
    // Default stream formatting drops trailing zeros, so bounds of 0 and 10000 read "0 to 10000"
    // in the message.
    std::ostringstream text;
    text << min << " to " << max;
    return text.str();
}

} // namespace

// Keeps a reference to `value`, not a copy, so the JSON must outlive this reader and the ones
// Object and List derive from it.
RecordReader::RecordReader(const nlohmann::json& value, std::string path)
    : object(value), fields(value, std::move(path), "top level") {}

bool RecordReader::ParseFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": missing file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // `in` fails here when the file could not be opened. An empty file marks only `text` as
    // failed, so it passes this test and is refused by the parser as invalid JSON.
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = file.string() + ": not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return false;
    }
    return true;
}

void RecordReader::AllowOnly(const std::vector<std::string>& keys) const {
    for (auto& [key, value] : object.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) Refuse(key.c_str(), "unknown field");
}

void RecordReader::AllowOnly(std::initializer_list<const char*> keys) const {
    AllowOnly(std::vector<std::string>(keys.begin(), keys.end()));
}

const nlohmann::json& RecordReader::Field(const char* key) const {
    // The const operator[] of the JSON library requires the key to exist, so this test must come
    // before the lookup; Refuse throws and never returns.
    if (!fields.Has(key)) Refuse(key, "missing");
    return object[key];
}

const nlohmann::json& RecordReader::ArrayField(const char* key) const {
    const nlohmann::json& v = Field(key);
    if (!v.is_array()) Refuse(key, "expected an array");
    return v;
}

std::string RecordReader::String(const char* key) const {
    // Called only for its refusal of an absent key; the result is dropped.
    Field(key);
    return fields.String(key);
}

std::string RecordReader::Name(const char* key) const {
    std::string value = String(key);
    if (value.empty()) Refuse(key, "expected a non-empty string");
    return value;
}

bool RecordReader::Bool(const char* key) const {
    const nlohmann::json& v = Field(key);
    if (!v.is_boolean()) Refuse(key, "expected true or false");
    return v.get<bool>();
}

int RecordReader::Int(const char* key, int min, int max) const {
    Field(key);
    return fields.Integer(key, min, max, 0);
}

float RecordReader::Float(const char* key, float min, float max) const {
    const nlohmann::json& v = Field(key);
    // The type test comes first because get<double>() throws the library's own exception on a
    // string or an object. Both bounds are inclusive.
    bool good = v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= min && v.get<double>() <= max;
    if (!good) Refuse(key, "expected a number from " + Range(min, max));
    return v.get<float>();
}

engine::Vector3 RecordReader::Vector(const char* key) const {
    Field(key);
    return fields.Vector(key);
}

engine::Color RecordReader::Color(const char* key) const {
    const nlohmann::json& v = Field(key);
    bool good = v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](const nlohmann::json& n) {
                    return n.is_number() && n.get<double>() >= 0 && n.get<double>() <= 1;
                });
    if (!good) Refuse(key, "expected an array of 4 numbers from 0 to 1");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

std::vector<int> RecordReader::IntArray(const char* key, int min, int max) const {
    const nlohmann::json& v = ArrayField(key);
    std::vector<int> out;
    for (const nlohmann::json& n : v) {
        // Compared as long long before narrowing, so with a max of 2147483647 the item 3000000000
        // is refused instead of being cut down to an int. 3.0 is refused too, since the library
        // stores it as a float.
        if (!n.is_number_integer() || n.get<long long>() < min || n.get<long long>() > max)
            Refuse(key, "expected whole numbers from " + Range(min, max));
        out.push_back(n.get<int>());
    }
    return out;
}

std::vector<float> RecordReader::FloatArray(const char* key, float min, float max) const {
    const nlohmann::json& v = ArrayField(key);
    std::vector<float> out;
    for (const nlohmann::json& n : v) {
        if (!n.is_number() || !std::isfinite(n.get<double>()) || n.get<double>() < min || n.get<double>() > max)
            Refuse(key, "expected numbers from " + Range(min, max));
        out.push_back(n.get<float>());
    }
    return out;
}

std::vector<std::string> RecordReader::StringArray(const char* key) const {
    const nlohmann::json& v = ArrayField(key);
    std::vector<std::string> out;
    for (const nlohmann::json& s : v) {
        if (!s.is_string()) Refuse(key, "expected strings");
        out.push_back(s.get<std::string>());
    }
    return out;
}

RecordReader RecordReader::Object(const char* key) const { return RecordReader(Field(key), FieldPath(key)); }

} // namespace zarn
