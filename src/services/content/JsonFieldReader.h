#pragma once

#include "engine/Vector3.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace services::content {

// Reads the fields of one JSON object of authored data, naming the field in
// every refusal ("boxes[2].size: expected an array of 3 numbers"). A refusal
// is thrown as Error so nested readers stop at the first bad field.
class JsonFieldReader {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // `path` is the object's place ("boxes[2]"); empty for the top, then `label` names it.
    JsonFieldReader(const nlohmann::json& value, std::string path, const std::string& label = "");

    // Refuses any field not in the list, so a misspelt field is never silently dropped.
    void AllowOnly(std::initializer_list<const char*> keys) const;
    bool Has(const char* key) const { return object.contains(key); }

    std::string String(const char* key) const;
    std::string String(const char* key, std::string fallback) const;
    engine::Vector3 Vector(const char* key) const;
    engine::Vector3 Vector(const char* key, engine::Vector3 fallback) const;
    int Integer(const char* key, int min, int max, int fallback) const;
    // The array's items; empty when the field is absent.
    const nlohmann::json& Array(const char* key) const;

    // The place of a field or array item, for nested readers and messages.
    std::string FieldPath(const char* key) const;
    static std::string ItemPath(const std::string& arrayPath, size_t index);
    [[noreturn]] void Refuse(const char* key, const std::string& why) const;

private:
    const nlohmann::json& object;
    std::string path;
};

} // namespace services::content
