#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Sprites.h"
#include "Platform/Elements.h"
#include "Platform/Signal.h"
#include "Utils/HideObjectOnEscape.h"
#include "Utils/Singleton.h"

namespace cardroom {

// One picture of a picker: a toggle that shows a catalogue picture.
class PictureToggle : public Toggle {
public:
    explicit PictureToggle(std::string name = "PictureToggle");

    Image Graphic{"Graphic"};
    cardroom::Picture Picture;
};

namespace detail {
// A copy of the template under the parent, showing the picture and named after it.
std::unique_ptr<PictureToggle> MakePictureToggle(const PictureToggle& templ, SceneObject& parent,
                                                 const Picture& picture);
// One copy of the template per picture, in catalogue order, in the group and under the parent, each
// showing its picture and named after it; `onSelected` runs when one is switched on.
std::vector<std::unique_ptr<PictureToggle>> MakePictureToggles(
    const PictureToggle& templ, ToggleGroup& group, SceneObject& parent, const std::vector<Picture>& pictures,
    const std::function<void(PictureToggle&)>& onSelected);
// Switches off every toggle that is on but does not show `selected`; switches none on.
void KeepOnlySelectedOn(const std::vector<std::unique_ptr<PictureToggle>>& toggles,
                        const std::optional<Picture>& selected);
}  // namespace detail

// A picker of one picture of a catalogue list (T: the concrete picker). A choice closes the picker, becomes
// Selected and is announced through OnSelected; tapping the picture that is already on changes nothing. Made
// hidden; the back key closes it without a choice.
template <class T>
class PictureDialog : public Singleton<T> {
public:
    PictureToggle ToggleTemplate{"ToggleTemplate"};
    cardroom::ToggleGroup ToggleGroup{"ToggleGroup"};
    SceneObject TogglesParent{"TogglesParent"};

    // The chosen picture of this device: set by the lobby from the stored profile and by every choice.
    static std::optional<Picture>& Selected() { return Selection().Selected; }
    static Signal<const Picture&>& OnSelected() { return Selection().OnSelected; }

    const std::vector<std::unique_ptr<PictureToggle>>& Toggles() const { return _toggles; }
    PictureToggle* FindToggle(std::string_view pictureName) const {
        for (const auto& toggle : _toggles)
            if (toggle->Picture.Name == pictureName) return toggle.get();
        return nullptr;
    }

    void Show() { this->SetActive(true); }
    void Close() { this->SetActive(false); }

protected:
    PictureDialog(std::string name, const std::vector<Picture>& pictures) : Singleton<T>(std::move(name)) {
        ToggleTemplate.SetParent(this);
        ToggleTemplate.SetActive(false);
        ToggleGroup.SetParent(this);
        TogglesParent.SetParent(this);
        _toggles = detail::MakePictureToggles(ToggleTemplate, ToggleGroup, TogglesParent, pictures,
                                              [this](PictureToggle& toggle) { OnToggleSelected(toggle); });
        this->ActiveInHierarchyChanged.Connect([this](bool shown) {
            if (shown) detail::KeepOnlySelectedOn(_toggles, Selected());
        });
        this->SetActive(false);
    }

private:
    struct SelectionState {
        std::optional<Picture> Selected;
        Signal<const Picture&> OnSelected;
    };
    static SelectionState& Selection() { return DeviceContext::Current().Statics<SelectionState>(); }

    void OnToggleSelected(PictureToggle& toggle) {
        Close();
        const cardroom::Picture chosen = toggle.Picture;
        Selected() = chosen;
        OnSelected().Emit(chosen);
    }

    std::vector<std::unique_ptr<PictureToggle>> _toggles;
    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
