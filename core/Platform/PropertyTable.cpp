#include "Platform/PropertyTable.h"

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

void PropertyTable::Remove(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

const PropertyValue& PropertyTable::Get(std::string_view key) const {
    static const PropertyValue null;
    auto it = _values.find(key);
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

void PropertyTable::Merge(const PropertyTable& changes) {
    for (const auto& [key, value] : changes) {
        if (IsNull(value))
            Remove(key);
        else
            _values.insert_or_assign(key, value);
    }
}

bool PropertyTable::Matches(const PropertyTable& expected) const {
    for (const auto& [key, value] : expected) {
        if (Get(key) != value) return false;
    }
    return true;
}

}  // namespace cardroom
