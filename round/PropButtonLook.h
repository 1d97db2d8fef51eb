#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"
#include "engine/widgets/Sprite.h"
#include "ui/VERORLabel.h"

// The look shared by the power and colour buttons: their pictures, their
// glowing loop and the small count in their corner. Main thread only.

// The button's size: every picture of the buttons is cut to it.
constexpr float kPropButtonWidth = 90;
constexpr float kPropButtonHeight = 100;

// Shows the rectangle `rect` (pixels, top-left origin) of the picture `file`;
// a missing picture leaves the button as it was (the miss is counted).
void showPropButtonPicture(tide::Sprite* button, const std::string& file, const tide::Rect& rect);

// A loop through the pictures `format` (one %d) numbered 1 to 4, 0.1 s each.
// Autoreleased.
tide::Action* propButtonLoop(const char* format);

// The plate under the count: "powerAndColor/countBg.png" at the button's
// lower-right corner.
void addPropButtonCountPlate(tide::Sprite* button);

// The count label, added to `button` at (width - 12, 4), anchor (1, 0),
// scale 0.4. Null when it could not be made.
VERORLabel* addPropButtonCountLabel(tide::Sprite* button, int count);
