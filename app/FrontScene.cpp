#include "app/FrontScene.h"

#include "round/GameScene.h"

// The main menu takes this place once it exists.
tide::Scene* createFrontScene() { return GameScene::createScene(); }
