// Pictures that stand for a radio button: each layout preview of the home page
// shows what its layout radio button chooses, so a click on the picture is a
// click on the button.
#include "ui/layout.h"

namespace tagwright {

namespace {

struct PictureLabel {
  ImageId image;
  Role radio;
};

constexpr PictureLabel kPictureLabels[] = {
    {ImageId::preview1, Role::arcStyleTypelinkRadio},
    {ImageId::preview2, Role::arcStyleTitleRadio},
    {ImageId::preview3, Role::arcStyleImageRadio},
    {ImageId::preview4, Role::arcStyleImageInfoRadio},
    {ImageId::preview5, Role::arcStyleInfoRadio},
};

}  // namespace

Role radioLabelledBy(const ControlDef& picture) {
  if (picture.kind != ControlKind::picture) return Role::none;
  for (const PictureLabel& label : kPictureLabels) {
    if (label.image == picture.image) return label.radio;
  }
  return Role::none;
}

}  // namespace tagwright
