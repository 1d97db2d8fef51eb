#pragma once

#include "ScreenHandlers.h"

// The prize pop-up (the login prize, a purchase): presses OK.
class PrizeHandler : public ScreenHandler {
  public:
    const char* name() const override { return "prize"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// The settings layer, wherever the carrot bar opened it (the menu handler
// presses the bar's settings button now and then): sometimes opens the
// newbie guide and taps through its eight pages, then closes the settings.
// It also plays a guide found open on its own. It leaves the switches alone,
// so the soak keeps its sound.
class SettingsHandler : public ScreenHandler {
  public:
    // Per visit of the settings layer.
    static constexpr double kGuideChance = 0.5;
    // Between two page taps, a moment to look at the page.
    static constexpr int kPageFrames = 12;

    const char* name() const override { return "settings"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
    void reset() override;

    // Guide pages tapped since the handler was made (for tests).
    int pagesTapped() const { return pagesTapped_; }

  private:
    bool decided_ = false;
    bool wantsGuide_ = false;
    bool guideOpened_ = false;
    int pagesTapped_ = 0;
};
