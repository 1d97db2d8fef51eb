#pragma once

namespace tide {
class Scene;
}

// The screen the splash leads to. The main menu takes this place once it
// exists; until then the game starts straight in a round.
tide::Scene* createFrontScene();
