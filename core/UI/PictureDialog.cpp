/*
 * Makes picture toggles from one template and brings them back in line with the stored choice. A
 * toggle is first laid out and given its picture; for single-choice pickers it then joins a group
 * and is wired to report being switched on.
 */
#include "UI/PictureDialog.h"

namespace cardroom {

PictureToggle::PictureToggle(std::string name) : Toggle(std::move(name)) {
    Graphic.SetParent(this);
}

namespace detail {

std::unique_ptr<PictureToggle> MakePictureToggle(const PictureToggle& templ, SceneObject& parent,
                                                 const Picture& picture) {
    auto toggle = std::make_unique<PictureToggle>(picture.Name);
    toggle->SetTransform(templ.Transform());
    toggle->Graphic.SetTransform(templ.Graphic.Transform());
    toggle->Picture = picture;
    toggle->Graphic.SetSprite(picture.Name);
    toggle->SetParent(&parent);
    return toggle;
}

std::vector<std::unique_ptr<PictureToggle>> MakePictureToggles(
    const PictureToggle& templ, ToggleGroup& group, SceneObject& parent, const std::vector<Picture>& pictures,
    const std::function<void(PictureToggle&)>& onSelected) {
    std::vector<std::unique_ptr<PictureToggle>> toggles;
    toggles.reserve(pictures.size());
    for (const Picture& picture : pictures) {
        auto toggle = MakePictureToggle(templ, parent, picture);
        toggle->SetGroup(&group);
        // Moving the owning pointer into the vector leaves the toggle itself in place, so the
        // handler's reference stays valid.
        PictureToggle& ref = *toggle;
        toggle->OnValueChanged.Connect([&ref, onSelected](bool on) {
            // Only switching on counts as a choice, so KeepOnlySelectedOn can switch toggles off
            // without calling onSelected.
            if (on) onSelected(ref);
        });
        toggles.push_back(std::move(toggle));
    }
    return toggles;
}

void KeepOnlySelectedOn(const std::vector<std::unique_ptr<PictureToggle>>& toggles,
                        const std::optional<Picture>& selected) {
    // With no selection, each toggle that is on goes off.
    for (const auto& toggle : toggles)
        if (toggle->IsOn() && (!selected || toggle->Picture != *selected)) toggle->SetIsOn(false);
}

}  // namespace detail

}  // namespace cardroom
