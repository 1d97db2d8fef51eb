#pragma once

#include <string>

#include "engine/core/Layer.h"

namespace tide {
class Menu;
}

// The game's notice: a message on a panel over a dark veil, with a close
// button and, optionally, an OK button that posts a broadcast. Modal: it takes
// every touch (priority -128, swallowed) while its own buttons still work.
class NotifiLayer : public tide::Layer {
  public:
    static constexpr int kVeilTag = 110;
    static constexpr int kCloseTag = 0;
    static constexpr int kOkTag = 1;

    // `notification`: the broadcast OK posts; empty for none.
    static NotifiLayer* create(const std::string& message, bool withOk,
                               const std::string& notification = "");
    bool init(const std::string& message, bool withOk, const std::string& notification);
    bool onTouchBegan(const tide::Touch&) override { return true; }

  private:
    void onButton(tide::Ref* sender);
    std::string notification_;
    tide::Menu* menu_ = nullptr;  // a child of the panel
};
