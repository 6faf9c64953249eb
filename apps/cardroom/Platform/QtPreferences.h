#pragma once

#include <QString>
#include <memory>

#include "Platform/Preferences.h"

class QSettings;

namespace cardroom {

// The device's preferences kept by QSettings. Integers and strings live in groups of their own ("int" and
// "string"), because a settings file does not remember whether "5" was a number or a text. Every change is
// written through at once.
class QtPreferences final : public PreferencesStore {
public:
    // The user's settings of the application (organisation and application name of the QCoreApplication).
    QtPreferences();
    // A settings file of its own (tests, or `--settings` to run two profiles side by side).
    explicit QtPreferences(const QString& iniFile);
    ~QtPreferences() override;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override;

private:
    std::unique_ptr<QSettings> _settings;
};

}  // namespace cardroom
