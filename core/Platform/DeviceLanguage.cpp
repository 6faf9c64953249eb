/*
 * Asks the current device's source for the language each time, or answers Other without one.
 */
#include "Platform/DeviceLanguage.h"

#include "Platform/DeviceContext.h"

namespace cardroom {

namespace {
struct DeviceLanguageState {
    std::shared_ptr<const DeviceLanguageSource> source;
};
}  // namespace

void DeviceLanguage::SetSource(std::shared_ptr<const DeviceLanguageSource> source) {
    DeviceContext::Current().Statics<DeviceLanguageState>().source = std::move(source);
}

SystemLanguage DeviceLanguage::Get() {
    // Nothing is cached, so a replaced source counts from the next call.
    const auto& source = DeviceContext::Current().Statics<DeviceLanguageState>().source;
    return source ? source->Language() : SystemLanguage::Other;
}

}  // namespace cardroom
