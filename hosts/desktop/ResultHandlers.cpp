/*
 * Leaves the screens that follow a round: the score page by retry or close, the celebrations by
 * their close button. Both handlers remember the scene they last saw and a pending wait, so a new
 * screen gets its look once and is then pressed. After a press they look again one frame later,
 * and if the same screen is still up they wait before pressing again.
 */
#include "ResultHandlers.h"

#include "AutoPlayFinger.h"
#include "engine/base/Random48.h"
#include "screens/CelebrationLayout.h"
#include "screens/HighScoreLayout.h"
#include "screens/LevelUpLayout.h"
#include "screens/ScorePageLayout.h"

namespace {

// A press that left the screen up is tried again after this long.
constexpr int kRetryPressFrames = 60;

}  // namespace

bool ResultScreenHandler::wants(const AutoPlayScreen& screen) const {
    return screen.button(ScorePageLayout::kRetryImage) &&
           screen.button(ScorePageLayout::kCloseImage);
}

// Forgetting the scene makes the next act() treat even the same screen as new, with a fresh look
// before the press.
void ResultScreenHandler::reset() {
    scene_ = 0;
    waitLeft_ = -1;
}

int ResultScreenHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    if (screen.sceneIdentity != scene_) {
        scene_ = screen.sceneIdentity;
        // Drawn once per screen: leave at once (before the coin lands) or
        // after a look at the result.
        const bool early = context.dice().nextDouble() < kEarlyLeaveChance;
        waitLeft_ = early ? 0 : kReadFrames;
    }
    // The wait is handed out once and cleared, so the following call goes on to the press.
    if (waitLeft_ > 0) {
        const int wait = waitLeft_;
        waitLeft_ = 0;
        return wait;
    }
    const bool retry = context.dice().nextDouble() < kRetryChance;
    const SeenButton* button =
        screen.button(retry ? ScorePageLayout::kRetryImage : ScorePageLayout::kCloseImage);
    context.finger().tap(button->centre);
    context.answered();
    // Used only if this screen is still up at the next look: that call returns the 60 frames, and
    // the one after throws again between retry and close.
    waitLeft_ = kRetryPressFrames;
    return 1;
}

std::unique_ptr<CelebrationHandler> CelebrationHandler::levelUp() {
    return std::make_unique<CelebrationHandler>("level-up screen", LevelUpLayout::kSheetTexture);
}

std::unique_ptr<CelebrationHandler> CelebrationHandler::highScore() {
    return std::make_unique<CelebrationHandler>("new-high-score screen",
                                                HighScoreLayout::kSheets[0][1]);
}

bool CelebrationHandler::wants(const AutoPlayScreen& screen) const {
    // The close picture is shared by both celebrations, so the handler's own picture tells them
    // apart.
    return screen.button(CelebrationLayout::kCloseImage) && screen.shows(ownPicture_);
}

void CelebrationHandler::reset() {
    scene_ = 0;
    waitLeft_ = -1;
}

int CelebrationHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    if (screen.sceneIdentity != scene_) {
        scene_ = screen.sceneIdentity;
        waitLeft_ = kLookFrames;
    }
    if (waitLeft_ > 0) {
        const int wait = waitLeft_;
        waitLeft_ = 0;
        return wait;
    }
    context.finger().tap(screen.button(CelebrationLayout::kCloseImage)->centre);
    context.answered();
    waitLeft_ = kRetryPressFrames;
    return 1;
}
