#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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
// iterates a table in the same order.
class PropertyTable {
public:
    using Map = std::map<std::string, PropertyValue, std::less<>>;

    PropertyTable() = default;
    PropertyTable(std::initializer_list<Map::value_type> init) : _values(init) {}

    // Stores the value as given, null included (a change set may say "remove this key").
    void Set(std::string key, PropertyValue value) {
        _values.insert_or_assign(std::move(key), std::move(value));
    }
    void Remove(std::string_view key);

    bool Contains(std::string_view key) const { return _values.find(key) != _values.end(); }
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
    Map::const_iterator begin() const { return _values.begin(); }
    Map::const_iterator end() const { return _values.end(); }

    friend bool operator==(const PropertyTable&, const PropertyTable&) = default;

private:
    Map _values;
};

std::string ToString(const PropertyTable& table);

}  // namespace cardroom
