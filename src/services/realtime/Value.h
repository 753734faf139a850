#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace services::realtime {

class Value;

// A property key: the game's own keys are strings, the service's built-in keys are bytes.
using Key = std::variant<std::uint8_t, std::string>;

// How a key reads in a log or an error message: the text, or "#255" for a built-in.
std::string ToString(const Key& key);

/*
  A table of typed values by key, the way properties travel. Entries stay sorted
  by key, so every client lists the same table in the same order.
  Rule: a change set may hold null values, which mean "remove this key" when it
  is merged; a merged table never holds a null.
  Value and Hashtable are one recursive type (a value may hold a table, a table
  holds values), so the two share this header.
*/
class Hashtable {
public:
    using Entry = std::pair<Key, Value>;

    Hashtable();
    Hashtable(std::initializer_list<Entry> entries);
    Hashtable(const Hashtable& other);
    Hashtable(Hashtable&& other) noexcept;
    Hashtable& operator=(const Hashtable& other);
    Hashtable& operator=(Hashtable&& other) noexcept;
    ~Hashtable();

    // Defined below Value: clang wants the entry type complete where these are read.
    std::size_t size() const;
    bool empty() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    bool Contains(const Key& key) const { return Find(key) != nullptr; }
    // The value stored under `key`; nullptr when there is none.
    const Value* Find(const Key& key) const;
    // Stores `value` as given, null included (a change set carries its removals).
    void Set(Key key, Value value);
    bool Remove(const Key& key);
    void Clear();
    // Writes every entry of `changes` over this table; a null value removes its key.
    // Values are assigned in place, so a change of an existing entry allocates no more
    // than the new value needs.
    void Merge(const Hashtable& changes);
    void Merge(const Key& key, const Value& value);

    bool operator==(const Hashtable& other) const;

private:
    friend class Value;

    std::vector<Entry>::iterator LowerBound(const Key& key);
    std::vector<Entry>::const_iterator LowerBound(const Key& key) const;

    std::vector<Entry> entries;
};

/*
  One property or remote-call value: null, bool, byte, int, float, double, text,
  a position, a rotation, an int array, an array of values or a nested table. Values of different types never compare equal
  (an int 1 is not a double 1.0), the way the service compares expected values.
*/
class Value {
public:
    using IntArray = std::vector<int>;
    using Array = std::vector<Value>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data(v) {}
    Value(std::uint8_t v) : data(v) {}
    Value(int v) : data(v) {}
    Value(float v) : data(v) {}
    Value(double v) : data(v) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(engine::Vector3 v) : data(v) {}
    Value(engine::Quaternion v) : data(v) {}
    Value(IntArray v) : data(std::move(v)) {}
    Value(Array v) : data(std::move(v)) {}
    Value(Hashtable v) : data(std::move(v)) {}

    // Nesting comes from other players, so copying, comparing and destroying walk
    // it with a stack of their own instead of recursing.
    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    bool IsNull() const { return std::holds_alternative<std::monostate>(data); }
    template <class T> bool Is() const { return std::holds_alternative<T>(data); }
    // The value as a T; nullptr when it holds another type.
    template <class T> const T* If() const { return std::get_if<T>(&data); }
    template <class F> decltype(auto) Visit(F&& f) const { return std::visit(std::forward<F>(f), data); }

    int AsInt(int fallback = 0) const;
    bool AsBool(bool fallback = false) const;
    // Text as is; any other type gives the fallback (use ToString to show one).
    const std::string& AsString(const std::string& fallback = {}) const;

    // A short rendering for logs and error messages: 3, true, 'Desert', (x, y, z), [1, 2], {map: 'Desert'}.
    // Lists and tables nested deeper than kShownDepth show as "...".
    std::string ToString() const;
    static constexpr int kShownDepth = 32;
    // About the bytes it takes on the wire: text by its length, arrays and tables by
    // what they hold (keys too), plain values by their size.
    std::size_t WireSize() const;

    bool operator==(const Value& other) const;

private:
    // Moves the values an array or table holds onto `out`, leaving it empty.
    void TakeChildren(std::vector<Value>& out);

    std::variant<std::monostate, bool, std::uint8_t, int, float, double, std::string, engine::Vector3,
                 engine::Quaternion, IntArray, Array, Hashtable>
        data;
};

inline std::size_t Hashtable::size() const { return entries.size(); }
inline bool Hashtable::empty() const { return entries.empty(); }
inline void Hashtable::Clear() { entries.clear(); }

} // namespace services::realtime
