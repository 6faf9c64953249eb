#pragma once

#include <optional>

#include "Localization/ITranslatable.h"
#include "Localization/Translation.h"
#include "Platform/FirstFrameObject.h"

namespace cardroom {

class Text;

// Shows on its label the text of the key that the label's object name gives ("CreateRoomLabel" gives
// CreateRoom) and follows every language change. A name without "Label", or whose part before the last
// "Label" names no key, gives no key: the label keeps its text. It sits under its label and lives no
// longer than it.
class TranslatableText : public FirstFrameObject, public ITranslatable {
public:
    explicit TranslatableText(Text& text);
    ~TranslatableText() override;

    // Set on the screen: show the text in capitals.
    bool IsUpperCase = false;

    // Switched off, the label keeps whatever text it is given; switched on again, it shows its key's text
    // at once and follows the language again.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    std::optional<cardroom::Translation> Translation() const { return _translation; }
    Text& TextElement() const { return _text; }
    void UpdateTranslation() override;

    // The key named by the part of `objectName` before its last "Label", if any.
    static std::optional<cardroom::Translation> KeyFromObjectName(std::string_view objectName);

protected:
    void Start() override;

private:
    Text& _text;
    std::optional<cardroom::Translation> _translation;
    bool _enabled = true;
};

}  // namespace cardroom
