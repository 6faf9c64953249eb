/*
 * Pairs the words into a name-to-value map in the constructor and leaves number parsing to the
 * getters. Unknown names thus fail at construction, while a missing option or malformed number
 * raises UsageError only when asked for.
 */
#include "Args.h"

#include <algorithm>
#include <charconv>

namespace cardroom::sim {

Args::Args(const std::vector<std::string>& words, const std::vector<std::string>& known) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.rfind("--", 0) != 0) throw UsageError("unexpected argument '" + word + "'");
        const std::string name = word.substr(2);
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw UsageError("unknown option '" + word + "'");
        if (i + 1 == words.size()) throw UsageError("option '" + word + "' needs a value");
        // Takes the next word whatever it looks like, so "-5" works as a value; a repeated option
        // keeps its last one.
        _values[name] = words[++i];
    }
}

std::string Args::String(const std::string& name) const {
    auto it = _values.find(name);
    if (it == _values.end()) throw UsageError("missing option '--" + name + "'");
    return it->second;
}

std::int32_t Args::Int32(const std::string& name) const {
    const std::string text = String(name);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first unusable character, so "12x" leaves end short of the text;
    // 2147483648 sets an error, as does a leading '+'.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError("--" + name + " must be a 32-bit integer, got '" + text + "'");
    return value;
}

// Only absence gives nullopt; a malformed value still throws.
std::optional<std::int32_t> Args::OptionalInt32(const std::string& name) const {
    if (!Has(name)) return std::nullopt;
    return Int32(name);
}

std::int64_t Args::NonNegative(const std::string& name) const {
    const std::string text = String(name);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "-1" parses without error, so the sign needs its own test.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0)
        throw UsageError("--" + name + " must be a non-negative integer, got '" + text + "'");
    return value;
}

}  // namespace cardroom::sim
