#pragma once

#include "ScreenHandlers.h"

// The pet screens, one handler each. Every one plays only while its overlay
// is the newest pet overlay on the scene (a notice over it goes first) and
// reads only what is drawn: the buttons by their pictures, the list's cards.
// Each decision is a throw of the player's dice, so every visit ends soon.

// The pet list: now and then opens a card (an owned pet's detail, or a
// locked one), otherwise closes the list. A locked detail is closed.
class PetListHandler : public ScreenHandler {
  public:
    static constexpr double kOpenCardChance = 0.6;
    static constexpr double kLockedCardChance = 0.2;
    const char* name() const override { return "pet list"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// An owned pet's detail: chooses the pet, drops the chosen one now and
// then, or opens its level-up; otherwise closes.
class PetDetailHandler : public ScreenHandler {
  public:
    static constexpr double kChooseChance = 0.5;
    static constexpr double kDropChance = 0.15;
    static constexpr double kLevelUpChance = 0.5;
    const char* name() const override { return "pet detail"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// The level-up confirmation: pays in gold or rubies, or closes (a shortage
// notice is closed by the notice handler, and the next look may close).
class PetLevelUpConfirmHandler : public ScreenHandler {
  public:
    static constexpr double kPayChance = 0.6;
    static constexpr double kRubyChance = 0.3;
    const char* name() const override { return "pet level-up"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// The level-up result: levels up again now and then, else closes.
class PetLevelUpResultHandler : public ScreenHandler {
  public:
    static constexpr double kAgainChance = 0.3;
    const char* name() const override { return "pet level-up result"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// Summoning: spins with rubies or gold, or closes; waits while it spins.
class PetSummonHandler : public ScreenHandler {
  public:
    static constexpr double kSpinChance = 0.8;
    static constexpr double kRubyChance = 0.4;
    const char* name() const override { return "pet summon"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// The summon result: OK for a duplicate; else details, summon again or close.
class PetBornHandler : public ScreenHandler {
  public:
    static constexpr double kDetailsChance = 0.2;
    static constexpr double kMoreChance = 0.1;
    const char* name() const override { return "pet summon result"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// The summon promotion: summons now and then, else closes.
class SummonGuideHandler : public ScreenHandler {
  public:
    static constexpr double kGetNowChance = 0.3;
    const char* name() const override { return "summon guide"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};
