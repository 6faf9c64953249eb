#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace cardroom {

using StringArray = std::vector<std::string>;

// One value of a room property. Null (std::monostate) travels in change sets and expectations:
// written, it removes the key; expected, it matches an absent key.
using PropertyValue = std::variant<std::monostate, std::int32_t, bool, std::string, StringArray>;

inline bool IsNull(const PropertyValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// Readable text of a value, for logs and error messages.
std::string ToString(const PropertyValue& v);

// The key-to-value table exchanged with the room service. Keys are ordered so that every device
// iterates a table in the same order. The entries sit in one sorted vector: tables are small (a room holds
// a few dozen keys, a change a handful), are copied into every message and state, and are built from every
// frame the server reads, so one allocation beats one per key.
class PropertyTable {
public:
    using Entry = std::pair<std::string, PropertyValue>;
    using Entries = std::vector<Entry>;

    PropertyTable() = default;
    // Of keys given twice, the first counts.
    PropertyTable(std::initializer_list<Entry> init);
    // A table of entries in any order; of keys given twice, the last counts (as when each is Set in turn).
    static PropertyTable FromEntries(Entries entries);

    // Stores the value as given, null included (a change set may say "remove this key").
    void Set(std::string key, PropertyValue value);
    void Remove(std::string_view key);

    bool Contains(std::string_view key) const { return Find(key) != _values.end(); }
    // The stored value, or null when the key is absent.
    const PropertyValue& Get(std::string_view key) const;

    std::optional<std::int32_t> GetInt(std::string_view key) const;
    std::optional<bool> GetBool(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<StringArray> GetStringArray(std::string_view key) const;

    // Applies a change set: a null value removes the key, any other value replaces it.
    void Merge(const PropertyTable& changes);
    // True when every key of `expected` holds the same value here; an expected null means absent.
    bool Matches(const PropertyTable& expected) const;

    std::size_t Size() const { return _values.size(); }
    bool Empty() const { return _values.empty(); }
    Entries::const_iterator begin() const { return _values.begin(); }
    Entries::const_iterator end() const { return _values.end(); }

    friend bool operator==(const PropertyTable&, const PropertyTable&) = default;

private:
    // The entry of the key, or end().
    Entries::const_iterator Find(std::string_view key) const;
    // The first entry whose key is not less than `key`.
    Entries::iterator LowerBound(std::string_view key);
    void MergeLarge(const PropertyTable& changes);

    Entries _values;
};

std::string ToString(const PropertyTable& table);

}  // namespace cardroom
