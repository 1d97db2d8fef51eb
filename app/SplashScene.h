#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class LoadingLayer;

// The splash: the picture, the version text and the loading overlay for 2 s,
// then the main menu.
class SplashScene : public tide::Layer {
  public:
    static constexpr float kSeconds = 2.0f;
    static SplashScene* create() { return tide::createAutoreleased<SplashScene>(); }
    static tide::Scene* createScene();
    bool init() override;
    void gotoFrdScene();
    LoadingLayer* getLoadingLayer() const { return loadingLayer_; }

  private:
    LoadingLayer* loadingLayer_ = nullptr;  // a child: the scene owns it
};
