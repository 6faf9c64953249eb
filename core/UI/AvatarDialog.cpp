/*
 * Builds the picker with one toggle for each avatar picture.
 */
#include "UI/AvatarDialog.h"

namespace cardroom {

AvatarDialog::AvatarDialog() : PictureDialog("AvatarDialog", Sprites::Avatars()) {}

}  // namespace cardroom
