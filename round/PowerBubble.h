#pragma once

#include "round/PropBubbleButton.h"

// The power button: its loop "powerAndColor/z1.png" to "z4.png" runs untagged,
// so lighting and greying it stop every action of the button. Its count is
// the loadout's power bubble count. Main thread only.
class PowerBubble : public PropBubbleButton {
  public:
    // A button showing `file`, with its count plate; can-click true, no count
    // label yet. A missing picture leaves it without a texture (and so
    // without a touch area). Autoreleased, never null.
    static PowerBubble* spriteWithFile(const char* file);

    // Taps are taken only while true.
    virtual bool getPowerCanClick() const { return getCanClick(); }
    virtual void setPowerCanClick(bool on) { setCanClick(on); }

    // The glowing loop, 0.1 s a frame.
    void powerBubbleAnimate() { runLoop(); }

  private:
    PowerBubble();
};
