#pragma once

#include <QLocale>

#include "Platform/DeviceLanguage.h"

namespace cardroom {

// The device's language as the system locale gives it.
class QtDeviceLanguage final : public DeviceLanguageSource {
public:
    explicit QtDeviceLanguage(QLocale locale = QLocale::system()) : _locale(std::move(locale)) {}
    SystemLanguage Language() const override { return FromLocale(_locale); }

    // Serbian, Croatian, Bosnian and Montenegrin all count as Serbo-Croatian.
    static SystemLanguage FromLocale(const QLocale& locale);

private:
    QLocale _locale;
};

}  // namespace cardroom
