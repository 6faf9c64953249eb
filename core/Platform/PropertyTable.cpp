/*
 * Keeps properties as one vector sorted by key, each key held once, and turns values and tables
 * into readable text. The constructors establish the order with a stable sort and drop duplicates;
 * later edits find their place by binary search and keep it. Lookups rely on that order, and
 * tables with equal contents compare equal however they were built. The typed getters all read
 * through Get, while Merge either edits in place or rebuilds the whole vector.
 */
#include "Platform/PropertyTable.h"

#include <algorithm>
#include <iterator>

namespace cardroom {

namespace {

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

struct ValueText {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return Quote(v); }
    std::string operator()(const StringArray& v) const {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + Quote(v[i]);
        return out + "]";
    }
};

// The kind must match exactly, with no conversion: a stored true read as std::int32_t gives
// nullopt, just as null or an absent key does.
template <class T>
std::optional<T> GetAs(const PropertyValue& v) {
    if (const T* p = std::get_if<T>(&v)) return *p;
    return std::nullopt;
}

}  // namespace

std::string ToString(const PropertyValue& v) {
    return std::visit(ValueText{}, v);
}

std::string ToString(const PropertyTable& table) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : table) {
        out += (first ? "" : ", ") + key + ": " + ToString(value);
        first = false;
    }
    return out + "}";
}

namespace {

bool KeyLess(const PropertyTable::Entry& entry, std::string_view key) {
    return entry.first < key;
}

bool EntryLess(const PropertyTable::Entry& a, const PropertyTable::Entry& b) {
    return a.first < b.first;
}

bool SameKey(const PropertyTable::Entry& a, const PropertyTable::Entry& b) {
    return a.first == b.first;
}

}  // namespace

PropertyTable::PropertyTable(std::initializer_list<Entry> init) : _values(init) {
    // Stable sorting leaves equal keys in the order given, and std::unique keeps the first of each
    // run: b=1, a=2, b=3 becomes a=2, b=1.
    std::stable_sort(_values.begin(), _values.end(), EntryLess);
    _values.erase(std::unique(_values.begin(), _values.end(), SameKey), _values.end());
}

PropertyTable PropertyTable::FromEntries(Entries entries) {
    std::stable_sort(entries.begin(), entries.end(), EntryLess);
    // Keep the last of each run of equal keys.
    PropertyTable table;
    table._values.reserve(entries.size());
    // Here b=1, a=2, b=3 becomes a=2, b=3. Each comparison reads only entries that have not been
    // moved from yet.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i + 1 == entries.size() || entries[i + 1].first != entries[i].first)
            table._values.push_back(std::move(entries[i]));
    return table;
}

PropertyTable::Entries::const_iterator PropertyTable::Find(std::string_view key) const {
    const auto it = std::lower_bound(_values.begin(), _values.end(), key, KeyLess);
    return it != _values.end() && it->first == key ? it : _values.end();
}

PropertyTable::Entries::iterator PropertyTable::LowerBound(std::string_view key) {
    return std::lower_bound(_values.begin(), _values.end(), key, KeyLess);
}

void PropertyTable::Set(std::string key, PropertyValue value) {
    const auto it = LowerBound(key);
    if (it != _values.end() && it->first == key)
        it->second = std::move(value);
    else
        _values.emplace(it, std::move(key), std::move(value));
}

void PropertyTable::Remove(std::string_view key) {
    const auto it = LowerBound(key);
    if (it != _values.end() && it->first == key) _values.erase(it);
}

const PropertyValue& PropertyTable::Get(std::string_view key) const {
    // One null shared by all misses lets Get return a reference. A reference to a found value
    // holds only until the table next changes.
    static const PropertyValue null;
    const auto it = Find(key);
    return it == _values.end() ? null : it->second;
}

std::optional<std::int32_t> PropertyTable::GetInt(std::string_view key) const {
    return GetAs<std::int32_t>(Get(key));
}
std::optional<bool> PropertyTable::GetBool(std::string_view key) const {
    return GetAs<bool>(Get(key));
}
std::optional<std::string> PropertyTable::GetString(std::string_view key) const {
    return GetAs<std::string>(Get(key));
}
std::optional<StringArray> PropertyTable::GetStringArray(std::string_view key) const {
    return GetAs<StringArray>(Get(key));
}

// A change of a few keys goes in place; a large one is merged in one pass, so that a change of n keys
// into a table of n costs n steps and not n times n.
void PropertyTable::Merge(const PropertyTable& changes) {
    // With 40 keys here, 10 changes go in place, since 10 * 4 is not above 40, while 11 are
    // merged. Up to 8 changes go in place even into an empty table.
    if (changes.Size() > 8 && changes.Size() * 4 > Size()) return MergeLarge(changes);
    for (const auto& [key, value] : changes) {
        const auto it = LowerBound(key);
        const bool found = it != _values.end() && it->first == key;
        if (IsNull(value)) {
            if (found) _values.erase(it);
        } else if (found) {
            it->second = value;
        } else {
            _values.emplace(it, key, value);
        }
    }
}

void PropertyTable::MergeLarge(const PropertyTable& changes) {
    Entries merged;
    merged.reserve(_values.size() + changes.Size());
    auto mine = _values.begin();
    // Both sides are sorted, so one walk is enough: own entries below the change's key move over
    // first, then the change unless it is null. Own a, c, e with changes b=1, c=null, d=2 give a,
    // b, d, e.
    for (const auto& change : changes) {
        while (mine != _values.end() && mine->first < change.first) merged.push_back(std::move(*mine++));
        if (mine != _values.end() && mine->first == change.first) ++mine;  // replaced or removed
        if (!IsNull(change.second)) merged.push_back(change);
    }
    std::move(mine, _values.end(), std::back_inserter(merged));
    _values = std::move(merged);
}

bool PropertyTable::Matches(const PropertyTable& expected) const {
    for (const auto& [key, value] : expected) {
        // Get gives null for an absent key, which is how an expected null matches it. Keys held
        // here but not expected are ignored.
        if (Get(key) != value) return false;
    }
    return true;
}

}  // namespace cardroom
