#include "app/FrontScene.h"

#include "engine/core/Scene.h"

tide::Scene* createFrontScene() {
    return tide::Scene::create();
}
