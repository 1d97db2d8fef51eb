#pragma once

#include <cstdint>
#include <memory>

#include "ScreenHandlers.h"

// The built-in player on the screens after a round. Each presses its way on
// once per screen, and again only if the screen is still up a second later
// (a press the screen did not take).

// The result screen: retry or close, now and then before the coin has
// landed (leaving early must still credit the round's experience).
class ResultScreenHandler : public ScreenHandler {
  public:
    static constexpr double kEarlyLeaveChance = 0.3;
    static constexpr double kRetryChance = 0.5;
    // A look at the result before leaving it: past the coin's landing (0.7 s).
    static constexpr int kReadFrames = 60;
    const char* name() const override { return "result screen"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
    void reset() override;

  private:
    std::uint64_t scene_ = 0;
    int waitLeft_ = -1;
};

// The level-up and the new-high-score screens: close. They share the close
// button; the picture of their own frame sheet tells them apart, so one class
// plays both, each instance made for one screen.
class CelebrationHandler : public ScreenHandler {
  public:
    static constexpr int kLookFrames = 30;
    // `name` for the log; `ownPicture`: a picture only that screen draws.
    CelebrationHandler(const char* name, const char* ownPicture)
        : name_(name), ownPicture_(ownPicture) {}
    // The level-up screen and the new-high-score screen.
    static std::unique_ptr<CelebrationHandler> levelUp();
    static std::unique_ptr<CelebrationHandler> highScore();

    const char* name() const override { return name_; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
    void reset() override;

  private:
    const char* name_;
    const char* ownPicture_;
    std::uint64_t scene_ = 0;
    int waitLeft_ = -1;
};
