/*
 * Runs the built-in player against a live engine and checks what it reads off the screen, what it
 * touches and what it reports. Most tests set up a scene, build an AutoPlayer with a fixed seed
 * and hand both to play(), which alternates the player's turn with one engine frame; the tally,
 * the last handler's name and the game's own data are then compared. The screen reader and the
 * JSON report are also tested directly, without play(). Scenes range from a fixture round through
 * single pop-ups to whole rounds with the real pack. Clock, settings and game data are put in
 * place before the round is created.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "hosts/desktop/AutoPlayScreen.h"
#include "hosts/desktop/AutoPlayer.h"
#include "pets/GamePetController.h"
#include "profile/GameEvents.h"
#include "profile/PropPetKeyTables.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "support/GameHarness.h"
#include "tests/game/round/RoundFixture.h"
#include "ui/UIManager.h"

namespace {

// Records every touch the dispatcher hands out, ahead of every other
// handler, without taking it from them.
class TouchSpy : public tide::TouchDelegate {
  public:
    // Returning true accepts the touch, so its release is reported to onTouchEnded as well; the
    // two counts can then be compared.
    bool onTouchBegan(const tide::Touch& touch) override {
        ids.push_back(touch.id);
        ++began;
        return true;
    }
    void onTouchEnded(const tide::Touch&) override { ++ended; }
    std::vector<int> ids;
    int began = 0;
    int ended = 0;
};

// The round layer of the running scene, or null.
GameScene* runningRound(tide::Engine& engine) {
    // Only direct children of the scene are searched, and the first match wins. Without a running
    // scene the result is null too.
    if (tide::Scene* scene = engine.runner().getRunningScene())
        for (const auto& child : scene->getChildren())
            if (auto* found = dynamic_cast<GameScene*>(child.get())) return found;
    return nullptr;
}

// Runs the player before every frame, as the frame loop does, until it ends
// the run or `seconds` of game time have passed. Returns the frames run.
// After every frame of a round its live board model must still say what its
// sprites show: whole rounds reach every special that changes the board.
int play(tide::Engine& engine, AutoPlayer& player, double seconds) {
    // Sixty frames make one second of game time, so 20 seconds allow at most 1200 frames.
    const int limit = static_cast<int>(seconds * 60);
    int frames = 0;
    while (frames < limit && !engine.runner().hasEnded()) {
        // A false from the player stops the loop before the frame is stepped, so that frame is not
        // counted.
        if (!player.beforeFrame()) break;
        engine.runner().stepFrame(1.0 / 60);
        ++frames;
        // Looked up again after every step, because the frame just run may have replaced the
        // scene; a pointer kept from the frame before could be stale.
        const GameScene* round = runningRound(engine);
        if (round && round->getCellGrid()) {
            round_test::expectModelFollowsSprites(*round->getCellGrid());
            // Stops at the first mismatch instead of reporting it again for thousands of frames.
            // HasFailure covers the whole test, so an expectation that failed before play() also
            // ends the loop at its first frame with a board.
            if (::testing::Test::HasFailure()) break;
        }
    }
    return frames;
}

using AutoPlayRound = round_test::RoundTest;

// Each read() gives a snapshot, so the test takes a new one after every change: during the
// opening, after it, after new figures and after a shot.
TEST_F(AutoPlayRound, TheScreenShowsTheRoundAsItIsDrawn) {
    buildRound();
    harness.frames(1);
    AutoPlayScreen screen = AutoPlayScreen::read(harness.engine().runner().getRunningScene());
    EXPECT_TRUE(screen.round);
    EXPECT_TRUE(screen.openingShown);

    // Two and a half seconds must be enough for the opening to go; before that the first snapshot
    // had to show it.
    harness.advance(2.5);
    screen = AutoPlayScreen::read(harness.engine().runner().getRunningScene());
    EXPECT_FALSE(screen.openingShown);
    EXPECT_FALSE(screen.gameOverShown);
    // Asserted rather than expected, because the next lines read through it and an empty slot must
    // end the test here.
    ASSERT_TRUE(screen.fire);
    EXPECT_EQ(screen.fire->type, round->getFireSprite()->getBubbleType());
    EXPECT_EQ(screen.fire->position, tide::Vec2(350, 120));
    ASSERT_TRUE(screen.bench);
    EXPECT_EQ(screen.bench->type, round->getBenchSprite()->getBubbleType());
    EXPECT_EQ(screen.board.size(), round->getBubbleList().size());
    ASSERT_TRUE(screen.swapButton);
    EXPECT_FALSE(screen.shotFlying);
    EXPECT_EQ(screen.score, 0);
    EXPECT_EQ(screen.gold, 0);

    // The digits as the display writes them.
    data()->setScoreValue(1234567);
    // No frame runs between these setters and the next read, so the display has to take the new
    // figures at once.
    data()->setGoldValue(40);
    screen = AutoPlayScreen::read(harness.engine().runner().getRunningScene());
    EXPECT_EQ(screen.score, 1234567);
    EXPECT_EQ(screen.gold, 40);

    // A shot in the air is seen flying, the fire slot empty.
    shootAt({350, 600});
    screen = AutoPlayScreen::read(harness.engine().runner().getRunningScene());
    EXPECT_TRUE(screen.shotFlying);
    EXPECT_FALSE(screen.fire);
}

// An unreadable text must give an empty result, not 0, since 0 is a valid score. Commas are
// skipped without checking the grouping, so a first group of four digits is accepted, while eleven
// nines are too large and are refused.
TEST(AutoPlayScreenNumbers, DigitsWithThousandsCommasAndNothingElse) {
    EXPECT_EQ(AutoPlayScreen::readNumber("0"), 0);
    EXPECT_EQ(AutoPlayScreen::readNumber("999"), 999);
    EXPECT_EQ(AutoPlayScreen::readNumber("1234,567"), 1234567);
    EXPECT_FALSE(AutoPlayScreen::readNumber(""));
    EXPECT_FALSE(AutoPlayScreen::readNumber("x1"));
    EXPECT_FALSE(AutoPlayScreen::readNumber("99999999999"));
}

// Compares the player's own count of shots with the touches seen from outside, in a run cut off
// after 20 seconds.
TEST_F(AutoPlayRound, ThePlayerShootsOnlyThroughTouchesAndCountsWhatLeftTheShooter) {
    buildRound();
    TouchSpy spy;
    harness.engine().touches().addTargetedDelegate(&spy, -1000, false);
    AutoPlayer::Options options;
    options.rounds = 1;
    options.seed = 11;
    AutoPlayer player(harness.engine(), options);
    play(harness.engine(), player, 20);
    // The spy is a local while the engine belongs to the fixture and outlives it, so the
    // dispatcher must let go of its address before the test returns.
    harness.engine().touches().removeDelegate(&spy);

    const int shots = player.tally().shots;
    // Keeps the checks below from passing on a run in which hardly anything was played.
    EXPECT_GT(shots, 5);
    // Every shot was a finger released on the screen; swaps are releases too.
    EXPECT_GE(spy.ended, shots);
    // Equal counts mean that no finger was left down when the run was cut off.
    EXPECT_EQ(spy.began, spy.ended);
    for (int id : spy.ids) EXPECT_EQ(id, AutoPlayFinger::kTouchId);
    EXPECT_GT(data()->getScoreValue(), 0);
    EXPECT_EQ(player.lastHandler(), "round");
}

// Plays the same 15 seconds twice with player seed 3 and compares shots and score as a pair.
TEST_F(AutoPlayRound, TheSameSeedPlaysTheSameGame) {
    auto run = [this](uint64_t seed) {
        // A round never replaces another directly: an empty scene between.
        harness.runNewScene();
        harness.frames(1);
        // Game data, clock and the engine's random numbers are all put back before buildRound, so
        // that nothing left from the first run can reach the second. The engine's seed stays 7;
        // the argument seeds the player alone.
        GameData::resetForTests();
        harness.engine().clock().startAt(kClockStart);
        harness.engine().random().seed(7);
        buildRound();
        AutoPlayer::Options options;
        options.seed = seed;
        AutoPlayer player(harness.engine(), options);
        play(harness.engine(), player, 15);
        // The score is read here, inside the run, because the next run resets the game data.
        return std::make_pair(player.tally().shots, data()->getScoreValue());
    };
    const auto first = run(3);
    EXPECT_EQ(run(3), first);
    // Two runs without a single shot would also be equal, so the first must have fired.
    EXPECT_GT(first.first, 0);
}

TEST_F(AutoPlayRound, AStuckScreenEndsTheRunAsAFailure) {
    // A scene with nothing to play: no shot, no answer, no change.
    harness.runNewScene();
    AutoPlayer::Options options;
    // Three seconds without progress are 180 frames, and the check below allows two either way.
    // The loop's own limit of 600 frames is far off, so it is the player that ends the run.
    options.stallSeconds = 3;
    AutoPlayer player(harness.engine(), options);
    const int frames = play(harness.engine(), player, 10);
    EXPECT_TRUE(player.stalled());
    EXPECT_FALSE(player.finished());
    EXPECT_TRUE(harness.engine().runner().hasEnded());
    EXPECT_NEAR(frames, 3 * 60, 2);
    EXPECT_EQ(player.lastHandler(), "wait");
}

TEST(AutoPlayReport, OneJsonLineWithEveryFigureInOrder) {
    tide::test::EngineHarness harness;
    AutoPlayer player(harness.engine(), AutoPlayer::Options());
    // The rate is frames over wall seconds, not game seconds: 120000 / 1.5 = 80000.
    const std::string line = player.reportJson(120000, 2000, 1.5, 0);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The ordered variant keeps the keys as they were written; the plain json type would sort them
    // and hide a change of order.
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(line);
    std::vector<std::string> keys;
    for (const auto& item : report.items()) keys.push_back(item.key());
    // The whole list is compared, so a figure added, dropped or moved in the report has to be
    // changed here as well. No drawing figures appear, since no draw tally was passed.
    EXPECT_EQ(keys, (std::vector<std::string>{"rounds",
                                              "shots",
                                              "score",
                                              "gold",
                                              "frames",
                                              "game_seconds",
                                              "wall_seconds",
                                              "frames_per_wall_second",
                                              "missing_resources",
                                              "carrots_spent",
                                              "props_bought",
                                              "gold_spent",
                                              "level",
                                              "experience",
                                              "rubies",
                                              "stored_gold",
                                              "pets_owned",
                                              "pet_type_last_round",
                                              "orders",
                                              "orders_credited",
                                              "rubies_bought"}));
    EXPECT_EQ(report["frames"], 120000);
    EXPECT_DOUBLE_EQ(report["frames_per_wall_second"].get<double>(), 80000);
    EXPECT_EQ(report["rounds"], 0);
    // With no round played there is no pet to name, and -1 says so because 0 is an index in the
    // pet table.
    EXPECT_EQ(report["pet_type_last_round"], -1);
}

// Passing a draw tally adds two figures. The cost is in milliseconds: 0.4 seconds over 800 frames
// is 0.0005 seconds, or 0.5 ms.
TEST(AutoPlayReport, DrawnFramesAndTheirCostFollowTheFrameRateWhenFramesWereDrawn) {
    tide::test::EngineHarness harness;
    AutoPlayer player(harness.engine(), AutoPlayer::Options());
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(
        player.reportJson(1200, 20, 2, 0, AutoPlayer::DrawTally{800, 0.4}));
    std::vector<std::string> keys;
    for (const auto& item : report.items()) keys.push_back(item.key());
    // The slice below reaches up to begin() + 10, which would be undefined on a shorter list.
    ASSERT_GE(keys.size(), 10u);
    // Seven keys, from rounds to wall_seconds, come first, so the slice starts at the frame rate
    // and takes the two keys that follow it.
    EXPECT_EQ(
        std::vector<std::string>(keys.begin() + 7, keys.begin() + 10),
        (std::vector<std::string>{"frames_per_wall_second", "drawn_frames", "draw_ms_per_frame"}));
    EXPECT_EQ(report["drawn_frames"], 800);
    EXPECT_DOUBLE_EQ(report["draw_ms_per_frame"].get<double>(), 0.5);
    // Nothing drawn: no cost per frame rather than a division by zero.
    const nlohmann::ordered_json none = nlohmann::ordered_json::parse(
        player.reportJson(1200, 20, 2, 0, AutoPlayer::DrawTally{0, 0}));
    EXPECT_EQ(none["drawn_frames"], 0);
    EXPECT_DOUBLE_EQ(none["draw_ms_per_frame"].get<double>(), 0);
}

// Pop-ups over a plain scene, drawn with small fixture pictures.
class AutoPlayPanels : public ::testing::Test {
  protected:
    AutoPlayPanels() {
        // The pictures are registered before any test creates a button from them, all at one size.
        for (const char* picture :
             {"revive/reviveBuy.png", "revive/reviveBuy1.png", "revive/reviveClose.png",
              "UIImage/continue.png", "btn/close.png", "btn/ok.png", "btn/redBtn.png",
              "btn/bgdown.png", "btn/bgmiddle.png", "btn/bgtop.png"})
            h.assets().picture(picture, 80, 60);
        scene = h.runNewScene();
    }

    // A panel whose buttons, when pressed, note their picture and close it.
    void showPanel(const std::vector<std::string>& pictures) {
        panel = tide::Layer::create();
        std::vector<tide::MenuItem*> items;
        float x = 150;
        for (const std::string& picture : pictures) {
            // The name is captured by copy, because the callback runs long after the loop variable
            // is gone.
            auto* item = tide::MenuItemImage::create(picture, picture, [this, picture](tide::Ref*) {
                pressed.push_back(picture);
                if (panel) panel->removeFromParent();
                panel = nullptr;
            });
            item->setPosition(x, 500);
            // Buttons 80 wide placed 150 apart leave a gap of 70, so a touch meant for one cannot
            // land on its neighbour.
            x += 150;
            items.push_back(item);
        }
        panel->addChild(tide::Menu::createWithItems(items));
        scene->addChild(panel, 10, 12312);
    }

    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
    // A plain pointer to the panel now up. It is null before the first one and after a showPanel
    // button has closed it.
    tide::Layer* panel = nullptr;
    // The buttons pressed, in order; tests that loop over seeds clear it for each seed.
    std::vector<std::string> pressed;
};

// Each of the 20 seeds gets a new player and a new panel, and the answers are counted. A split of
// 15 to 5 passes; 20 to 0 and 10 to 10 both fail.
TEST_F(AutoPlayPanels, EveryRevivePanelGetsOneAnswerAndMostPayWithGold) {
    int gold = 0, declined = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        pressed.clear();
        showPanel({"revive/reviveBuy.png", "revive/reviveClose.png"});
        AutoPlayer::Options options;
        options.seed = seed;
        AutoPlayer player(h.engine(), options);
        play(h.engine(), player, 2);
        // Exactly one press also means that the panel has closed before the next seed shows its
        // own, and that pressed[0] may be read.
        ASSERT_EQ(pressed.size(), 1u) << seed;
        (pressed[0] == "revive/reviveBuy.png" ? gold : declined) += 1;
        // The two seconds outlast the answer, so by the end the player is back to waiting on a
        // plain scene.
        EXPECT_EQ(player.lastHandler(), "wait");
    }
    EXPECT_GT(gold, declined);
    EXPECT_GT(declined, 0);
}

// Only the close button removes this panel, so the allowed records are a lone close or one ruby
// followed by close.
TEST_F(AutoPlayPanels, ARubyRevivePanelThatStaysUpIsDeclinedNotRetried) {
    // The ruby button here leaves the panel up, as a shortage does.
    int tries = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        pressed.clear();
        panel = tide::Layer::create();
        auto* ruby = tide::MenuItemImage::create("revive/reviveBuy1.png", "revive/reviveBuy1.png",
                                                 [this](tide::Ref*) { pressed.push_back("ruby"); });
        ruby->setPosition(200, 500);
        auto* close = tide::MenuItemImage::create("revive/reviveClose.png",
                                                  "revive/reviveClose.png", [this](tide::Ref*) {
                                                      pressed.push_back("close");
                                                      panel->removeFromParent();
                                                  });
        close->setPosition(400, 500);
        panel->addChild(tide::Menu::create({ruby, close}));
        scene->addChild(panel, 10, 12312);

        AutoPlayer::Options options;
        options.seed = seed;
        AutoPlayer player(h.engine(), options);
        play(h.engine(), player, 3);
        ASSERT_FALSE(pressed.empty());
        // The last press being close also clears the scene for the next seed's panel.
        EXPECT_EQ(pressed.back(), "close") << seed;
        EXPECT_LE(pressed.size(), 2u) << seed;
        if (pressed.front() == "ruby") ++tries;
    }
    // If no seed had tried the ruby button, the rule against retrying would never have been put to
    // the test.
    EXPECT_GT(tries, 0);
}

TEST_F(AutoPlayPanels, ThePauseLayerIsContinued) {
    showPanel({"UIImage/continue.png"});
    AutoPlayer player(h.engine(), AutoPlayer::Options());
    play(h.engine(), player, 1);
    // Comparing the whole list also rules out a second press.
    EXPECT_EQ(pressed, std::vector<std::string>{"UIImage/continue.png"});
}

TEST_F(AutoPlayPanels, ANoticeIsClosedWithoutGoingToTheShop) {
    int shopCalls = 0;
    // Counts the same event that the notice is given below, so a press that sent the player to the
    // shop would show up here.
    tide::Subscription shop = h.engine().broadcasts().observe(
        GameEvents::kRubyNotEnough, [&shopCalls](tide::Ref*) { ++shopCalls; });
    UIManager::getInstance()->showNotifyLayer("not enough", true, GameEvents::kRubyNotEnough);
    // The notice must be seen to be up first; otherwise finding it gone at the end would prove
    // nothing.
    ASSERT_NE(scene->getChildByTag(UIManager::kNotifyTag), nullptr);
    AutoPlayer player(h.engine(), AutoPlayer::Options());
    play(h.engine(), player, 2);
    EXPECT_EQ(scene->getChildByTag(UIManager::kNotifyTag), nullptr);
    EXPECT_EQ(shopCalls, 0);
}

// A whole round with the real pictures, frames and sounds: from the opening
// to the game-over picture, played by touches alone, nothing missing, and
// the score and gold the player read off the screen are the round's own.
TEST(AutoPlayWholeRound, ARoundPlayedToItsEndWithThePackMissesNothing) {
    zorpix::test::GameHarness h;
    h.usePack();
    // A fixed clock together with the fixed player seed below keeps the run from depending on the
    // time of day.
    h.engine().clock().startAt(1798000000);
    h.engine().runner().runWithScene(GameScene::scene());
    AutoPlayer::Options options;
    options.rounds = 1;
    options.seed = 1798000000;
    AutoPlayer player(h.engine(), options);
    // A round lasts minutes; an hour of game time means it never ended.
    play(h.engine(), player, 3600);
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.stalled());
    EXPECT_TRUE(h.engine().runner().hasEnded());
    EXPECT_EQ(player.tally().rounds, 1);
    EXPECT_GT(player.tally().shots, 20);
    // A player who sometimes swaps.
    EXPECT_GT(player.tally().swaps, 0);
    // Integer division: with 21 shots the limit is 10, so at most 9 swaps pass.
    EXPECT_LT(player.tally().swaps, player.tally().shots / 2);
    EXPECT_EQ(player.tally().unreadRounds, 0);
    // Asked for after the run, createGameData still has to give the round's figures and not a
    // fresh zero, as the score is also checked to be above 0.
    EXPECT_EQ(player.tally().score, GameData::createGameData()->getScoreValue());
    EXPECT_EQ(player.tally().gold, GameData::createGameData()->getGoldValue());
    EXPECT_GT(player.tally().score, 0);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

// Releases in the swap area while the round refuses the swap for its pet's bullets.
class RefusedSwapSpy : public tide::TouchDelegate {
  public:
    bool onTouchBegan(const tide::Touch&) override { return true; }
    void onTouchEnded(const tide::Touch& touch) override {
        GameScene* round = nullptr;
        // The spy is given no engine, so it finds the running one through Engine::get().
        if (tide::Scene* scene = tide::Engine::get().runner().getRunningScene())
            for (const auto& child : scene->getChildren())
                if (auto* found = dynamic_cast<GameScene*>(child.get())) round = found;
        // Without a round on screen, or once the pet's bullets are used up, a release in the swap
        // area is not counted. The spy is called ahead of the round, so the bullets are those left
        // before this release is handled.
        if (!round || round->getPetBulletsLeft() == 0) return;
        // The touch is first converted into the board layer's own coordinates, in which the swap
        // area is tested.
        if (round->inSwapArea(round->getBoardLayer()->convertToNodeSpace(touch.getLocation())))
            ++refused;
    }
    int refused = 0;
};

TEST(AutoPlayWholeRound, APetsRoundIsPlayedWithItsBulletsAndReportsThePet) {
    zorpix::test::GameHarness h;
    h.usePack();
    h.engine().clock().startAt(1798000000);
    const PropPetKeyTables::PetKeys& kaola = PropPetKeyTables::pets[6];
    // The pet is summoned, levelled and selected in the settings, and selected in the controller
    // too, all before the scene is created, so the round starts with it.
    h.engine().settings().setBoolForKey(kaola.summonKey, true);
    h.engine().settings().setIntegerForKey(kaola.levelKey, 10);
    h.engine().settings().setBoolForKey(kaola.selectKey, true);
    GamePetController::createPetController()->setSelectPet(6);
    h.engine().runner().runWithScene(GameScene::scene());
    RefusedSwapSpy spy;
    h.engine().touches().addTargetedDelegate(&spy, -1000, false);
    AutoPlayer::Options options;
    options.rounds = 1;
    options.seed = 1798000000;
    AutoPlayer player(h.engine(), options);
    play(h.engine(), player, 3600);
    h.engine().touches().removeDelegate(&spy);
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.stalled());
    EXPECT_EQ(player.tally().lastRoundPet, 6);
    // The player must hold back from swapping for as long as the pet has bullets left.
    EXPECT_EQ(spy.refused, 0);
    // A lower bar than the 20 shots asked of the round without a pet.
    EXPECT_GT(player.tally().shots, 2);
    EXPECT_EQ(player.tally().score, GameData::createGameData()->getScoreValue());
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

}  // namespace
