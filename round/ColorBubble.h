#pragma once

#include "round/PropBubbleButton.h"

// The colour button: its loop "powerAndColor/c1.png" to "c4.png" carries the
// action tag 1, and lighting and greying it stop that action only. Its count
// is the loadout's colour bubble count. Main thread only.
class ColorBubble : public PropBubbleButton {
  public:
    // The tag of the glowing loop.
    static constexpr int kLoopActionTag = 1;

    // A button showing `file`, with its count plate; can-click true, no count
    // label yet. A missing picture leaves it without a texture (and so
    // without a touch area). Autoreleased, never null.
    static ColorBubble* spriteWithFile(const char* file);

    // Taps are taken only while true.
    virtual bool getColorBubbleCanClick() const { return getCanClick(); }
    virtual void setColorBubbleCanClick(bool on) { setCanClick(on); }

    // The glowing loop, 0.1 s a frame, tag 1.
    void colorBubbleAnimate() { runLoop(); }

  private:
    ColorBubble();
};
