#pragma once

#include <map>
#include <string>
#include <vector>

#include "DrawContext.h"

namespace assetgen {

// A drawing recipe paints one picture into the context's surface.
using Recipe = void (*)(DrawContext&);
using RecipeTable = std::map<std::string, Recipe>;

// The recipe for a "draw" kind; null when the kind is unknown.
Recipe findRecipe(const std::string& kind);
// Every known kind, sorted (for --recipes and error messages).
std::vector<std::string> recipeKinds();

// Each recipes file adds its own kinds.
void addBoardRecipes(RecipeTable& table);
void addCharacterRecipes(RecipeTable& table);
void addIconRecipes(RecipeTable& table);
void addInterfaceRecipes(RecipeTable& table);
void addItemRecipes(RecipeTable& table);
void addSceneRecipes(RecipeTable& table);

// Shared pieces that several recipe files draw.
// A bubble of `colour` carrying `symbol`, with an optional face ("idle",
// "cry", "wail"), radius r, centred on (cx, cy).
void paintBubble(DrawContext& c, double cx, double cy, double r, const Rgba& colour,
                 const std::string& symbol, const std::string& face);
// The panda. `pose` names the action, t runs 0..1 through it; (cx, baseY)
// is the middle of its feet; `size` is its full height; odd and even frame
// numbers alternate small details (a shiver, a blink).
void paintPanda(DrawContext& c, double cx, double baseY, double size, const std::string& pose,
                double t, int frame = 0);
// A pet of the given picture name ("dinosaur", "crab", ...), same conventions.
void paintPet(DrawContext& c, const std::string& kind, double cx, double baseY, double size,
              const std::string& pose, double t, bool grey);
// A gold coin seen at `turn` (0 face on .. 1 edge on), centred on (cx, cy).
void paintCoin(DrawContext& c, double cx, double cy, double r, double turn);
// A cut ruby of radius r.
void paintGem(DrawContext& c, double cx, double cy, double r, double glint);
// A carrot, upright, about `size` tall.
void paintCarrot(DrawContext& c, double cx, double cy, double size, bool empty);

}  // namespace assetgen
