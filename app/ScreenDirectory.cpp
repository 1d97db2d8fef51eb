/*
 * Finds screens by name in a small constant table of creator functions. The listing, the check and
 * the creation walk that same table, so a new row is listed, recognised and creatable at once.
 * Names must match exactly, including case.
 */
#include "app/ScreenDirectory.h"

#include "engine/base/Log.h"
#include "pets/GamePetController.h"
#include "round/GameScene.h"
#include "screens/MenuScene.h"

namespace {

struct Entry {
    const char* name;
    tide::Scene* (*create)();
};

// A round opened straight away brings the chosen pet, which the menu would
// otherwise have loaded on the way.
tide::Scene* roundWithChosenPet() {
    GamePetController::createPetController()->loadSelectedPet();
    return GameScene::createScene();
}

constexpr Entry kScreens[] = {
    {"round", &roundWithChosenPet},
    {"menu", &MenuScene::createScene},
};

}  // namespace

std::vector<std::string> ScreenDirectory::names() {
    std::vector<std::string> out;
    for (const Entry& e : kScreens) out.emplace_back(e.name);
    return out;
}

bool ScreenDirectory::has(const std::string& name) {
    for (const Entry& e : kScreens)
        if (name == e.name) return true;
    return false;
}

tide::Scene* ScreenDirectory::create(const std::string& name) {
    for (const Entry& e : kScreens) {
        if (name != e.name) continue;
        tide::Scene* scene = e.create();
        // A creator's null is logged but still returned, so a caller must check for null even
        // after has() said the name exists.
        if (!scene) TIDE_LOGE("SCREENS", "the screen \"%s\" could not be built", name.c_str());
        return scene;
    }
    TIDE_LOGE("SCREENS", "no screen is called \"%s\"", name.c_str());
    return nullptr;
}
