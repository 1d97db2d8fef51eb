/*
 * Answers the prize pop-up and plays the settings layer, with at most one tap per look. A settings
 * visit draws the dice once, may open the guide, taps the page in sight on each later look, then
 * closes the layer. The flags carry this plan from look to look until reset() clears them.
 */
#include "SettingsHandlers.h"

#include "AutoPlayFinger.h"
#include "engine/base/Random48.h"
#include "promo/PrizeLayout.h"
#include "screens/NewbieGuideLayer.h"
#include "screens/SettingLayout.h"

namespace {

// Frames for a pressed button's press effect and what it opens or closes.
constexpr int kAfterPressFrames = 20;

// The guide's page button, whichever page (and size) it shows.
const SeenButton* guidePage(const AutoPlayScreen& screen) {
    for (int page = 1; page <= SettingLayout::kGuidePages; ++page)
        for (bool tall : {false, true})
            if (const SeenButton* button = screen.button(NewbieGuideLayer::pagePicture(page, tall)))
                return button;
    return nullptr;
}

bool settingsShown(const AutoPlayScreen& screen) {
    return screen.shows(SettingLayout::kHeadingPicture);
}

}  // namespace

bool PrizeHandler::wants(const AutoPlayScreen& screen) const {
    // The OK button is part of the test because act() relies on finding it.
    return (screen.shows(PrizeLayout::kRubyPicture) || screen.shows(PrizeLayout::kGoldPicture)) &&
           screen.button(PrizeLayout::kOkPicture) != nullptr;
}

int PrizeHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    context.finger().tap(screen.button(PrizeLayout::kOkPicture)->centre);
    context.answered();
    return kAfterPressFrames;
}

bool SettingsHandler::wants(const AutoPlayScreen& screen) const {
    // A guide page alone is enough, so the plan lasts while the guide is up.
    return !screen.noticeShown && (guidePage(screen) || settingsShown(screen));
}

// pagesTapped_ stays, as it counts over the handler's whole life.
void SettingsHandler::reset() {
    decided_ = false;
    wantsGuide_ = false;
    guideOpened_ = false;
}

int SettingsHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    // Comes before the draw, so a guide found open uses no dice.
    if (const SeenButton* page = guidePage(screen)) {
        context.finger().tap(page->centre);
        ++pagesTapped_;
        context.answered();
        return kPageFrames;
    }
    if (!decided_) {
        decided_ = true;
        // A draw of 0.3 is below 0.5 and picks the guide; 0.7 goes straight to closing.
        wantsGuide_ = context.dice().nextDouble() < kGuideChance;
    }
    // One guide per visit: once it has closed, the settings close too.
    if (wantsGuide_ && !guideOpened_) {
        if (const SeenButton* howToPlay = screen.button(SettingLayout::kHowToPlayPicture)) {
            guideOpened_ = true;
            context.finger().tap(howToPlay->centre);
            context.answered();
            return kAfterPressFrames;
        }
    }
    if (const SeenButton* close = screen.button(SettingLayout::kClosePicture)) {
        context.finger().tap(close->centre);
        context.answered();
        return kAfterPressFrames;
    }
    // No button in sight: nothing is tapped or reported, only another look 20 frames later.
    return kAfterPressFrames;
}
