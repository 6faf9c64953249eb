#pragma once

#include <string>

#include "Platform/Scene.h"

namespace cardroom {

// A development check to put on a screen: when made, it logs every label of the application (hidden ones
// included) whose object name ends with "Label" but that carries no TranslatableText, then every
// TranslatableText whose object name gives no key.
class TranslatableTest : public SceneObject {
public:
    explicit TranslatableTest(std::string name = "TranslatableTest");

    // The log lines, followed by the label's object name.
    static constexpr std::string_view UntranslatedLine = "Label without translation: ";
    static constexpr std::string_view UnknownKeyLine = "Label without translation key: ";

private:
    void LogUntranslatedLabels() const;
    void LogUnknownKeys() const;
};

}  // namespace cardroom
