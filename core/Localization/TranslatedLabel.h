#pragma once

#include <string>

#include "Localization/TranslatableText.h"
#include "Platform/Elements.h"

namespace cardroom {

// A label that shows the text of the key its name gives ("AddBotLabel" shows AddBot) in the current
// language, as the screens' captions do. The translation sits under the label and goes with it.
class TranslatedLabel : public Text {
public:
    explicit TranslatedLabel(std::string name, bool upperCase = false);

    TranslatableText Translation{*this};
};

}  // namespace cardroom
