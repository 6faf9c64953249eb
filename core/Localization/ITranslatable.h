#pragma once

namespace cardroom {

// Anything that shows translated text and must show it again after the language changed.
class ITranslatable {
public:
    virtual void UpdateTranslation() = 0;

protected:
    ~ITranslatable() = default;
};

}  // namespace cardroom
