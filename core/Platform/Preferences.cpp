/*
 * Stores integers and strings under text keys. Changes go into the _values map and then call
 * Changed; the file-backed store answers by rewriting its whole file, which Load reads back at
 * construction. Each record is one line of key, type letter and value, separated by tabs. The
 * Preferences functions forward to the current device's store.
 */
#include "Platform/Preferences.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Platform/DeviceContext.h"
#include "Platform/Log.h"

namespace cardroom {

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // A key that holds a string gives the default; nothing is converted.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
    // Replaces the old value whatever its type, so a key can turn from string to integer.
    _values.insert_or_assign(std::string(key), value);
    Changed();
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
    Changed();
}

bool MemoryPreferences::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryPreferences::DeleteKey(std::string_view key) {
    // Deleting a missing key changes nothing and so does not trigger Changed.
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
        Changed();
    }
}

namespace {

// Keeps a record on one line with its separators unambiguous: a tab inside a key or value becomes
// a backslash and the letter t. The backslash itself is doubled so that Unescape can tell the two
// apart.
std::string Escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses Escape. Gives false for an unknown escape or a lone backslash at the end, and out may
// then hold part of the text.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

bool ParseInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        long long v = std::stoll(text, &used);
        // The used count rejects trailing characters, as in 12x, where parsing stops after two of
        // three. Empty text and numbers too large for long long make stoll throw, which also ends
        // in false.
        if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return false;
        value = static_cast<int>(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

FilePreferences::FilePreferences(std::string path) : _path(std::move(path)) {
    Load();
}

// Fills _values directly instead of through the setters, so loading does not rewrite the file it
// is reading. If a key appears twice, the later line wins.
void FilePreferences::Load() {
    std::ifstream in(_path);
    if (!in) return;  // a first run has no file yet
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        auto first = line.find('\t');
        auto second = first == std::string::npos ? first : line.find('\t', first + 1);
        std::string key, value;
        int number = 0;
        // Exactly one character must stand between the first two tabs. For volume, tab, i, tab, 7
        // the tabs are at 6 and 8, the type at 7 and the value starts at 9.
        bool ok = second != std::string::npos && second == first + 2 &&
                  Unescape(std::string_view(line).substr(0, first), key) &&
                  Unescape(std::string_view(line).substr(second + 1), value);
        // The ok test comes first, since first + 1 is a usable index only once both tabs were
        // found. A bad number falls through to the warning, and loading goes on with the next
        // line.
        if (ok && line[first + 1] == 'i' && ParseInt(value, number))
            _values.insert_or_assign(key, number);
        else if (ok && line[first + 1] == 's')
            _values.insert_or_assign(key, value);
        else
            Log::Warning("Preferences: skipped unreadable line " + std::to_string(lineNumber) + " of " +
                         _path);
    }
}

void FilePreferences::Changed() {
    // Writing to a second file and renaming it keeps the previous preferences intact when the
    // write fails.
    const std::string temporary = _path + ".tmp";
    {
        // The enclosing block closes this stream before the rename below.
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [key, value] : _values) {
            if (const int* i = std::get_if<int>(&value))
                out << Escape(key) << "\ti\t" << *i << '\n';
            else
                out << Escape(key) << "\ts\t" << Escape(std::get<std::string>(value)) << '\n';
        }
        // Buffered output may fail only when flushed, so the flush must come before the check.
        out.flush();
        if (!out) {
            Log::Error("Preferences: cannot write " + temporary);
            return;
        }
    }
    if (std::rename(temporary.c_str(), _path.c_str()) != 0)
        Log::Error("Preferences: cannot replace " + _path);
}

namespace Preferences {
namespace {
// Looked up on each call, so the functions follow whichever device is current.
PreferencesStore& Store() {
    return DeviceContext::Current().Preferences();
}
}  // namespace
int GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Save() {
    Store().Save();
}
}  // namespace Preferences

}  // namespace cardroom
