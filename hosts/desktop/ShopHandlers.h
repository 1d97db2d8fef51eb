#pragma once

#include "ScreenHandlers.h"

// The ruby shop: now and then buys one pack (a random row in sight), waits
// while the waiting layer is up (the billing stand-in answers; the prize or
// the failure notice is another handler's), then closes the shop. One buy
// per visit.
class RubyShopHandler : public ScreenHandler {
  public:
    static constexpr double kBuyChance = 0.6;
    const char* name() const override { return "ruby shop"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
    void reset() override;

  private:
    bool decided_ = false;
    bool wantsToBuy_ = false;
    bool bought_ = false;
};

// The carrot shop: with no carrot left on the menu below, buys the
// smallest pack once (too few rubies brings the notice, which the notice
// handler closes); otherwise, or afterwards, closes the shop.
class CarrotShopHandler : public ScreenHandler {
  public:
    const char* name() const override { return "carrot shop"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
    void reset() override { tried_ = false; }

  private:
    bool tried_ = false;
};
