#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

// The first scene: the logo on white for 1.5 s, then the splash.
class LogoScene : public tide::Layer {
  public:
    static constexpr float kSeconds = 1.5f;
    static LogoScene* create() { return tide::createAutoreleased<LogoScene>(); }
    static tide::Scene* scene();
    bool init() override;
    void gotoNextScene();
};
