/*
 * Takes a key from the label's name once, at construction, and writes its text to the label at the
 * first frame and after each language change. Renaming the label later has no effect.
 */
#include "Localization/TranslatableText.h"

#include "Localization/Translate.h"
#include "Platform/Elements.h"
#include "Utils/TextCase.h"

namespace cardroom {

TranslatableText::TranslatableText(Text& text) : _text(text), _translation(KeyFromObjectName(text.Name())) {
    SetParent(&text);
}

TranslatableText::~TranslatableText() {
    Translate::UnregisterListener(this);
}

std::optional<cardroom::Translation> TranslatableText::KeyFromObjectName(std::string_view objectName) {
    // Searches from the end, so "LabelSizeLabel" gives "LabelSize".
    const auto label = objectName.rfind("Label");
    if (label == std::string_view::npos) return std::nullopt;
    return ParseTranslation(objectName.substr(0, label));
}

void TranslatableText::Start() {
    Translate::RegisterListener(this);
    UpdateTranslation();
}

void TranslatableText::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Language changes were skipped while it was off, so the text is brought up to date here.
    if (enabled) UpdateTranslation();
}

void TranslatableText::UpdateTranslation() {
    if (!_translation || !_enabled) return;
    const std::string text = Translate::Get(*_translation);
    _text.SetText(IsUpperCase ? ToUpper(text) : text);
}

}  // namespace cardroom
