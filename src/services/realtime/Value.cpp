#include "services/realtime/Value.h"

#include <algorithm>
#include <type_traits>

namespace services::realtime {

namespace {

std::size_t KeySize(const Key& key) {
    auto text = std::get_if<std::string>(&key);
    return 1 + (text ? text->size() : 0);
}

} // namespace

std::string ToString(const Key& key) {
    if (auto text = std::get_if<std::string>(&key)) return *text;
    std::string text = "#";
    text += std::to_string(std::get<std::uint8_t>(key));
    return text;
}

Hashtable::Hashtable() = default;
Hashtable::Hashtable(const Hashtable& other) = default;
Hashtable::Hashtable(Hashtable&& other) noexcept = default;
Hashtable& Hashtable::operator=(const Hashtable& other) = default;
Hashtable& Hashtable::operator=(Hashtable&& other) noexcept = default;
Hashtable::~Hashtable() = default;

Hashtable::Hashtable(std::initializer_list<Entry> list) {
    for (const auto& [key, value] : list) Set(key, value);
}

std::vector<Hashtable::Entry>::const_iterator Hashtable::begin() const { return entries.begin(); }
std::vector<Hashtable::Entry>::const_iterator Hashtable::end() const { return entries.end(); }

std::vector<Hashtable::Entry>::iterator Hashtable::LowerBound(const Key& key) {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const Entry& e, const Key& k) { return e.first < k; });
}

std::vector<Hashtable::Entry>::const_iterator Hashtable::LowerBound(const Key& key) const {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const Entry& e, const Key& k) { return e.first < k; });
}

const Value* Hashtable::Find(const Key& key) const {
    auto it = LowerBound(key);
    return it != entries.end() && it->first == key ? &it->second : nullptr;
}

void Hashtable::Set(Key key, Value value) {
    auto it = LowerBound(key);
    if (it != entries.end() && it->first == key) it->second = std::move(value);
    else entries.emplace(it, std::move(key), std::move(value));
}

bool Hashtable::Remove(const Key& key) {
    auto it = LowerBound(key);
    if (it == entries.end() || it->first != key) return false;
    entries.erase(it);
    return true;
}

void Hashtable::Merge(const Hashtable& changes) {
    for (const auto& [key, value] : changes) Merge(key, value);
}

void Hashtable::Merge(const Key& key, const Value& value) {
    auto it = LowerBound(key);
    bool found = it != entries.end() && it->first == key;
    if (value.IsNull()) {
        if (found) entries.erase(it);
    } else if (found) {
        it->second = value;
    } else {
        entries.emplace(it, key, value);
    }
}

bool Hashtable::operator==(const Hashtable& other) const { return entries == other.entries; }

int Value::AsInt(int fallback) const {
    auto v = If<int>();
    return v ? *v : fallback;
}

bool Value::AsBool(bool fallback) const {
    auto v = If<bool>();
    return v ? *v : fallback;
}

const std::string& Value::AsString(const std::string& fallback) const {
    auto v = If<std::string>();
    return v ? *v : fallback;
}

namespace {

template <class List, class Show>
std::string Join(const List& list, Show show) {
    std::string out = "[";
    for (const auto& item : list) {
        if (out.size() > 1) out += ", ";
        out += show(item);
    }
    return out + "]";
}

} // namespace

std::string Value::ToString() const {
    struct Render {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(std::uint8_t v) const { return std::to_string(v); }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return std::to_string(v); }
        std::string operator()(double v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return "'" + v + "'"; }
        std::string operator()(const engine::Vector3& v) const {
            return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
        }
        std::string operator()(const engine::Quaternion& v) const {
            return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ", " +
                   std::to_string(v.w) + ")";
        }
        std::string operator()(const IntArray& v) const {
            return Join(v, [](int i) { return std::to_string(i); });
        }
        std::string operator()(const Array& v) const {
            return Join(v, [](const Value& i) { return i.ToString(); });
        }
        std::string operator()(const Hashtable& v) const {
            std::string out = "{";
            for (const auto& [key, value] : v) {
                if (out.size() > 1) out += ", ";
                out += realtime::ToString(key) + ": " + value.ToString();
            }
            return out + "}";
        }
    };
    return std::visit(Render{}, data);
}

std::size_t Value::WireSize() const {
    // One byte of type in front of each value.
    return 1 + std::visit(
                   [](const auto& v) -> std::size_t {
                       using T = std::decay_t<decltype(v)>;
                       if constexpr (std::is_same_v<T, std::monostate>) return 0;
                       else if constexpr (std::is_same_v<T, std::string>) return v.size();
                       else if constexpr (std::is_same_v<T, IntArray>) return v.size() * sizeof(int);
                       else if constexpr (std::is_same_v<T, Array>) {
                           std::size_t total = 0;
                           for (const Value& item : v) total += item.WireSize();
                           return total;
                       } else if constexpr (std::is_same_v<T, Hashtable>) {
                           std::size_t total = 0;
                           for (const auto& [key, item] : v) total += KeySize(key) + item.WireSize();
                           return total;
                       } else return sizeof(T);
                   },
                   data);
}

} // namespace services::realtime
