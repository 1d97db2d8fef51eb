#pragma once

#include "ui/ModalLayer.h"

namespace tide {
class SlideSwitch;
}
class NewbieGuideLayer;

// The settings pop-up: the music and effects switches (the sound manager's
// two switches, never stored: every start has both on), a close button and
// the how-to-play button that opens the newbie guide over it. The carrot bar
// adds it to its own parent.
//
// A pop-up: nothing under it reacts, inside the panel or outside it, while
// its switches and buttons work (they claim at the modal priority and are
// newer than the layer); the back key does nothing. Building it sets both
// switches, which reports to their handlers, silently; a switch the player
// turns clicks (through the effects switch, so turning effects off is silent
// and turning them on clicks).
class SettingLayer : public ModalLayer {
  public:
    // Autoreleased; nullptr when it cannot be built.
    static SettingLayer* createLayer();
    bool init() override;

    // The buttons' handler: after the press effect, tag kCloseTag closes and
    // kHowToPlayTag opens the guide.
    void onButtonClicked(tide::Ref* sender);
    // Music on: the paused music resumes, or the screen's track starts when
    // none plays; off: the music pauses.
    void musicCallbackSwitch(tide::SlideSwitch* sender, bool on);
    // Effects on or off.
    void effectCallbackSwitch(tide::SlideSwitch* sender, bool on);
    // Removes the layer, then posts "MenuSceneOpenTableViewCallBack" so the
    // menu's prop panel takes touches again (after the removal, or the menu
    // would still see the layer covering it).
    void closeBtnCall();
    // Opens a new guide over the layer.
    void howToPlayBtnCall();

    tide::SlideSwitch* getMusicSwitch() const { return musicSwitch_; }
    tide::SlideSwitch* getEffectSwitch() const { return effectSwitch_; }
    tide::Node* getPanel() const { return panel_; }
    // True while the layer is being built (the switches' first reports).
    bool isBuilding() const { return building_; }

  private:
    // Children, owned by the layer.
    tide::Node* panel_ = nullptr;
    tide::SlideSwitch* musicSwitch_ = nullptr;
    tide::SlideSwitch* effectSwitch_ = nullptr;
    bool building_ = false;
};
