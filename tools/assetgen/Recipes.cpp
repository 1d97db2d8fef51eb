/*
 * Maps each drawing kind to its recipe function through one table that is filled on first use and
 * only read afterwards.
 */
#include "Recipes.h"

namespace assetgen {
namespace {

const RecipeTable& table() {
    // Initialisation of a local static happens once, even when several threads ask first.
    static const RecipeTable recipes = [] {
        RecipeTable t;
        addBoardRecipes(t);
        addCharacterRecipes(t);
        addIconRecipes(t);
        addInterfaceRecipes(t);
        addItemRecipes(t);
        addSceneRecipes(t);
        return t;
    }();
    return recipes;
}

}  // namespace

Recipe findRecipe(const std::string& kind) {
    auto it = table().find(kind);
    return it == table().end() ? nullptr : it->second;
}

std::vector<std::string> recipeKinds() {
    std::vector<std::string> kinds;
    for (const auto& entry : table()) kinds.push_back(entry.first);
    return kinds;
}

}  // namespace assetgen
