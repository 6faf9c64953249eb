#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace cardroom {

// A device's persistent key-value store of integers and strings. Reading a key as the other kind gives the
// default, as an absent key does.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes pending changes to durable storage; stores that write through do nothing.
    virtual void Save() {}
};

// The values of a store, shared by the in-memory and the file-backed store.
class MemoryPreferences : public PreferencesStore {
public:
    using Value = std::variant<int, std::string>;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;

protected:
    virtual void Changed() {}
    std::map<std::string, Value, std::less<>> _values;
};

// Preferences kept in a text file, one "key<TAB>i|s<TAB>value" line each (tabs, newlines and backslashes
// escaped). Every change is written through: the file is rewritten beside itself and renamed over the old
// one, so a crash leaves either the old or the new file, never half of one.
class FilePreferences final : public MemoryPreferences {
public:
    explicit FilePreferences(std::string path);
    const std::string& Path() const { return _path; }

private:
    void Changed() override;
    void Load();
    std::string _path;
};

// The current device's preferences.
namespace Preferences {
int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void Save();
}  // namespace Preferences

}  // namespace cardroom
