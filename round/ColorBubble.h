#pragma once

#include "engine/base/Ref.h"
#include "engine/widgets/Sprite.h"
#include "ui/VERORLabel.h"

// The colour button at the foot of the round screen: lit (glowing, tappable)
// while colour uses are left, grey otherwise. Its count label shows the uses
// left in the round's loadout. Main thread only.
class ColorBubble : public tide::Sprite {
  public:
    // The tag of the glowing loop.
    static constexpr int kLoopActionTag = 1;

    // A button showing `file`, with its count plate; can-click true, no count
    // label yet. A missing picture leaves it without a texture (and so
    // without a touch area). Autoreleased, never null.
    static ColorBubble* spriteWithFile(const char* file);

    // Taps are taken only while true.
    virtual bool getColorBubbleCanClick() const { return canClick; }
    virtual void setColorBubbleCanClick(bool on) { canClick = on; }

    // The glowing loop "powerAndColor/c1.png" to "c4.png", 0.1 s a frame, tag 1.
    void colorBubbleAnimate();
    // Lit: the loop (restarted) and its first frame.
    void startAnimate();
    // Grey: the loop stopped, the "unpower" picture.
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
