/*
 * Checks which device language comes out of a locale: the language part decides, so ro_RO and
 * ro_MD agree, Serbian, Croatian and Bosnian share one value, and languages without a value of
 * their own give Other.
 */
#include "Platform/QtDeviceLanguage.h"

#include <gtest/gtest.h>

namespace cardroom {
namespace {

TEST(QtDeviceLanguage, TheSystemLocaleNamesTheDeviceLanguage) {
    const struct {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"sl_SI", SystemLanguage::Slovenian},
        {"ro_RO", SystemLanguage::Romanian},
        {"ro_MD", SystemLanguage::Romanian},
        {"sr_RS", SystemLanguage::SerboCroatian},
        {"sr_Latn_ME", SystemLanguage::SerboCroatian},
        {"hr_HR", SystemLanguage::SerboCroatian},
        {"bs_BA", SystemLanguage::SerboCroatian},
        {"sk_SK", SystemLanguage::Slovak},
        {"ru_RU", SystemLanguage::Russian},
        {"en_US", SystemLanguage::Other},
        {"de_AT", SystemLanguage::Other},
        {"C", SystemLanguage::Other},
    };
    // Each locale is passed in by name, so the results do not depend on the machine's own
    // settings.
    for (const auto& c : cases)
        EXPECT_EQ(QtDeviceLanguage(QLocale(QString::fromLatin1(c.locale))).Language(), c.language)
            << c.locale;
}

}  // namespace
}  // namespace cardroom
