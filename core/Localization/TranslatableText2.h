#pragma once

#include <optional>

#include "Localization/Translation.h"
#include "Platform/FirstFrameObject.h"

namespace cardroom {

class Text;

// A label whose own text, when its screen first shows, is a key name: it then shows that key's text once,
// in the language of that moment, and does not follow later changes. A text that names no key stays. It
// sits under its label and lives no longer than it.
class TranslatableText2 : public FirstFrameObject {
public:
    explicit TranslatableText2(Text& text);

    // Kept for the screens that set it; the text is shown as the table gives it.
    bool IsUpperCase = false;

    std::optional<Translation> Key() const { return _translation; }

protected:
    void Start() override;

private:
    Text& _text;
    std::optional<Translation> _translation;
};

}  // namespace cardroom
