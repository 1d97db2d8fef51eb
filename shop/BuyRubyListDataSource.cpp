/*
 * Builds every row of the ruby shop's table up front, then hands them out as the table scrolls.
 * init takes each pack's pay code from GameGroup, looks up price and rubies by it, and fills two
 * lists in step, so one index means the same pack in both.
 */
#include "shop/BuyRubyListDataSource.h"

#include "profile/GameGroup.h"
#include "shop/ShopLayout.h"

BuyRubyListDataSource* BuyRubyListDataSource::create(BuyRubyItem::PressHandler onPress) {
    return tide::createAutoreleased<BuyRubyListDataSource>(std::move(onPress));
}

bool BuyRubyListDataSource::init(BuyRubyItem::PressHandler onPress) {
    for (int i = 0; i < GameGroup::kRubyPackCount; ++i) {
        const std::string payCode = GameGroup::getRubyPackPayCode(i);
        IAPResponData* product = IAPResponData::create();
        product->setRubyPrice(GameGroup::getBuyRubyPriceByPayCode(payCode));
        product->setRubyCount_Android(GameGroup::getBuyRubyCountByPayCode(payCode));
        product->setPayCode(payCode);
        BuyRubyItem* item = BuyRubyItem::createRubyItem();
        // One row that can't be built fails the whole list, rather than leaving a pack out.
        if (!item) return false;
        item->setItemData(product->getRubyPrice(), product->getRubyCount_Android(), payCode);
        // Copied, not moved: each later row needs the handler too.
        item->setPressHandler(onPress);
        products_.emplace_back(product);
        items_.emplace_back(item);
    }
    return true;
}

tide::Size BuyRubyListDataSource::cellSizeForTable(tide::TableView*) {
    return tide::Size(ShopLayout::kRubyCellWidth, ShopLayout::kRubyRowHeight);
}

tide::TableViewCell* BuyRubyListDataSource::tableCellAtIndex(tide::TableView* table, size_t idx) {
    if (idx >= items_.size()) return nullptr;
    tide::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = tide::TableViewCell::create();
    // The cell may hold another row from its last use. Moved without clean-up,
    // so a press effect running on a row's button goes on.
    cell->removeAllChildrenWithCleanup(false);
    BuyRubyItem* item = items_[idx].get();
    // A node has one parent at a time, and the row may still sit in an earlier cell. items_ holds
    // a reference, so the row survives the move.
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    item->setAnchorPoint(tide::Vec2(0, 0));
    item->setPosition(0, 0);
    cell->addChild(item);
    return cell;
}

size_t BuyRubyListDataSource::numberOfCellsInTableView(tide::TableView*) {
    return items_.size();
}
