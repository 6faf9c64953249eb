/*
 * Hands the name to the base label, then sets the translation's case flag.
 */
#include "Localization/TranslatedLabel.h"

namespace cardroom {

TranslatedLabel::TranslatedLabel(std::string name, bool upperCase) : Text(std::move(name)) {
    Translation.IsUpperCase = upperCase;
}

}  // namespace cardroom
