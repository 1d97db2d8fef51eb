#pragma once

#include <string>

#include "ui/ModalLayer.h"

// The game's notice: a message on a panel over a dark veil, with a close
// button and, optionally, an OK button that posts a broadcast. A pop-up: the
// screen below gets no touch and no back key until the press of the button
// that closes it has ended; the back key does nothing.
class NotifiLayer : public ModalLayer {
  public:
    static constexpr int kVeilTag = 110;
    static constexpr int kCloseTag = 0;
    static constexpr int kOkTag = 1;

    // `notification`: the broadcast OK posts (a GameEvents name); empty for none.
    static NotifiLayer* create(const std::string& message, bool withOk,
                               const std::string& notification = "");
    bool init(const std::string& message, bool withOk, const std::string& notification);

  private:
    // After the press: OK posts the notification; either button closes.
    void onButton(tide::Ref* sender);
    std::string notification_;
};
