// Where the round specials (the power and colour bubbles, the big duck and
// the slow-down, all clear, last crazy, revive and pets) meet the board. Each
// hook takes the path the round takes while its prop, pet, use or state is
// absent: no power or colour uses, no duck, no slow-down, no revive, no pet.
// The fevers and bombs have files of their own.
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"
