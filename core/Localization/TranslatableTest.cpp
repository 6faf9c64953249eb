/*
 * Runs two checks over the scene's labels once, in the constructor, and writes a warning for each
 * finding. It changes nothing, and labels made later are not looked at, so it has to be created
 * after the labels it should check.
 */
#include "Localization/TranslatableTest.h"

#include <algorithm>
#include <vector>

#include "Localization/TranslatableText.h"
#include "Platform/DeviceContext.h"
#include "Platform/Elements.h"
#include "Platform/Log.h"

namespace cardroom {

TranslatableTest::TranslatableTest(std::string name) : SceneObject(std::move(name)) {
    LogUntranslatedLabels();
    LogUnknownKeys();
}

void TranslatableTest::LogUntranslatedLabels() const {
    const Scene& scene = Device().Scene();
    const std::vector<TranslatableText*> translated = scene.FindObjectsOfType<TranslatableText>();
    // Compares addresses and not names, so two labels of the same name are told apart.
    const auto hasTranslation = [&](const Text* text) {
        return std::any_of(translated.begin(), translated.end(),
                           [text](const TranslatableText* t) { return &t->TextElement() == text; });
    };
    for (const Text* text : scene.FindObjectsOfType<Text>())
        if (text->Name().ends_with("Label") && !hasTranslation(text))
            Log::Warning(std::string(UntranslatedLine) + text->Name());
}

void TranslatableTest::LogUnknownKeys() const {
    for (const TranslatableText* t : Device().Scene().FindObjectsOfType<TranslatableText>()) {
        const std::string& name = t->TextElement().Name();
        // Uses the same name rule as TranslatableText itself, so the check cannot drift from what
        // the label does.
        if (!TranslatableText::KeyFromObjectName(name)) Log::Warning(std::string(UnknownKeyLine) + name);
    }
}

}  // namespace cardroom
