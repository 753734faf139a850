/*
 * Stores, copies, compares, prints and measures values that may be lists or tables of further
 * values. A table is a vector of entries kept sorted by key: lookups and edits find their place
 * through LowerBound, while copying and comparing whole tables rely on that order. Copying,
 * comparing, destroying and measuring a value walk the tree with a stack of their own on the heap,
 * so deep nesting does not use up the call stack. Printing does recurse, but stops at kShownDepth.
 */
#include "services/realtime/Value.h"

#include <algorithm>
#include <type_traits>

namespace services::realtime {

namespace {

// A byte key counts 1 and a text key 1 plus its length, so "C0" counts 3.
std::size_t KeySize(const Key& key) {
    auto text = std::get_if<std::string>(&key);
    return 1 + (text ? text->size() : 0);
}

} // namespace

// The "#" marks a byte key: 255 becomes "#255", while a text key is returned bare.
std::string ToString(const Key& key) {
    if (auto text = std::get_if<std::string>(&key)) return *text;
    std::string text = "#";
    text += std::to_string(std::get<std::uint8_t>(key));
    return text;
}

// Value holds a Hashtable and a Hashtable's entries hold Values, so these are defined where both
// types are complete.
Hashtable::Hashtable() = default;
Hashtable::Hashtable(const Hashtable& other) = default;
Hashtable::Hashtable(Hashtable&& other) noexcept = default;
Hashtable& Hashtable::operator=(const Hashtable& other) = default;
Hashtable& Hashtable::operator=(Hashtable&& other) noexcept = default;
Hashtable::~Hashtable() = default;

// Going through Set sorts the list whatever order it is written in, and the last of two equal keys
// wins.
Hashtable::Hashtable(std::initializer_list<Entry> list) {
    for (const auto& [key, value] : list) Set(key, value);
}

std::vector<Hashtable::Entry>::const_iterator Hashtable::begin() const { return entries.begin(); }
std::vector<Hashtable::Entry>::const_iterator Hashtable::end() const { return entries.end(); }

// Gives the entry with this key or, if there is none, the place where inserting it keeps the
// order. The binary search is only right while the entries are sorted, so a caller must still
// compare the key it lands on.
std::vector<Hashtable::Entry>::iterator Hashtable::LowerBound(const Key& key) {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const Entry& e, const Key& k) { return e.first < k; });
}

std::vector<Hashtable::Entry>::const_iterator Hashtable::LowerBound(const Key& key) const {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const Entry& e, const Key& k) { return e.first < k; });
}

// The pointer leads into the entries, so it must not be kept across a change to the table. A key
// stored with a null value is still found; nullptr means the key is absent.
const Value* Hashtable::Find(const Key& key) const {
    auto it = LowerBound(key);
    return it != entries.end() && it->first == key ? &it->second : nullptr;
}

// A null value is stored like any other here, whereas Merge takes it as a removal.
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

// Null removes the key, and removing an absent key does nothing. Merging {C0: null, C2: 3} into
// {C0: 1, C1: 2} leaves {C1: 2, C2: 3}. Only the top level is merged: a table held as a value is
// replaced whole.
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

// The result refers either to the text held inside this value or to the caller's fallback, so a
// temporary passed as fallback must not be used beyond the full expression.
const std::string& Value::AsString(const std::string& fallback) const {
    auto v = If<std::string>();
    return v ? *v : fallback;
}

namespace {

// A list or table that holds something: what copying, comparing and destroying
// put on their own stack instead of recursing into.
bool Nested(const Value& v) {
    // Empty lists and tables count as leaves, since copying or destroying them cannot recurse. An
    // IntArray is also a leaf, as it holds plain ints.
    if (auto list = v.If<Value::Array>()) return !list->empty();
    auto table = v.If<Hashtable>();
    return table && !table->empty();
}

template <class List, class Show>
std::string Join(const List& list, Show show) {
    std::string out = "[";
    for (const auto& item : list) {
        // A length of 1 means only the bracket is there, so no comma goes before the first item;
        // an empty list gives "[]".
        if (out.size() > 1) out += ", ";
        out += show(item);
    }
    return out + "]";
}

// Declared ahead because Render calls it for nested items, while its body needs Render to be
// complete.
std::string Show(const Value& value, int depth);

struct Render {
    int depth;
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(std::uint8_t v) const { return std::to_string(v); }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const { return std::to_string(v); }
    std::string operator()(double v) const { return std::to_string(v); }
    // Quotes inside the text are not escaped, so the output is for reading and not for parsing
    // back.
    std::string operator()(const std::string& v) const { return "'" + v + "'"; }
    std::string operator()(const engine::Vector3& v) const {
        return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
    }
    std::string operator()(const engine::Quaternion& v) const {
        return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ", " +
               std::to_string(v.w) + ")";
    }
    std::string operator()(const Value::IntArray& v) const {
        return Join(v, [](int i) { return std::to_string(i); });
    }
    std::string operator()(const Value::Array& v) const {
        // Cuts the mutual recursion between Show and Render, so even a very deep value prints with
        // bounded stack use.
        if (depth >= Value::kShownDepth) return "[...]";
        return Join(v, [this](const Value& i) { return Show(i, depth + 1); });
    }
    std::string operator()(const Hashtable& v) const {
        if (depth >= Value::kShownDepth) return "{...}";
        std::string out = "{";
        for (const auto& [key, value] : v) {
            if (out.size() > 1) out += ", ";
            out += realtime::ToString(key) + ": " + Show(value, depth + 1);
        }
        return out + "}";
    }
};

std::string Show(const Value& value, int depth) { return value.Visit(Render{depth}); }

} // namespace

Value::Value(const Value& other) {
    std::vector<std::pair<const Value*, Value*>> todo{{&other, this}};
    while (!todo.empty()) {
        auto [from, to] = todo.back();
        todo.pop_back();
        if (auto list = from->If<Array>()) {
            // Sized up front, so the places handed out below stay put.
            to->data = Array(list->size());
            Array& made = std::get<Array>(to->data);
            for (std::size_t i = 0; i < list->size(); ++i) {
                if (Nested((*list)[i])) todo.emplace_back(&(*list)[i], &made[i]);
                else made[i].data = (*list)[i].data;
            }
        } else if (auto table = from->If<Hashtable>()) {
            Hashtable copy;
            copy.entries.reserve(table->entries.size());
            // Copying keys in source order keeps them sorted without searching. All entries exist
            // before the table moves into place, and pointers to them are taken only afterwards.
            for (const auto& entry : table->entries) copy.entries.emplace_back(entry.first, Value());
            to->data = std::move(copy);
            auto& made = std::get<Hashtable>(to->data).entries;
            for (std::size_t i = 0; i < made.size(); ++i) {
                const Value& item = table->entries[i].second;
                if (Nested(item)) todo.emplace_back(&item, &made[i].second);
                else made[i].second.data = item.data;
            }
        } else {
            to->data = from->data;
        }
    }
}

Value& Value::operator=(const Value& other) {
    // The copy is complete before the old contents go, so a value can be assigned from one of its
    // own items, and a failed allocation leaves the target as it was.
    if (this != &other) *this = Value(other);
    return *this;
}

// Nested children are moved onto a heap list before their parent dies, so each destructor meets
// only shallow contents. For [[[1]]], the outer value gives up [[1]], which in turn gives up [1],
// which has nothing nested left to give.
Value::~Value() {
    if (!Nested(*this)) return;
    std::vector<Value> pending;
    TakeChildren(pending);
    while (!pending.empty()) {
        Value last = std::move(pending.back());
        pending.pop_back();
        last.TakeChildren(pending);
    }
}

void Value::TakeChildren(std::vector<Value>& out) {
    if (auto list = std::get_if<Array>(&data)) {
        for (Value& item : *list)
            if (Nested(item)) out.push_back(std::move(item));
    } else if (auto table = std::get_if<Hashtable>(&data)) {
        for (auto& entry : table->entries)
            if (Nested(entry.second)) out.push_back(std::move(entry.second));
    }
}

bool Value::operator==(const Value& other) const {
    std::vector<std::pair<const Value*, const Value*>> todo;
    // Leaves are compared at once; only lists and tables that hold something wait on the stack.
    auto same = [&todo](const Value& a, const Value& b) {
        // Types must match exactly: an int 1 and a double 1 are unequal, as are an empty list and
        // an empty table.
        if (a.data.index() != b.data.index()) return false;
        if (auto list = a.If<Array>()) {
            // Equal sizes are settled before a pair is queued, so the loops below can index both
            // sides with one counter.
            if (list->size() != b.If<Array>()->size()) return false;
            if (!list->empty()) todo.emplace_back(&a, &b);
            return true;
        }
        if (auto table = a.If<Hashtable>()) {
            if (table->size() != b.If<Hashtable>()->size()) return false;
            if (!table->empty()) todo.emplace_back(&a, &b);
            return true;
        }
        return a.data == b.data;
    };
    if (!same(*this, other)) return false;
    while (!todo.empty()) {
        auto [a, b] = todo.back();
        todo.pop_back();
        if (auto list = a->If<Array>()) {
            const Array& theirs = *b->If<Array>();
            for (std::size_t i = 0; i < list->size(); ++i)
                if (!same((*list)[i], theirs[i])) return false;
        } else {
            const auto& mine = a->If<Hashtable>()->entries;
            const auto& theirs = b->If<Hashtable>()->entries;
            // Both tables are sorted by the same rule, so equal tables hold equal keys at equal
            // positions and no lookup is needed.
            for (std::size_t i = 0; i < mine.size(); ++i)
                if (mine[i].first != theirs[i].first || !same(mine[i].second, theirs[i].second)) return false;
        }
    }
    return true;
}

std::string Value::ToString() const { return Show(*this, 0); }

// Adds up type bytes, keys and contents; item counts and text lengths add nothing of their own.
// With a 4-byte int, {C0: 'Desert', C1: 2} gives 1 for the table, 6 for its keys, 7 for the text
// and 5 for the number: 19.
std::size_t Value::WireSize() const {
    std::size_t total = 0;
    std::vector<const Value*> todo{this};
    while (!todo.empty()) {
        const Value* value = todo.back();
        todo.pop_back();
        // One byte of type in front of each value.
        total += 1 + std::visit(
                         [&todo](const auto& v) -> std::size_t {
                             using T = std::decay_t<decltype(v)>;
                             if constexpr (std::is_same_v<T, std::monostate>) return 0;
                             else if constexpr (std::is_same_v<T, std::string>) return v.size();
                             else if constexpr (std::is_same_v<T, IntArray>) return v.size() * sizeof(int);
                             else if constexpr (std::is_same_v<T, Array>) {
                                 // Items are only queued here; the outer loop adds their sizes,
                                 // type byte included, when it reaches them.
                                 for (const Value& item : v) todo.push_back(&item);
                                 return 0;
                             } else if constexpr (std::is_same_v<T, Hashtable>) {
                                 std::size_t keys = 0;
                                 for (const auto& [key, item] : v) {
                                     keys += KeySize(key);
                                     todo.push_back(&item);
                                 }
                                 return keys;
                             } else return sizeof(T);
                         },
                         value->data);
    }
    return total;
}

} // namespace services::realtime
