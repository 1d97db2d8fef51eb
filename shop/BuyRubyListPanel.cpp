/*
 * Lays out the ruby shop's list inside a frame whose size sets the place of everything else: the
 * table below, the header with the ruby count above. The count is read once, while the panel is
 * built, so a changed balance shows only in a new panel.
 */
#include "shop/BuyRubyListPanel.h"

#include <cmath>

#include "engine/widgets/Sprite.h"
#include "profile/GameGroup.h"
#include "shop/BuyRubyListDataSource.h"
#include "shop/ShopLayout.h"
#include "ui/ActionFactory.h"
#include "ui/KKTableView.h"
#include "ui/VERORLabel.h"

namespace {

constexpr float kHeaderLeft = 20;
constexpr float kHeaderTopGap = 10;
constexpr float kPurchasedLeft = 30;
constexpr float kBalanceScale = 0.5f;
// Lives as long as the program, so getRubyText can return a reference to it while there is no
// label.
const std::string kEmpty;

}  // namespace

BuyRubyListPanel* BuyRubyListPanel::create(BuyRubyItem::PressHandler onPress) {
    return tide::createAutoreleased<BuyRubyListPanel>(std::move(onPress));
}

BuyRubyListPanel::~BuyRubyListPanel() {
    // The table borrows the data source: take it off first.
    if (table_) table_->setDataSource(nullptr);
}

bool BuyRubyListPanel::init(BuyRubyItem::PressHandler onPress) {
    if (!tide::Node::init()) return false;
    const tide::Size size = ActionFactory::getInstance()->addTableViewUIBgTo(*this);

    dataSource_ = BuyRubyListDataSource::create(std::move(onPress));
    if (!dataSource_) return false;
    // The table is 135 shorter than the frame and starts 30 up, which leaves 105 above it for the
    // header. In a frame 800 high it is 665 high and reaches from 30 to 695.
    table_ = KKTableView::createKK(
        dataSource_.get(), tide::Size(size.width, size.height - ShopLayout::kTableHeightCut));
    if (!table_) return false;
    table_->setDirection(tide::ScrollView::Direction::Vertical);
    table_->setFillOrder(tide::TableView::FillOrder::TopDown);
    table_->setPosition(0, ShopLayout::kTableBottom);
    addChild(table_.get(), 0, ShopLayout::kTableTag);

    tide::Sprite* header = tide::Sprite::createWithFrameOrFile(ShopLayout::kHeaderPicture);
    header->setAnchorPoint(tide::Vec2(0, 0));
    const tide::Size headerSize = header->getContentSize();
    // The header is anchored at its bottom left, so its own height comes off as well to put its
    // top edge 10 below the frame's.
    header->setPosition(kHeaderLeft, size.height - headerSize.height - kHeaderTopGap);
    addChild(header);
    const float midY = headerSize.height / 2;
    tide::Sprite* purchased = tide::Sprite::createWithFrameOrFile(ShopLayout::kPurchasedPicture);
    purchased->setAnchorPoint(tide::Vec2(0, 0.5f));
    purchased->setPosition(kPurchasedLeft, midY);
    header->addChild(purchased);

    tide::Sprite* box = tide::Sprite::createWithFrameOrFile(ShopLayout::kBalanceBoxPicture);
    box->setAnchorPoint(tide::Vec2(0, 0));
    box->setPosition(kPurchasedLeft + purchased->getContentSize().width,
                     (headerSize.height - box->getContentSize().height) / 2);
    header->addChild(box);
    const tide::Size boxSize = box->getContentSize();
    tide::Sprite* ruby = tide::Sprite::createWithFrameOrFile(ShopLayout::kRubyPicture);
    ruby->setAnchorPoint(tide::Vec2(0, 0.5f));
    ruby->setPosition(0, boxSize.height / 2);
    box->addChild(ruby);
    rubyLabel_ =
        VERORLabel::create(std::to_string(GameGroup::createGameGroup()->getSpendableRubies()),
                           ShopLayout::kDigitStyle);
    rubyLabel_->setAnchorPoint(tide::Vec2(0, 0.5f));
    rubyLabel_->setScale(kBalanceScale);
    rubyLabel_->setPosition(ruby->getContentSize().width, boxSize.height / 2);
    box->addChild(rubyLabel_);
    // Stretched sideways to hold the ruby and the count, in whole widths.
    if (boxSize.width > 0) {
        // The label's content size doesn't include its scale, so the scale is applied here; the
        // ruby is drawn at full size.
        const float content =
            rubyLabel_->getContentSize().width * kBalanceScale + ruby->getContentSize().width;
        // With a box 60 wide and 130 of content, 130 / 60 is about 2.17 and the box is drawn at
        // twice its width. Content less than twice as wide as the box gives 1 or 0, and nothing is
        // changed.
        const float stretch = std::floor(content / boxSize.width);
        if (stretch > 1) {
            box->setScaleX(stretch);
            // The pieces keep their own width.
            ruby->setScaleX(1 / stretch);
            // Children take on the box's stretch, so it is divided out of scale and position
            // alike. At a stretch of 2 the label gets 0.25 and is drawn at 0.5 again, and a ruby
            // 40 wide puts it at 20 in the box, which is 40 in the header.
            rubyLabel_->setScaleX(kBalanceScale / stretch);
            rubyLabel_->setPosition(ruby->getContentSize().width / stretch, boxSize.height / 2);
        }
    }
    return true;
}

const std::string& BuyRubyListPanel::getRubyText() const {
    return rubyLabel_ ? rubyLabel_->getString() : kEmpty;
}
