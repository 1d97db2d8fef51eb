/*
 * Carries the pet's part in a round, from what it grants at the set-up to its reaction at the end.
 * takePet() copies the pet's type, level and grants into the shared RoundState, and the later
 * steps read that state instead of asking the pet controller again. Bullets and fever meet in
 * buildPair(), which chooses the shooter's pair from petBulletsLeft and petFeverOn, so those must
 * be set before the shooter is built. A negative petType or a null petSprite means there is no pet
 * to act.
 */
#include "round/specials/PetSpecial.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "pets/GamePetController.h"
#include "pets/PetBonusPanel.h"
#include "props/PropsController.h"
#include "round/RoundLayout.h"

namespace {

const char* const kPanelPicture = "petAnimate/petGameBg.png";
const char* const kPanelLight = "revive/light.png";
constexpr float kPanelSlideSeconds = 0.6f;
constexpr float kPanelStaySeconds = 2;
constexpr float kPanelPetX = 520;
constexpr float kPanelBonusX = 50;
constexpr float kPanelBonusRaise = 15;
constexpr float kPanelBonusScale = 0.5f;
constexpr float kLightScale = 0.8f;
constexpr float kLightTurnSeconds = 4;
constexpr float kLightTurnDegrees = 270;
// Rows the pet clears near death, counted among the rows that hold a bubble.
constexpr int kRowsCleared = 2;

}  // namespace

// Copies the pet into the state and resets the counters that belong to one round: bullets, row
// clears and the rescue. With no pet selected it returns before touching the state.
void PetSpecial::takePet() {
    GamePetController* pets = GamePetController::createPetController();
    const PetData* pet = pets->getSelectPet();
    if (!pet) return;
    RoundState& s = state();
    s.petType = pet->getPetType();
    s.petLevel = pet->getPetLevelValue();
    s.petBubbleColour = pet->getPetBubbleType();
    s.petMultiple = pet->getMultiple();
    s.petBulletsLeft = 0;
    s.petRowClearsLeft = kRowsCleared;
    s.petRescueUsed = false;

    PropsController* props = PropsController::createPropsController();
    // The grant depends on whether the power prop was brought, so the loadout is asked first.
    const GamePetController::RoundGrant grant = pets->getRoundGrant(props->getPowerBubbleProp());
    // A negative powerUses means the pet has no say in the count; 0 or more replaces it.
    if (grant.powerUses >= 0) props->setPowerBubbleCount(grant.powerUses);
    s.petPowerButtonOn = grant.powerButtonOn;
    s.petOpeningBullets = grant.petBullets;
    s.petClearsRows = grant.clearsRowsNearDeath;
    s.petRescues = grant.rescuesNearDeath;
    if (grant.startsInFever) enterFever();
}

bool PetSpecial::showIntro(tide::Node* mask) {
    if (state().petType < 0 || !mask) return false;
    tide::Sprite* panel = tide::Sprite::create(kPanelPicture);
    const tide::Size size = panel->getContentSize();
    // A panel without width has no picture to show, so the caller is told to go on without the
    // intro.
    if (size.width <= 0) return false;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    panel->setAnchorPoint(tide::Vec2(0, 0.5f));
    // The left edge starts at x 640, just past the right side of the 640-wide layout, so the panel
    // is out of sight until it slides.
    panel->setPosition(640, visible.height / 2);
    mask->addChild(panel, RoundLayout::kPetPanelZOrder, RoundLayout::kPetPanelTag);

    const PetData pet = PetData::createPetData(state().petType);
    PetBonusPanel* bonus = PetBonusPanel::create(pet, 0);
    if (bonus) {
        bonus->setAnchorPoint(tide::Vec2(0, 0.5f));
        bonus->setPosition(kPanelBonusX, size.height / 2 + kPanelBonusRaise);
        bonus->setScale(kPanelBonusScale);
        panel->addChild(bonus);
    }
    if (PetSprite* sprite = PetSprite::createPetSprite(state().petType)) {
        sprite->setPosition(kPanelPetX, size.height / 2);
        sprite->normalAciton();
        panel->addChild(sprite);
        tide::Sprite* light = tide::Sprite::create(kPanelLight);
        const tide::Size petSize = sprite->getContentSize();
        light->setPosition(petSize.width / 2, petSize.height / 2);
        light->setScale(kLightScale);
        // The turn lasts 4 s, longer than the panel's 3.2 s, so the light does not stop while it
        // can be seen.
        light->runAction(tide::RotateBy::create(kLightTurnSeconds, kLightTurnDegrees));
        sprite->addChild(light, -1);
    }

    // In, centred on the screen; then out to the left; then the ready-go,
    // which takes the panel away.
    const float step = size.width + (640 - size.width) / 2;
    panel->runAction(
        tide::Sequence::create({tide::MoveBy::create(kPanelSlideSeconds, tide::Vec2(-step, 0)),
                                tide::DelayTime::create(kPanelStaySeconds),
                                tide::MoveBy::create(kPanelSlideSeconds, tide::Vec2(-step, 0)),
                                tide::CallFunc::create([this] { round_.readyGo(); })}));
    return true;
}

void PetSpecial::placeSprite() {
    RoundState& s = state();
    // An earlier sprite leaves the board first, so a second call does not put two pets there.
    if (s.petSprite) s.petSprite->removeFromParent();
    s.petSprite = nullptr;
    if (s.petType < 0) return;
    s.petSprite = PetSprite::createPetSprite(s.petType);
    if (!s.petSprite) return;
    s.petSprite->setAnchorPoint(tide::Vec2(0.5f, 0));
    s.petSprite->setPosition(RoundLayout::kPetPosition);
    round_.getBoardLayer()->addChild(s.petSprite.get());
}

void PetSpecial::openingShots() {
    RoundState& s = state();
    if (s.petOpeningBullets <= 0) return;
    // From here buttonsLocked() answers true, until bulletSettled() has counted the bullets down
    // to 0.
    s.petBulletsLeft = s.petOpeningBullets;
    round_.setColorAndPowerCanClick(false);
}

// Bullets come before the fever: with both set, the pair is board-clear bullets, and bombs follow
// once petBulletsLeft is 0. Both bubbles are created before either is added, so a failure leaves
// the board and the slots as they were.
bool PetSpecial::buildPair() {
    RoundState& s = state();
    if (s.petType < 0 || !s.petSprite) return false;
    int type = 0;
    if (s.petBulletsLeft > 0)
        type = kPetClearBubble;
    else if (s.petFeverOn)
        type = kBombBubble;
    else
        return false;

    const std::string picture = s.petSprite->getPet().getNormalPetFilePathInGame();
    tide::RefPtr<BubbleSprite> fire = BubbleSprite::spriteWithFile(picture, type, -1, -1);
    tide::RefPtr<BubbleSprite> bench = BubbleSprite::spriteWithFile(picture, type, -1, -1);
    if (!fire || !bench) {
        // Without the pet's picture the round gets its ordinary pair, and
        // nothing is left waiting for bullets that were never shown.
        TIDE_LOGW("GameScene", "no picture for pet %d's shots, ordinary ones instead", s.petType);
        s.petBulletsLeft = 0;
        return false;
    }
    tide::Layer* board = round_.getBoardLayer();
    fire->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    fire->setPosition(RoundLayout::kFireSlot);
    board->addChild(fire.get(), RoundLayout::kShooterZOrder, RoundLayout::kFireTag);
    // The pet itself stands for the bench bubble: it comes up from the pet.
    bench->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    // The pet is anchored at its feet, so half its height is added to reach its middle, where the
    // bench bubble's centre goes.
    bench->setPosition(s.petSprite->getPosition() +
                       tide::Vec2(0, s.petSprite->getContentSize().height / 2));
    bench->setVisible(false);
    board->addChild(bench.get(), RoundLayout::kShooterZOrder, RoundLayout::kBenchTag);
    s.shooterSlotA = fire;
    s.shooterSlotB = bench;
    s.petSprite->setVisible(false);
    // Bullets need no call here, since openingShots() has already switched the buttons off for
    // them.
    if (type == kBombBubble) round_.setColorAndPowerCanClick(false);
    return true;
}

void PetSpecial::startWalking() {
    if (state().petSprite) state().petSprite->walkAciton();
}

// The pet stays hidden while its own bubbles fill the shooter, because there it stands for the
// bench bubble.
void PetSpecial::showAfterRefill() {
    RoundState& s = state();
    if (s.petSprite) s.petSprite->setVisible(s.petBulletsLeft == 0 && !s.petFeverOn);
}

bool PetSpecial::buttonsLocked() const {
    return round_.roundState().petBulletsLeft > 0;
}

// Clears the board, counts the bullet and then refills. With two bullets the count goes 2, 1, 0,
// and the buttons come back at the second one. The count falls before updateBullet(), so the
// refill sees what is really left.
void PetSpecial::bulletSettled() {
    RoundState& s = state();
    // Once the round is over the revive's sweep or the end is coming; the
    // bullet only counts.
    if (!s.gameOverBlock) {
        // A push already on its way would land on the rows still sliding in:
        // it is called off, and the rows come on the timer from now.
        round_.stopAddBubblerFromTop();
        round_.removeAllBubbleByRevive();
        round_.restartRowTimer();
    }
    TIDE_LOGD("GameScene", "pet %d's bullet cleared the board", s.petType);
    if (s.petBulletsLeft > 0) {
        s.petBulletsLeft -= 1;
        // The lock reads petBulletsLeft, so the buttons can be switched on only after it has
        // reached 0.
        if (s.petBulletsLeft == 0) round_.setColorAndPowerCanClick(true);
    }
    round_.updateBullet();
}

// Sets the state alone. Bubbles already in the shooter stay as they are until the pair is built
// again.
void PetSpecial::enterFever() {
    state().petFeverOn = true;
    state().petFeverShotsLeft = 2;
}

void PetSpecial::leaveFever() {
    state().petFeverOn = false;
    state().petFeverShotsLeft = 0;
}

// A pet that clears rows never goes on to the rescue, even with its clears used up. The first
// check also holds everything back once the round is over, last crazy runs or the death row is
// reached.
void PetSpecial::nearDeath() {
    RoundState& s = state();
    if (s.petType < 0 || s.gameOverBlock || s.lastCrazyOn || s.deathRowReached) return;
    if (s.petClearsRows) {
        if (s.petRowClearsLeft > 0) {
            removeTwoRows();
            s.petRowClearsLeft -= 1;
            TIDE_LOGD("GameScene", "pet %d cleared the two lowest rows, %d clears left", s.petType,
                      s.petRowClearsLeft);
        }
        return;
    }
    if (!s.petRescues || s.petRescueUsed) return;
    // The shooter is rebuilt: a shot in the air (the check ran after a push)
    // lands first, and the check after it rescues.
    if (s.flyingBubble) return;
    // The old pair leaves the board and both slots are emptied, so the new pair does not lie over
    // bubbles still shown there.
    for (tide::RefPtr<BubbleSprite>* slot : {&s.shooterSlotA, &s.shooterSlotB}) {
        if (*slot) (*slot)->removeFromParent();
        *slot = nullptr;
    }
    s.shooterReady = true;
    // The fever has to be on before the shooter is built, as buildPair() makes bombs only when it
    // finds petFeverOn set.
    enterFever();
    round_.initBullet();
    s.petRescueUsed = true;
    TIDE_LOGD("GameScene", "pet %d's rescue: the pet fever near death", s.petType);
}

// Counts rows that hold a bubble, not row numbers. With row 0 empty, 3 bubbles in row 1, row 2
// empty and 5 in row 3, it gathers 8 bubbles and stops after row 3. Row kTopRow itself is not
// scanned. An empty board pops nothing.
void PetSpecial::removeTwoRows() {
    std::vector<tide::RefPtr<BubbleSprite>> popped;
    CellParent* grid = round_.getCellGrid();
    int rows = 0;
    for (int r = 0; r < kTopRow && rows < kRowsCleared; ++r) {
        bool held = false;
        for (int c = 0; c < kBoardColumns; ++c) {
            if (BubbleSprite* bubble = grid->getBubble(c, r)) {
                // The list holds its own reference to each bubble, which keeps them all alive
                // while blastBubble() works through them.
                popped.emplace_back(bubble);
                held = true;
            }
        }
        if (held) ++rows;
    }
    if (!popped.empty()) round_.blastBubble(popped);
}

// Works from the type and level stored at the set-up, so the bonus follows the pet that entered
// the round.
int PetSpecial::allClearBonus(int base) const {
    const RoundState& s = round_.roundState();
    return GamePetController::allClearBonus(s.petType, s.petLevel, base);
}

void PetSpecial::cheer() {
    PetSprite* pet = state().petSprite.get();
    if (!pet) return;
    // The pet may be hidden behind its bullets or bombs; it is shown for the cheer, and
    // walkAgain() decides afterwards whether it hides again.
    pet->setVisible(true);
    // The walk and any earlier cheer are stopped first, so that two animations do not run on the
    // sprite at once.
    pet->stopActionByTag(PetSprite::kWalkTag);
    pet->stopActionByTag(PetSprite::kAllClearTag);
    pet->allclearAciton();
}

void PetSpecial::walkAgain() {
    RoundState& s = state();
    PetSprite* pet = s.petSprite.get();
    if (!pet) return;
    pet->stopActionByTag(PetSprite::kAllClearTag);
    pet->stopActionByTag(PetSprite::kWalkTag);
    pet->walkAciton();
    // Stricter than showAfterRefill(): the combo fever hides the pet here as well.
    pet->setVisible(!s.feverOn && !s.petFeverOn && s.petBulletsLeft == 0);
}

void PetSpecial::grieve() {
    PetSprite* pet = state().petSprite.get();
    if (!pet) return;
    pet->stopActionByTag(PetSprite::kWalkTag);
    pet->stopActionByTag(PetSprite::kAllClearTag);
    // Shown whatever the shooter holds, as the round is over and the pet no longer stands for a
    // bubble.
    pet->setVisible(true);
    pet->loseAciton();
}
