/*
 * Builds the catalogue entries that the menu rows show, and draws the kind the random prop hands
 * out. The per-kind getters go through one helper that looks up the description and then makes the
 * entry. A draw runs from the seeded generator through the remainder rule to a kind, and from
 * there through the lookup by number to a new entry. Each entry is a separate heap object that the
 * caller must delete.
 */
#include "props/PropsData.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "profile/PropPetKeyTables.h"
#include "profile/TTUserDefault.h"

namespace {

constexpr const char* kTag = "PropsData";
constexpr int kRevivePrice = 1000;
constexpr int kPropPrice = 500;
constexpr const char* kRandomIcon = "menu/random_prop.png";

// The text is looked up on each call and copied into the entry, so an entry already made keeps the
// description it was created with.
PropsData* fromCatalogue(propType type, const char* descriptionKey, int goldPrice,
                         const char* iconPath) {
    return PropsData::createData(type, TTUserDefault::getStringForKey(descriptionKey), goldPrice,
                                 iconPath);
}

}  // namespace

PropsData* PropsData::createData(propType type, const std::string& description, int goldPrice,
                                 const std::string& iconPath) {
    PropsData* data = new PropsData();
    data->type_ = type;
    const char* key = PropPetKeyTables::propKey(type);
    // The key can be null for a kind without a stored key, and a std::string must not be assigned
    // from a null pointer, hence the empty name.
    data->name_ = key ? key : "";
    data->description_ = description;
    data->goldPrice_ = goldPrice;
    data->iconPath_ = iconPath;
    return data;
}

// The revive prop costs 1000 gold where the other catalogue entries cost 500; its ruby price is
// also higher, but that is derived from the type and not passed in here.
PropsData* PropsData::getReviveProp() {
    return fromCatalogue(kPropRevive, "revivePropDes", kRevivePrice, "menu/revive_prop.png");
}

PropsData* PropsData::getRandomBubbleProp() {
    return fromCatalogue(kPropRandom, "randomPropDes", kPropPrice, kRandomIcon);
}

PropsData* PropsData::getColorBubbleProp() {
    return fromCatalogue(kPropColorBubble, "colorfullPropDes", kPropPrice,
                         "menu/color_bubble_prop.png");
}

PropsData* PropsData::getBigSallyProp() {
    return fromCatalogue(kPropBigDuck, "bigDuckDes", kPropPrice, "menu/big_sally_prop.png");
}

PropsData* PropsData::getFireBubbleProp() {
    return fromCatalogue(kPropPowerBubble, "powerfullPropDes", kPropPrice,
                         "menu/fire_bubble_prop.png");
}

PropsData* PropsData::getAimLineProp() {
    return fromCatalogue(kPropAimLine, "aimLineDes", kPropPrice, "menu/aim_line_prop.png");
}

PropsData* PropsData::getTimeProp() {
    return fromCatalogue(kPropTime, "slowPropDes", kPropPrice, "menu/time_prop.png");
}

PropsData* PropsData::getCoin100Prop() {
    return createCoinData(kPropCoin100);
}
PropsData* PropsData::getCoin200Prop() {
    return createCoinData(kPropCoin200);
}
PropsData* PropsData::getCoin300Prop() {
    return createCoinData(kPropCoin300);
}
PropsData* PropsData::getScore10Prop() {
    return createScoreData(kPropScore10);
}
PropsData* PropsData::getScore20Prop() {
    return createScoreData(kPropScore20);
}
PropsData* PropsData::getScore30Prop() {
    return createScoreData(kPropScore30);
}

// The three coin kinds share one description and one price and differ only in type and picture.
// The price matters even though they are not sold directly, because the random row shows it after
// a draw.
PropsData* PropsData::createCoinData(propType type) {
    const char* icon = kRandomIcon;
    switch (type) {
        case kPropCoin100:
            icon = "menu/coin100_prop.png";
            break;
        case kPropCoin200:
            icon = "menu/coin200_prop.png";
            break;
        case kPropCoin300:
            icon = "menu/coin300_prop.png";
            break;
        default:
            // An unexpected type is only logged: the caller still gets an entry of that type, with
            // the random prop's picture, so the result is never null.
            TIDE_LOGW(kTag, "no coin prop of type %d", static_cast<int>(type));
            break;
    }
    return fromCatalogue(type, "coinPropDes", kPropPrice, icon);
}

// Works like createCoinData, with the score description and pictures.
PropsData* PropsData::createScoreData(propType type) {
    const char* icon = kRandomIcon;
    switch (type) {
        case kPropScore10:
            icon = "menu/score10_prop.png";
            break;
        case kPropScore20:
            icon = "menu/score20_prop.png";
            break;
        case kPropScore30:
            icon = "menu/score30_prop.png";
            break;
        default:
            TIDE_LOGW(kTag, "no score prop of type %d", static_cast<int>(type));
            break;
    }
    return fromCatalogue(type, "scorePropDes", kPropPrice, icon);
}

// Takes a plain int so that numbers outside the enum can be passed; those, and kPropNone (13),
// give null, which callers must check unless they know the kind is in range.
PropsData* PropsData::createByType(int type) {
    switch (type) {
        case kPropRevive:
            return getReviveProp();
        case kPropRandom:
            return getRandomBubbleProp();
        case kPropColorBubble:
            return getColorBubbleProp();
        case kPropBigDuck:
            return getBigSallyProp();
        case kPropPowerBubble:
            return getFireBubbleProp();
        case kPropAimLine:
            return getAimLineProp();
        case kPropTime:
            return getTimeProp();
        case kPropCoin100:
        case kPropCoin200:
        case kPropCoin300:
            return createCoinData(static_cast<propType>(type));
        case kPropScore10:
        case kPropScore20:
        case kPropScore30:
            return createScoreData(static_cast<propType>(type));
        default:
            return nullptr;
    }
}

propType PropsData::randomDrawType(long randomNumber) {
    // A negative number would give a negative remainder; the C generator
    // never returns one, but a caller's number must not leave the range.
    long k = randomNumber % 6;
    // For -1 the remainder is -1, which becomes 5 and gives kind 11, the same as for 17.
    if (k < 0) k += 6;
    // Relies on kinds 6 to 11 being consecutive in propType: remainder 0 gives kPropTime, 1 gives
    // kPropCoin100 and 5 gives kPropScore20. Reordering the enum would change what is handed out.
    return static_cast<propType>(kPropTime + k);
}

PropsData* PropsData::drawRandomProp() {
    // The engine's generator is the C library's 48-bit one, seeded from the
    // engine's clock (the current time, or the driven one in tests and replays),
    // so one round's draw does not tell the next and a replay draws the same.
    tide::Random48& random = tide::Engine::get().random();
    // Seeding must come before the number is taken. Two draws with the same seed give the same
    // kind.
    random.seed(static_cast<long>(tide::Engine::get().clock().now()));
    const long number = random.nextLong();
    const propType type = randomDrawType(number);
    // The entry can be used without a null check because createByType has a case for each kind
    // from 6 to 11.
    PropsData* data = createByType(type);
    TIDE_LOGD(kTag, "random prop index=%d, prop name=%s", static_cast<int>(type),
              data->getPropName().c_str());
    return data;
}
