#pragma once

#include <string>

#include "props/PropType.h"

// One entry of the prop catalogue: what a menu row sells. A plain heap object;
// whoever creates it (the menu row that shows it) owns and deletes it. The
// description is read from the display texts when the entry is made.
class PropsData {
  public:
    // A new entry of `type` (its name is the kind's stored key, "" outside 0 to
    // 12) with the given texts and gold price. Never null; caller owns it.
    static PropsData* createData(propType type, const std::string& description, int goldPrice,
                                 const std::string& iconPath);

    // The catalogue, one new entry per call (caller owns it).
    static PropsData* getReviveProp();
    static PropsData* getRandomBubbleProp();
    static PropsData* getColorBubbleProp();
    static PropsData* getBigSallyProp();
    static PropsData* getFireBubbleProp();
    static PropsData* getAimLineProp();
    static PropsData* getTimeProp();
    static PropsData* getCoin100Prop();
    static PropsData* getCoin200Prop();
    static PropsData* getCoin300Prop();
    static PropsData* getScore10Prop();
    static PropsData* getScore20Prop();
    static PropsData* getScore30Prop();
    // The coin (7 to 9) and score (10 to 12) entries; another type gets the
    // random prop's picture.
    static PropsData* createCoinData(propType type);
    static PropsData* createScoreData(propType type);
    // The entry of any kind 0 to 12; null for anything else.
    static PropsData* createByType(int type);

    // The kind the random prop hands out for the random number `randomNumber`
    // (>= 0): 6 to 11 by its remainder mod 6, each equally likely; never 12.
    static propType randomDrawType(long randomNumber);
    // Draws the random prop for the next round: seeds the engine's generator
    // with the current time, draws one kind with randomDrawType and returns its new
    // entry (caller owns it). Never null.
    static PropsData* drawRandomProp();

    propType getPropType() const { return type_; }
    // The kind's stored key ("ReviveProp").
    const std::string& getPropName() const { return name_; }
    const std::string& getPropDescribe() const { return description_; }
    // The gold price.
    int getPropPrice() const { return goldPrice_; }
    const std::string& getPropIconPth() const { return iconPath_; }
    // 2 for the revive prop, 1 for every other kind.
    int getRubyPrice() const { return type_ == kPropRevive ? 2 : 1; }

  private:
    PropsData() = default;

    propType type_ = kPropNone;
    std::string name_;
    std::string description_;
    int goldPrice_ = 0;
    std::string iconPath_;
};
