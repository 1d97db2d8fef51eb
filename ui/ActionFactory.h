#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/actions/ActionInterval.h"

namespace tide {
class MenuItem;
class Ref;
}  // namespace tide

// The game's standard pieces: the button press effect, the five kinds of
// menu buttons and the stretchable panels. A process-wide singleton without
// state.
class ActionFactory {
  public:
    static ActionFactory* getInstance();

    // The press effect: plays the click at once and returns "scale to 1.2 in
    // 0.1 s, back to 1 in 0.1 s, then the call-back", to run on the pressed
    // button. The call-back gets nothing, the button, or the button and `object`.
    tide::ActionInterval* createButtonScaleAction(std::function<void()> callback);
    tide::ActionInterval* createButtonScaleActionBySender(
        std::function<void(tide::Node*)> callback);
    tide::ActionInterval* createButtonScaleActionByObject(
        std::function<void(tide::Node*, void*)> callback, void* object);

    // A menu button on "btn/redBtn.png" (both states) with the picture `image`
    // centred on it; the handler gets the button.
    using Handler = std::function<void(tide::Ref* sender)>;
    tide::MenuItem* createNormalRedMenuItem(const std::string& image, Handler handler);
    // The same on "btn/yellowBtn.png", "btn/orangeBtn.png", "btn/red_circle_btn.png"
    // and "btn/orange_rect_btn.png".
    tide::MenuItem* createNormalYellowMenuItem(const std::string& image, Handler handler);
    tide::MenuItem* createNormalOrangeMenuItem(const std::string& image, Handler handler);
    tide::MenuItem* createCircleRedMenuItem(const std::string& image, Handler handler);
    tide::MenuItem* createRectOrangeMenuItem(const std::string& image, Handler handler);

    // A panel k middle pieces high: "btn/bgdown.png" at the bottom, k copies
    // of "btn/bgmiddle.png" centred above it, "btn/bgtop.png" on top.
    tide::Node* getUIBgSprite(int k);
    tide::Node* getNormalUIBgSprite(int k);
    // The panel behind scrolling lists (k = 14).
    tide::Node* getTableViewUIBgSprite();
    // That panel put into `list` at its origin and `list` sized to it, as
    // every scrolling-list panel stands; returns the size.
    tide::Size addTableViewUIBgTo(tide::Node& list);

  private:
    tide::MenuItem* createMenuItemOn(const std::string& background, const std::string& image,
                                     Handler handler);
};
