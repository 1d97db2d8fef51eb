#include "props/PropListPanel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "profile/GameEvents.h"
#include "props/MenuItem.h"
#include "props/PropListDataSource.h"
#include "props/PropListLayout.h"
#include "props/RandomPropItem.h"
#include "round/GameData.h"
#include "ui/ActionFactory.h"
#include "ui/KKTableView.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kTag = "PropListPanel";

bool isRandomRowType(int type) {
    return type == kPropRandom || (type >= kPropTime && type <= kPropScore30);
}

}  // namespace

PropListPanel* PropListPanel::create() {
    return tide::createAutoreleased<PropListPanel>();
}

bool PropListPanel::init() {
    using namespace PropListLayout;
    const tide::Size size = ActionFactory::getInstance()->addTableViewUIBgTo(*this);

    dataSource_ = PropListDataSource::create();
    if (!dataSource_) return false;
    KKTableView* table = KKTableView::createKK(
        dataSource_.get(), tide::Size(size.width, size.height - kTableHeightTrim));
    if (!table) {
        TIDE_LOGE(kTag, "the prop table could not be made");
        return false;
    }
    table->setDirection(tide::ScrollView::Direction::Vertical);
    table->setDelegate(dataSource_.get());
    // The pet row tells its button from the rest of the row by where the
    // finger came down.
    table->setTouchPointListener(
        [](tide::Vec2 at) { GameData::createGameData()->setTableTouchPoint(at); });
    table->setPosition((size.width - kCellWidth) / 2, kTableBottom);
    addChild(table, 0, kTableTag);
    table_ = table;

    if (RandomPropItem* random = getRandomPropItem()) {
        random->setRevealHandler([this] { revealRow(kRandomRow); });
    }

    tide::Broadcasts& broadcasts = tide::Engine::get().broadcasts();
    const char* shows[] = {GameEvents::kShowRubyShop, GameEvents::kShowPetList,
                           GameEvents::kShowBambooShop};
    const char* disposes[] = {GameEvents::kRubyShopDispose, GameEvents::kDisposePetList,
                              GameEvents::kDisposeBambooShop};
    for (int i = 0; i < 3; ++i) {
        showSubs_[i] = broadcasts.observe(shows[i], [this](tide::Ref*) { onOtherLayerShowing(); });
        disposeSubs_[i] =
            broadcasts.observe(disposes[i], [this](tide::Ref*) { onOtherLayerDisposed(); });
    }
    // Opened while a large overlay is already up: stay off until it closes.
    if (UIManager::anyLargeOverlayShowing()) setTableViewEnable(false);
    return true;
}

PropListPanel::~PropListPanel() {
    // The rows and the table may outlive the panel for a moment (a touch or
    // an action holding them): neither may reach back into it.
    if (RandomPropItem* random = getRandomPropItem()) random->setRevealHandler(nullptr);
    if (table_) {
        table_->setDelegate(nullptr);
        table_->setDataSource(nullptr);
    }
}

void PropListPanel::setTableViewEnable(bool enabled) {
    if (table_) table_->setTouchEnabled(enabled);
}

RandomPropItem* PropListPanel::getRandomPropItem() const {
    if (!dataSource_) return nullptr;
    for (const auto& row : dataSource_->getRows()) {
        if (isRandomRowType(row->getPropType())) return dynamic_cast<RandomPropItem*>(row.get());
    }
    return nullptr;
}

void PropListPanel::revealRow(int index) {
    if (!table_) return;
    // The least scrolling that shows the whole row: its foot above the
    // view's foot and its top below the view's top.
    const tide::Rect row = PropListLayout::rowRectInContainer(index);
    const float viewHeight = table_->getViewSize().height;
    tide::Vec2 offset = table_->getContentOffset();
    offset.y = std::max(offset.y, -row.minY());
    offset.y = std::min(offset.y, viewHeight - row.maxY());
    table_->setContentOffset(table_->clampOffset(offset));
}

void PropListPanel::onOtherLayerShowing() {
    setTableViewEnable(false);
}

void PropListPanel::onOtherLayerDisposed() {
    if (!UIManager::anyLargeOverlayShowing()) setTableViewEnable(true);
}
