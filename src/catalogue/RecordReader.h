#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"
#include "services/content/JsonFieldReader.h"
#include "services/content/ParseResult.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zarn {

/*
  Reads one record of authored content. A record states every one of its
  fields: a field that is asked for and absent is refused, as is a field of
  the wrong type or range and any field nobody asked for, so no value ever
  falls back to a default unseen. Each refusal names the field's place
  ("weapons[4].damage: expected a number from 0 to 10000") and is thrown as
  JsonFieldReader::Error; ReadFile puts the file's path in front.
*/
class RecordReader {
public:
    using Error = services::content::JsonFieldReader::Error;

    RecordReader(const nlohmann::json& value, std::string path);

    // Reads the top object of a JSON file with `read`. A missing or unreadable
    // file, text that is not JSON and every refusal become the error, which
    // starts with the file's path.
    template <class T, class Read>
    static services::content::ParseResult<T> ReadFile(const std::filesystem::path& file, Read read);

    void AllowOnly(const std::vector<std::string>& keys) const;
    void AllowOnly(std::initializer_list<const char*> keys) const;

    std::string String(const char* key) const;
    // A string that must not be empty.
    std::string Name(const char* key) const;
    bool Bool(const char* key) const;
    int Int(const char* key, int min, int max) const;
    float Float(const char* key, float min, float max) const;
    engine::Vector3 Vector(const char* key) const;
    engine::Color Color(const char* key) const; // [r, g, b, a], each 0 to 1
    std::vector<int> IntArray(const char* key, int min, int max) const;
    std::vector<float> FloatArray(const char* key, float min, float max) const;
    std::vector<std::string> StringArray(const char* key) const;
    // A string that must be one of the given names.
    template <class E>
    E Enum(const char* key, std::initializer_list<std::pair<const char*, E>> names) const;
    RecordReader Object(const char* key) const;
    // The number of items of an array field.
    size_t Count(const char* key) const { return ArrayField(key).size(); }
    // Every item of an array, each read by `read` from a RecordReader at its place.
    template <class Read>
    auto List(const char* key, Read read) const -> std::vector<decltype(read(std::declval<const RecordReader&>()))>;

    std::string FieldPath(const char* key) const { return fields.FieldPath(key); }
    [[noreturn]] void Refuse(const char* key, const std::string& why) const { fields.Refuse(key, why); }

private:
    static bool ParseFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
    const nlohmann::json& Field(const char* key) const;
    const nlohmann::json& ArrayField(const char* key) const;

    const nlohmann::json& object;
    services::content::JsonFieldReader fields;
};

template <class T, class Read>
services::content::ParseResult<T> RecordReader::ReadFile(const std::filesystem::path& file, Read read) {
    nlohmann::json value;
    std::string error;
    if (!ParseFile(file, value, error)) return services::content::ParseResult<T>::Refused(error);
    try {
        return services::content::ParseResult<T>::Ok(read(RecordReader(value, "")));
    } catch (const Error& e) {
        return services::content::ParseResult<T>::Refused(file.string() + ": " + e.what());
    }
}

template <class E>
E RecordReader::Enum(const char* key, std::initializer_list<std::pair<const char*, E>> names) const {
    std::string value = String(key);
    std::string known;
    for (const auto& [name, e] : names) {
        if (value == name) return e;
        known += known.empty() ? name : std::string(", ") + name;
    }
    Refuse(key, "expected one of " + known);
}

template <class Read>
auto RecordReader::List(const char* key, Read read) const
    -> std::vector<decltype(read(std::declval<const RecordReader&>()))> {
    const nlohmann::json& items = ArrayField(key);
    std::vector<decltype(read(std::declval<const RecordReader&>()))> out;
    for (size_t i = 0; i < items.size(); ++i)
        out.push_back(read(RecordReader(items[i], services::content::JsonFieldReader::ItemPath(FieldPath(key), i))));
    return out;
}

} // namespace zarn
