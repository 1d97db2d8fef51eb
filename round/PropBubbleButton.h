#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Action.h"
#include "engine/widgets/Sprite.h"
#include "ui/VERORLabel.h"

class PropsController;

// A special button at the foot of the round screen, the power button or the
// colour button: lit (glowing, tappable) while uses are left, grey otherwise,
// with the uses left in the round's loadout on a plate in its lower-right
// corner. The two buttons are this class with their own definition
// (PowerBubble, ColorBubble). Main thread only.
class PropBubbleButton : public tide::Sprite {
  public:
    // Every picture of the buttons is cut to this size.
    static constexpr float kWidth = 90;
    static constexpr float kHeight = 100;

    struct Definition {
        // The glowing loop: the pictures this format (one %d) gives for 1 to
        // 4, 0.1 s each. The first of them is the lit look.
        std::string loopFormat;
        // The loop's action tag. Untagged (kInvalidTag), stopping the loop
        // stops every action of the button.
        int loopActionTag = tide::Action::kInvalidTag;
        // The button's uses in the round's loadout.
        int (PropsController::*count)() const = nullptr;
        void (PropsController::*setCount)(int) = nullptr;
    };

    // Taps are taken only while true (the default).
    bool getCanClick() const { return canClick_; }
    void setCanClick(bool on) { canClick_ = on; }

    // Starts the glowing loop (adding to a running one).
    void runLoop();
    // Lit: the loop (restarted) and its first picture.
    void startAnimate();
    // Grey: the loop stopped, the "unpower" picture.
    void stopAnimate();
    // First call: shows the uses left. Every later call spends one use: the
    // loadout's count and the label go down by one (never below 0).
    void updateCount();
    // Null until the first updateCount (or when the label could not be made).
    VERORLabel* getCountLabel() const { return countLabel_.get(); }

  protected:
    explicit PropBubbleButton(Definition definition);
    // Shows `file` and adds the count plate. A missing picture leaves the
    // button without a texture, and so without a touch area; it keeps its
    // count all the same.
    void initWithPicture(const char* file);

  private:
    void stopLoop();
    // Shows the button-sized top-left cut of `file`; a missing picture leaves
    // the button as it was (the miss is counted).
    void showPicture(const std::string& file);

    Definition definition_;
    bool canClick_ = true;
    bool countShown_ = false;
    tide::RefPtr<VERORLabel> countLabel_;
};
