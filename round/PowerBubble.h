#pragma once

#include "engine/base/Ref.h"
#include "engine/widgets/Sprite.h"
#include "ui/VERORLabel.h"

// The power button at the foot of the round screen: lit (glowing, tappable)
// while power uses are left, grey otherwise. Its count label shows the uses
// left in the round's loadout. Main thread only.
class PowerBubble : public tide::Sprite {
  public:
    // A button showing `file`, with its count plate; can-click true, no count
    // label yet. A missing picture leaves it without a texture (and so
    // without a touch area). Autoreleased, never null.
    static PowerBubble* spriteWithFile(const char* file);

    // Taps are taken only while true.
    virtual bool getPowerCanClick() const { return canClick; }
    virtual void setPowerCanClick(bool on) { canClick = on; }

    // The glowing loop "powerAndColor/z1.png" to "z4.png", 0.1 s a frame.
    void powerBubbleAnimate();
    // Lit: the loop (restarted) and its first frame.
    void startAnimate();
    // Grey: every action stopped, the "unpower" picture.
    void stopAnimate();
    // First call: shows the uses left. Every later call spends one use: the
    // loadout's count and the label go down by one (never below 0).
    void updateCount();
    VERORLabel* getCountLabel() const { return countLabel.get(); }

  private:
    bool canClick = true;
    bool countShown = false;
    tide::RefPtr<VERORLabel> countLabel;
};
