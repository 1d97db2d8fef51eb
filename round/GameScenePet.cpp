// The pet's operations of the round, carried out by its PetSpecial.
#include "round/GameScene.h"

void GameScene::removeTwoRowBubbleByPet() {
    pet_.removeTwoRows();
}
