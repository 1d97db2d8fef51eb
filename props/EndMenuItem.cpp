/*
 * Stacks two separately coloured labels in one node and centres that node in a row of the standard
 * cell size. There is no background picture to take a size from, so the row's size comes from the
 * layout constants.
 */
#include "props/EndMenuItem.h"

#include <algorithm>

#include "engine/widgets/Label.h"
#include "profile/TTUserDefault.h"
#include "props/PropListLayout.h"

namespace {

constexpr const char* kFont = "Arial-boldMT";
constexpr float kFontSize = 20;
constexpr tide::Color3B kGrey{166, 166, 166};

}  // namespace

bool EndMenuItem::init() {
    using namespace PropListLayout;
    setAnchorPoint(tide::Vec2(0, 0));
    setContentSize(tide::Size(kCellWidth, kCellHeight));

    tide::Label* upper =
        tide::Label::create(TTUserDefault::getStringForKey("propEnd1RowInfo"), kFont, kFontSize);
    upper->setColor(kGrey);
    tide::Label* lower =
        tide::Label::create(TTUserDefault::getStringForKey("propEndRowInfo"), kFont, kFontSize);
    const tide::Size upperSize = upper->getContentSize();
    const tide::Size lowerSize = lower->getContentSize();

    // Both lines centred on the wider one.
    tide::Node* block = tide::Node::create();
    const float width = std::max(upperSize.width, lowerSize.width);
    block->setContentSize(tide::Size(width, upperSize.height + lowerSize.height));
    block->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    block->setPosition(kCellWidth / 2, 57);
    upper->setPosition(width / 2, lowerSize.height + upperSize.height / 2);
    lower->setPosition(width / 2, lowerSize.height / 2);
    block->addChild(upper);
    block->addChild(lower);
    addChild(block);
    return true;
}
