/*
 * Maps the locale's language to the core's language value, with a switch that looks at the
 * language alone and ignores territory and script. Several languages may share one value, and
 * those not listed become Other.
 */
#include "QtDeviceLanguage.h"

namespace cardroom {

SystemLanguage QtDeviceLanguage::FromLocale(const QLocale& locale) {
    switch (locale.language()) {
        case QLocale::Romanian:
            return SystemLanguage::Romanian;
        case QLocale::Russian:
            return SystemLanguage::Russian;
        case QLocale::Serbian:
        case QLocale::Croatian:
        case QLocale::Bosnian:
            return SystemLanguage::SerboCroatian;
        case QLocale::Slovak:
            return SystemLanguage::Slovak;
        case QLocale::Slovenian:
            return SystemLanguage::Slovenian;
        default:
            return SystemLanguage::Other;
    }
}

}  // namespace cardroom
