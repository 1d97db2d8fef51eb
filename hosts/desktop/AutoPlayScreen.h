#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AimPlanner.h"
#include "engine/base/Geometry.h"

namespace tide {
class Scene;
}

// A button a finger could press now: a shown, enabled item of a shown,
// enabled menu.
struct SeenButton {
    // The pictures it is drawn with: its look and any caption on it.
    std::vector<std::string> pictures;
    tide::Vec2 centre;  // of its touch area, in design coordinates
    int tag = 0;

    bool shows(const std::string& picture) const;
};

// A row of the menu's prop panel that is drawn, at least in part, while the
// list takes touches.
struct SeenPropRow {
    tide::Vec2 centre;         // in design coordinates
    bool tappable = false;     // its middle lies well inside the list
    std::string icon;          // the prop's picture
    bool selected = false;     // drawn with the bought look
    std::optional<int> price;  // the digits of its price label
    bool rubyPrice = false;    // the price is drawn beside the ruby icon
};

// A card of the pet list whose whole face is drawn inside the list's view.
struct SeenPetCard {
    tide::Vec2 centre;         // in design coordinates
    bool placeholder = false;  // the card to come
    bool locked = false;       // drawn with the padlock: not owned
    bool chosen = false;       // drawn with the chosen card's look
};

// The main menu as it is drawn.
struct SeenMenu {
    int carrots = 0;            // carrots drawn in the carrot bar's slots
    std::string carrotLabel;    // the bar's countdown or surplus ("" when full)
    std::optional<int> gold;    // the top bar's gold
    std::optional<int> rubies;  // the top bar's rubies
    std::vector<SeenPropRow> propRows;
    // A pop-up of the menu's own (more carrots, settings) covers it.
    bool coveredByPopUp = false;
};

// What the built-in player sees of the running scene in one look: only what
// is drawn (nodes, their pictures, positions, tags and the digits of the
// labels), never the game's own bookkeeping. Made afresh for every look and
// kept no longer; it holds no node.
struct AutoPlayScreen {
    // Which scene was looked at, to notice a change of screen: the scene
    // runner's serial of the running scene, since a new scene may be made
    // where a freed one was; 0 without a scene.
    std::uint64_t sceneIdentity = 0;

    // The round, when its board is on screen.
    bool round = false;
    bool openingShown = false;        // the ready-go mask still covers the board
    bool roundPanelShown = false;     // the pause layer or the revive panel
    bool gameOverShown = false;       // the game-over picture over the board
    std::vector<SeenBubble> board;    // resting on the board (not popping, falling or flying)
    std::optional<SeenBubble> fire;   // in the fire slot
    std::optional<SeenBubble> bench;  // on the bench
    bool shotFlying = false;
    std::optional<tide::Vec2> swapButton;
    std::optional<int> score;     // as the score display shows it
    std::optional<int> gold;      // as the gold display shows it
    std::optional<int> roundPet;  // the type of the pet drawn beside the panda

    // The main menu, when it is on screen.
    std::optional<SeenMenu> menu;

    // Over any screen.
    bool noticeShown = false;      // the game's message box
    bool carrotShopShown = false;  // the carrot shop overlay
    bool rubyShopShown = false;    // the ruby shop overlay
    bool purchaseWaiting = false;  // the ruby shop's waiting layer covers it
    std::vector<SeenButton> buttons;
    // The pet screens: the tag of the newest pet overlay on the scene (the
    // overlay manager's pet tags), the pet list's locked-pet detail over it,
    // and the list's cards.
    std::optional<int> petOverlay;
    bool petLockedDetailShown = false;
    std::vector<SeenPetCard> petCards;
    // The gold price drawn on the pet level-up confirmation's gold button.
    std::optional<int> petLevelUpGoldPrice;
    // Every picture drawn (a sheet's frames by the sheet's picture), on
    // screens other than the round only: the round draws far too many.
    std::vector<std::string> pictures;

    // Looks at `scene` (null: nothing is on screen).
    static AutoPlayScreen read(tide::Scene* scene);
    // The first button drawn with `picture`, or null.
    const SeenButton* button(const std::string& picture) const;
    // The last one, the topmost where pop-ups stack (a notice over the pet
    // list: both have a close button with the same picture).
    const SeenButton* topButton(const std::string& picture) const;
    // Whether `picture` is drawn (outside the round).
    bool shows(const std::string& picture) const;

    // The number a label's text shows ("12,345" is 12345); none without digits.
    static std::optional<int> readNumber(const std::string& text);
};
