#pragma once

#include <string>
#include <string_view>

#include "Platform/Elements.h"
#include "UI/Modal.h"

namespace cardroom {

namespace detail {
// A new object from the named template, owned by the scene, when `accept` takes it; nullptr when there is no
// such template or it makes something else.
SceneObject* InstantiateOwned(std::string_view resourceName, bool (*accept)(const SceneObject&));
}  // namespace detail

// An overlay with a title and a content text. T is the concrete dialog, which the setters return so that
// calls chain: dialog.SetTitle(...).SetContent(...).Show(). T names its template as T::ResourceName.
template <class T>
class Dialog : public Modal {
public:
    Text TitleText{"TitleText"};
    Text ContentText{"ContentText"};

    // An empty title hides the title element.
    T& SetTitle(std::string title) {
        SetShownText(TitleText, std::move(title));
        return Self();
    }
    T& SetContent(std::string content) {
        SetShownText(ContentText, std::move(content));
        return Self();
    }
    // Hides the title too, so that the next caller shows one only if it sets one.
    void Hide() override {
        TitleText.SetActive(false);
        Modal::Hide();
    }
    // A new dialog from the same template, beside this one, with the same title and content; the scene owns
    // it. None when the template is missing.
    T* Clone() {
        auto* copy = static_cast<T*>(detail::InstantiateOwned(
            T::ResourceName, [](const SceneObject& o) { return dynamic_cast<const T*>(&o) != nullptr; }));
        if (!copy) return nullptr;
        copy->SetParent(Parent());
        copy->SetTransform(Transform());
        CopyShownText(TitleText, copy->TitleText);
        CopyShownText(ContentText, copy->ContentText);
        return copy;
    }

protected:
    explicit Dialog(std::string name) : Modal(std::move(name)) {
        TitleText.SetParent(this);
        ContentText.SetParent(this);
    }

private:
    T& Self() { return static_cast<T&>(*this); }
    static void SetShownText(Text& element, std::string text) {
        element.SetActive(!text.empty());
        element.SetText(std::move(text));
    }
    static void CopyShownText(const Text& from, Text& to) {
        to.SetText(from.Value());
        to.SetActive(from.ActiveSelf());
    }
};

}  // namespace cardroom
