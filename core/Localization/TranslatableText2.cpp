/*
 * Reads the label's text as a key and replaces it once, in Start, without registering as a
 * listener.
 */
#include "Localization/TranslatableText2.h"

#include "Localization/Translate.h"
#include "Platform/Elements.h"

namespace cardroom {

TranslatableText2::TranslatableText2(Text& text) : _text(text) {
    SetParent(&text);
}

void TranslatableText2::Start() {
    _translation = ParseTranslation(_text.Value());
    if (_translation) _text.SetText(Translate::Get(*_translation));
}

}  // namespace cardroom
