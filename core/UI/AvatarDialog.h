#pragma once

#include "UI/PictureDialog.h"

namespace cardroom {

// The picker of the profile's avatar, over the catalogue's avatars.
class AvatarDialog : public PictureDialog<AvatarDialog> {
public:
    AvatarDialog();
};

}  // namespace cardroom
