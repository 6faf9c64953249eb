#pragma once

#include <memory>

namespace cardroom {

// The language the device's system is set to, numbered as the platform numbers its system languages. Only
// the languages the interface tells apart are named; the app reports any other one as Other.
enum class SystemLanguage : int {
    Other = -1,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
};

// Where the device's language comes from (the app reads the system locale).
class DeviceLanguageSource {
public:
    virtual ~DeviceLanguageSource() = default;
    virtual SystemLanguage Language() const = 0;
};

// The current device's language source; without one the device language is Other. The app sets it before
// the first text is translated: the first run picks the interface language from it then.
namespace DeviceLanguage {
void SetSource(std::shared_ptr<const DeviceLanguageSource> source);
SystemLanguage Get();
}  // namespace DeviceLanguage

// A source that always reports one language (tests, the simulator, the screenshot driver).
class FixedDeviceLanguage final : public DeviceLanguageSource {
public:
    explicit FixedDeviceLanguage(SystemLanguage language) : _language(language) {}
    SystemLanguage Language() const override { return _language; }

private:
    SystemLanguage _language;
};

}  // namespace cardroom
